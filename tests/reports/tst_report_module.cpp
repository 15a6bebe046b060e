/*
 * Checks the report module behind every printout. The areas covered are the program-wide module
 * pointer, the common footer and how the body breaks pages around it, and which report codes get a
 * footer, margins and a job title. It also covers how the set-up choice becomes the output state,
 * the order in which a report's own routines run around the common ones, trace names, when the
 * business record is open, and refusal of unknown codes. Each case registers TReportRoutines whose
 * lambdas record what they see, runs the job through Preview or Execute, and inspects the
 * document, the scripted output and the trace lines. The globals ShortDateFormat,
 * ReportOutputState and CurrentReportCode are shared program state that the cases set directly.
 */
#include "ReportTestSupport.h"
#include "TestDatabase.h"

#include "platform/report/ReportEngine.h"
#include "reports/ReportCodes.h"
#include "reports/ReportTable.h"
#include "screens/LocaleValues.h"
#include "trace/Exceptions.h"

#include <QDate>

using namespace report_test;

// QTest::addColumn can only hold types known to the meta-type system, so QMarginsF and the
// destination enum are declared here for the data tables.
Q_DECLARE_METATYPE(QMarginsF)
Q_DECLARE_METATYPE(ReportSetupChoice::Destination)

namespace {

constexpr double Tolerance = 0.005; // inches
constexpr int CustomerList = 8109;

// Compares each of the four sides within 1e-9 inch, so margins reached by arithmetic still match
// the table's literals.
bool SameMargins(const QMarginsF &a, const QMarginsF &b)
{
    return qAbs(a.left() - b.left()) < 1e-9 && qAbs(a.top() - b.top()) < 1e-9 && qAbs(a.right() - b.right()) < 1e-9
        && qAbs(a.bottom() - b.bottom()) < 1e-9;
}

// Failure text, in left, top, right, bottom order.
QString MarginsText(const QMarginsF &m)
{
    return QStringLiteral("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
}

} // namespace

// Each case gets its own fixture, with the customer list registered with no routines of its own.
class TestReportModule : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void moduleIsTheProgramsOneReportModule();
    void footerShowsPageOfTotalAndToday_data();
    void footerShowsPageOfTotalAndToday();
    void bodyBreaksPagesAboveTheFooterLine();
    void documentsWithoutFooter_data();
    void documentsWithoutFooter();
    void marginsByCode_data();
    void marginsByCode();
    void jobTitleByCode_data();
    void jobTitleByCode();
    void outputStateByDestination_data();
    void outputStateByDestination();
    void dispatchRunsTheReportsRoutinesAroundTheCommonOnes();
    void eventsAreTracedUnderTheModulesTraceName();
    void businessHeadingLeftOutWhenTheReportSaysSo();
    void businessRecordOnlyForTheCodesThatUseIt();
    void documentsComeFromTheReportTable();
    void unregisteredCodeIsRefusedBeforeAnythingRuns_data();
    void unregisteredCodeIsRefusedBeforeAnythingRuns();

private:
    void OpenATagProject();

    std::unique_ptr<ReportFixture> m_fixture;
};

void TestReportModule::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    // The customer list's common routines alone: its own read the list's screen.
    m_fixture->reportModule->RegisterReport(CustomerList, {});
}

void TestReportModule::cleanup()
{
    // footerShowsPageOfTotalAndToday changes the global date format, so it is put back here for
    // the cases that follow.
    m_fixture.reset();
    ShortDateFormat = QStringLiteral("mm/dd/yyyy");
}

