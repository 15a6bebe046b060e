/*
 * Prints five reports of the generated shop to PDF by driving each report-selection screen as a
 * user would: dates set, list sorted, rows picked, then Print clicked. PdfOutput installs itself
 * as the report output for its lifetime and answers every setup request with a File choice naming
 * its fileName. For that reason Print assigns fileName just before the click. The output in place
 * before it is restored when it is destroyed.
 */
#include "PrintoutShots.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/SqlDataSet.h"

#include "platform/DBDateTimePicker.h"
#include "platform/DataGrid.h"
#include "platform/report/ReportRenderer.h"
#include "reports/ReportCodes.h"
#include "reports/ReportModule.h"
#include "reports/ReportOutput.h"
#include "reports/ReportSelection.h"
#include "trace/Exceptions.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlQuery>

#include <iostream>

namespace {

// Every run goes to the PDF named, as if "File" were chosen in the set-up window.
class PdfOutput : public IReportOutput
{
public:
    // SetReportOutput returns the output it replaces, which the destructor puts back; nested
    // outputs must therefore be destroyed in reverse order of creation.
    PdfOutput() : m_previous(SetReportOutput(this)) { }
    ~PdfOutput() override { SetReportOutput(m_previous); }
    ReportSetupChoice Setup(const QString &) override
    {
        // fileName is read at each Setup call, so it is whatever Print assigned last.
        return {true, ReportSetupChoice::File, fileName, 1, false, false};
    }
    // Preview and Print do nothing, so only the File choice produces output.
    void Preview(const ReportDocument &, const QString &) override { }
    void Print(const ReportDocument &, const ReportSetupChoice &, const QString &) override { }
    void WriteFile(const ReportDocument &document, const QString &file) override
    {
        QString error;
        // A false return carries its reason in error, which becomes the exception message and ends
        // the run.
        if (!WriteReportPdf(document, file, 300, &error))
            throw EPelidor(error);
        std::cout << qPrintable(file) << '\n';
    }
    QString fileName;

private:
    IReportOutput *m_previous;
};

// Rows 0, 2, 4, ... of the screen's list, as picked with Ctrl and a click.
void SelectRows(TForm_ReportSelection &screen, int count)
{
    TDataGrid &grid = *screen.wwDBGrid1;
    // The loop stops at the list's end. With 5 rows and count 3, rows 0, 2 and 4 are picked; with
    // count 4, the fourth pick would be row 6, past the end, so only three rows are picked.
    for (int row = 0; row < count && row * 2 < grid.model()->rowCount(); ++row)
        grid.selectionModel()->select(
            grid.model()->index(row * 2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Projects that fill a worksheet: notes, line items, user fields and a customer's phone.
QList<std::pair<QVariant, QVariant>> FullProjects(int count)
{
    QSqlQuery query(PldDatabase());
    const QString sql
        = QStringLiteral("SELECT P.CUSTOMER_KEY, P.PROJECT_KEY FROM PROJECT P WHERE P.PROJECT_MISCELLANIOUS_BLOB <> '' "
                         "AND EXISTS (SELECT 1 FROM PROJECT_LINE_ITEM L WHERE L.PROJECT_KEY = P.PROJECT_KEY) "
                         "AND EXISTS (SELECT 1 FROM PROJECT_USER U WHERE U.PROJECT_KEY = P.PROJECT_KEY) "
                         "AND EXISTS (SELECT 1 FROM CUSTOMER_USER C WHERE C.CUSTOMER_KEY = P.CUSTOMER_KEY "
                         "AND C.CUSTOMER_USER_ID_KEY = 'Phone') ORDER BY P.PROJECT_KEY");
    if (!query.exec(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), PldDatabase().driverName(), sql);
    // At most count key pairs are kept, in project-key order; fewer if fewer projects qualify, and
    // an empty list if none do.
    QList<std::pair<QVariant, QVariant>> keys;
    while (keys.size() < count && query.next())
        keys << std::pair {query.value(0), query.value(1)};
    return keys;
}

void SelectProjects(TForm_ReportSelection &screen, const QList<std::pair<QVariant, QVariant>> &keys)
{
    TDataGrid &grid = *screen.wwDBGrid1;
    for (const auto &[customer, project] : keys) {
        // The selection below takes the grid's current index, relying on Locate to have moved it
        // to the located project.
        if (!screen.CandidateDataSet().Locate(
                QStringLiteral("CUSTOMER_KEY;PROJECT_KEY"), QVariantList {customer, project}))
            throw EPelidor(QStringLiteral("project %1 is not on the worksheet list").arg(project.toString()));
        grid.selectionModel()->select(grid.currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void Print(PdfOutput &output, int code, const QString &file, int rows, const QDate &from = QDate(),
    const QDate &to = QDate(), const QString &sortField = QString())
{
    // Each call builds a fresh screen for the report code; it is destroyed when the call returns.
    TForm_ReportSelection screen(ReportSelectionMember(code));
    screen.show();
    // Lets the screen finish showing before its dates, sort and selection are changed.
    QApplication::processEvents();
    // Both dates are set only when from is valid. Each SetDate is followed by its change handler,
    // called directly as an edit would trigger it.
    if (from.isValid()) {
        screen.wwDBDateTimePicker1->SetDate(from);
        screen.wwDBDateTimePicker1Change();
        screen.wwDBDateTimePicker2->SetDate(to);
        screen.wwDBDateTimePicker2Change();
    }
    if (!sortField.isEmpty())
        screen.wwDBGrid1TitleButtonClick(sortField);
    // Worksheet projects are picked by content through FullProjects; every other report takes
    // every second row from the top.
    if (code == ReportCode_ProjectWorksheet)
        SelectProjects(screen, FullProjects(rows));
    else
        SelectRows(screen, rows);
    // Must be set before the click, since Setup reads it while the report is printed.
    output.fileName = file;
    screen.BitBtn_PrintClick();
}

} // namespace

void PrintoutPdfs(const QString &folder)
{
    TReportModule_PLD reports;
    PdfOutput output;
    Print(output, ReportCode_ProjectWorksheet, folder + QStringLiteral("/print-worksheet.pdf"), 3);
    // The generated shop's last half year.
    Print(output, ReportCode_Income, folder + QStringLiteral("/print-income.pdf"), 20, QDate(2025, 1, 1),
        QDate(2025, 6, 30));
    Print(output, ReportCode_CustomerList, folder + QStringLiteral("/print-customerlist.pdf"), 12);
    // Sorted by tax category: one group per category.
    Print(output, ReportCode_TaxExpense, folder + QStringLiteral("/print-tax-expense.pdf"), 30, QDate(2025, 1, 1),
        QDate(2025, 6, 30), QStringLiteral("INVOICE_TAX_CATEGORY"));
    // The commission range starts a year earlier than the income and tax-expense ranges.
    Print(output, ReportCode_Commission, folder + QStringLiteral("/print-commission.pdf"), 30, QDate(2024, 1, 1),
        QDate(2025, 6, 30));
}
