/*
 * Checks the business block that the report module's common header prints at the top of each page,
 * with a fresh ReportFixture for every case. Each case inserts one business row whose printout
 * option picks the block's form: a centred text block, blank space for the shop's own letterhead,
 * or a picture from a graphics file. It then previews the customer list report and inspects the
 * text and picture items on the resulting pages. Positions are in inches on an 8.5-inch-wide page,
 * measured against the fixture's unprintable margins, and warnings are read back from the
 * fixture's scripted dialogs.
 */
#include "ReportTestSupport.h"
#include "TestDatabase.h"

#include "platform/report/ReportEngine.h"
#include "reports/DocumentHeader.h"

#include <QImage>

using namespace report_test;

namespace {

// Positions are doubles reached by arithmetic on margins and line heights, so they are compared
// within this band rather than exactly.
constexpr double Tolerance = 0.005; // inches
// Report code the customer list runs under; init registers it, and most cases preview it.
constexpr int CustomerList = 8109;
// The page title the common header prints for this report, expected after the business block.
const QString Title = QStringLiteral("Customer List");
const QColor Maroon(128, 0, 0);

// Builds the expected font from size and underline alone. Every other field keeps ReportFont's
// default, so a comparison against it expects those defaults as well.
ReportFont Font(double size, bool underline = false)
{
    ReportFont font;
    font.size = size;
    font.underline = underline;
    return font;
}

} // namespace

// Each private slot is one case. QtTest calls init before every case and cleanup after it, so no
// case sees another's fixture or registrations.
class TestReportHeader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textBlock_data();
    void textBlock();
    void ownLetterheadStartsWithThePageTitleOnEveryPage();
    void graphicHeaderDrawsThePictureOverTheTopInchAndAHalf();
    void missingGraphicWarnsOnEveryPageAndStillPrints();
    void documentsWithoutBusinessHeaderPrintNoBlock();

private:
    std::unique_ptr<ReportFixture> m_fixture;
};

void TestReportHeader::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    // The customer list's common routines alone: its own read the list's screen.
    m_fixture->reportModule->RegisterReport(CustomerList, {});
}

void TestReportHeader::cleanup()
{
    // Dropping the fixture also destroys its report module, which the module tests show clears the
    // program's global module pointer.
    m_fixture.reset();
}

void TestReportHeader::textBlock_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("address2");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("address1");
    QTest::addColumn<QStringList>("addressLines"); // after the name, in Arial 12

    const QStringList full {QStringLiteral("12 Elk Road"), QStringLiteral("Suite 4"),
        QStringLiteral("Bozeman  MT  59715"), QStringLiteral("USA")};
    const QString road = QStringLiteral("12 Elk Road");
    QTest::newRow("all lines") << QStringLiteral("Use this information") << QStringLiteral("Suite 4")
                               << QStringLiteral("USA") << road << full;
    QTest::newRow("blank line 2 and country")
        << QStringLiteral("Use this information") << QStringLiteral(" \t ") << QString() << road
        << QStringList {road, QStringLiteral("Bozeman  MT  59715")};
    QTest::newRow("blank line 1 still printed")
        << QStringLiteral("Use this information") << QString() << QString() << QString()
        << QStringList {QString(), QStringLiteral("Bozeman  MT  59715")};
    QTest::newRow("empty option") << QString() << QStringLiteral("Suite 4") << QStringLiteral("USA") << road << full;
}