void TestReportModule::moduleIsTheProgramsOneReportModule()
{
    // Creating the module points the program's global at it, and destroying it sets the global
    // back to null.
    QCOMPARE(ReportModule_PLD, m_fixture->reportModule.get());
    QVERIFY(ReportModule_PLD->SelectedProjectKeys.isEmpty());
    m_fixture->reportModule.reset();
    QCOMPARE(ReportModule_PLD, nullptr);
    // The trace box outlives the module. It holds the BEGIN line of the create handler and the END
    // line of the destroy handler, each padded to seven characters before the name.
    const QStringList lines = m_fixture->debug->qivDebugBox1()->Lines();
    QVERIFY(lines.contains(QStringLiteral("BEGIN  TDataModule_ReportPLD.DataModule_ReportPLDCreate")));
    QVERIFY(lines.contains(QStringLiteral("END    TDataModule_ReportPLD.DataModule_ReportPLDDestroy")));
}

// Pairs the program's date format with the Qt format expected to render it. The program writes
// months as mm, while Qt reads mm as minutes and MM as months, so "mm/dd/yyyy" becomes
// "MM/dd/yyyy".
void TestReportModule::footerShowsPageOfTotalAndToday_data()
{
    QTest::addColumn<QString>("shortDateFormat");
    QTest::addColumn<QString>("qtFormat");
    QTest::newRow("month first") << QStringLiteral("mm/dd/yyyy") << QStringLiteral("MM/dd/yyyy");
    QTest::newRow("day first") << QStringLiteral("dd/mm/yyyy") << QStringLiteral("dd/MM/yyyy");
}

void TestReportModule::footerShowsPageOfTotalAndToday()
{
    QFETCH(QString, shortDateFormat);
    QFETCH(QString, qtFormat);
    ShortDateFormat = shortDateFormat;
    InsertBusiness(BusinessRow());
    // Two NewPage calls after the first page give three pages.
    m_fixture->reportModule->RegisterReport(CustomerList, {.print = [](ReportEngine &report) {
        report.NewPage();
        report.NewPage();
    }});

    const ReportDocument document = m_fixture->Preview(CustomerList);
    QCOMPARE(document.pageCount(), 3);
    // The date text has a trailing space and uses the program clock's today, not the system date.
    const QString today = QStringLiteral("Date ") + ProgramToday().toString(qtFormat) + QStringLiteral(" ");
    for (int page = 1; page <= 3; ++page) {
        const std::vector<ReportTextRecord> items = PageTextItems(document, page);
        QVERIFY(items.size() >= 2);
        // The footer's two texts are the last two items on each page: the page count on the left
        // and the date on the right.
        const ReportTextRecord &left = items.at(items.size() - 2);
        const ReportTextRecord &right = items.back();
        // Page 1 already reads "of 3", so the total counts pages that are made after it.
        QCOMPARE(left.text, QStringLiteral(" Page %1 of 3").arg(page));
        QCOMPARE(right.text, today);
        QCOMPARE(left.align, ReportAlign::Left);
        QCOMPARE(right.align, ReportAlign::Right);
        QCOMPARE(left.font.size, 8.0);
        QCOMPARE(left.font.family, QStringLiteral("Arial"));
        const QMarginsF edges = ReportFixture::Unprintable;
        // The left text is anchored at the left margin, and the right-aligned date at the right
        // margin's edge.
        QVERIFY(qAbs(left.x - edges.left()) < Tolerance);
        QVERIFY(qAbs(right.x - (8.5 - edges.right())) < Tolerance);
        // The footer sits in the last 0.3 inch above the bottom printable edge; with a 0.25 bottom
        // margin, y must exceed 10.45.
        QVERIFY(left.y > 11 - edges.bottom() - 0.3);
    }
}

