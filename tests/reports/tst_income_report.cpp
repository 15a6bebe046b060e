// The Income report from its screen: each selected project's payments in the range, in
// the order of the selection, their total, the table's layout and its page breaks.
#include "PrintUnitTestSupport.h"

#include "platform/DBDateTimePicker.h"
#include "platform/report/ReportRenderer.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace print_test;

namespace {

// The seven column widths used below add up to 8.375 inches, and 8.375 + 2 × 1.3125 = 11, the
// width of the landscape paper the report prints on.
constexpr double Offset = 1.3125;
// The left edge of the section, taken from the fixture's unprintable margins. Every expected x in
// this file is measured from it.
const double SectionLeft = report_test::ReportFixture::Unprintable.left();
// The left edge of the first column (Cust.); the column positions in the tests are sums of widths
// added to this.
const double TableLeft = SectionLeft + Offset;

// Sets the From picker and then the To picker, calling each picker's change handler right after
// its date is set. The tests pass From before To, and each pair is kept together so the handler
// sees the date just set.
void SetRange(TForm_ReportSelection &screen, const QDate &from, const QDate &to)
{
    screen.wwDBDateTimePicker1->SetDate(from);
    screen.wwDBDateTimePicker1Change();
    screen.wwDBDateTimePicker2->SetDate(to);
    screen.wwDBDateTimePicker2Change();
}

// Returns a copy of the first text record on the given page whose text matches exactly, or nullopt
// if there is none. Leading and trailing spaces count, so " 2" and "2" are different texts.
std::optional<ReportTextRecord> Find(const ReportDocument &document, const QString &text, int page = 1)
{
    for (const ReportTextRecord &item : document.TextItems())
        if (item.page == page && item.text == text)
            return item;
    return std::nullopt;
}

} // namespace

// Each private slot is one Qt Test case. init runs before each case and cleanup after it, so no
// case sees another's fixture or changed rows.
class TestIncomeReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paymentsOfTheSelectedProjectsInSelectionOrder();
    void columnsStartAtTheOffsetOnLandscapePaper();
    void totalIsOneShadedCellUnderTheAmounts();
    void projectWithoutPaymentsInRangePrintsNothingButTheTotal();
    void amountsHaveTwoDecimalsAndNoSeparators_data();
    void amountsHaveTwoDecimalsAndNoSeparators();
    void longListBreaksPagesWithHeadingsOnEach();
    void recordsAreClosedAfterTheRun();
    void writesAPdfWithItsTexts();

private:
    // Created in init and released in cleanup, so it lives for exactly one test case.
    std::unique_ptr<PrintFixture> m_fixture;
};

void TestIncomeReport::init()
{
    // The fixture is built first and the shop rows are seeded after it. The tests then select from
    // those rows by customer and project key.
    m_fixture = std::make_unique<PrintFixture>();
    InsertSmallShop();
}

void TestIncomeReport::cleanup()
{
    m_fixture.reset();
}

void TestIncomeReport::paymentsOfTheSelectedProjectsInSelectionOrder()
{
    // Opening the Income screen returns the screen itself, so the date pickers can be driven
    // directly.
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_Income);
    SetRange(screen, QDate(2026, 5, 1), QDate(2026, 6, 12));
    // Project 12 is selected before project 10. This order is what puts customer 2's row ahead of
    // customer 1's rows in the expected texts.
    m_fixture->SelectProject(2, 12);
    m_fixture->SelectProject(1, 10);
    const ReportDocument document = m_fixture->Print();

    QCOMPARE(document.pageCount(), 1);
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Income Report"));
    // The total is the sum of the three listed amounts: 250.25 + 100.00 + 1234.50 = 1584.75.
    const QStringList expected {QStringLiteral("Income between 05/01/2026 and 06/12/2026"), QStringLiteral("Cust."),
        QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Proj."), QStringLiteral("Date"),
        QStringLiteral("Item"), QStringLiteral("Amount"),
        // 12 first: the order the rows were selected in; the To day counts whole.
        QStringLiteral(" 2"), QStringLiteral(" Baker"), QStringLiteral(" Tom"), QStringLiteral(" 12"),
        QStringLiteral("06/12/2026"), QStringLiteral(" Card Final"), QStringLiteral("250.25 "), QStringLiteral(" 1"),
        QStringLiteral(" Abbott"), QStringLiteral(" Anna"), QStringLiteral(" 10"), QStringLiteral("05/03/2026"),
        QStringLiteral(" Cash Deposit"), QStringLiteral("100.00 "), QStringLiteral(" 1"), QStringLiteral(" Abbott"),
        QStringLiteral(" Anna"), QStringLiteral(" 10"), QStringLiteral("06/01/2026"), QStringLiteral(" Check Payment"),
        QStringLiteral("1234.50 "), QStringLiteral("1584.75 ")};
    QStringList texts = TextsFrom(document, expected.first());
    // The page-number and print-date footer texts are dropped first, so the comparison only covers
    // the heading, the table and the total.
    texts.removeIf([](const QString &text) { return text.startsWith(u" Page ") || text.startsWith(u"Date 0"); });
    QCOMPARE(texts, expected);
    // The business block and page title come first, the footer last.
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Income")));
    // The print-date footer is the last text on page 1, after the table and the total.
    QCOMPARE(document.PageTexts(1).last(), QStringLiteral("Date 06/15/2026 "));
}

