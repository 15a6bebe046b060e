#pragma once

#include <QIcon>
#include <QString>

#include <functional>

// An icon the program draws itself, drawn once per key while the application runs:
// every screen has grids, pickers and a navigator, and drawing their glyphs each time
// costs more than building the widget.
QIcon DrawnIcon(const QString &key, const std::function<QIcon()> &draw);
