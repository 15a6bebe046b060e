/*
 * Tests the report status window while a report is generated and while it is printed. A report
 * body registered under CustomerList, or a CancellingSink standing in for the printer, samples the
 * status label as pages are produced, and a cancel is simulated by clicking the window's Cancel
 * button mid-run. Each test gets a fresh ReportFixture from init, with one business row inserted,
 * and the fixture is dropped again in cleanup. The cancel and failure tests check that the run
 * stops early and that after-print handlers still run. They also check that nothing reaches the
 * output, that ReportOutputState drops to 0, and that no dialog appears.
 */
#include "ReportTestSupport.h"

#include "platform/report/ReportEngine.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportStatus.h"

#include <QLabel>
#include <QPushButton>

using namespace report_test;

namespace {

// Report code that each test registers its body under and then previews or executes.
constexpr int CustomerList = 8109;

// QVERIFY inside a void helper only returns from this helper, so the calling test goes on running,
// but the failure is still recorded.
void PressCancel()
{
    QVERIFY(TForm_ReportStatus::Current());
    TForm_ReportStatus::Current()->CancelButton->click();
}

QString StatusText()
{
    // Gives an empty string when no status window exists, so a sample taken outside a run shows up
    // as "" in the compared list.
    return TForm_ReportStatus::Current() ? TForm_ReportStatus::Current()->StatusLabel->text() : QString();
}

// Plays the printer, pressing Cancel in the status window once `cancelAfter` pages are in.
class CancellingSink : public RecordingPrintSink
{
public:
    // The page is recorded first, so jobs.back() already counts it. With cancelAfter 2, Cancel is
    // pressed while the second page is being handed over, and the job ends with exactly two pages.
    void PrintPage(const ReportPage &page) override
    {
        RecordingPrintSink::PrintPage(page);
        seen << StatusText();
        if (int(jobs.back().pages.size()) == cancelAfter)
            PressCancel();
    }
    // -1 never equals a page count, so by default the sink never cancels.
    int cancelAfter = -1;
    QStringList seen;
};

ReportSetupChoice PrinterChoice()
{
    ReportSetupChoice choice;
    choice.accepted = true;
    choice.destination = ReportSetupChoice::Printer;
    return choice;
}

} // namespace

class TestReportStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void generatingShowsEachPage();
    void cancelWhileGeneratingEndsTheRunCleanly_data();
    void cancelWhileGeneratingEndsTheRunCleanly();
    void printingShowsEachPage();
    void cancelWhilePrintingStopsThePrinter();
    void failedPrintIsNotPrinted_data();
    void failedPrintIsNotPrinted();

private:
    std::unique_ptr<ReportFixture> m_fixture;
};

void TestReportStatus::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    InsertBusiness(BusinessRow());
}

void TestReportStatus::cleanup()
{
    m_fixture.reset();
}

void TestReportStatus::generatingShowsEachPage()
{
    QStringList seen;
    bool visible = false;
    QString caption;
    // The body samples the label at the start of each page and skips NewPage after page 3, so the
    // document has exactly three pages to compare.
    m_fixture->reportModule->RegisterReport(CustomerList, {.print = [&](ReportEngine &report) {
        for (int page = 1; page <= 3; ++page) {
            seen << StatusText();
            visible = TForm_ReportStatus::Current()->isVisible();
            caption = TForm_ReportStatus::Current()->windowTitle();
            if (page < 3)
                report.NewPage();
        }
    }});
    const ReportDocument document = m_fixture->Preview(CustomerList);
    QCOMPARE(document.pageCount(), 3);
    QVERIFY(!document.cancelled);
    QCOMPARE(seen,
        (QStringList {QStringLiteral("Generating page 1"), QStringLiteral("Generating page 2"),
            QStringLiteral("Generating page 3")}));
    QVERIFY(visible);
    QCOMPARE(caption, QStringLiteral("Report Status"));
    // The status window is destroyed by the time Preview returns.
    QVERIFY(!TForm_ReportStatus::Current()); // gone with the run
    QCOMPARE(m_fixture->output.calls, (QStringList {QStringLiteral("Setup"), QStringLiteral("Preview")}));
}

void TestReportStatus::cancelWhileGeneratingEndsTheRunCleanly_data()
{
    QTest::addColumn<ReportSetupChoice::Destination>("destination");
    QTest::newRow("preview") << ReportSetupChoice::Preview;
    QTest::newRow("printer") << ReportSetupChoice::Printer;
    QTest::newRow("file") << ReportSetupChoice::File;
}

