// The list reports printed from their screens: the customer, vendor and supplies lists
// and the price list, with their contact columns, rate cells, blocks kept whole on a page
// and records gone since they were listed; and every report of a screen to each of the
// three destinations.
#include "PrintUnitTestSupport.h"

#include "platform/report/ReportRenderer.h"
#include "reports/PriceListReport.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace print_test;

namespace {

// The body texts, from the last heading on (the footer left out).
QStringList BodyTexts(const ReportDocument &document, const QString &lastHeading, int page = 1)
{
    // TextsFrom starts its list at the heading itself, so mid(1) drops that heading and keeps only
    // what follows it on the page.
    QStringList texts = TextsFrom(document, lastHeading, page).mid(1);
    // Footer texts are recognised only by these two prefixes, so a body text that happened to
    // start the same way would be dropped as well.
    texts.removeIf([](const QString &text) { return text.startsWith(u" Page ") || text.startsWith(u"Date 0"); });
    return texts;
}

// The boxes of one line: the cells whose top is at y.
int CellsAt(const ReportDocument &document, int page, double y)
{
    // Counts rectangles whose top lies within 1e-9 of y, so each printed line of a block is
    // checked by the number of boxes it draws.
    int cells = 0;
    for (const ReportRectItem &box : document.ItemsOf<ReportRectItem>(page))
        cells += qAbs(box.rect.top() - y) < 1e-9 ? 1 : 0;
    return cells;
}

} // namespace

// QtTest runs init before and cleanup after every test function, so each test starts with a fresh
// fixture and a freshly inserted small shop.
class TestListReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void customerListShowsAddressAndFirstTwoPhones();
    void customerWithoutPhoneFieldsPrintsEmptyPhoneCells();
    void customerGoneSinceListedPrintsEmptyCells();
    void customerBlocksStayWholeOnAPage();
    void vendorListShowsPhoneThenFax();
    void suppliesListOneLinePerSupply();
    void priceListRateCells();
    void rateText_data();
    void rateText();
    void everyReportPrintsToEachDestination_data();
    void everyReportPrintsToEachDestination();

private:
    // Owned here and rebuilt by init for every test, so no printed output or selection carries
    // over from one test to the next.
    std::unique_ptr<PrintFixture> m_fixture;
};

void TestListReports::init()
{
    // The fixture is made first, and the shop rows are inserted after it.
    m_fixture = std::make_unique<PrintFixture>();
    InsertSmallShop();
}

void TestListReports::cleanup()
{
    // Destroying the fixture after each test leaves the next init to build a new one.
    m_fixture.reset();
}

void TestListReports::customerListShowsAddressAndFirstTwoPhones()
{
    // Open, then Select, then Print: the selection made on the opened screen decides which records
    // the report holds.
    m_fixture->Open(ReportCode_CustomerList);
    m_fixture->Select(QStringLiteral("CUSTOMER_KEY"), 1);
    const ReportDocument document = m_fixture->Print();
    // setupTitle is the title the output received for the set-up window.
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Customer List Report"));
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Customer List")));
    // Phones in identifier order ("Cell Phone" before "Home Phone"); no second address
    // line: the city line comes second, then a row of empty cells.
    QCOMPARE(BodyTexts(document, QStringLiteral("Phone")),
        (QStringList {QStringLiteral(" 1"), QStringLiteral(" Abbott, Anna"), QStringLiteral(" 12 Birch Road"),
            QStringLiteral(" 406-555-0122"), QStringLiteral(" Bozeman  MT  59715"), QStringLiteral(" 406-555-0111")}));
    const std::vector<ReportTextRecord> items = document.TextItems();
    // Returns the first text item with exactly this text, or a default record when none matches,
    // so a missing text fails the comparison below rather than reading past the list.
    const auto at = [&](const QString &text) {
        for (const ReportTextRecord &item : items)
            if (item.text == text)
                return item;
        return ReportTextRecord();
    };
    // Column starts follow from the left edge plus fixed widths: the key column is 0.625 wide and
    // the name and address columns 2.75 each, so the phone column starts at left + 6.125.
    const double left = report_test::ReportFixture::Unprintable.left() + 0.25;
    QCOMPARE(at(QStringLiteral(" 1")).x, left);
    QCOMPARE(at(QStringLiteral(" Abbott, Anna")).x, left + 0.625);
    QCOMPARE(at(QStringLiteral(" 12 Birch Road")).x, left + 0.625 + 2.75);
    QCOMPARE(at(QStringLiteral(" 406-555-0122")).x, left + 0.625 + 2.75 + 2.75);
    // The gap between a block's first line and its city line gives the line height, and the third
    // line is found from it.
    const double line1 = at(QStringLiteral(" 1")).y;
    const double line2 = at(QStringLiteral(" Bozeman  MT  59715")).y;
    const double lineHeight = line2 - line1;
    QVERIFY(lineHeight > 0);
    // Each line of a block draws four cells, one per column, and the third line still draws its
    // four cells even with no text in them.
    QCOMPARE(CellsAt(document, 1, line1), 4);
    QCOMPARE(CellsAt(document, 1, line2), 4);
    QCOMPARE(CellsAt(document, 1, line2 + lineHeight), 4); // the empty row
}

