/*
 * Exercises shared report helpers: building customer address lines and the primary phone,
 * describing a rate measure, filling the distribution list from data files, scanning a folder,
 * toggling grid selection, and printing stored text and graphics. Each test function, and each
 * data row, gets a fresh ReportFixture from init, which cleanup destroys. Helpers that draw are
 * run through RunBody as the print body of a previewed report. The test then reads the resulting
 * document, the dialogs the fixture recorded and its trace lines. Lookups first insert customer,
 * project or control rows and then open the customer or project the helper reads.
 */
#include "ReceiptTestSupport.h"

#include "platform/DataGrid.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPictures.h"
#include "reports/StoredGraphicPrint.h"
#include "reports/StoredTextPrint.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace report_test;
using namespace receipt_test;

namespace {

// Creates an empty file at the path by opening it for writing. If the open fails, the current test
// fails with the path as its message.
void Touch(const QString &file)
{
    QFile f(file);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(file));
}

} // namespace

class TestCommonRoutines : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void customerAddress_data();
    void customerAddress();
    void primaryPhone_data();
    void primaryPhone();
    void descriptionOfTheRateMeasure_data();
    void descriptionOfTheRateMeasure();
    void distributionListsDepositRequestsThenInvoices();
    void distributionWithoutBillingTablesAddsNothing();
    void directoryScanGivesFullPathsAndEnds();
    void gridSelectionAndAllToggle();
    void storedTextPrintsInsideTheMarginsAndSetsTheFont();
    void missingStoredTextPrintsNothing();
    void pictureThatDoesNotFitStartsANewPage();
    void metafileDrawsNothingAndSaysSo();

private:
    ReportDocument RunBody(const std::function<void(ReportEngine &)> &body);
    std::unique_ptr<ReportFixture> m_fixture;
};

// Qt calls init before every test function and before every row of a data-driven one, so no row
// sees the fixture state of another.
void TestCommonRoutines::init()
{
    m_fixture = std::make_unique<ReportFixture>();
}

void TestCommonRoutines::cleanup()
{
    m_fixture.reset();
}

// A document of our own whose body is the routine under test.
ReportDocument TestCommonRoutines::RunBody(const std::function<void(ReportEngine &)> &body)
{
    // Inserts a default business row, registers the body as the print handler of report code 9001
    // and previews that code. The caller gets back whatever the body drew.
    InsertBusiness(BusinessRow());
    m_fixture->reportModule->RegisterReport(9001, {.print = body});
    return m_fixture->Preview(9001);
}

void TestCommonRoutines::customerAddress_data()
{
    QTest::addColumn<QString>("address2");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("lines");
    const QString name = QStringLiteral("Ada Hunter"), road = QStringLiteral("4 Ridge Lane"),
                  city = QStringLiteral("Livingston  MT  59047");
    QTest::newRow("line 2, no country") << QStringLiteral("Box 9") << QString()
                                        << QStringList {name, road, QStringLiteral("Box 9"), city};
    QTest::newRow("line 2 and country") << QStringLiteral("Box 9") << QStringLiteral("USA")
                                        << QStringList {
                                               name, road, QStringLiteral("Box 9"), city, QStringLiteral("USA")};
    QTest::newRow("blanks and tabs are blank")
        << QStringLiteral(" \t ") << QStringLiteral("  ") << QStringList {name, road, city};
}

void TestCommonRoutines::customerAddress()
{
    QFETCH(QString, address2);
    QFETCH(QString, country);
    QFETCH(QStringList, lines);
    CustomerRow customer;
    customer.address2 = address2;
    customer.country = country;
    InsertCustomer(customer);
    // The list is seeded with a stale entry, so the comparison proves that opening the customer
    // replaces the lines rather than appending to them.
    CustomerAddressLines = {QStringLiteral("left over")};
    OpenCustomer(customer.key);
    QCOMPARE(CustomerAddressLines, lines);
    // The trace shows the lines come from the address routine, run as part of OpenCustomer.
    QVERIFY(m_fixture->traceLines().join('\n').contains(QStringLiteral("COMMONROUTINES.BuildCustomerAddress")));
}

