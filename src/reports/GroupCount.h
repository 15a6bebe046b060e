#pragma once

#include "reports/PrintConventions.h"

// The row counts of a project list grouped by its sort column: when a row's group value
// differs from the one before, and after the last row, a count line is printed first:
// five shaded, boxed, centred cells over the first five columns, the count in the
// grouping column's cell, then an empty line.
class TGroupCount
{
public:
    // `cell`: which of the five cells holds the count; -1 for a list without groups.
    explicit TGroupCount(int cell = -1) : m_cell(cell) { }

    bool Grouped() const { return m_cell >= 0; }
    // Before a row is printed, with its group value.
    void BeforeRow(ReportEngine &report, const QString &value, int breakLines);
    // After the last row.
    void Finish(ReportEngine &report, int breakLines);

private:
    void PrintCount(ReportEngine &report, int breakLines);

    int m_cell;
    bool m_started = false;
    QString m_value;
    int m_count = 0;
};

// The count cells kept in CountTabSlot (the detail cells stay current).
void SetCountCells(ReportEngine &report, double left, const QList<TReportColumn> &columns);
