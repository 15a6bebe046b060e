#pragma once

#include <QSqlDatabase>
#include <QString>

// The three comma-separated files for accountants and mailing services: one record per
// line, CR LF after every line (the last too), a title line first, UTF-8.
//
// Plain form (the shop's own): fields separated by "," with nothing quoted and no blanks
// added; a comma inside a text becomes a blank. Quoted form ("Keep commas"): every field
// in double quotes (a quote inside doubled), commas kept, as spreadsheets read it.
// In both forms a text's line breaks become blanks and the customer notes are their plain
// text on one line, so a record is always one line of the file.
enum class TExportType { Customer = 0, Expense = 1, Income = 2 };
enum class TExportFields { Plain, Quoted };

// "Customer.CSV", "Expense.CSV" or "Income.CSV" in the user's documents folder, or in
// the home folder when there is no documents folder.
QString DefaultExportFileName(TExportType type);
// "customer", "expense" or "income" in any letter case; false for anything else.
bool ExportTypeFromName(const QString &name, TExportType &type);

// The statement the file's rows are read by, in the file's order.
QString ExportQuery(TExportType type);

// Reads the rows in one pass and writes the file through a temporary file that replaces
// it only when complete, so a failed export never leaves half a file over a good one.
// Throws EPelidor when the file cannot be written, EDatabaseError when a read fails.
void WriteExportFile(QSqlDatabase db, TExportType type, const QString &fileName, TExportFields fields);
