/*
 * Layout helpers shared by the tabular reports. A table page runs the heading line, then
 * MoveToTableTop, then PrintColumnHeadings. The headings step prints the headings and saves the
 * detail tab layout in DetailTabSlot. PrintDetailLine and PrintCells restore that slot before
 * every row, because headings and PrintTotalCell clear the engine's tabs. So PrintColumnHeadings
 * or SetDetailCells must run before the first detail line. Dataset readers return empty text for
 * an inactive or empty dataset instead of reading a field.
 */
#include "reports/PrintConventions.h"

#include "data/DataSet.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "platform/report/ReportEngine.h"
#include "reports/ReportSelection.h"
#include "trace/Exceptions.h"

namespace {

const QString Arial = QStringLiteral("Arial");
constexpr double TableDepth = 2.125; // inches below the top margin: clear of the common header

// Sets one boxed cell per column from `left` on, all with the same alignment or each with
// its own.
void SetCells(ReportEngine &report, double left, const QList<TReportColumn> &columns,
    const std::optional<ReportAlign> &sameAlignment, int boxSides)
{
    // Tabs left from an earlier table or total cell are cleared first, so only these columns are
    // set.
    report.ClearTabs();
    const QList<double> positions = ColumnPositions(left, columns);
    for (qsizetype i = 0; i < columns.size(); ++i)
        report.SetTab(positions.at(i), sameAlignment.value_or(columns.at(i).align), columns.at(i).width, 0, boxSides);
}

} // namespace

QList<double> ColumnPositions(double left, const QList<TReportColumn> &columns)
{
    QList<double> positions;
    double x = left;
    for (const TReportColumn &column : columns) {
        positions << x;
        x += column.width;
    }
    return positions;
}

QString HeadingLineText(const QString &text, const QDate &from, const QDate &to)
{
    return text + DateText(from) + QStringLiteral(" and ") + DateText(to);
}

void PrintHeadingLine(ReportEngine &report, const QString &text, const QDate &from, const QDate &to)
{
    report.SetFont(Arial, 12);
    // The text is centred on half the page width, not on the section.
    report.PrintCenter(HeadingLineText(text, from, to), report.PageWidth() / 2);
    report.NewLine();
}

void MoveToTableTop(ReportEngine &report)
{
    const double tableTop = report.Margins().top() + TableDepth;
    // The cursor only ever moves down. If the header already ended below the table top, the table
    // starts where the cursor is.
    if (report.YPos() < tableTop)
        report.SetYPos(tableTop);
    // The section top is set after the move, so the section starts at the table top.
    report.SetTopOfSection();
    report.SetFont(Arial, 10);
}

void PrintColumnHeadings(ReportEngine &report, double left, const QList<TReportColumn> &columns)
{
    report.SetPen(ReportPen());
    SetCells(report, left, columns, ReportAlign::Center, BoxAll);
    // The caller's font colour is saved and restored, and bold is switched off again. This keeps
    // the detail rows from inheriting the navy bold heading style.
    const QColor colour = report.FontColor();
    report.SetFontColor(ReportNavy);
    report.SetBold(true);
    for (const TReportColumn &column : columns)
        report.PrintTab(column.heading);
    report.SetBold(false);
    report.SetFontColor(colour);
    report.NewLine();
    // The detail cells replace the heading tabs only after the headings are printed, then go into
    // DetailTabSlot.
    SetDetailCells(report, left, columns, BoxAll);
}

void PrintRangeTableHeader(ReportEngine &report, const QString &text, const QDate &from, const QDate &to, double left,
    const QList<TReportColumn> &columns)
{
    PrintHeadingLine(report, text, from, to);
    MoveToTableTop(report);
    PrintColumnHeadings(report, left, columns);
}

void SetDetailCells(ReportEngine &report, double left, const QList<TReportColumn> &columns, int boxSides)
{
    SetCells(report, left, columns, std::nullopt, boxSides);
    // The saved layout lets each detail line restore these cells after other code has changed the
    // tabs.
    report.SaveTabs(DetailTabSlot);
}

QString CellText(const QString &text, ReportAlign align)
{
    // Empty text gets no padding, so an empty cell prints nothing rather than a space.
    if (text.isEmpty())
        return text;
    switch (align) {
    case ReportAlign::Left:
        return QLatin1Char(' ') + text;
    case ReportAlign::Right:
        return text + QLatin1Char(' ');
    case ReportAlign::Center:
        break;
    }
    return text;
}

void PrintDetailLine(ReportEngine &report, const QStringList &cells)
{
    report.RestoreTabs(DetailTabSlot);
    // The loop follows the tab count, not the cell count. cells.value() returns an empty string
    // past the end, so missing cells print empty and extra cells are ignored.
    const std::vector<ReportTab> tabs = report.Tabs();
    for (size_t i = 0; i < tabs.size(); ++i)
        report.PrintTab(CellText(cells.value(qsizetype(i)), tabs[i].justify));
    report.NewLine();
}

void PrintCells(ReportEngine &report, const QStringList &cells)
{
    report.RestoreTabs(DetailTabSlot);
    for (size_t i = 0; i < report.Tabs().size(); ++i)
        report.PrintTab(cells.value(qsizetype(i)));
    report.NewLine();
}

void PrintTotalCell(ReportEngine &report, double x, double width, double amount, double shade)
{
    // Clearing the tabs drops the detail layout, so the next detail line relies on restoring
    // DetailTabSlot.
    report.ClearTabs();
    report.SetTab(x, ReportAlign::Right, width, 0, BoxAll, shade);
    report.PrintTab(CellText(FormatMoney(amount), ReportAlign::Right));
    report.NewLine();
}

void KeepLines(ReportEngine &report, int lines)
{
    // The check is strictly fewer than: with 4 lines needed and 4 left, no page break is made.
    if (report.LinesLeft() < lines)
        report.NewPage();
}

QString DateCell(const TDataSet &dataSet, const QString &column)
{
    // An inactive or empty dataset returns empty before FieldByName is reached.
    if (!dataSet.Active() || dataSet.IsEmpty())
        return QString();
    const TField &field = dataSet.FieldByName(column);
    if (field.IsNull())
        return QString();
    // A date-time column is cut down to its date, so the time never shows.
    return DateText(field.Kind() == TFieldKind::DateTime ? field.AsDateTime().date() : field.AsDate());
}

QString RecordText(const TDataSet &dataSet, const QString &column)
{
    if (!dataSet.Active() || dataSet.IsEmpty())
        return QString();
    return dataSet.FieldByName(column).AsString();
}

TForm_ReportSelection &ReportScreen(TForm_ReportSelection *screen, const QString &caption)
{
    // The message names the report by the caption it is given.
    if (!screen)
        throw EPelidor(QStringLiteral("The %1 report prints from its report screen, which is not open.").arg(caption));
    return *screen;
}
