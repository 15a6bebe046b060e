#pragma once

#include "data/Money.h"
#include "reports/PrintConventions.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReportEngine;

// What the money statements share: a table centred in the section, rows grouped by a key
// with a subtotal at every change of key, and the printed lines kept for a spreadsheet.

// The offset from the section left that centres a table of that width in the section.
double CenteredTableOffset(const ReportEngine &report, double tableWidth);
// The left edge of column `index` of a table laid from `left`.
double ColumnLeft(double left, const QList<TReportColumn> &columns, qsizetype index);

// Rows grouped by a key (tax category, agent name) in the order they come, so a key that
// comes back after another starts a group of its own.
class TStatementGroup
{
public:
    // Takes the next row's key; true when it ends the running group, whose subtotal is
    // then printed before the row.
    bool ChangesTo(const QString &key);
    bool Started() const { return m_value != NoGroupYet(); }
    void Add(double amount) { m_subtotal.add(amount); }
    // The group's subtotal; the next group starts from 0.
    double TakeSubtotal();

private:
    static QString NoGroupYet() { return QStringLiteral("xxMaxTaxCatxx"); }

    QString m_value = NoGroupYet();
    TMoneySum m_subtotal;
};

// The lines a statement printed, cell by cell, for its spreadsheet file: the heading line,
// the column headings once, then each detail, subtotal and total line with its cells in
// their columns.
class TStatementLines
{
public:
    void Start(const QString &heading, const QList<TReportColumn> &columns);
    void Add(const QStringList &cells) { m_lines << cells; }
    // A line with one amount under column `index`.
    void AddAmount(qsizetype index, double amount);
    const QList<QStringList> &Lines() const { return m_lines; }

private:
    QList<QStringList> m_lines;
};

// Prints a line of detail cells and keeps it.
void PrintStatementLine(ReportEngine &report, TStatementLines &lines, const QStringList &cells);
// Prints a shaded total cell under column `index` and keeps it as a line of its own.
void PrintStatementTotal(ReportEngine &report, TStatementLines &lines, double left, const QList<TReportColumn> &columns,
    qsizetype index, double amount, double shade);

// Whether the file name chosen for the File destination asks for a spreadsheet (".csv").
bool IsSpreadsheetFileName(const QString &fileName);
// Writes the lines as comma-separated values through the safe save, CR LF after every
// line; a field holding a comma, a quote or a line break is quoted. A file that cannot be
// written is told as a PDF that cannot be, and the earlier file stays as it was.
void WriteStatementCsv(const QString &fileName, const QList<QStringList> &lines);
