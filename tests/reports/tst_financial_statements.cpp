// The money statements from their screens: Expense, Tax Expense, Sales Tax, Outstanding
// Balance and Commission. Their lines, groups and subtotals, the arithmetic, records gone
// since the screen listed them, totals that are the sums of what they total, and the
// spreadsheet file.
#include "StatementTestSupport.h"

#include "data/Money.h"
#include "platform/DBDateTimePicker.h"
#include "reports/SalesTaxReport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace print_test;

namespace {

// Each picker's change handler is called directly after its date is set, so the screen acts on the
// new range as if a user had picked it.
void SetRange(TForm_ReportSelection &screen, const QDate &from, const QDate &to)
{
    screen.wwDBDateTimePicker1->SetDate(from);
    screen.wwDBDateTimePicker1Change();
    screen.wwDBDateTimePicker2->SetDate(to);
    screen.wwDBDateTimePicker2Change();
}

// The body texts from the first column heading on, without the footer.
QStringList Body(const ReportDocument &document, const QString &firstHeading, int page = 1)
{
    QStringList texts = TextsFrom(document, firstHeading, page);
    // Texts starting " Page " or "Date 0" come from the footer. They are dropped so every page
    // compares the same.
    texts.removeIf([](const QString &text) { return text.startsWith(u" Page ") || text.startsWith(u"Date 0"); });
    return texts;
}

std::vector<ReportShadeItem> ShadesOf(const ReportDocument &document, double percent)
{
    // Collects every shade with exactly the given percent, page by page in drawing order. The
    // percents are literals set by the report, so exact equality is used.
    std::vector<ReportShadeItem> found;
    for (int page = 1; page <= document.pageCount(); ++page)
        for (const ReportShadeItem &shade : document.ItemsOf<ReportShadeItem>(page))
            if (shade.percent == percent)
                found.push_back(shade);
    return found;
}

// The text printed in a shaded cell, read from the document's texts at the cell's place.
QStringList ShadedTexts(const ReportDocument &document, double percent)
{
    QStringList texts;
    for (int page = 1; page <= document.pageCount(); ++page)
        for (const ReportShadeItem &shade : document.ItemsOf<ReportShadeItem>(page))
            if (shade.percent == percent)
                for (const ReportTextRecord &item : document.TextItems())
                    if (item.page == page && qAbs(item.y - shade.rect.top()) < 1e-9
                        && qAbs(item.x - shade.rect.right()) < 1e-9)
                        texts << item.text;
    return texts;
}

qint64 CentsOfText(const QString &text)
{
    bool ok = false;
    // A text that is not a number is warned about and read as 0. CentsOf then turns the value into
    // whole cents, so sums compare exactly rather than as doubles.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        qWarning("not an amount: %s", qPrintable(text));
    return CentsOf(value);
}

// Returns an empty list when the file cannot be opened. Lines are split on CRLF, and the empty
// piece after the final CRLF is dropped.
QStringList ReadCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestFinancialStatements : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void expenseListsInvoicesAndTheirTotal();
    void taxExpensePrintsASubtotalAtEveryChangeOfCategory();
    void taxExpenseTableStartsHalfAnInchInOnLandscape();
    void salesTaxCutsEveryStepToCents_data();
    void salesTaxCutsEveryStepToCents();
    void salesTaxLinesAndTheirFourTotals();
    void outstandingBalanceGoesByCustomerNumberWhateverTheOrder();
    void commissionLinesWithAgentSubtotals();
    void vanishedRecordsPrintEmptyCellsAndAddNothing_data();
    void vanishedRecordsPrintEmptyCellsAndAddNothing();
    void grandTotalsAreTheSumsOfTheirSubtotals_data();
    void grandTotalsAreTheSumsOfTheirSubtotals();
    void csvNameForTheFileWritesTheStatementsLines();
    void otherFileNamesStillWriteTheDocument();
    void csvThatCannotBeWrittenSaysSoAndLeavesNothing();

private:
    TForm_ReportSelection &OpenInRange(int code);
    std::unique_ptr<PrintFixture> m_fixture;
};