void TestReportHeader::textBlock()
{
    QFETCH(QString, option);
    QFETCH(QString, address2);
    QFETCH(QString, country);
    QFETCH(QString, address1);
    QFETCH(QStringList, addressLines);
    BusinessRow business;
    business.address1 = address1;
    business.printoutOption = option;
    business.address2 = address2;
    business.country = country;
    // The header reads this row. Fields not set here keep their defaults, and those defaults
    // supply the name and the contact lines.
    InsertBusiness(business);

    // init registered no print routine, so the preview holds just the common parts, on one page.
    const ReportDocument document = m_fixture->Preview(CustomerList);
    QCOMPARE(document.pageCount(), 1);
    const std::vector<ReportTextRecord> items = PageTextItems(document, 1);

    // Name, address lines, the contacts that are filled in (no fax), the title, the footer.
    QStringList expected {business.name};
    expected << addressLines;
    expected << QStringLiteral("Phone:  406-555-0101") << QStringLiteral("E-Mail:  shop@example.com")
             << QStringLiteral("Web Site:  www.example.com") << Title;
    // Only the leading texts are compared; what follows them on the page is the footer.
    QCOMPARE(document.PageTexts(1).mid(0, expected.size()), expected);
    // The two extra items are the footer's page text and date text.
    QCOMPARE(int(items.size()), int(expected.size()) + 2);

    const QMarginsF edges = ReportFixture::Unprintable;
    const ReportTextRecord &name = items.front();
    QCOMPARE(name.font, Font(24, true));
    QCOMPARE(name.align, ReportAlign::Center);
    QVERIFY(qAbs(name.y - edges.top()) < Tolerance);
    // The name is centred between the margins. With left and right margins of 0.25, its x would be
    // (0.25 + 8.5 - 0.25) / 2 = 4.25.
    QVERIFY(qAbs(name.x - (edges.left() + 8.5 - edges.right()) / 2) < Tolerance);

    // Index of the first contact line. With all four address lines it is 5: items 1 to 4 are
    // 12-point, items 5 to 7 are the 10-point contacts, and item 8 is the title, which is checked
    // after the loop.
    const int contactsAt = 1 + int(addressLines.size());
    for (int i = 1; i < int(expected.size()); ++i) {
        const ReportTextRecord &item = items.at(size_t(i));
        // Each line must sit strictly below the one before it, so no two block lines share a line.
        QVERIFY2(item.y > items.at(size_t(i - 1)).y, qPrintable(item.text));
        QCOMPARE(item.align, ReportAlign::Center);
        // The rest of the block is centred on the middle of the paper, 8.5 / 2 = 4.25, not between
        // the margins as the name is.
        QVERIFY(qAbs(item.x - 4.25) < Tolerance);
        if (i < contactsAt)
            QCOMPARE(item.font, Font(12));
        else if (i < int(expected.size()) - 1)
            QCOMPARE(item.font, Font(10));
    }
    ReportFont titleFont = Font(16);
    titleFont.colour = Maroon;
    QCOMPARE(items.at(expected.size() - 1).font, titleFont);
    // BusinessAddressLines, filled while the header is built, holds the name and the address lines
    // but no contact lines.
    QCOMPARE(BusinessAddressLines, QStringList {business.name} + addressLines);
}

// With the own-letterhead option nothing of the business is printed. The top 1.5 inches stay blank
// and the title starts just below them, on each of the two pages.
void TestReportHeader::ownLetterheadStartsWithThePageTitleOnEveryPage()
{
    BusinessRow business;
    business.printoutOption = QStringLiteral("Your own letterhead");
    InsertBusiness(business);
    // A print routine that adds a page makes the common header run a second time.
    m_fixture->reportModule->RegisterReport(CustomerList, {.print = [](ReportEngine &report) { report.NewPage(); }});

    const ReportDocument document = m_fixture->Preview(CustomerList);
    QCOMPARE(document.pageCount(), 2);
    const double letterheadBottom = ReportFixture::Unprintable.top() + 1.5;
    for (int page = 1; page <= 2; ++page) {
        const std::vector<ReportTextRecord> items = PageTextItems(document, page);
        QVERIFY(!items.empty());
        const ReportTextRecord &first = items.front();
        QCOMPARE(first.text, Title);
        // The title may start at the bottom of the reserved space, but no more than half an inch
        // below it.
        QVERIFY2(first.y >= letterheadBottom - Tolerance, qPrintable(QString::number(first.y)));
        QVERIFY(first.y < letterheadBottom + 0.5);
        QVERIFY(!document.PageTexts(page).contains(business.name));
    }
    // This option raises no warning dialog.
    QVERIFY(m_fixture->dialogs.shown().isEmpty());
}

