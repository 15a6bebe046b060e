#pragma once

#include "platform/report/ReportDocument.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ReportEngine;
class TDataSet;
class TForm_ReportSelection;

// What the tabular print units share: the heading line, the table top below the common
// header, navy boxed column headings over boxed detail cells, the totals cell, page breaks
// by lines left.

inline const QColor ReportNavy(0, 0, 128);
inline const QColor ReportTeal(0, 128, 128);

// Tab slots the print units keep their cells in.
constexpr int DetailTabSlot = 1;
constexpr int CountTabSlot = 2;

// One column of a report table: its heading, width in inches and the alignment of its
// detail cells (headings are always centred).
struct TReportColumn
{
    QString heading;
    double width = 0;
    ReportAlign align = ReportAlign::Left;
};

// The positions of the columns laid one after the other from `left`.
QList<double> ColumnPositions(double left, const QList<TReportColumn> &columns);

// The line under the common header of the reports with a date range: the text, the From
// date, " and ", the To date, in Arial 12 centred on the page.
QString HeadingLineText(const QString &text, const QDate &from, const QDate &to);
void PrintHeadingLine(ReportEngine &report, const QString &text, const QDate &from, const QDate &to);

// Moves the section top down to the top margin + 2.125 inches (when the cursor is above
// that), so the table starts below the common header on every page; then Arial 10.
void MoveToTableTop(ReportEngine &report);

// Prints the navy bold headings in boxed centred cells from `left`, then sets the detail
// cells (same places, each column's alignment, boxed) and keeps them in DetailTabSlot.
void PrintColumnHeadings(ReportEngine &report, double left, const QList<TReportColumn> &columns);
// The page header of a table over a date range: the heading line, the table top, the
// column headings.
void PrintRangeTableHeader(ReportEngine &report, const QString &text, const QDate &from, const QDate &to, double left,
    const QList<TReportColumn> &columns);
// The detail cells alone, kept in DetailTabSlot (tables without headings); `boxSides`
// as ReportBoxSide.
void SetDetailCells(ReportEngine &report, double left, const QList<TReportColumn> &columns, int boxSides);

// A cell's text as it is printed: left-aligned texts start with one space, right-aligned
// ones end with one; centred texts and empty cells stay as they are.
QString CellText(const QString &text, ReportAlign align);

// One line of detail cells (from DetailTabSlot), each text padded for its cell; cells
// not given are printed empty. Then a new line.
void PrintDetailLine(ReportEngine &report, const QStringList &cells);
// The same with the texts as they are given.
void PrintCells(ReportEngine &report, const QStringList &cells);

// A boxed, shaded total cell at x, right-aligned, holding the amount ("0.00") and a space.
void PrintTotalCell(ReportEngine &report, double x, double width, double amount, double shade = 10);

// Starts a new page when fewer than `lines` lines are left on this one.
void KeepLines(ReportEngine &report, int lines);

// The date part of a date or date-time column as the program writes dates; empty for NULL.
QString DateCell(const TDataSet &dataSet, const QString &column);
// The text of a column of the dataset's current row; empty when the dataset holds no row
// (a record deleted since the screen listed it prints empty cells).
QString RecordText(const TDataSet &dataSet, const QString &column);

// The report screen a print unit reads; throws when it is not open.
TForm_ReportSelection &ReportScreen(TForm_ReportSelection *screen, const QString &caption);