void TestFinancialStatements::init()
{
    m_fixture = std::make_unique<PrintFixture>();
    // Each fixture gets the statement shop rows; the vendor, invoice, customer, project and
    // commission keys the tests select come from there.
    InsertStatementShop();
}

void TestFinancialStatements::cleanup()
{
    m_fixture.reset();
}

TForm_ReportSelection &TestFinancialStatements::OpenInRange(int code)
{
    TForm_ReportSelection &screen = m_fixture->Open(code);
    // Every statement here is checked for 04/01/2026 to 06/30/2026, the range its expected
    // headings show.
    SetRange(screen, QDate(2026, 4, 1), QDate(2026, 6, 30));
    return screen;
}

void TestFinancialStatements::expenseListsInvoicesAndTheirTotal()
{
    OpenInRange(ReportCode_Expense);
    // Two of the shop's invoices are picked. Invoice A-100 is left out, so the total is 45.25 +
    // 310.00 = 355.25.
    m_fixture->Select(QStringLiteral("VENDOR_KEY;INVOICE_KEY"), QVariantList {1, 2});
    m_fixture->Select(QStringLiteral("VENDOR_KEY;INVOICE_KEY"), QVariantList {2, 3});
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Expense Report"));
    QCOMPARE(document.pages.front().paperSize, QSizeF(8.5, 11));
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Expense between 04/01/2026 and 06/30/2026")));
    QCOMPARE(Body(document, QStringLiteral("Vendor")),
        (QStringList {QStringLiteral("Vendor"), QStringLiteral("Invoice"), QStringLiteral("Date"),
            QStringLiteral("Amount"), QStringLiteral(" Taxidermy Supply Co"), QStringLiteral(" A-101"),
            QStringLiteral("06/02/2026"), QStringLiteral("45.25 "), QStringLiteral(" Eclat Forms"),
            QStringLiteral(" E-7"), QStringLiteral("06/05/2026"), QStringLiteral("310.00 "),
            QStringLiteral("355.25 ")}));
    // The table is centred in the section; the total sits under Amount, shaded 10.
    const double sectionLeft = report_test::ReportFixture::Unprintable.left();
    const double sectionWidth = 8.5 - sectionLeft - report_test::ReportFixture::Unprintable.right();
    // The 7.125-inch table is centred in the printable width. The total cell starts after 3.75 +
    // 1.5 + 0.875 = 6.125 inches and is 1 inch wide, which ends the table.
    const double left = sectionLeft + (sectionWidth - 7.125) / 2;
    const std::vector<ReportShadeItem> shades = ShadesOf(document, 10);
    QCOMPARE(int(shades.size()), 1);
    QVERIFY(qAbs(shades.front().rect.left() - (left + 3.75 + 1.5 + 0.875)) < 1e-9);
    QVERIFY(qAbs(shades.front().rect.width() - 1) < 1e-9);
}

// Sorted by vendor name the lines run Supplies, Supplies, Forms, Supplies: three groups.
void TestFinancialStatements::taxExpensePrintsASubtotalAtEveryChangeOfCategory()
{
    OpenInRange(ReportCode_TaxExpense);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(Body(document, QStringLiteral("Vendor")),
        (QStringList {QStringLiteral("Vendor"), QStringLiteral("Identification"), QStringLiteral("Date"),
            QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Tax Cat."), QStringLiteral("Amount"),
            QStringLiteral(" Eclat Forms"), QStringLiteral(" E-7"), QStringLiteral("06/05/2026"),
            QStringLiteral(" CLAY"), QStringLiteral(" Epoxy clay"), QStringLiteral(" Supplies"),
            QStringLiteral("310.00 "), QStringLiteral(" Taxidermy Supply Co"), QStringLiteral(" A-100"),
            QStringLiteral("05/10/2026"), QStringLiteral(" EYE-10"), QStringLiteral(" Glass eyes"),
            QStringLiteral(" Supplies"), QStringLiteral("50.00 "), QStringLiteral("360.00 "),
            QStringLiteral(" Taxidermy Supply Co"), QStringLiteral(" A-100"), QStringLiteral("05/10/2026"),
            QStringLiteral(" FORM-3"), QStringLiteral(" Deer form"), QStringLiteral(" Forms"), QStringLiteral("70.50 "),
            QStringLiteral("70.50 "), QStringLiteral(" Taxidermy Supply Co"), QStringLiteral(" A-101"),
            QStringLiteral("06/02/2026"), QStringLiteral(" EYE-10"), QStringLiteral(" Glass eyes"),
            QStringLiteral(" Supplies"), QStringLiteral("45.25 "), QStringLiteral("45.25 "),
            QStringLiteral("475.75 ")}));
    // Subtotals are shaded 7: 310.00 + 50.00 = 360.00 for the first Supplies run, then 70.50 and
    // 45.25. The grand total, shaded 14, is their sum, 475.75.
    QCOMPARE(ShadedTexts(document, 7),
        (QStringList {QStringLiteral("360.00 "), QStringLiteral("70.50 "), QStringLiteral("45.25 ")}));
    QCOMPARE(ShadedTexts(document, 14), QStringList {QStringLiteral("475.75 ")});
    // Body lines in Arial 8, headings in Arial 10.
    for (const ReportTextRecord &item : document.TextItems())
        if (item.text == u" Glass eyes" || item.text == u"475.75 ")
            QCOMPARE(item.font.size, 8.0);
}