void TestListReports::customerWithoutPhoneFieldsPrintsEmptyPhoneCells()
{
    m_fixture->Open(ReportCode_CustomerList);
    // Customer 2 has no phone, so its phone cells stay empty, while its second address line "Unit
    // 4" pushes the city line to the third row.
    m_fixture->Select(QStringLiteral("CUSTOMER_KEY"), 2); // a fax, no phone
    m_fixture->Select(QStringLiteral("CUSTOMER_KEY"), 3); // no user fields at all
    const ReportDocument document = m_fixture->Print();
    // Two address lines: the second one, then the city line.
    QCOMPARE(BodyTexts(document, QStringLiteral("Phone")),
        (QStringList {QStringLiteral(" 2"), QStringLiteral(" Baker, Tom"), QStringLiteral(" 88 Pine Street"),
            QStringLiteral(" Unit 4"), QStringLiteral(" Helena  MT  59601"), QStringLiteral(" 3"),
            QStringLiteral(" Carver, Lena"), QStringLiteral(" 5 Oak Avenue"),
            QStringLiteral(" Livingston  MT  59047")}));
}

void TestListReports::customerGoneSinceListedPrintsEmptyCells()
{
    // Customer 4 gets only a name and a city.
    QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_P_CITY) VALUES (4, 'Dunn', 'Roy', 'Butte')")));
    m_fixture->Open(ReportCode_CustomerList);
    // Both customers are selected first and customer 4 is deleted afterwards, so the report is
    // printed for a record that no longer exists.
    m_fixture->Select(QStringLiteral("CUSTOMER_KEY"), 4);
    m_fixture->Select(QStringLiteral("CUSTOMER_KEY"), 3);
    QVERIFY(Exec(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 4")));
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(BodyTexts(document, QStringLiteral("Phone")),
        (QStringList {QStringLiteral(" 3"), QStringLiteral(" Carver, Lena"), QStringLiteral(" 5 Oak Avenue"),
            QStringLiteral(" Livingston  MT  59047")}));
    // The gone customer still takes its three rows of cells before Lena's.
    const std::vector<ReportRectItem> boxes = document.ItemsOf<ReportRectItem>(1);
    // Worked count: 4 heading boxes plus 2 blocks × 3 lines × 4 cells = 28, so the gone customer
    // still takes up a block of empty cells.
    QCOMPARE(int(boxes.size()), 4 + 6 * 4); // headings, then two blocks of three lines
}

void TestListReports::customerBlocksStayWholeOnAPage()
{
    // Sixty customers are needed to fill at least three pages; with no state or zip, each city
    // line prints as " City100" followed by four spaces.
    for (int key = 100; key < 160; ++key)
        QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                    "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_P_ADDRESS1, CUSTOMER_P_CITY) "
                                    "VALUES (?, ?, 'Pat', 'Road', ?)"),
            {key, QStringLiteral("Zimmer%1").arg(key), QStringLiteral("City%1").arg(key)}));
    m_fixture->Open(ReportCode_CustomerList);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    QVERIFY(document.pageCount() >= 3);
    int blocks = 0;
    for (int page = 1; page <= document.pageCount(); ++page) {
        const QStringList texts = document.PageTexts(page);
        // Every page repeats the column headings exactly once.
        QCOMPARE(texts.count(QStringLiteral("Address")), 1);
        for (int key = 100; key < 160; ++key) {
            // A name and its city line must be on the same page, so a block is never split across
            // a page break.
            const bool name = texts.contains(QStringLiteral(" Zimmer%1, Pat").arg(key));
            QCOMPARE(name, texts.contains(QStringLiteral(" City%1    ").arg(key)));
            blocks += name ? 1 : 0;
        }
    }
    // The pages together must give 60 blocks, one for each inserted customer.
    QCOMPARE(blocks, 60);
}