// The body asks LinesLeft before every line and starts a new page when none is left. Every body
// line's bottom, its y plus its line height, must then end at or above the footer's y.
void TestReportModule::bodyBreaksPagesAboveTheFooterLine()
{
    InsertBusiness(BusinessRow());
    m_fixture->reportModule->RegisterReport(CustomerList, {.print = [](ReportEngine &report) {
        for (int line = 1; line <= 120; ++line) {
            if (report.LinesLeft() < 1)
                report.NewPage();
            report.PrintLeft(QStringLiteral("body %1").arg(line), report.SectionLeft());
            report.NewLine();
        }
    }});
    const ReportDocument document = m_fixture->Preview(CustomerList);
    // 120 lines do not fit on one page, so at least one break must happen.
    QVERIFY(document.pageCount() >= 2);
    for (int page = 1; page <= document.pageCount(); ++page) {
        const std::vector<ReportTextRecord> items = PageTextItems(document, page);
        // The date text is the last item, and its y is the top of the footer line.
        const double footerTop = items.back().y;
        QVERIFY(items.back().text.startsWith(QStringLiteral("Date ")));
        for (const ReportTextRecord &item : items)
            if (item.text.startsWith(QStringLiteral("body ")))
                QVERIFY2(item.y + LineHeightInches(item.font) <= footerTop + 1e-6, qPrintable(item.text));
    }
}

// The tag is printed for the project the project screen shows.
void TestReportModule::OpenATagProject()
{
    // Loads one customer and one project into the database and opens the data module's customer
    // and project queries. The project query is opened with a CUSTOMER_KEY parameter.
    QSqlDatabase db = QSqlDatabase::database(PLD_Data_Database);
    QSqlQuery query(db);
    QVERIFY2(
        query.exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                  "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_S_USE_FLAG) VALUES (1, 'Moose', 'Ann', '0')")),
        qPrintable(query.lastError().text()));
    QVERIFY2(query.exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                       "ACTION_KEY) VALUES (1, 1, 'Mallard', 'Flying', 'Landing')")),
        qPrintable(query.lastError().text()));
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CUSTOMER, QStringLiteral("SELECT * FROM CUSTOMER"));
    DataModule_PLD->wwQueryOpen(
        *DataModule_PLD->wwQuery_PROJECT, QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY"));
}

// Codes whose printouts carry no page and date footer: the two receipts, labels, cut tags and the
// migratory-bird tag.
void TestReportModule::documentsWithoutFooter_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("customer receipt") << 8001;
    QTest::newRow("project receipt") << 8002;
    QTest::newRow("mailing labels") << 8106;
    QTest::newRow("cut tags") << 8120;
    QTest::newRow("migratory-bird tag") << 8200;
}

void TestReportModule::documentsWithoutFooter()
{
    QFETCH(int, code);
    InsertBusiness(BusinessRow());
    // The footer is the common routines' part; the receipts' own body needs a project.
    m_fixture->reportModule->RegisterReport(code, {});
    // Only the tag row loads a customer and project before the preview.
    if (code == ReportCode_MigratoryBirdTag)
        OpenATagProject();
    const ReportDocument document = m_fixture->Preview(code);
    QCOMPARE(document.pageCount(), 1);
    // A footer text would start with " Page " or "Date ", so neither may appear anywhere on the
    // page.
    for (const QString &text : document.PageTexts(1))
        QVERIFY2(
            !text.startsWith(QStringLiteral(" Page ")) && !text.startsWith(QStringLiteral("Date ")), qPrintable(text));
}

// Labels use a 0.15-inch left margin and nothing else, and the tag uses none at all. Every other
// code here takes the printer's unprintable margins from the fixture.
void TestReportModule::marginsByCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QMarginsF>("margins");
    const QMarginsF printer = ReportFixture::Unprintable;
    QTest::newRow("mailing labels") << 8106 << QMarginsF(0.15, 0, 0, 0);
    QTest::newRow("migratory-bird tag") << 8200 << QMarginsF(0, 0, 0, 0);
    QTest::newRow("notes") << 400 << printer;
    QTest::newRow("customer receipt") << 8001 << printer;
    QTest::newRow("worksheet") << 8101 << printer;
    QTest::newRow("envelopes") << 8107 << printer;
    QTest::newRow("cut tags") << 8120 << printer;
    QTest::newRow("date completion") << 8122 << printer;
}