void TestFinancialStatements::taxExpenseTableStartsHalfAnInchInOnLandscape()
{
    OpenInRange(ReportCode_TaxExpense);
    // One invoice line, CLAY of invoice 3 from vendor 2, gives a single group and one subtotal.
    m_fixture->Select(QStringLiteral("VENDOR_KEY;INVOICE_KEY;PART_KEY"), QVariantList {2, 3, QStringLiteral("CLAY")});
    const ReportDocument document = m_fixture->Print();
    // Tax Expense prints on landscape paper, 11 by 8.5.
    QCOMPARE(document.pages.front().paperSize, QSizeF(11, 8.5));
    // The table is not centred: it starts half an inch inside the left unprintable edge.
    const double left = report_test::ReportFixture::Unprintable.left() + 0.5;
    bool found = false;
    for (const ReportTextRecord &item : document.TextItems())
        if (item.text == u" Eclat Forms") {
            found = true;
            QCOMPARE(item.x, left);
        }
    QVERIFY(found);
    const std::vector<ReportShadeItem> subtotal = ShadesOf(document, 7);
    QCOMPARE(int(subtotal.size()), 1);
    // The subtotal sits in the Amount column, 2.25 + 1.5 + 0.63 + 1.5 + 1.75 + 1.25 = 8.88 inches
    // from the table's left, and is 0.625 wide.
    QVERIFY(qAbs(subtotal.front().rect.left() - (left + 2.25 + 1.5 + 0.63 + 1.5 + 1.75 + 1.25)) < 1e-9);
    QVERIFY(qAbs(subtotal.front().rect.width() - 0.625) < 1e-9);
}

void TestFinancialStatements::salesTaxCutsEveryStepToCents_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("discount");
    QTest::addColumn<bool>("discountIsAmount");
    QTest::addColumn<QList<double>>("expected"); // tax, taxable, non-taxable, billed
    // 450 - 10 % = 405, + 60 taxed = 465; 6.25 % of it is 29.0625, cut to 29.06.
    QTest::newRow("percent discount") << 450.0 << 6.25 << 10.0 << false << QList<double> {29.06, 465, 30, 524.06};
    // The discount type is the currency character: 50 off.
    QTest::newRow("amount discount") << 450.0 << 6.25 << 50.0 << true << QList<double> {28.75, 460, 30, 518.75};
    // A percent of an odd base: 7.5 % of 99.99 is 7.49925, cut to 7.49.
    QTest::newRow("discount cut") << 99.99 << 10.0 << 7.5 << false << QList<double> {15.25, 152.5, 30, 197.75};
    // No tax, no discount taken off.
    QTest::newRow("untaxed project") << 450.0 << 0.0 << 10.0 << false << QList<double> {0, 510, 30, 540};
}

