// One amount, one number: after payments and pricing driven through the program's own
// routines, the stored project balance, the customer's balance, the receipt's outstanding
// line and the customer export's field say the same to the cent, and never "-0.00".
#include "ReceiptTestSupport.h"

#include "data/Connection.h"
#include "data/CustomerPayment.h"
#include "data/Money.h"
#include "data/ProjectMoney.h"
#include "data/ProjectPricing.h"
#include "platform/report/ReportRenderer.h"
#include "reports/ReportCodes.h"
#include "utility/ExportFile.h"

#include <QTemporaryDir>

#include <cmath>

using namespace report_test;
using namespace receipt_test;

namespace {

constexpr int Customer = 7;

enum class Scenario { SplitPayment, HalfOfThree, HundredCents, PricedWithTax };

const QDateTime PaidAt(QDate(2026, 3, 2), QTime(9, 0));

// The balance a post of the project row stores, from what the row holds now.
void StoreOpeningBalance(int project)
{
    const QList<QVariantList> rows = test_sql::Rows(
        QStringLiteral("SELECT PROJECT_BASE_RATE, PROJECT_DISCOUNT, EXPAND_CHAR10, PROJECT_SALES_TAX FROM PROJECT "
                       "WHERE PROJECT_KEY = ?"),
        {project});
    QCOMPARE(rows.size(), 1);
    ProjectMoney money;
    money.baseRate = rows.at(0).at(0).toDouble();
    money.discount = rows.at(0).at(1).toDouble();
    money.discountIsAmount = DiscountIsAmount(rows.at(0).at(2).toString());
    money.salesTax = rows.at(0).at(3).toDouble();
    QVERIFY(
        test_sql::Exec(QStringLiteral("UPDATE PROJECT SET PROJECT_BALANCE_OUTSTANDING = ?, PROJECT_BALANCE_PAY = 0, "
                                      "PROJECT_BALANCE_TAX_LINEITEM = 0, PROJECT_BALANCE_LINEITEM = 0 "
                                      "WHERE PROJECT_KEY = ?"),
            {DetermineOutstandingBalance(money).outstanding, project}));
}

ProjectRow Project(int key, double baseRate)
{
    ProjectRow p;
    p.customer = Customer;
    p.key = key;
    p.baseRate = baseRate;
    return p;
}

double StoredOutstanding(int project)
{
    return test_sql::Scalar(
        QStringLiteral("SELECT PROJECT_BALANCE_OUTSTANDING FROM PROJECT WHERE PROJECT_KEY = ?"), {project})
        .toDouble();
}

// The spread as the Customer Payment screen makes it: each line shows the balance as
// stored when the screen read it.
void Pay(const QList<std::pair<int, double>> &amounts, const QDateTime &when = PaidAt)
{
    QList<TCustomerPaymentLine> lines;
    for (const auto &[project, amount] : amounts)
        lines << TCustomerPaymentLine {project, 0, StoredOutstanding(project), amount, 1};
    ProcessPayment(PldDatabase(), Customer, {QStringLiteral("Cash"), QStringLiteral("Payment"), when}, lines);
}

// Sets the project up and pays; gives the projects whose balances are then compared.
QList<int> Drive(Scenario scenario)
{
    switch (scenario) {
    case Scenario::SplitPayment:
        InsertProject(Project(1, 19.99));
        StoreOpeningBalance(1);
        Pay({{1, 9.99}});
        Pay({{1, 10.00}});
        return {1};
    case Scenario::HalfOfThree: {
        QList<TCustomerPaymentLine> lines;
        for (int key = 1; key <= 3; ++key) {
            InsertProject(Project(key, 33.33));
            StoreOpeningBalance(key);
            TCustomerPaymentLine line {key, 0, StoredOutstanding(key), 0, 0};
            TQuickSetTally tally;
            QuickSetLine(TQuickSetMode::HalfAll, line, tally);
            lines << line;
        }
        ProcessPayment(PldDatabase(), Customer, {QStringLiteral("Cash"), QStringLiteral("Half"), PaidAt}, lines);
        return {1, 2, 3};
    }
    case Scenario::HundredCents:
        InsertProject(Project(1, 1.00));
        StoreOpeningBalance(1);
        for (int i = 0; i < 100; ++i)
            Pay({{1, 0.01}}, PaidAt.addSecs(i));
        return {1};
    case Scenario::PricedWithTax: {
        // Per inch at 12.50, 28.5 inches; 10 % off the base rate; 7.25 % tax; a taxable and
        // an untaxed line item; then 100.00 paid.
        ProjectRow p = Project(1, 0);
        p.discount = 10;
        p.salesTax = 7.25;
        p.calculationRate = 12.5;
        InsertProject(p);
        StoreOpeningBalance(1);
        if (!test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {p.species, 0})
            || !test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {p.species, p.pose, 12.5, 1})
            || !test_sql::InsertRow(QStringLiteral("CONTROL_MEASURE"),
                {p.species, p.pose, QStringLiteral("Girth"), 1, QStringLiteral("inch")})
            || !test_sql::Exec(QStringLiteral("INSERT INTO PROJECT_MEASURE (CUSTOMER_KEY, PROJECT_KEY, MEASURE_KEY, "
                                              "PROJECT_MEASURE_VALUE, PROJECT_MEASURE_UNIT) "
                                              "VALUES (?, 1, 'Girth', 28.5, 'inch')"),
                {Customer})) {
            QTest::qFail("the rate measure could not be stored", __FILE__, __LINE__);
            return {};
        }
        UpdateProjectMeasureAccumulationAmounts(PldDatabase(), 1);
        InsertLineItem(p, QStringLiteral("Habitat"), 40, true);
        InsertLineItem(p, QStringLiteral("Crate"), 25, false);
        UpdateProjectLineItemAccumulationAmounts(PldDatabase(), 1);
        Pay({{1, 100.00}});
        return {1};
    }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Scenario)