void TestReportModule::marginsByCode()
{
    QFETCH(int, code);
    QFETCH(QMarginsF, margins);
    InsertBusiness(BusinessRow());
    // Starting at -1 on every side makes the comparison fail if beforePrint never runs.
    QMarginsF seen(-1, -1, -1, -1);
    QRectF section;
    // Margins and the section rectangle are read in beforePrint, once the module has applied the
    // code's margins.
    m_fixture->reportModule->RegisterReport(code, {.beforePrint = [&](ReportEngine &report) {
        seen = report.Margins();
        section = QRectF(
            QPointF(report.SectionLeft(), report.SectionTop()), QPointF(report.SectionRight(), report.SectionBottom()));
    }});
    m_fixture->Preview(code);
    QVERIFY2(SameMargins(seen, margins), qPrintable(MarginsText(seen)));
    // The section is the 8.5 by 11 inch page minus the margins; for labels it runs from x 0.15 to
    // 8.5 and from y 0 to 11.
    QCOMPARE(
        section, QRectF(QPointF(margins.left(), margins.top()), QPointF(8.5 - margins.right(), 11 - margins.bottom())));
}

// Each code maps to its own job title. Cut tags and an unknown code, 9999, both fall back to the
// generic title.
void TestReportModule::jobTitleByCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("title");
    QTest::newRow("notes") << 400 << QStringLiteral("PLD Application Notes Report");
    QTest::newRow("customer receipt") << 8001 << QStringLiteral("PLD Customer Receipt Report");
    QTest::newRow("outstanding") << 8104 << QStringLiteral("PLD Project Outstanding Report");
    QTest::newRow("mailing labels") << 8106 << QStringLiteral("PLD Mailing Labels");
    QTest::newRow("cut tags") << 8120 << QStringLiteral("PLD Report");
    QTest::newRow("migratory-bird tag") << 8200 << QStringLiteral("PLD Migratory Bird Tag");
    QTest::newRow("unknown code") << 9999 << QStringLiteral("PLD Report");
}

void TestReportModule::jobTitleByCode()
{
    QFETCH(int, code);
    QFETCH(QString, title);
    InsertBusiness(BusinessRow());
    // The title is the common routines' part; a document's own routines (the notes
    // printout reads its screen's note) are not wanted here.
    m_fixture->reportModule->RegisterReport(code, {});
    const ReportDocument document = m_fixture->Preview(code);
    // The same title reaches both the set-up call and the finished document.
    QCOMPARE(m_fixture->output.setupTitle, title);
    QCOMPARE(document.title, title);
}

// Expected ReportOutputState for each outcome: a cancelled set-up gives 0, a preview 0, a preview
// from which the whole document was printed 1, the printer 2, and a file 3. The calls column lists
// the scripted output's methods in the order they ran.
void TestReportModule::outputStateByDestination_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<ReportSetupChoice::Destination>("destination");
    QTest::addColumn<bool>("previewPrintsAll");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("calls");
    const QString setup = QStringLiteral("Setup");
    QTest::newRow("cancel") << false << ReportSetupChoice::Printer << false << 0 << QStringList {setup};
    QTest::newRow("preview only") << true << ReportSetupChoice::Preview << false << 0
                                  << QStringList {setup, QStringLiteral("Preview")};
    QTest::newRow("preview, whole document printed")
        << true << ReportSetupChoice::Preview << true << 1 << QStringList {setup, QStringLiteral("Preview")};
    QTest::newRow("printer") << true << ReportSetupChoice::Printer << false << 2
                             << QStringList {setup, QStringLiteral("Print")};
    QTest::newRow("file") << true << ReportSetupChoice::File << false << 3
                          << QStringList {setup, QStringLiteral("WriteFile")};
}