void TestListReports::vendorListShowsPhoneThenFax()
{
    m_fixture->Open(ReportCode_VendorList);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Vendor List Report"));
    // Vendor 1 has a phone and a fax: the phone goes on its first line and the fax on the city
    // line. Vendor 2 has neither but has a second address line, so its city line comes third.
    QCOMPARE(BodyTexts(document, QStringLiteral("Phone/Fax")),
        (QStringList {QStringLiteral(" 1"), QStringLiteral(" Taxidermy Supply Co"), QStringLiteral(" 100 Main Street"),
            QStringLiteral(" 303-555-0100"), QStringLiteral(" Denver  CO  80202"), QStringLiteral(" 303-555-0101"),
            QStringLiteral(" 2"), QStringLiteral(" Eclat Forms"), QStringLiteral(" 7 Rue Clark"),
            QStringLiteral(" Suite 2"), QStringLiteral(" Montreal  QC  H2X 1K4")}));
}

void TestListReports::suppliesListOneLinePerSupply()
{
    m_fixture->Open(ReportCode_SuppliesList);
    // The key names are separated by ";" and the values are listed in the same order, vendor
    // first, then part.
    m_fixture->Select(QStringLiteral("VENDOR_KEY;PART_KEY"), QVariantList {2, QStringLiteral("CLAY")});
    m_fixture->Select(QStringLiteral("VENDOR_KEY;PART_KEY"), QVariantList {1, QStringLiteral("EYE-10")});
    const ReportDocument document = m_fixture->Print();
    // Each supply is a single line: vendor name, part, description and quantity.
    QCOMPARE(BodyTexts(document, QStringLiteral("Quantity")),
        (QStringList {QStringLiteral(" Eclat Forms"), QStringLiteral(" CLAY"), QStringLiteral(" Epoxy clay"),
            QStringLiteral(" 5.5"), QStringLiteral(" Taxidermy Supply Co"), QStringLiteral(" EYE-10"),
            QStringLiteral(" Glass eyes"), QStringLiteral(" 20")}));
}

void TestListReports::priceListRateCells()
{
    m_fixture->Open(ReportCode_PriceList);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    // A per-unit rate shows "/ Unit" or its measure, while a flat rate shows only the amount, and
    // each rate cell ends with a space that is not part of PriceListRateText's result.
    QCOMPARE(BodyTexts(document, QStringLiteral("Rate")),
        (QStringList {QStringLiteral(" Bear"), QStringLiteral(" Standing"), QStringLiteral("1200.00 / Unit "),
            QStringLiteral(" Deer"), QStringLiteral(" Shoulder"), QStringLiteral("450.00 "), QStringLiteral(" Duck"),
            QStringLiteral(" Flying"), QStringLiteral("35.50 / inch "), QStringLiteral(" Elk"),
            QStringLiteral(" Shoulder"), QStringLiteral("650.00 ")}));
    // Only the 1200.00 cell's alignment is checked.
    for (const ReportTextRecord &item : document.TextItems())
        if (item.text.startsWith(u"1200.00"))
            QCOMPARE(item.align, ReportAlign::Right);
}

void TestListReports::rateText_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("perUnit");
    QTest::addColumn<bool>("hasMeasure");
    QTest::addColumn<QString>("text");
    // A flat rate ignores the measure, even when there is one.
    QTest::newRow("flat") << 450.0 << false << true << QStringLiteral("450.00");
    QTest::newRow("per unit with its measure") << 12.5 << true << true << QStringLiteral("12.50 / inch");
    // A per-unit rate with no measure falls back to "Unit".
    QTest::newRow("per unit without one") << 12.5 << true << false << QStringLiteral("12.50 / Unit");
    // Worked example: 12345.678 rounds to two decimals as 12345.68, with no thousands separator.
    QTest::newRow("large, no separators") << 12345.678 << false << false << QStringLiteral("12345.68");
}