void TestFinancialStatements::salesTaxCutsEveryStepToCents()
{
    QFETCH(double, base);
    QFETCH(double, rate);
    QFETCH(double, discount);
    QFETCH(bool, discountIsAmount);
    QFETCH(QList<double>, expected);
    // A 60 line that is taxed, added to the discounted base, and a 30 line that is not, which
    // alone makes up the non-taxable amount.
    const QList<TSalesTaxLine> lines {{60, true}, {30, false}};
    const TSalesTaxAmounts a = ComputeSalesTax(base, rate, discount, discountIsAmount, lines);
    // Amounts are compared as formatted money, so the check is to the cent rather than on raw
    // doubles.
    QCOMPARE(FormatMoney(a.tax), FormatMoney(expected.at(0)));
    QCOMPARE(FormatMoney(a.taxable), FormatMoney(expected.at(1)));
    QCOMPARE(FormatMoney(a.nonTaxable), FormatMoney(expected.at(2)));
    QCOMPARE(FormatMoney(a.billed), FormatMoney(expected.at(3)));
}

// Project 10 takes 10 % off, project 12 (discount type "$") 50.00 off.
void TestFinancialStatements::salesTaxLinesAndTheirFourTotals()
{
    OpenInRange(ReportCode_SalesTax);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    QVERIFY(document.PageTexts(1).contains(
        QStringLiteral("sale tax for customer payments between 04/01/2026 and 06/30/2026")));
    // The last four amounts are the column totals: 29.06 + 57.50 = 86.56, 465 + 1150 = 1615, 30 +
    // 0 = 30, 524.06 + 1207.50 = 1731.56. Each is shaded 14.
    QCOMPARE(Body(document, QStringLiteral("Cust.")),
        (QStringList {QStringLiteral("Cust."), QStringLiteral("Proj."), QStringLiteral("Payment Date"),
            QStringLiteral("Tax Amount"), QStringLiteral("Taxable Amt"), QStringLiteral("Non-Taxable Amt"),
            QStringLiteral("Billed Amount"), QStringLiteral(" 1"), QStringLiteral(" 10"), QStringLiteral("06/01/2026"),
            QStringLiteral("29.06 "), QStringLiteral("465.00 "), QStringLiteral("30.00 "), QStringLiteral("524.06 "),
            QStringLiteral(" 2"), QStringLiteral(" 12"), QStringLiteral("06/12/2026"), QStringLiteral("57.50 "),
            QStringLiteral("1150.00 "), QStringLiteral("0.00 "), QStringLiteral("1207.50 "), QStringLiteral("86.56 "),
            QStringLiteral("1615.00 "), QStringLiteral("30.00 "), QStringLiteral("1731.56 ")}));
    QCOMPARE(int(ShadesOf(document, 14).size()), 4);
}

// The screen sorted by project number and rows picked out of order: the report still goes
// customer 1, 2, 3, with a subtotal after each.
void TestFinancialStatements::outstandingBalanceGoesByCustomerNumberWhateverTheOrder()
{
    TForm_ReportSelection &screen = OpenInRange(ReportCode_OutstandingBalance);
    // Clicking the project title sorts the screen's grid by project number before the rows are
    // picked.
    screen.wwDBGrid1TitleButtonClick(QStringLiteral("PROJECT_KEY"));
    for (const auto &[customer, project] : {std::pair {3, 16}, std::pair {1, 11}, std::pair {3, 14}, std::pair {2, 15}})
        m_fixture->SelectProject(customer, project);
    const ReportDocument document = m_fixture->Print();
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("projects between 04/01/2026 and 06/30/2026")));
    // Customer 3's projects print in project order, 14 then 16. Their subtotal is 200.10 + 99.99 =
    // 300.09, and the total 80.00 + 35.55 + 300.09 = 415.64.
    QCOMPARE(Body(document, QStringLiteral("Cust.")),
        (QStringList {QStringLiteral("Cust."), QStringLiteral("Last Name"), QStringLiteral("First Name"),
            QStringLiteral("Proj."), QStringLiteral("Date In"), QStringLiteral("Amount"), QStringLiteral(" 1"),
            QStringLiteral(" Abbott"), QStringLiteral(" Anna"), QStringLiteral(" 11"), QStringLiteral("06/02/2026"),
            QStringLiteral("80.00 "), QStringLiteral("80.00 "), QStringLiteral(" 2"), QStringLiteral(" Baker"),
            QStringLiteral(" Tom"), QStringLiteral(" 15"), QStringLiteral("06/04/2026"), QStringLiteral("35.55 "),
            QStringLiteral("35.55 "), QStringLiteral(" 3"), QStringLiteral(" Carver"), QStringLiteral(" Lena"),
            QStringLiteral(" 14"), QStringLiteral("06/03/2026"), QStringLiteral("200.10 "), QStringLiteral(" 3"),
            QStringLiteral(" Carver"), QStringLiteral(" Lena"), QStringLiteral(" 16"), QStringLiteral("06/05/2026"),
            QStringLiteral("99.99 "), QStringLiteral("300.09 "), QStringLiteral("Total"), QStringLiteral("415.64 ")}));
    // Three customer subtotals and the six shaded cells of the total line.
    QCOMPARE(int(ShadesOf(document, 10).size()), 3 + 6);
    // The project query is closed after printing.
    QVERIFY(!DataModule_PLD->wwQuery_PROJECT->Active());
}