void TestReportModule::outputStateByDestination()
{
    QFETCH(bool, accepted);
    QFETCH(ReportSetupChoice::Destination, destination);
    QFETCH(bool, previewPrintsAll);
    QFETCH(int, state);
    QFETCH(QStringList, calls);
    InsertBusiness(BusinessRow());
    int generated = 0;
    // Counts how many times the report body is generated.
    m_fixture->reportModule->RegisterReport(CustomerList, {.print = [&](ReportEngine &) { ++generated; }});
    ScriptedReportOutput &output = m_fixture->output;
    output.plannedChoice.accepted = accepted;
    output.plannedChoice.destination = destination;
    output.plannedChoice.fileName = m_fixture->home->path() + QStringLiteral("list.pdf");
    output.previewPrintsWholeDocument = previewPrintsAll;
    // Starting from 3 shows that each run sets the state afresh; a cancel must bring it back to 0.
    ReportOutputState = 3; // left from an earlier run
    // Execute takes the report to run from this global.
    CurrentReportCode = CustomerList;

    m_fixture->reportModule->Execute();

    QCOMPARE(ReportOutputState, state);
    QCOMPARE(output.calls, calls);
    // The body runs once when the set-up is accepted, and not at all after a cancel.
    QCOMPARE(generated, accepted ? 1 : 0);
    QCOMPARE(output.received.has_value(), accepted);
    // A file destination writes exactly to the name chosen in the set-up.
    if (destination == ReportSetupChoice::File)
        QCOMPARE(output.writtenFile, output.plannedChoice.fileName);
    if (accepted)
        QCOMPARE(output.received->PageTexts(1).value(0), QStringLiteral("Feather and Fur Studio"));
}

void TestReportModule::dispatchRunsTheReportsRoutinesAroundTheCommonOnes()
{
    InsertBusiness(BusinessRow());
    TSqlDataSet *business = DataModule_PLD->wwQuery_CONTROL_BUSINESS;
    QStringList order;
    // Records the step, the current page and whether the business query is open at that moment.
    auto note = [&](const QString &what, ReportEngine &report) {
        order << QStringLiteral("%1 page %2 business %3")
                     .arg(what)
                     .arg(report.CurrentPage())
                     .arg(business->Active() ? QStringLiteral("open") : QStringLiteral("closed"));
    };
    QList<double> ownHeaderAt; // the cursor when the report's own header starts, per page
    TReportRoutines routines;
    routines.beforePrint = [&](ReportEngine &report) { note(QStringLiteral("before"), report); };
    routines.printHeader = [&](ReportEngine &report) {
        note(QStringLiteral("header"), report);
        ownHeaderAt << report.YPos();
    };
    routines.print = [&](ReportEngine &report) {
        note(QStringLiteral("print"), report);
        // Adding a page inside print makes the header routine run again for page 2.
        report.NewPage();
    };
    routines.afterPrint = [&](ReportEngine &report) { note(QStringLiteral("after"), report); };
    m_fixture->reportModule->RegisterReport(CustomerList, routines);
    // A second registered code whose routine must not run; its "other" entry would spoil the
    // expected order.
    m_fixture->reportModule->RegisterReport(8110, {.print = [&](ReportEngine &) { order << QStringLiteral("other"); }});

    const ReportDocument document = m_fixture->Preview(CustomerList);

    // beforePrint runs before any page exists (page 0). The header runs once per page, print once
    // on page 1, and afterPrint on the last page. The business record is open throughout.
    const QStringList expected {
        QStringLiteral("before page 0 business open"),
        QStringLiteral("header page 1 business open"),
        QStringLiteral("print page 1 business open"),
        QStringLiteral("header page 2 business open"),
        QStringLiteral("after page 2 business open"),
    };
    QCOMPARE(order, expected);
    QVERIFY(!business->Active()); // closed again after the report's own after-print
    // The common header comes before the report's own on every page: its title is
    // already above the cursor when the report's header routine starts.
    QCOMPARE(ownHeaderAt.size(), 2);
    for (int page = 1; page <= 2; ++page) {
        const std::vector<ReportTextRecord> items = PageTextItems(document, page);
        const auto title = std::find_if(items.begin(), items.end(),
            [](const ReportTextRecord &item) { return item.text == QStringLiteral("Customer List"); });
        QVERIFY(title != items.end());
        // The common title's y lies above the cursor at the point where the report's own header
        // began on the same page.
        QVERIFY(title->y < ownHeaderAt.at(page - 1));
        QCOMPARE(items.front().text, QStringLiteral("Feather and Fur Studio"));
    }
    // The business name also heads BusinessAddressLines.
    QCOMPARE(BusinessAddressLines.value(0), QStringLiteral("Feather and Fur Studio"));
}