void TestCommonRoutines::primaryPhone_data()
{
    QTest::addColumn<QStringList>("identifiers"); // with values "v<index>"
    QTest::addColumn<QString>("phone");
    // The match is a case-insensitive search for "primary phone" anywhere in the identifier. When
    // several identifiers match, the value of the first in identifier order wins: "a Primary
    // Phone" (v1) beats "b primary phone" (v0). Two spaces or swapped words do not match, and no
    // match yields an empty string.
    QTest::newRow("exact") << QStringList {QStringLiteral("Primary Phone")} << QStringLiteral("v0");
    QTest::newRow("any case, text around")
        << QStringList {QStringLiteral("Cell"), QStringLiteral("my PRIMARY phone #")} << QStringLiteral("v1");
    QTest::newRow("first in identifier order")
        << QStringList {QStringLiteral("b primary phone"), QStringLiteral("a Primary Phone")} << QStringLiteral("v1");
    QTest::newRow("words apart do not match")
        << QStringList {QStringLiteral("Primary  Phone"), QStringLiteral("Phone primary")} << QString();
    QTest::newRow("none") << QStringList {} << QString();
}

void TestCommonRoutines::primaryPhone()
{
    QFETCH(QStringList, identifiers);
    QFETCH(QString, phone);
    // Customer 8 also has a "Primary Phone" value, so a lookup not limited to the opened customer
    // 7 would return "someone else's".
    InsertCustomer(CustomerRow());
    CustomerRow other;
    other.key = 8;
    InsertCustomer(other);
    InsertCustomerUser(8, QStringLiteral("Primary Phone"), QStringLiteral("someone else's"));
    // Each value is "v" plus its index, so the expected string names the row that must win.
    for (int i = 0; i < identifiers.size(); ++i)
        InsertCustomerUser(7, identifiers.at(i), QStringLiteral("v%1").arg(i));
    OpenCustomer(7);
    QCOMPARE(BuildCustomerPrimaryPhone(), phone);
}

void TestCommonRoutines::descriptionOfTheRateMeasure_data()
{
    QTest::addColumn<bool>("rateMeasure");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("description");
    // Format is "(distance unit @ rate/unit)". Distance is rounded to four decimals and rate to
    // two, with trailing zeros dropped, so 30.0 prints as 30. Without a rate measure the unit is
    // empty, which leaves two spaces and a bare slash.
    QTest::newRow("per-rate measure") << true << 12.5 << 24.5 << QStringLiteral("(24.5 inch @ 12.5/inch)");
    QTest::newRow("rounded to four and two decimals")
        << true << 12.345 << 24.56789 << QStringLiteral("(24.5679 inch @ 12.35/inch)");
    QTest::newRow("whole numbers") << true << 10.0 << 30.0 << QStringLiteral("(30 inch @ 10/inch)");
    QTest::newRow("no per-rate measure") << false << 12.5 << 24.5 << QStringLiteral("(24.5  @ 12.5/)");
}

void TestCommonRoutines::descriptionOfTheRateMeasure()
{
    QFETCH(bool, rateMeasure);
    QFETCH(double, rate);
    QFETCH(double, distance);
    QFETCH(QString, description);
    // In CONTROL_MEASURE the fourth value is the flag set from rateMeasure. GIRTH has it off, so
    // only LENGTH of the project's species and pose can supply the unit "inch".
    test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("BASS"), 0});
    test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {QStringLiteral("BASS"), QStringLiteral("JUMP"), 12.5, 1});
    test_sql::InsertRow(QStringLiteral("CONTROL_MEASURE"),
        {QStringLiteral("BASS"), QStringLiteral("JUMP"), QStringLiteral("GIRTH"), 0, QStringLiteral("cm")});
    test_sql::InsertRow(QStringLiteral("CONTROL_MEASURE"),
        {QStringLiteral("BASS"), QStringLiteral("JUMP"), QStringLiteral("LENGTH"), rateMeasure ? 1 : 0,
            QStringLiteral("inch")});
    // The same measure on another pose must not be taken.
    test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {QStringLiteral("BASS"), QStringLiteral("SWIM"), 9, 1});
    test_sql::InsertRow(QStringLiteral("CONTROL_MEASURE"),
        {QStringLiteral("BASS"), QStringLiteral("SWIM"), QStringLiteral("LENGTH"), 1, QStringLiteral("foot")});
    // The default customer is key 7 and the default project key 21, here set to species BASS and
    // pose JUMP. The description is built from the project current after GoToProject.
    InsertCustomer(CustomerRow());
    ProjectRow project;
    project.species = QStringLiteral("BASS");
    project.pose = QStringLiteral("JUMP");
    InsertProject(project);
    OpenCustomer(7);
    GoToProject(21);
    QCOMPARE(GenerateDescriptionStr(rate, distance), description);
}

