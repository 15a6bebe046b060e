/*
 * Gives report tests a fresh environment. ReportFixture builds a test home, a database on it, a
 * debug module, the data module and the report module in that order, and resets the globals the
 * report code reads, so each test starts from the same state. ScriptedReportOutput installs itself
 * as the report output for its lifetime: it answers the set-up window with a planned choice and
 * records each call and the last document it is handed. Preview drives a run through Execute and
 * returns what the output received. InsertBusiness writes the CONTROL_BUSINESS row directly.
 */
#pragma once

// A fresh home, database, trace, data module and report module per test; a business row
// written straight into the table; and an output that plays the set-up window, preview,
// printer and file from a plan and keeps the document it was given.

#include "TestDatabase.h"

#include "ScriptedDialogs.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "reports/ReportModule.h"
#include "reports/ReportOutput.h"
#include "reports/ReportState.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>
#include <optional>

namespace report_test {

class ScriptedReportOutput : public IReportOutput
{
public:
    // SetReportOutput hands back the output it replaces; that output is kept so the destructor can
    // put it back, so nested instances must be destroyed in reverse order.
    ScriptedReportOutput() : m_previous(SetReportOutput(this)) { }
    ~ScriptedReportOutput() override { SetReportOutput(m_previous); }

    ReportSetupChoice Setup(const QString &jobTitle) override
    {
        calls << QStringLiteral("Setup");
        setupTitle = jobTitle;
        // The same planned choice is returned on every call until a test changes it.
        return plannedChoice;
    }
    void Preview(const ReportDocument &document, const QString &) override
    {
        calls << QStringLiteral("Preview");
        received = document;
        // Setting ReportOutputState to 1 stands in for the user printing the whole document from
        // the preview.
        if (previewPrintsWholeDocument)
            ReportOutputState = 1;
    }
    void Print(const ReportDocument &document, const ReportSetupChoice &, const QString &) override
    {
        calls << QStringLiteral("Print");
        received = document;
    }
    void WriteFile(const ReportDocument &document, const QString &fileName) override
    {
        calls << QStringLiteral("WriteFile");
        received = document;
        writtenFile = fileName;
    }

    // Defaults to the preview as destination.
    ReportSetupChoice plannedChoice {true, ReportSetupChoice::Preview, QString(), 1, false, false};
    bool previewPrintsWholeDocument = false;
    QStringList calls;
    QString setupTitle;
    QString writtenFile;
    // Stays empty until Preview, Print or WriteFile runs, and then holds the last document given;
    // ReportFixture::Preview empties it before each run.
    std::optional<ReportDocument> received;

private:
    IReportOutput *m_previous;
};

struct BusinessRow
{
    QString name = QStringLiteral("Feather and Fur Studio");
    QString address1 = QStringLiteral("12 Elk Road");
    QString address2;
    QString city = QStringLiteral("Bozeman");
    QString state = QStringLiteral("MT");
    QString zip = QStringLiteral("59715");
    QString country;
    QString phone = QStringLiteral("406-555-0101");
    QString fax;
    QString email = QStringLiteral("shop@example.com");
    QString www = QStringLiteral("www.example.com");
    QString graphicFile;
    QString printoutOption = QStringLiteral("Use this information");
};

inline void InsertBusiness(const BusinessRow &row)
{
    QSqlQuery query(QSqlDatabase::database(PLD_Data_Database));
    query.prepare(QStringLiteral(
        "INSERT INTO CONTROL_BUSINESS (BUSINESS_NAME, BUSINESS_ADDRESS1, BUSINESS_ADDRESS2, BUSINESS_CITY, "
        "BUSINESS_STATE, BUSINESS_ZIP, BUSINESS_COUNTRY, BUSINESS_PHONE, BUSINESS_FAX, BUSINESS_EMAIL, BUSINESS_WWW, "
        "BUSINESS_GRAPHICFILENAME, BUSINESS_SALESTAX, BUSINESS_OPTION_PRINTOUT, BUSINESS_OPTION_SALESTAX) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 7.25, ?, 'ALL')"));
    // Binds thirteen values in column order; the sales tax 7.25 and the option 'ALL' are literals
    // in the statement and take no binding.
    for (const QString &value : {row.name, row.address1, row.address2, row.city, row.state, row.zip, row.country,
             row.phone, row.fax, row.email, row.www, row.graphicFile, row.printoutOption})
        query.addBindValue(value);
    // QFAIL returns from this helper only; the calling test goes on.
    if (!query.exec())
        QFAIL(qPrintable(query.lastError().text()));
}

struct ReportFixture
{
    ReportFixture()
    {
        // The home is made first, because the database is built on it.
        home = std::make_unique<TestHome>();
        db = std::make_unique<TestDatabase>(*home);
        debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
        // The global is pointed at the debug module before the data and report modules are built.
        DataModule_Debug = debug.get();
        CurrentScreenCode = 0;
        CurrentReportCode = 0;
        ReportOutputState = 0;
        BusinessAddressLines.clear();
        // The data module comes before the report module.
        dataModule = std::make_unique<TDataModule_PLD>();
        reportModule = std::make_unique<TReportModule_PLD>();
        // A printer whose edges differ from one another and from the engine's default.
        reportModule->ReportSystem1().SetUnprintable(Unprintable);
    }
    // Members are destroyed in reverse declaration order, but the two modules are reset here
    // explicitly. DataModule_Debug is then cleared while debug still exists, so the global never
    // outlives the module.
    ~ReportFixture()
    {
        reportModule.reset();
        dataModule.reset();
        DataModule_Debug = nullptr;
        CurrentReportCode = 0;
        ReportOutputState = 0;
    }

    // Runs the report of that code to the preview and gives the document shown. A code
    // with no document registered runs the common routines alone.
    ReportDocument Preview(int code)
    {
        // A registration made here stays for the fixture's lifetime, so a later Preview of the
        // same code reuses it.
        if (!reportModule->IsRegistered(code))
            reportModule->RegisterReport(code, {});
        CurrentReportCode = code;
        output.plannedChoice.destination = ReportSetupChoice::Preview;
        // Emptied so that a run that previews nothing yields an empty document instead of the
        // previous run's.
        output.received.reset();
        reportModule->Execute();
        return output.received.value_or(ReportDocument()); // no pages: nothing was previewed
    }

    // In QMarginsF order: left 0.3, top 0.2, right 0.35, bottom 0.4.
    static inline const QMarginsF Unprintable {0.3, 0.2, 0.35, 0.4};

    std::unique_ptr<TestHome> home;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TDataModule_Debug> debug;
    // Held by value and declared before dataModule, so the output is installed before either
    // module exists and is removed only after both are gone.
    ScriptedDialogs dialogs;
    ScriptedReportOutput output;
    std::unique_ptr<TDataModule_PLD> dataModule;
    std::unique_ptr<TReportModule_PLD> reportModule;
};

// The texts of one page with the fonts they were printed in.
inline std::vector<ReportTextRecord> PageTextItems(const ReportDocument &document, int page)
{
    std::vector<ReportTextRecord> found;
    // Keeps TextItems' order and only that page's records; an absent page gives an empty vector.
    for (const ReportTextRecord &record : document.TextItems())
        if (record.page == page)
            found.push_back(record);
    return found;
}

} // namespace report_test