void TestFinancialStatements::commissionLinesWithAgentSubtotals()
{
    OpenInRange(ReportCode_Commission);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Commission between 04/01/2026 and 06/30/2026")));
    // Each amount is the percent of the base, cut to cents, plus the fixed rate. For example 2.5 %
    // of 650.50 is 16.2625, printed 16.26. Agent subtotals are 45 + 25 = 70.00 and 35.00 + 16.26 =
    // 51.26. The total is 121.26.
    QCOMPARE(Body(document, QStringLiteral("Commission Name")),
        (QStringList {QStringLiteral("Commission Name"), QStringLiteral("Customer Name"), QStringLiteral("Project"),
            QStringLiteral("Percent of Base"), QStringLiteral("Rate"), QStringLiteral("Amount"),
            QStringLiteral(" Hunt Guides Inc"), QStringLiteral(" Anna Abbott"), QStringLiteral(" 10"),
            QStringLiteral("10.00% of 450.00 = 45.00 "), QStringLiteral("0.00 "), QStringLiteral("45.00 "),
            // Percent 0 with a fixed 25: nothing from the percent, 25.00 in all.
            QStringLiteral(" Hunt Guides Inc"), QStringLiteral(" Tom Baker"), QStringLiteral(" 12"),
            QStringLiteral("0.00% of 1200.00 = 0.00 "), QStringLiteral("25.00 "), QStringLiteral("25.00 "),
            QStringLiteral("70.00 "), QStringLiteral(" Ranch Referral"), QStringLiteral(" Anna Abbott"),
            QStringLiteral(" 10"), QStringLiteral("5.00% of 450.00 = 22.50 "), QStringLiteral("12.50 "),
            QStringLiteral("35.00 "), QStringLiteral(" Ranch Referral"), QStringLiteral(" Lena Carver"),
            QStringLiteral(" 13"), QStringLiteral("2.50% of 650.50 = 16.26 "), QStringLiteral("0.00 "),
            QStringLiteral("16.26 "), QStringLiteral("51.26 "), QStringLiteral("121.26 ")}));
    // Agent subtotals are shaded 7 and the grand total 10.
    QCOMPARE(ShadedTexts(document, 7), (QStringList {QStringLiteral("70.00 "), QStringLiteral("51.26 ")}));
    QCOMPARE(ShadedTexts(document, 10), QStringList {QStringLiteral("121.26 ")});
    // Both commission queries are closed once printing ends.
    QVERIFY(!DataModule_PLD->wwQuery_PROJECT_COMMISSION->Active());
    QVERIFY(!DataModule_PLD->wwQuery_COMMISSION->Active());
    const QString trace = m_fixture->traceLines().join(u'\n');
    // The trace shows the report's after-print handler ran.
    QVERIFY(trace.contains(QStringLiteral("BEGIN  PLDReportModuleCommission.RPTCommissionAfterPrint")));
}