void TestReportModule::eventsAreTracedUnderTheModulesTraceName()
{
    InsertBusiness(BusinessRow());
    // Cleared so that only the lines written by this preview are read.
    m_fixture->debug->qivDebugBox1()->ClearLines();
    m_fixture->Preview(CustomerList);
    QStringList begun;
    // mid(7) drops "BEGIN" and its two spaces, leaving the handler's name.
    for (const QString &line : m_fixture->debug->qivDebugBox1()->Lines())
        if (line.startsWith(QStringLiteral("BEGIN  ")))
            begun << line.mid(7);
    // For each stage, the module-level event is traced before its document-level one. The address
    // build comes between before-print and the first header, and the preview override comes last.
    const QStringList expected {
        QStringLiteral("TDataModule_ReportPLD.ReportSystem1OverrideSetup"),
        QStringLiteral("TDataModule_ReportPLD.ReportSystem1BeforePrint"),
        QStringLiteral("TDataModule_ReportPLD.DocumentBeforePrint"),
        QStringLiteral("COMMONROUTINES.BuildBusinessAddress"),
        QStringLiteral("TDataModule_ReportPLD.ReportSystem1PrintHeader"),
        QStringLiteral("TDataModule_ReportPLD.DocumentPrintHeader"),
        QStringLiteral("TDataModule_ReportPLD.ReportSystem1Print"),
        QStringLiteral("TDataModule_ReportPLD.ReportSystem1PrintFooter"),
        QStringLiteral("TDataModule_ReportPLD.DocumentFooter"),
        QStringLiteral("TDataModule_ReportPLD.ReportSystem1AfterPrint"),
        QStringLiteral("TDataModule_ReportPLD.DocumentAfterPrint"),
        QStringLiteral("TDataModule_ReportPLD.ReportSystem1OverridePreview"),
    };
    // The data module's own handlers (opening the business record) run in between.
    QStringList ours;
    for (const QString &name : begun)
        if (name.startsWith(QStringLiteral("TDataModule_ReportPLD."))
            || name.startsWith(QStringLiteral("COMMONROUTINES.")))
            ours << name;
    QCOMPARE(ours, expected);
}

void TestReportModule::businessHeadingLeftOutWhenTheReportSaysSo()
{
    InsertBusiness(BusinessRow());
    bool heading = false;
    TReportRoutines notes;
    // The callback is read on each preview, and the lambda holds heading by reference, so flipping
    // heading changes the next run without registering again.
    notes.businessHeading = [&] { return heading; };
    notes.printHeader = [](ReportEngine &report) {
        report.PrintCenter(QStringLiteral("NOTE KEY"), report.PageWidth() / 2);
        report.NewLine();
    };
    m_fixture->reportModule->RegisterReport(400, notes);

    QStringList texts = m_fixture->Preview(400).PageTexts(1);
    // Without the heading, the report's own header text comes first and no title appears, but the
    // footer is still printed.
    QCOMPARE(texts.value(0), QStringLiteral("NOTE KEY"));
    QVERIFY(!texts.contains(QStringLiteral("Application Notes")));
    QVERIFY(texts.last().startsWith(QStringLiteral("Date ")));

    heading = true;
    texts = m_fixture->Preview(400).PageTexts(1);
    // With the heading, the business name leads, and the report's own header follows directly
    // after the common title.
    QCOMPARE(texts.value(0), QStringLiteral("Feather and Fur Studio"));
    const qsizetype title = texts.indexOf(QStringLiteral("Application Notes"));
    QVERIFY(title > 0);
    QCOMPARE(texts.value(title + 1), QStringLiteral("NOTE KEY"));
}

