#pragma once

#include <QString>

#include <functional>

class TField;

// The rule of every typed key and name: the value is trimmed and cut to its column's
// width and written back; a blank one is refused with "<label> cannot be blank" after
// focus has put the user on the field (focus may be empty).
void RequireText(TField &field, const QString &label, const std::function<void()> &focus);