class TestMoneyInvariants : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneAmountEverywhere_data();
    void oneAmountEverywhere();

private:
    QString receiptOutstanding(int project);
    QString exportedBalance();

    std::unique_ptr<ReportFixture> m_fixture;
    QTemporaryDir m_dir;
};

void TestMoneyInvariants::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    InsertBusiness(BusinessRow());
    CustomerRow customer;
    customer.key = Customer;
    InsertCustomer(customer);
}

void TestMoneyInvariants::cleanup()
{
    m_fixture.reset();
}

// The amount under "Outstanding" on the project's receipt.
QString TestMoneyInvariants::receiptOutstanding(int project)
{
    OpenCustomer(Customer);
    GoToProject(project);
    const ReportDocument document = m_fixture->Preview(ReportCode_ProjectReceipt);
    // PELIDOR_MONEY_RECEIPT_PDF keeps the first receipt of a run for a look at it.
    const QString keep = qEnvironmentVariable("PELIDOR_MONEY_RECEIPT_PDF");
    if (!keep.isEmpty() && !QFile::exists(keep) && !WriteReportPdf(document, keep))
        QTest::qFail("the receipt could not be written as PDF", __FILE__, __LINE__);
    // A long list of payments takes the outstanding line to a later page.
    for (int page = document.pageCount(); page >= 1; --page) {
        const QStringList texts = TextsFrom(document, page, QStringLiteral("Outstanding"));
        if (texts.size() >= 3)
            return texts.at(2);
    }
    return QStringLiteral("(no outstanding line)");
}

// The customer's balance as the export writes it (general form, the last field).
QString TestMoneyInvariants::exportedBalance()
{
    const QString file = m_dir.filePath(QStringLiteral("Customer.CSV"));
    WriteExportFile(PldDatabase(), TExportType::Customer, file, TExportFields::Plain);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("(no export)");
    const QList<QByteArray> lines = in.readAll().split('\n');
    return lines.size() < 2 ? QStringLiteral("(no customer line)")
                            : QString::fromUtf8(lines.at(1).trimmed()).section(QLatin1Char(','), -1);
}

void TestMoneyInvariants::oneAmountEverywhere_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QStringList>("projectBalances");
    QTest::addColumn<QString>("customerBalance");
    QTest::newRow("19.99 paid as 9.99 + 10.00") << Scenario::SplitPayment << QStringList {"0.00"} << "0.00";
    QTest::newRow("50% All over three of 33.33")
        << Scenario::HalfOfThree << QStringList {"16.67", "16.67", "16.67"} << "50.01";
    QTest::newRow("100 payments of 0.01") << Scenario::HundredCents << QStringList {"0.00"} << "0.00";
    // B 356.25, discount 35.62, taxable 360.63, tax 26.14, O 411.77, less 100.00 paid.
    QTest::newRow("measure, line items, discount and tax")
        << Scenario::PricedWithTax << QStringList {"311.77"} << "311.77";
}

void TestMoneyInvariants::oneAmountEverywhere()
{
    QFETCH(Scenario, scenario);
    QFETCH(QStringList, projectBalances);
    QFETCH(QString, customerBalance);
    const QList<int> projects = Drive(scenario);
    QCOMPARE(projects.size(), projectBalances.size());
    for (int i = 0; i < projects.size(); ++i) {
        const double stored = StoredOutstanding(projects.at(i));
        // Stored as exactly the cents, not a float residue of them.
        QCOMPARE(stored, AmountOfCents(CentsOf(stored)));
        QVERIFY(!(stored == 0 && std::signbit(stored)));
        QCOMPARE(FormatMoney(stored), projectBalances.at(i));
        QCOMPARE(receiptOutstanding(projects.at(i)), projectBalances.at(i));
    }
    const double customer = test_sql::Scalar(
        QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {Customer})
                                .toDouble();
    QCOMPARE(customer, AmountOfCents(CentsOf(customer)));
    QCOMPARE(FormatMoney(customer), customerBalance);
    const QString exported = exportedBalance();
    QVERIFY2(!exported.contains(QLatin1Char('e')) && !exported.startsWith(QLatin1String("-0")), qPrintable(exported));
    bool readable = false;
    QCOMPARE(FormatMoney(exported.toDouble(&readable)), customerBalance);
    QVERIFY(readable);
}

QTEST_MAIN(TestMoneyInvariants)
#include "tst_money_invariants.moc"