void TestIncomeReport::columnsStartAtTheOffsetOnLandscapePaper()
{
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_Income);
    SetRange(screen, QDate(2026, 6, 1), QDate(2026, 6, 30));
    m_fixture->SelectProject(2, 12);
    const ReportDocument document = m_fixture->Print();
    // The paper is landscape: 11 inches wide and 8.5 high.
    QCOMPARE(document.pages.front().paperSize, QSizeF(11, 8.5));

    const std::optional<ReportTextRecord> heading
        = Find(document, QStringLiteral("Income between 06/01/2026 and 06/30/2026"));
    QVERIFY(heading);
    QCOMPARE(heading->align, ReportAlign::Center);
    // The value 5.5 is half of the 11-inch paper width, which fits the centred alignment checked
    // just above.
    QCOMPARE(heading->x, 5.5);
    QCOMPARE(heading->font.size, 12.0);

    // Headings centred in their cells, navy and bold; cells laid one after the other.
    const QList<std::pair<QString, double>> widths {{QStringLiteral("Cust."), 0.625},
        {QStringLiteral("Last Name"), 1.25}, {QStringLiteral("First Name"), 1}, {QStringLiteral("Proj."), 0.625},
        {QStringLiteral("Date"), 0.875}, {QStringLiteral("Item"), 3}, {QStringLiteral("Amount"), 1}};
    // The running left edge of the current cell. Each heading's centre should be at left + width /
    // 2. For example, "Last Name" is expected at TableLeft + 0.625 + 1.25 / 2 = TableLeft + 1.25.
    double left = TableLeft;
    double headingsY = -1;
    for (const auto &[text, width] : widths) {
        const std::optional<ReportTextRecord> cell = Find(document, text);
        QVERIFY2(cell, qPrintable(text));
        QCOMPARE(cell->align, ReportAlign::Center);
        // A tolerance is used because the running sum of doubles need not equal the renderer's
        // value bit for bit.
        QVERIFY2(qAbs(cell->x - (left + width / 2)) < 1e-9, qPrintable(text));
        QVERIFY(cell->font.bold);
        QCOMPARE(cell->font.colour, QColor(0, 0, 128));
        QCOMPARE(cell->font.size, 10.0);
        // All headings share one row, so the y of the last heading found is enough for the checks
        // below.
        headingsY = cell->y;
        left += width;
    }
    // The table starts 2.125 inches below the top margin.
    QVERIFY(qAbs(headingsY - (report_test::ReportFixture::Unprintable.top() + 2.125)) < 1e-9);

    // Detail cells: left texts at their cell's left edge, the date centred, the amount
    // against its cell's right edge.
    QCOMPARE(Find(document, QStringLiteral(" 2"))->x, TableLeft);
    QCOMPARE(Find(document, QStringLiteral(" 2"))->align, ReportAlign::Left);
    // Item is the sixth column, so its left edge is TableLeft + 4.375, the sum of the five widths
    // before it.
    QCOMPARE(Find(document, QStringLiteral(" Card Final"))->x, TableLeft + 0.625 + 1.25 + 1 + 0.625 + 0.875);
    const std::optional<ReportTextRecord> date = Find(document, QStringLiteral("06/12/2026"));
    QCOMPARE(date->align, ReportAlign::Center);
    // The date's centre is TableLeft + 3.5 + 0.4375 = TableLeft + 3.9375.
    QVERIFY(qAbs(date->x - (TableLeft + 0.625 + 1.25 + 1 + 0.625 + 0.875 / 2)) < 1e-9);
    const std::optional<ReportTextRecord> amount = Find(document, QStringLiteral("250.25 "));
    QCOMPARE(amount->align, ReportAlign::Right);
    // Amounts are right-aligned on the table's right edge: TableLeft + 8.375, the sum of all seven
    // widths.
    QVERIFY(qAbs(amount->x - (TableLeft + 8.375)) < 1e-9);
    QVERIFY(!amount->font.bold);
    QCOMPARE(amount->font.colour, QColor(Qt::black));
    // The detail row must lie below the headings row.
    QVERIFY(date->y > headingsY);
}

