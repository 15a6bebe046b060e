/*
 * Prints a count line each time a grouped list's group value changes, and once after the last row.
 * BeforeRow compares each row's value with the one before and, on a change, flushes the running
 * count through PrintCount before counting the new row. Finish flushes the last group.
 * SetCountCells must have saved the count cells in CountTabSlot before either method prints.
 */
#include "reports/GroupCount.h"

#include "platform/report/ReportEngine.h"

namespace {

constexpr int CountCells = 5;
constexpr double CountShade = 10;

} // namespace

void TGroupCount::BeforeRow(ReportEngine &report, const QString &value, int breakLines)
{
    if (!Grouped())
        return;
    // The first row only records its value. For values A, A, B, a count of 2 prints before B's
    // row, and B then counts from 1.
    if (m_started && value != m_value)
        PrintCount(report, breakLines);
    m_started = true;
    m_value = value;
    ++m_count;
}

void TGroupCount::Finish(ReportEngine &report, int breakLines)
{
    if (Grouped() && m_started)
        PrintCount(report, breakLines);
}

void TGroupCount::PrintCount(ReportEngine &report, int breakLines)
{
    KeepLines(report, breakLines);
    report.RestoreTabs(CountTabSlot);
    for (int cell = 0; cell < CountCells; ++cell)
        report.PrintTab(cell == m_cell ? QString::number(m_count) : QString());
    report.NewLine();
    report.NewLine();
    m_count = 0;
}

void SetCountCells(ReportEngine &report, double left, const QList<TReportColumn> &columns)
{
    report.ClearTabs();
    const QList<double> positions = ColumnPositions(left, columns);
    for (int i = 0; i < CountCells && i < columns.size(); ++i)
        report.SetTab(positions.at(i), ReportAlign::Center, columns.at(i).width, 0, BoxAll, CountShade);
    report.SaveTabs(CountTabSlot);
    report.RestoreTabs(DetailTabSlot);
}