void TestReportModule::businessRecordOnlyForTheCodesThatUseIt()
{
    // No business row and mailing labels: the record is not read at all.
    BusinessAddressLines = QStringList {QStringLiteral("untouched")};
    TSqlDataSet *business = DataModule_PLD->wwQuery_CONTROL_BUSINESS;
    // Starting at true makes the check fail if the print routine never runs.
    bool openDuringRun = true;
    m_fixture->reportModule->RegisterReport(
        8106, {.print = [&](ReportEngine &) { openDuringRun = business->Active(); }});
    m_fixture->Preview(8106);
    QVERIFY(!openDuringRun);
    QCOMPARE(BusinessAddressLines, QStringList {QStringLiteral("untouched")});

    // Envelopes print no business header but read the record for the return address.
    InsertBusiness(BusinessRow());
    m_fixture->reportModule->RegisterReport(
        8107, {.print = [&](ReportEngine &) { openDuringRun = business->Active(); }});
    const ReportDocument envelopes = m_fixture->Preview(8107);
    QVERIFY(openDuringRun);
    QVERIFY(envelopes.PageTexts(1).isEmpty());
    // The third line is the default row's city line, so the record was read for the return
    // address.
    QCOMPARE(BusinessAddressLines.value(2), QStringLiteral("Bozeman  MT  59715"));
    // The record is closed again once the envelope run ends.
    QVERIFY(!business->Active());
}

// The notes printout is there from the start, without its screen ever opening.
void TestReportModule::documentsComeFromTheReportTable()
{
    // RegisteredReports() is the table the module registers from when it is created.
    QVERIFY(RegisteredReports().contains(ReportCode_ApplicationNotes));
    for (const int code : RegisteredReports().keys())
        QVERIFY2(m_fixture->reportModule->IsRegistered(code), qPrintable(QString::number(code)));
    // Every report screen's Print has a document behind it now.
    for (int code = ReportCode_ProjectWorksheet; code <= ReportCode_ProjectCompletion; ++code)
        QVERIFY2(m_fixture->reportModule->IsRegistered(code), qPrintable(QString::number(code)));
    // A code outside the table stays unregistered.
    QVERIFY(!m_fixture->reportModule->IsRegistered(9999));
}

// Code 0 means no code was set; 9999 is a code that no table entry has.
void TestReportModule::unregisteredCodeIsRefusedBeforeAnythingRuns_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("no code at all") << 0;
    QTest::newRow("an unknown code") << 9999;
}

void TestReportModule::unregisteredCodeIsRefusedBeforeAnythingRuns()
{
    QFETCH(int, code);
    CurrentReportCode = code;
    // A preset value that a refused run must leave unchanged.
    ReportOutputState = 1;
    try {
        m_fixture->reportModule->Execute();
        QFAIL("an unregistered report ran");
    } catch (const EPelidor &e) {
        QCOMPARE(e.message(), QStringLiteral("No report is registered for report code %1").arg(code));
    }
    QVERIFY(m_fixture->output.calls.isEmpty()); // no set-up window, no document
    QCOMPARE(ReportOutputState, 1);
}

// QTEST_MAIN supplies main() for these cases; the moc include builds the meta-object for the class
// declared in this file.
QTEST_MAIN(TestReportModule)
#include "trace/ProgramClock.h"
#include "tst_report_module.moc"