// Rows listed on the screen and then removed by another workstation before Print.
void TestFinancialStatements::vanishedRecordsPrintEmptyCellsAndAddNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("keyFields");
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QString>("removal");
    // The first expected text is the heading that Body starts from, so each row names its own last
    // heading.
    QTest::addColumn<QStringList>("expected"); // from the Amount heading on
    const QString invoices = QStringLiteral("VENDOR_KEY;INVOICE_KEY");
    const QString invoiceLines = QStringLiteral("VENDOR_KEY;INVOICE_KEY;PART_KEY");
    const QString projects = QStringLiteral("CUSTOMER_KEY;PROJECT_KEY");
    // Invoice 3 is deleted: its line keeps the vendor name, prints no invoice, date or amount, and
    // the total is only 45.25.
    QTest::newRow("expense invoice") << int(ReportCode_Expense) << invoices << QList<QVariantList> {{1, 2}, {2, 3}}
                                     << QStringLiteral("DELETE FROM INVOICE WHERE INVOICE_KEY = 3")
                                     << QStringList {QStringLiteral("Amount"), QStringLiteral(" Taxidermy Supply Co"),
                                            QStringLiteral(" A-101"), QStringLiteral("06/02/2026"),
                                            QStringLiteral("45.25 "), QStringLiteral(" Eclat Forms"),
                                            QStringLiteral("45.25 ")};
    QTest::newRow("tax expense line") << int(ReportCode_TaxExpense) << invoiceLines
                                      << QList<QVariantList> {{1, 2, QStringLiteral("EYE-10")},
                                             {2, 3, QStringLiteral("CLAY")}}
                                      << QStringLiteral("DELETE FROM INVOICE_PART WHERE PART_KEY = 'CLAY'")
                                      << QStringList {QStringLiteral("Amount"), QStringLiteral(" Taxidermy Supply Co"),
                                             QStringLiteral(" A-101"), QStringLiteral("06/02/2026"),
                                             QStringLiteral(" EYE-10"), QStringLiteral(" Glass eyes"),
                                             QStringLiteral(" Supplies"), QStringLiteral("45.25 "),
                                             QStringLiteral("45.25 "), QStringLiteral(" Eclat Forms"),
                                             QStringLiteral(" E-7"), QStringLiteral("06/05/2026"),
                                             QStringLiteral("0.00 "), QStringLiteral("45.25 ")};
    // Project 12 is deleted: its line shows only customer 2, and every total equals the project 10
    // line.
    QTest::newRow("sales tax project") << int(ReportCode_SalesTax) << projects << QList<QVariantList> {{1, 10}, {2, 12}}
                                       << QStringLiteral("DELETE FROM PROJECT WHERE PROJECT_KEY = 12")
                                       << QStringList {QStringLiteral("Billed Amount"), QStringLiteral(" 1"),
                                              QStringLiteral(" 10"), QStringLiteral("06/01/2026"),
                                              QStringLiteral("29.06 "), QStringLiteral("465.00 "),
                                              QStringLiteral("30.00 "), QStringLiteral("524.06 "), QStringLiteral(" 2"),
                                              QStringLiteral("29.06 "), QStringLiteral("465.00 "),
                                              QStringLiteral("30.00 "), QStringLiteral("524.06 ")};
    // Project 15 is deleted: customer 2 prints with no project, the subtotal is 0.00 and the total
    // 80.00.
    QTest::newRow("outstanding balance project")
        << int(ReportCode_OutstandingBalance) << projects << QList<QVariantList> {{2, 15}, {1, 11}}
        << QStringLiteral("DELETE FROM PROJECT WHERE PROJECT_KEY = 15")
        << QStringList {QStringLiteral("Amount"), QStringLiteral(" 1"), QStringLiteral(" Abbott"),
               QStringLiteral(" Anna"), QStringLiteral(" 11"), QStringLiteral("06/02/2026"), QStringLiteral("80.00 "),
               QStringLiteral("80.00 "), QStringLiteral(" 2"), QStringLiteral(" Baker"), QStringLiteral(" Tom"),
               QStringLiteral("0.00 "), QStringLiteral("Total"), QStringLiteral("80.00 ")};
    // Commission line of project 12 is deleted: it prints agent, customer and project with no
    // amounts, so both the subtotal and total stay 45.00.
    QTest::newRow("commission line") << int(ReportCode_Commission)
                                     << QStringLiteral("CUSTOMER_KEY;PROJECT_KEY;COMMISSION_KEY")
                                     << QList<QVariantList> {{1, 10, 1}, {2, 12, 1}}
                                     << QStringLiteral("DELETE FROM PROJECT_COMMISSION WHERE PROJECT_KEY = 12")
                                     << QStringList {QStringLiteral("Amount"), QStringLiteral(" Hunt Guides Inc"),
                                            QStringLiteral(" Anna Abbott"), QStringLiteral(" 10"),
                                            QStringLiteral("10.00% of 450.00 = 45.00 "), QStringLiteral("0.00 "),
                                            QStringLiteral("45.00 "), QStringLiteral(" Hunt Guides Inc"),
                                            QStringLiteral(" Tom Baker"), QStringLiteral(" 12"),
                                            QStringLiteral("45.00 "), QStringLiteral("45.00 ")};
}