void TestListReports::rateText()
{
    QFETCH(double, rate);
    QFETCH(bool, perUnit);
    QFETCH(bool, hasMeasure);
    QFETCH(QString, text);
    QCOMPARE(PriceListRateText(rate, perUnit, QStringLiteral("inch"), hasMeasure), text);
}

void TestListReports::everyReportPrintsToEachDestination_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("delivered");
    QTest::addColumn<QString>("text");
    // Each report is paired with a row-label name and with a text it is expected to print, looked
    // for on page 1 or in the written PDF.
    for (const auto &[code, name, text] : {std::tuple {ReportCode_CustomerList, "customers", "Cust."},
             std::tuple {ReportCode_VendorList, "vendors", "Vend."},
             std::tuple {ReportCode_SuppliesList, "supplies", "Part Description"},
             std::tuple {ReportCode_PriceList, "prices", "Rate"}, std::tuple {ReportCode_Income, "income", "Amount"},
             std::tuple {ReportCode_ProjectWorksheet, "worksheet", "Customer Information"},
             std::tuple {ReportCode_ProjectMaterial, "material", "Material"},
             std::tuple {ReportCode_ProjectSummary, "summary", "Customer # : 1"},
             std::tuple {ReportCode_ProjectMigratoryBird, "birds", "Location Collected:"},
             std::tuple {ReportCode_ProjectOutstanding, "outstanding", "Date Start"},
             std::tuple {ReportCode_ProjectEstimate, "estimate", "Estimated"},
             std::tuple {ReportCode_ProjectCompletion, "completion", "Comments"}}) {
        // Every report gets three rows, one for each destination, each naming the output call
        // expected after "Setup".
        QTest::addRow("%s to preview", name)
            << int(code) << int(ReportSetupChoice::Preview) << QStringLiteral("Preview") << QString::fromLatin1(text);
        QTest::addRow("%s to printer", name)
            << int(code) << int(ReportSetupChoice::Printer) << QStringLiteral("Print") << QString::fromLatin1(text);
        QTest::addRow("%s to file", name)
            << int(code) << int(ReportSetupChoice::File) << QStringLiteral("WriteFile") << QString::fromLatin1(text);
    }
}

// Each report goes the way chosen in the set-up window; the file is a PDF holding its texts.
void TestListReports::everyReportPrintsToEachDestination()
{
    QFETCH(int, code);
    QFETCH(int, destination);
    QFETCH(QString, delivered);
    QFETCH(QString, text);
    // The temporary folder and the PDF in it are removed when the test ends.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    m_fixture->Open(code);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print(ReportSetupChoice::Destination(destination), file);
    // The output must see the set-up window first, then exactly one delivery call, and nothing
    // else.
    QCOMPARE(m_fixture->output.calls, (QStringList {QStringLiteral("Setup"), delivered}));
    // The rule is 0 for preview and destination + 1 for the other two destinations.
    QCOMPARE(ReportOutputState, destination == ReportSetupChoice::Preview ? 0 : destination + 1);
    QVERIFY(document.pageCount() >= 1);
    // No dialog may appear on any path.
    QVERIFY(m_fixture->dialogs.shown().isEmpty());
    // Printing must leave each of these queries closed.
    QVERIFY(!DataModule_PLD->wwQuery_CUSTOMER->Active());
    QVERIFY(!DataModule_PLD->wwQuery_PROJECT->Active());
    QVERIFY(!DataModule_PLD->wwQuery_VENDOR->Active());
    QVERIFY(!DataModule_PLD->wwQuery_CONTROL_POSE->Active());
    // For preview and printer, the texts of page 1 are joined with "|" so that the expected text
    // can be matched inside any single item.
    if (destination != ReportSetupChoice::File) {
        QVERIFY(document.PageTexts(1).join(u'|').contains(text));
        return;
    }
    // The output records the chosen path, and the test then writes the PDF itself with
    // WriteReportPdf.
    QCOMPARE(m_fixture->output.writtenFile, file);
    QVERIFY(WriteReportPdf(document, file));
    QProcess pdf;
    // Passing "-" makes pdftotext write the extracted text to standard output, and the wait is
    // capped at 30 seconds.
    pdf.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QVERIFY(pdf.waitForFinished(30000));
    // On failure, the message shows the text that was not found.
    QVERIFY2(QString::fromUtf8(pdf.readAllStandardOutput()).contains(text), qPrintable(text));
}

QTEST_MAIN(TestListReports)
#include "tst_list_reports.moc"