void TestIncomeReport::totalIsOneShadedCellUnderTheAmounts()
{
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_Income);
    SetRange(screen, QDate(2026, 6, 1), QDate(2026, 6, 30));
    m_fixture->SelectProject(2, 12);
    const ReportDocument document = m_fixture->Print();
    // Project 12 has a single June payment, so 250.25 appears twice: once as the detail amount and
    // once as the total.
    const std::optional<ReportTextRecord> total = Find(document, QStringLiteral("250.25 "));
    QVERIFY(total);
    // The detail's amount and the total: the total is the second one, a line lower.
    std::vector<ReportTextRecord> amounts;
    for (const ReportTextRecord &item : document.TextItems())
        if (item.text == u"250.25 ")
            amounts.push_back(item);
    QCOMPARE(int(amounts.size()), 2);
    QVERIFY(amounts[1].y > amounts[0].y);
    // The total is right-aligned on the same edge as the detail amount.
    QCOMPARE(amounts[1].x, amounts[0].x);
    const std::vector<ReportShadeItem> shades = document.ItemsOf<ReportShadeItem>(1);
    QCOMPARE(int(shades.size()), 1);
    QCOMPARE(shades.front().percent, 10.0);
    // The shade starts at TableLeft + 7.375, which is 8.375 minus the Amount column's 1-inch
    // width. It therefore covers exactly the Amount cell.
    QVERIFY(qAbs(shades.front().rect.left() - (TableLeft + 7.375)) < 1e-9);
    QVERIFY(qAbs(shades.front().rect.width() - 1) < 1e-9);
    // The shaded cell starts at the total's y, so it sits behind the total text.
    QVERIFY(qAbs(shades.front().rect.top() - amounts[1].y) < 1e-9);
    bool boxed = false;
    // The shade only counts as a cell if a rectangle outline with the same bounds is also drawn.
    for (const ReportRectItem &box : document.ItemsOf<ReportRectItem>(1))
        boxed = boxed || box.rect == shades.front().rect;
    QVERIFY(boxed);
}

// A project listed with payments that are gone by the time Print is pressed (another
// workstation removed them): it prints nothing, the total still prints.
void TestIncomeReport::projectWithoutPaymentsInRangePrintsNothingButTheTotal()
{
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_Income);
    SetRange(screen, QDate(2026, 6, 1), QDate(2026, 6, 30));
    m_fixture->SelectProject(2, 12);
    // The payments are deleted after the project was selected and before Print, so the selection
    // still names project 12 but the query finds no rows for it.
    QVERIFY(Exec(QStringLiteral("DELETE FROM PROJECT_PAYMENT WHERE PROJECT_KEY = 12")));
    const ReportDocument document = m_fixture->Print();
    QStringList texts = TextsFrom(document, QStringLiteral("Amount"));
    texts.removeIf([](const QString &text) { return text.startsWith(u" Page ") || text.startsWith(u"Date 0"); });
    // Only "0.00 " follows the headings. The project adds no detail row and the total is zero.
    QCOMPARE(texts, (QStringList {QStringLiteral("Amount"), QStringLiteral("0.00 ")}));
}

void TestIncomeReport::amountsHaveTwoDecimalsAndNoSeparators_data()
{
    // In each row below, the printed text has exactly two decimals, no thousands separator, a
    // leading minus for negative amounts and one trailing space.
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("printed");
    QTest::newRow("thousands") << 1234567.5 << QStringLiteral("1234567.50 ");
    QTest::newRow("whole") << 75.0 << QStringLiteral("75.00 ");
    QTest::newRow("cents") << 0.05 << QStringLiteral("0.05 ");
    QTest::newRow("refund") << -20.1 << QStringLiteral("-20.10 ");
}

void TestIncomeReport::amountsHaveTwoDecimalsAndNoSeparators()
{
    QFETCH(double, amount);
    QFETCH(QString, printed);
    QVERIFY(
        Exec(QStringLiteral("UPDATE PROJECT_PAYMENT SET PROJECT_PAYMENT_AMOUNT = ? WHERE PROJECT_KEY = 12"), {amount}));
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_Income);
    SetRange(screen, QDate(2026, 6, 1), QDate(2026, 6, 30));
    m_fixture->SelectProject(2, 12);
    const QStringList texts = m_fixture->Print().PageTexts(1);
    QCOMPARE(texts.count(printed), 2); // the line and the total
}

