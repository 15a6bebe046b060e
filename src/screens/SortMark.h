#pragma once

#include <QColor>
#include <QIcon>

// The mark a list's title shows on the column it is sorted by.
QIcon SortMark(const QColor &colour);