void TestReportStatus::cancelWhileGeneratingEndsTheRunCleanly()
{
    QFETCH(ReportSetupChoice::Destination, destination);
    int pagesStarted = 0;
    bool afterPrintRan = false;
    // Cancel is pressed during page 2. The only engine call between it and the start of page 3 is
    // NewPage, so the body must be left there for pagesStarted to stay at 2.
    m_fixture->reportModule->RegisterReport(CustomerList,
        {.print =
                [&](ReportEngine &report) {
                    PLD_TRACE("TestReport.Body");
                    for (int page = 1; page <= 5; ++page) {
                        pagesStarted = page;
                        report.Println(QStringLiteral("body %1").arg(page));
                        if (page == 2)
                            PressCancel();
                        report.NewPage();
                    }
                },
            .afterPrint = [&](ReportEngine &) { afterPrintRan = true; }});
    // Taken before the run, so the test can show that the cancel unwound every trace operation it
    // left open, TestReport.Body included.
    const QString traceName = CurrentTraceName();
    // Execute picks the report from CurrentReportCode and the destination from the fixture's
    // planned set-up choice, so both are set before it runs.
    CurrentReportCode = CustomerList;
    m_fixture->output.plannedChoice.destination = destination;
    m_fixture->reportModule->Execute();

    QCOMPARE(pagesStarted, 2); // page 3 never started
    QVERIFY(afterPrintRan);
    QVERIFY(!DataModule_PLD->wwQuery_CONTROL_BUSINESS->Active()); // the common after-print ran too
    QCOMPARE(m_fixture->output.calls, QStringList {QStringLiteral("Setup")}); // nothing shown, printed or written
    QCOMPARE(ReportOutputState, 0);
    QCOMPARE(CurrentTraceName(), traceName); // the operations the cancel left are ended
    QVERIFY(m_fixture->traceLines().contains(QStringLiteral("END    TestReport.Body")));
    QVERIFY(m_fixture->traceLines().join('\n').contains(QStringLiteral("TForm_ReportStatus.CancelClick")));
    QVERIFY(!TForm_ReportStatus::Current());
    QVERIFY(m_fixture->dialogs.shown().isEmpty());
}

void TestReportStatus::printingShowsEachPage()
{
    ReportDocument document;
    document.pages.resize(3);
    auto sink = std::make_shared<CancellingSink>();
    const PrinterAccess access {[] { return QStringList {QStringLiteral("Shop printer")}; },
        [sink](const ReportSetupChoice &) { return sink; }};
    // Starting at 2 shows that a full print leaves the state alone, while a cancelled or failed
    // print resets it to 0.
    ReportOutputState = 2;
    QVERIFY(SendToPrinter(access, document, PrinterChoice()));
    QCOMPARE(sink->seen,
        (QStringList {
            QStringLiteral("Printing page 1"), QStringLiteral("Printing page 2"), QStringLiteral("Printing page 3")}));
    QCOMPARE(ReportOutputState, 2);
}

void TestReportStatus::cancelWhilePrintingStopsThePrinter()
{
    ReportDocument document;
    document.pages.resize(5);
    auto sink = std::make_shared<CancellingSink>();
    // Cancel comes while page 2 is handed over. The single job keeps two of the five pages and is
    // still ended.
    sink->cancelAfter = 2;
    const PrinterAccess access {[] { return QStringList {QStringLiteral("Shop printer")}; },
        [sink](const ReportSetupChoice &) { return sink; }};
    ReportOutputState = 2;
    QVERIFY(!SendToPrinter(access, document, PrinterChoice()));
    QCOMPARE(int(sink->jobs.size()), 1);
    QCOMPARE(int(sink->jobs.front().pages.size()), 2);
    QVERIFY(sink->jobs.front().ended);
    QCOMPARE(ReportOutputState, 0); // not a printed document
    QVERIFY(m_fixture->dialogs.shown().isEmpty());
}

void TestReportStatus::failedPrintIsNotPrinted_data()
{
    QTest::addColumn<bool>("printerInstalled");
    QTest::addColumn<QString>("message");
    QTest::newRow("no printer") << false << QStringLiteral("No printers are defined, aborting print job.");
    QTest::newRow("job refused") << true << QStringLiteral("The printer did not accept the print job.");
}

// "Printer" chosen in the set-up window is not a printed document when nothing printed.
void TestReportStatus::failedPrintIsNotPrinted()
{
    QFETCH(bool, printerInstalled);
    QFETCH(QString, message);
    ReportDocument document;
    document.pages.resize(2);
    auto sink = std::make_shared<RecordingPrintSink>();
    // Jobs are refused in both rows. With no printer installed the run fails before any job is
    // asked for, and the expected message tells the two cases apart.
    sink->refuseJobs = true;
    const PrinterAccess access {
        [printerInstalled] { return printerInstalled ? QStringList {QStringLiteral("Shop printer")} : QStringList(); },
        [sink](const ReportSetupChoice &) { return sink; }};
    ReportOutputState = 2;
    QVERIFY(!SendToPrinter(access, document, PrinterChoice()));
    QCOMPARE(ReportOutputState, 0);
    QCOMPARE(m_fixture->dialogs.texts(), QStringList {message});
}

QTEST_MAIN(TestReportStatus)
#include "tst_report_status.moc"