void TestIncomeReport::longListBreaksPagesWithHeadingsOnEach()
{
    // Sixty payments on one project, a day apart.
    for (int day = 0; day < 60; ++day)
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                                    "EXPAND_CHAR10, PROJECT_PAYMENT_ITEM, PROJECT_PAYMENT_AMOUNT) "
                                    "VALUES (3, 16, ?, 'Cash', 'Instalment', 10)"),
            {ToDatabase(QDateTime(QDate(2026, 1, 1).addDays(day), QTime(9, 0)))}));
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_Income);
    SetRange(screen, QDate(2026, 1, 1), QDate(2026, 3, 31));
    m_fixture->SelectProject(3, 16);
    const ReportDocument document = m_fixture->Print();
    QVERIFY(document.pageCount() >= 2);

    int lines = 0;
    // The top of the footer line: the paper height, minus the bottom unprintable margin, minus the
    // height of one 8-point Arial line.
    const double footerTop = 8.5 - report_test::ReportFixture::Unprintable.bottom()
        - LineHeightInches(ReportFont {QStringLiteral("Arial"), 8});
    for (int page = 1; page <= document.pageCount(); ++page) {
        const QStringList texts = document.PageTexts(page);
        QVERIFY(texts.contains(QStringLiteral("Income between 01/01/2026 and 03/31/2026")));
        QCOMPARE(texts.count(QStringLiteral("Amount")), 1);
        // Each " Carver" name comes with one "10.00 " amount on the same page. The 600.00 total is
        // not counted here.
        QCOMPARE(texts.count(QStringLiteral(" Carver")), int(texts.count(QStringLiteral("10.00 "))));
        lines += int(texts.count(QStringLiteral(" Carver")));
        // Every body text must end at or above the footer's top edge. Page-number and print-date
        // texts are the footer itself, so they are skipped.
        for (const ReportTextRecord &item : document.TextItems())
            if (item.page == page && !item.text.startsWith(u" Page ") && !item.text.startsWith(u"Date 0"))
                QVERIFY2(item.y + LineHeightInches(item.font) <= footerTop + 1e-9, qPrintable(item.text));
    }
    QCOMPARE(lines, 60);
    // The first page is filled before the next starts: at most one line's room is left.
    const std::vector<ReportTextRecord> first = BodyItems(document, 1, 2);
    // The last body item on page 1 lies within three 10-point lines of the footer's top.
    QVERIFY(footerTop - first.back().y < 3 * LineHeightInches(ReportFont {QStringLiteral("Arial"), 10}));
    QVERIFY(document.PageTexts(document.pageCount()).contains(QStringLiteral("600.00 ")));
}

void TestIncomeReport::recordsAreClosedAfterTheRun()
{
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_Income);
    SetRange(screen, QDate(2026, 5, 1), QDate(2026, 6, 30));
    m_fixture->SelectAll();
    m_fixture->Print();
    // Both queries the report used must be inactive once Print returns.
    QVERIFY(!DataModule_PLD->wwQuery_CUSTOMER->Active());
    QVERIFY(!DataModule_PLD->wwQuery_PROJECT_PAYMENT->Active());
    // The screen stays on its list with the selection kept, for another run.
    QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 2);
    const QString trace = m_fixture->traceLines().join(u'\n');
    // The trace must show that both the before-print and after-print handlers of the Income report
    // were entered.
    QVERIFY(trace.contains(QStringLiteral("BEGIN  PLDReportModuleIncome.RPTIncomeBeforePrint")));
    QVERIFY(trace.contains(QStringLiteral("BEGIN  PLDReportModuleIncome.RPTIncomeAfterPrint")));
}

void TestIncomeReport::writesAPdfWithItsTexts()
{
    QTemporaryDir folder;
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_Income);
    SetRange(screen, QDate(2026, 5, 1), QDate(2026, 6, 30));
    m_fixture->SelectAll();
    const QString file = folder.filePath(QStringLiteral("income.pdf"));
    // Printing with the File setup choice and a target path.
    const ReportDocument document = m_fixture->Print(ReportSetupChoice::File, file);
    QCOMPARE(m_fixture->output.calls.last(), QStringLiteral("WriteFile"));
    QCOMPARE(ReportOutputState, 3);
    // The document is written to the same path, so pdftotext reads the PDF built from this
    // document.
    QVERIFY(WriteReportPdf(document, file));
    QProcess text;
    // With "-" as the output argument, pdftotext writes the text to standard output. The -layout
    // option keeps each line's words together.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // The test fails if pdftotext has not finished within 30 seconds.
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Income between 05/01/2026 and 06/30/2026")), qPrintable(printed));
    // This is the same 1584.75 total as the first test, because the 1 May to 30 June range holds
    // the same three payments.
    QVERIFY(printed.contains(QStringLiteral("1584.75")));
    QVERIFY(printed.contains(QStringLiteral("Check Payment")));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestIncomeReport)
#include "tst_income_report.moc"