void TestReportHeader::graphicHeaderDrawsThePictureOverTheTopInchAndAHalf()
{
    // The file name is appended straight to path(), so path() must end with a separator.
    const QString picture = m_fixture->home->path() + QStringLiteral("letterhead.bmp");
    QImage image(60, 12, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(picture));
    BusinessRow business;
    business.printoutOption = QStringLiteral("Graphics file header");
    business.graphicFile = picture;
    InsertBusiness(business);

    const ReportDocument document = m_fixture->Preview(CustomerList);
    const auto pictures = document.ItemsOf<ReportPictureItem>(1);
    QCOMPARE(pictures.size(), size_t(1));
    const QMarginsF edges = ReportFixture::Unprintable;
    const QRectF expected(QPointF(edges.left(), edges.top()), QPointF(8.5 - edges.right(), edges.top() + 1.5));
    // The picture's rectangle is fixed by the margins and the 1.5-inch band, not by the image's 60
    // by 12 pixels.
    QCOMPARE(pictures.front().rect, expected);
    const std::vector<ReportTextRecord> items = PageTextItems(document, 1);
    QCOMPARE(items.front().text, Title);
    // The title starts at or below the bottom of the picture band.
    QVERIFY(items.front().y >= expected.bottom() - Tolerance);
    QVERIFY(m_fixture->dialogs.shown().isEmpty());
}

// A graphics option whose file does not exist warns once per page, draws no picture and reserves
// no band, so the title moves up to the top.
void TestReportHeader::missingGraphicWarnsOnEveryPageAndStillPrints()
{
    BusinessRow business;
    business.printoutOption = QStringLiteral("Graphics file header");
    business.graphicFile = m_fixture->home->path() + QStringLiteral("gone.bmp");
    InsertBusiness(business);
    m_fixture->reportModule->RegisterReport(CustomerList, {.print = [](ReportEngine &report) { report.NewPage(); }});

    const ReportDocument document = m_fixture->Preview(CustomerList);
    QCOMPARE(document.pageCount(), 2);
    const auto shown = m_fixture->dialogs.shown();
    // Two pages give two warnings, because the check runs with each page's header.
    QCOMPARE(shown.size(), 2);
    for (const auto &box : shown) {
        QCOMPARE(box.kind, DialogService::Kind::Warning);
        QCOMPARE(box.text, QStringLiteral("Load a valid Graphics file name in the \"Control|Business\" screen"));
    }
    for (int page = 1; page <= 2; ++page) {
        QVERIFY(document.ItemsOf<ReportPictureItem>(page).empty());
        const std::vector<ReportTextRecord> items = PageTextItems(document, page);
        QCOMPARE(items.front().text, Title);
        // Nothing drawn: the title follows straight from the top of the page.
        QVERIFY(items.front().y < ReportFixture::Unprintable.top() + 0.5);
    }
}

void TestReportHeader::documentsWithoutBusinessHeaderPrintNoBlock()
{
    // A default business row is present, so the empty pages do not come from missing data.
    InsertBusiness(BusinessRow());
    for (int code : {8106, 8107, 8120, 8200}) {
        // The header is the common routines' part; the tag's own body needs a project.
        m_fixture->reportModule->RegisterReport(code, {});
        const ReportDocument document = m_fixture->Preview(code);
        QCOMPARE(document.pageCount(), 1);
        // The texts are joined with '|' so that a failure shows every text found.
        QVERIFY2(document.PageTexts(1).isEmpty(), qPrintable(document.PageTexts(1).join(u'|')));
    }
}

// QTEST_MAIN supplies main() for these cases; the moc include builds the meta-object that the
// Q_OBJECT class declared in this file needs.
QTEST_MAIN(TestReportHeader)
#include "tst_report_header.moc"