void TestFinancialStatements::vanishedRecordsPrintEmptyCellsAndAddNothing()
{
    QFETCH(int, code);
    QFETCH(QString, keyFields);
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QString, removal);
    QFETCH(QStringList, expected);
    OpenInRange(code);
    for (const QVariantList &row : rows)
        m_fixture->Select(keyFields, row);
    // The row is deleted after it is selected and before Print, as if another workstation removed
    // it.
    QVERIFY(Exec(removal));
    QCOMPARE(Body(m_fixture->Print(), expected.first()), expected);
}

// A thousand generated lines in a handful of groups: every subtotal is the sum of its
// lines and the grand total the sum of the subtotals, to the cent.
void TestFinancialStatements::grandTotalsAreTheSumsOfTheirSubtotals_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("tax expense") << int(ReportCode_TaxExpense);
    QTest::newRow("commission") << int(ReportCode_Commission);
}

void TestFinancialStatements::grandTotalsAreTheSumsOfTheirSubtotals()
{
    QFETCH(int, code);
    // A fixed seed makes the generated lines the same on every run.
    QRandomGenerator random(8114);
    const int lines = 1000;
    if (code == ReportCode_TaxExpense) {
        // One bulk invoice, key 50 of vendor 2, holds the generated lines. Quantities run 1 to 2.5
        // in quarter steps and prices 0 to 99.999 in thousandths, so line amounts are not whole
        // cents. Categories are "Cat 0" to "Cat 2".
        QVERIFY(Exec(QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID, INVOICE_DATE, "
                                    "INVOICE_TOTAL) VALUES (2, 50, 'BULK', ?, 0)"),
            {Day(2026, 6, 20)}));
        for (int i = 0; i < lines; ++i)
            QVERIFY(Exec(QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY, "
                                        "INVOICE_PART_DESCRIPTION, INVOICE_PART_QUANTITY, INVOICE_PART_PRICE, "
                                        "INVOICE_TAX_CATEGORY) VALUES (2, 50, ?, 'Part', ?, ?, ?)"),
                {QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')), 1 + random.bounded(7) / 4.0,
                    random.bounded(100000) / 1000.0, QStringLiteral("Cat %1").arg(random.bounded(3))}));
    } else {
        // Agents 3 to 1002 each get one commission on customer 3's project 13. Their names, "Agent
        // 0" to "Agent 6", form the groups.
        for (int agent = 3; agent < 3 + lines; ++agent)
            QVERIFY(Exec(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (?, ?)"),
                {agent, QStringLiteral("Agent %1").arg(agent % 7)}));
        for (int agent = 3; agent < 3 + lines; ++agent)
            QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, "
                                        "PROJECT_COMMISSION_PERCENT, PROJECT_COMMISSION_RATE) VALUES (3, 13, ?, ?, ?)"),
                {agent, random.bounded(2000) / 100.0, random.bounded(5000) / 100.0}));
    }
    OpenInRange(code);
    m_fixture->SelectAll();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("statement.csv"));
    // A .csv name makes the statement write its lines to that file, which is read back.
    m_fixture->Print(ReportSetupChoice::File, file);
    const QStringList csv = ReadCsv(file);
    // Besides the detail lines the file holds a title, the headings, the subtotals and the total.
    QVERIFY(csv.size() > lines);

    // Detail lines have a text in the first cell, subtotals and the total only the amount.
    qint64 running = 0;
    qint64 subtotals = 0;
    int groups = 0;
    int details = 0;
    // Starts at index 2, past the title and heading lines, and stops before the last line, the
    // grand total. Splitting on every comma still leaves the amount as the last cell.
    for (qsizetype i = 2; i + 1 < csv.size(); ++i) {
        const QStringList cells = csv.at(i).split(u',');
        if (!cells.first().isEmpty()) {
            running += CentsOfText(cells.last());
            ++details;
            continue;
        }
        // A line with an empty first cell is a subtotal. It must equal the cents summed since the
        // previous subtotal, after which the running sum restarts.
        QCOMPARE(CentsOfText(cells.last()), running);
        subtotals += running;
        running = 0;
        ++groups;
    }
    // A running sum left over would mean detail lines after the last subtotal.
    QCOMPARE(running, 0);
    // The shop's own lines are printed too, so there can be more details than generated.
    QVERIFY(details >= lines);
    QVERIFY(groups > 1);
    // The grand total equals the sum of the subtotals, to the cent.
    QCOMPARE(CentsOfText(csv.last().split(u',').last()), subtotals);
}