void TestCommonRoutines::distributionListsDepositRequestsThenInvoices()
{
    // Only .TXT files whose names start DEPREQ or INVBIL are listed, without extension. The .SCH
    // twin and OTHER.TXT are skipped.
    for (const char *name : {"INVBIL-20260102-101500.TXT", "DEPREQ-20260105-090000.TXT", "INVBIL-20260101-080000.TXT",
             "INVBIL-20260101-080000.SCH", "OTHER.TXT"})
        Touch(ProgramDataPath + QString::fromLatin1(name));
    QComboBox box;
    box.addItem(QStringLiteral("kept"));
    // Items are appended after the existing "kept" entry, in the order the comparison shows.
    PopulateDistributionComboBox(&box);
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    QCOMPARE(items,
        (QStringList {QStringLiteral("kept"), QStringLiteral("DEPREQ-20260105-090000"),
            QStringLiteral("INVBIL-20260101-080000"), QStringLiteral("INVBIL-20260102-101500")}));
}

void TestCommonRoutines::distributionWithoutBillingTablesAddsNothing()
{
    // A .TXT without either prefix adds nothing, and the box starts empty, so the count stays 0.
    Touch(ProgramDataPath + QStringLiteral("CUSTPAYTABLE.TXT"));
    QComboBox box;
    PopulateDistributionComboBox(&box);
    QCOMPARE(box.count(), 0);
}

void TestCommonRoutines::directoryScanGivesFullPathsAndEnds()
{
    QTemporaryDir folder;
    Touch(folder.filePath(QStringLiteral("A1.TXT")));
    Touch(folder.filePath(QStringLiteral("A2.TXT")));
    Touch(folder.filePath(QStringLiteral("B1.TXT")));
    const QString withSlash = folder.path() + QLatin1Char('/');
    // The scan keeps state between calls. "start" takes the folder and pattern and returns the
    // first match as a full path joined with '/'. Each "next" returns the following match; B1
    // never matches "A*.TXT".
    QCOMPARE(DirectoryScanForFile(QStringLiteral("start"), folder.path(), QStringLiteral("A*.TXT")),
        withSlash + QStringLiteral("A1.TXT"));
    QCOMPARE(DirectoryScanForFile(QStringLiteral("next")), withSlash + QStringLiteral("A2.TXT"));
    // After the last match the scan returns an empty string. It keeps returning empty on later
    // "next" calls, because the scan has ended.
    QCOMPARE(DirectoryScanForFile(QStringLiteral("next")), QString());
    QCOMPARE(DirectoryScanForFile(QStringLiteral("next")), QString()); // closed
}

void TestCommonRoutines::gridSelectionAndAllToggle()
{
    // 120 customers with zero-padded names, enough that the grid has rows not yet fetched when the
    // selection is toggled.
    for (int key = 1; key <= 120; ++key) {
        CustomerRow customer;
        customer.key = key;
        customer.last = QStringLiteral("Name%1").arg(key, 3, 10, QLatin1Char('0'));
        InsertCustomer(customer);
    }
    TSqlDataSet &customers = *DataModule_PLD->wwQuery_CUSTOMER;
    DataModule_PLD->wwQueryOpen(customers, QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY"));
    TDataGrid grid;
    grid.SetDataSource(DataModule_PLD->wwDataSource_CUSTOMER);
    grid.SetMultiSelect(true);

    // With nothing selected the check fails and shows exactly one message.
    QVERIFY(!TestwwDBGridSelection(&grid));
    QCOMPARE(m_fixture->dialogs.texts(), QStringList {QStringLiteral("No rows selected for output.")});

    int toggle = 0;
    // Toggle 0 means select every row. The call flips the caller's toggle to 1.
    SetwwDBGridToggle(&grid, toggle);
    QCOMPARE(toggle, 1);
    QCOMPARE(grid.SelectedBookmarks().size(), 120); // also the rows not fetched before
    // The earlier message is cleared, so the check below sees only dialogs raised by itself.
    m_fixture->dialogs.clear();
    QVERIFY(TestwwDBGridSelection(&grid));
    QVERIFY(m_fixture->dialogs.shown().isEmpty());

    // With toggle 1 the call clears the selection and sets toggle back to 0, so the check fails
    // again.
    SetwwDBGridToggle(&grid, toggle);
    QCOMPARE(toggle, 0);
    QVERIFY(grid.SelectedBookmarks().isEmpty());
    QVERIFY(!TestwwDBGridSelection(&grid));
}

void TestCommonRoutines::storedTextPrintsInsideTheMarginsAndSetsTheFont()
{
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_TEXT (TEXT_KEY, TEXT_BLOB) VALUES (?, ?)"),
        {QStringLiteral("INVOICE"), QStringLiteral("Payment is due within thirty days.")});
    ReportFont after;
    // The text is stored under key INVOICE and printed with size 9. The engine's font is read
    // inside the body, right after the call, so later drawing cannot change it.
    const ReportDocument document = RunBody([&](ReportEngine &report) {
        RetrieveRTFText(report, QStringLiteral("INVOICE"), 9);
        after = report.Font();
    });
    const std::vector<ReportTextRecord> items = PageTextItems(document, 1);
    const auto text = std::find_if(
        items.begin(), items.end(), [](const auto &item) { return item.text.startsWith(QStringLiteral("Payment")); });
    QVERIFY(text != items.end());
    // The text starts 0.75 inch right of the left unprintable edge. The check allows 0.01 inch
    // either way.
    QVERIFY(qAbs(text->left - (ReportFixture::Unprintable.left() + 0.75)) < 0.01);
    QCOMPARE(after.family, QStringLiteral("Arial"));
    QCOMPARE(after.size, 9.0);
    // The stored-text query is closed once the text is printed.
    QVERIFY(!DataModule_PLD->wwQuery_CONTROL_TEXT->Active());
}

