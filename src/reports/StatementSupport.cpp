/*
 * Lays out the money statements and keeps what they print. The column helpers place cells in a
 * table, and TStatementGroup tracks the running key and its subtotal. Each print helper both draws
 * a line and appends the same cells to TStatementLines. WriteStatementCsv later writes those kept
 * lines out, one record per line, so the printed table and the saved file come from the same
 * calls.
 */
#include "reports/StatementSupport.h"

#include "data/Dialogs.h"
#include "data/SafeFile.h"
#include "platform/report/ReportEngine.h"

#include <QDir>

namespace {

QString CsvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    // Each quote is doubled inside the surrounding quotes, so a"b is written as "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray CsvLine(const QStringList &cells)
{
    QStringList fields;
    // Cells are trimmed before quoting, so padding around a value never reaches the file.
    for (const QString &cell : cells)
        fields << CsvField(cell.trimmed());
    return fields.join(u',').toUtf8() + "\r\n";
}

} // namespace

double CenteredTableOffset(const ReportEngine &report, double tableWidth)
{
    // Example: a section from 0.5 to 10.5 with a 9-inch table gives (10 - 9) / 2 = 0.5. A table
    // wider than the section gives a negative offset.
    return (report.SectionRight() - report.SectionLeft() - tableWidth) / 2;
}

double ColumnLeft(double left, const QList<TReportColumn> &columns, qsizetype index)
{
    // index must be within columns.
    return ColumnPositions(left, columns).at(index);
}

bool TStatementGroup::ChangesTo(const QString &key)
{
    // The first key only opens the first group and returns false, so no empty subtotal prints
    // before the first row.
    if (!Started()) {
        m_value = key;
        return false;
    }
    if (m_value == key)
        return false;
    m_value = key;
    return true;
}

double TStatementGroup::TakeSubtotal()
{
    // The subtotal is read and then cleared, so none of it carries into the next group.
    const double subtotal = m_subtotal.value();
    m_subtotal = TMoneySum();
    return subtotal;
}

void TStatementLines::Start(const QString &heading, const QList<TReportColumn> &columns)
{
    m_lines.clear();
    m_lines << QStringList {heading};
    QStringList headings;
    for (const TReportColumn &column : columns)
        headings << column.heading;
    m_lines << headings;
}

void TStatementLines::AddAmount(qsizetype index, double amount)
{
    // The line starts with index empty cells, so the amount lands in column index: index 6 gives
    // six blanks, then the amount.
    QStringList cells(index);
    cells << FormatMoney(amount);
    m_lines << cells;
}

void PrintStatementLine(ReportEngine &report, TStatementLines &lines, const QStringList &cells)
{
    PrintDetailLine(report, cells);
    lines.Add(cells);
}

void PrintStatementTotal(ReportEngine &report, TStatementLines &lines, double left, const QList<TReportColumn> &columns,
    qsizetype index, double amount, double shade)
{
    PrintTotalCell(report, ColumnLeft(left, columns, index), columns.at(index).width, amount, shade);
    lines.AddAmount(index, amount);
}

bool IsSpreadsheetFileName(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

void WriteStatementCsv(const QString &fileName, const QList<QStringList> &lines)
{
    TSafeFile file(QDir::toNativeSeparators(fileName));
    bool written = file.Open();
    // Writing stops at the first failed line. Because of the short-circuit, Commit is reached only
    // when every line was written.
    for (qsizetype i = 0; written && i < lines.size(); ++i)
        written = file.write(CsvLine(lines.at(i))) >= 0;
    if (!written || !file.Commit())
        ShowError(QStringLiteral("The report could not be written to \"%1\".\n\n%2").arg(fileName, file.ErrorText()));
}
