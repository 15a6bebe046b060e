#pragma once

#include <QString>

#include <functional>

class QWidget;

// The "Measure" page of a project priced by the inch and the "Line Item" page of a
// project with line items, in a window standing in for the project screen:
// project-measure.png and project-lineitem.png.
void ProjectListPagesShots(const QString &folder, const std::function<void(QWidget &, const QString &)> &save);