void TestCommonRoutines::missingStoredTextPrintsNothing()
{
    int pagesBefore = 0;
    const ReportDocument document = RunBody([&](ReportEngine &report) {
        // The page number is taken inside the body, so the check below shows neither call for a
        // missing key started a page.
        pagesBefore = report.CurrentPage();
        RetrieveRTFText(report, QStringLiteral("DEPREQUEST"), 10);
        RetrieveGraphic(report, QStringLiteral("DEPREQUEST"));
    });
    QCOMPARE(document.pageCount(), pagesBefore);
    QVERIFY(m_fixture->dialogs.shown().isEmpty());
    QVERIFY(document.ItemsOf<ReportPictureItem>(1).empty());
}

void TestCommonRoutines::pictureThatDoesNotFitStartsANewPage()
{
    QTemporaryDir folder;
    // About six inches high on the screen.
    QImage picture(200, int(6 * ScreenPixelsPerInch()), QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString file = folder.filePath(QStringLiteral("tall.jpeg"));
    QVERIFY(picture.save(file, "JPEG"));
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_GRAPHIC (GRAPHIC_KEY, GRAPHIC_FILENAME) VALUES (?, ?)"),
        {QStringLiteral("INVOICE"), file});
    const ReportDocument document = RunBody([&](ReportEngine &report) {
        report.SetYPos(7); // four inches or less left
        RetrieveGraphic(report, QStringLiteral("INVOICE"));
    });
    // The picture does not fit below y 7, so it is drawn on a new second page and nothing of it
    // stays on page 1.
    QCOMPARE(document.pageCount(), 2);
    QVERIFY(document.ItemsOf<ReportPictureItem>(1).empty());
    QCOMPARE(int(document.ItemsOf<ReportPictureItem>(2).size()), 1);
    const QStringList trace = m_fixture->traceLines();
    const auto line = [&](const QString &start) {
        return std::any_of(trace.begin(), trace.end(), [&](const QString &l) { return l.startsWith(start); });
    };
    // The trace logs the image height, 6 inches here, and the height still available, which the
    // routine compares to decide.
    QVERIFY(line(QStringLiteral("ImageHeightInches= 6")));
    QVERIFY(line(QStringLiteral("AvailableHeightInches= ")));
}

void TestCommonRoutines::metafileDrawsNothingAndSaysSo()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("logo.WMF"));
    // The .WMF file is empty. No picture, no dialog and a trace line are the whole outcome.
    Touch(file);
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_GRAPHIC (GRAPHIC_KEY, GRAPHIC_FILENAME) VALUES (?, ?)"),
        {QStringLiteral("RECEIPT"), file});
    const ReportDocument document
        = RunBody([](ReportEngine &report) { RetrieveGraphic(report, QStringLiteral("RECEIPT")); });
    QVERIFY(document.ItemsOf<ReportPictureItem>(1).empty());
    QVERIFY(m_fixture->dialogs.shown().isEmpty());
    QVERIFY(m_fixture->traceLines().join('\n').contains(QStringLiteral("Metafile not drawn")));
}

// The class with Q_OBJECT is declared in this .cpp, so its moc output is included here.
QTEST_MAIN(TestCommonRoutines)
#include "tst_common_routines.moc"