void TestFinancialStatements::csvNameForTheFileWritesTheStatementsLines()
{
    // A vendor name with a comma and quotes checks the quoting: the field is wrapped in quotes and
    // each inner quote doubled.
    QVERIFY(
        Exec(QStringLiteral("UPDATE VENDOR SET VENDOR_NAME_KEY = 'Eclat Forms, \"Montreal\"' WHERE VENDOR_KEY = 2")));
    OpenInRange(ReportCode_Expense);
    m_fixture->SelectAll();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Expense.CSV"));
    m_fixture->Print(ReportSetupChoice::File, file);
    // For a .CSV name, upper case here, the statement writes the file itself and never calls the
    // output's WriteFile.
    QVERIFY(!m_fixture->output.calls.contains(QStringLiteral("WriteFile")));
    // Title, headings, then one line per invoice, all three selected. Amounts carry no trailing
    // space. The total line has empty cells before 475.75.
    QCOMPARE(ReadCsv(file),
        (QStringList {QStringLiteral("Expense between 04/01/2026 and 06/30/2026"),
            QStringLiteral("Vendor,Invoice,Date,Amount"), QStringLiteral("Taxidermy Supply Co,A-100,05/10/2026,120.50"),
            QStringLiteral("Taxidermy Supply Co,A-101,06/02/2026,45.25"),
            QStringLiteral("\"Eclat Forms, \"\"Montreal\"\"\",E-7,06/05/2026,310.00"), QStringLiteral(",,,475.75")}));
}

void TestFinancialStatements::otherFileNamesStillWriteTheDocument()
{
    OpenInRange(ReportCode_Commission);
    m_fixture->SelectAll();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("commission.pdf"));
    // Any other extension goes to the output's WriteFile with the chosen name, after the document
    // is built as usual.
    const ReportDocument document = m_fixture->Print(ReportSetupChoice::File, file);
    QCOMPARE(m_fixture->output.calls.last(), QStringLiteral("WriteFile"));
    QCOMPARE(m_fixture->output.writtenFile, file);
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("121.26 ")));
    QVERIFY(!QFile::exists(file)); // the scripted output writes nothing itself
}

// A name the file cannot take (a folder of that name is there): the message, and nothing
// left behind beside it.
void TestFinancialStatements::csvThatCannotBeWrittenSaysSoAndLeavesNothing()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("expense.csv"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("expense.csv")));
    OpenInRange(ReportCode_Expense);
    m_fixture->SelectAll();
    m_fixture->Print(ReportSetupChoice::File, file);
    const QStringList texts = m_fixture->dialogs.texts();
    // Exactly one message is shown, starting with the path that could not be written.
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(QStringLiteral("The report could not be written to \"%1\".").arg(file)),
        qPrintable(texts.first()));
    // The folder that blocked the name is still there, and it is the only entry, so no partial or
    // temporary file is left.
    QVERIFY(QFileInfo(file).isDir());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("expense.csv")});
}

// Runs the tests; the moc output for the class declared in this .cpp follows.
QTEST_MAIN(TestFinancialStatements)
#include "tst_financial_statements.moc"
