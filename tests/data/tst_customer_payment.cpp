// One payment spread over a customer's projects: the working text table written byte for
// byte in any locale, the quick settings of its apply column, the check of the amount,
// and the application, all or nothing.
#include "RefusingTrigger.h"
#include "ScriptedDialogs.h"
#include "ShopFixture.h"
#include "TestSql.h"

#include "data/CustomerPayment.h"
#include "data/DatabaseError.h"
#include "data/Money.h"
#include "data/ValueRoutines.h"

#include <QtTest>

using namespace test_sql;

namespace {

// Every seeded project and payment belongs to this one customer.
constexpr int Customer = 7;

struct ProjectSeed
{
    int key = 0;
    double base = 0;
    double taxable = 0;
    double other = 0;
    // These are QVariants, so a seed that gives no tax rate or discount leaves them as empty
    // values rather than 0.
    QVariant salesTax {};
    QVariant discount {};
    double paid = 0;
    // This is the balance a test later expects to see, or the one a payment line claims to have
    // read.
    double outstanding = 0;
};

void seedCustomer()
{
    // The customer starts with a balance of 0. Tests that check the balance set it first or expect
    // it to be recalculated.
    QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                                "CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, ?, ?, ?)"),
        {Customer, QStringLiteral("Olson"), QStringLiteral("Ann"), 0.0}));
}

void seedProject(const ProjectSeed &p)
{
    // Species, pose, action and EXPAND_CHAR10 are fixed for every project. The change date
    // 2020-01-02 is checked later to show that a payment leaves it alone.
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                                "PROJECT_BASE_RATE, PROJECT_BALANCE_TAX_LINEITEM, PROJECT_BALANCE_LINEITEM, "
                                "PROJECT_SALES_TAX, PROJECT_DISCOUNT, EXPAND_CHAR10, PROJECT_BALANCE_PAY, "
                                "PROJECT_BALANCE_OUTSTANDING, PROJECT_MODIFY_DATE) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Customer, p.key, QStringLiteral("Mallard"), QStringLiteral("Flying"), QStringLiteral("Standing"), p.base,
            p.taxable, p.other, p.salesTax, p.discount, QStringLiteral("%"), p.paid, p.outstanding,
            QDate(2020, 1, 2)}));
}

// The small customer of the fixture files: a plain project, one with tax, a discount,
// line items and a payment (total 604.15 without the discount, outstanding 450.52), and
// one with nothing owed.
void seedSmallCustomer()
{
    seedProject({.key = 1, .base = 100, .outstanding = 100});
    seedProject({.key = 2,
        .base = 500,
        .taxable = 40,
        .other = 25,
        .salesTax = 7.25,
        .discount = 10,
        .paid = 100,
        .outstanding = 450.52});
    // Project 3 is all zeros: nothing billed and nothing owed.
    seedProject({.key = 3});
}

void openProjects()
{
    CurrentScreenCode = 2100;
    // The payment table is generated from this open project query, so the query must be open
    // before generate or GenerateTextData is called.
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT,
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY CUSTOMER_KEY, PROJECT_KEY"),
        {{QStringLiteral("CUSTOMER_KEY"), Customer}});
}

void generate()
{
    // The scheme is written first, then the table is switched on, because GenerateTextData writes
    // nothing while it is off.
    CustomerPaymentTable().GenerateTextScheme();
    CustomerPaymentTable().SetEnabled(true);
    CustomerPaymentTable().GenerateTextData();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // qFail records the failure but does not stop this helper, which goes on to return readAll of
    // the unopened file.
    if (!file.open(QIODevice::ReadOnly))
        QTest::qFail(qPrintable(QStringLiteral("cannot read %1").arg(path)), __FILE__, __LINE__);
    return file.readAll();
}

double projectColumn(int project, const QString &column)
{
    // The column name is formatted into the SQL text and only the project key is bound, so callers
    // pass fixed column names.
    const QVariant value
        = Scalar(QStringLiteral("SELECT %1 FROM PROJECT WHERE PROJECT_KEY = ?").arg(column), {project});
    if (!value.isValid())
        QTest::qFail("project column not readable", __FILE__, __LINE__);
    return value.toDouble();
}

double customerBalance()
{
    const QVariant value = Scalar(
        QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {Customer});
    if (!value.isValid())
        QTest::qFail("customer balance not readable", __FILE__, __LINE__);
    return value.toDouble();
}

int paymentRows()
{
    // This counts payment rows across all customers.
    return Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT"));
}

TPaymentEntry entryAt(const QDateTime &when)
{
    // The first two values come back as EXPAND_CHAR10 "Check" and PROJECT_PAYMENT_ITEM "Customer
    // Payment" on each payment row.
    return {QStringLiteral("Check"), QStringLiteral("Customer Payment"), when};
}

// A line as the screen shows it: the project's balance as read, and what to apply.
TCustomerPaymentLine applying(int project, double amount, double outstanding, int flag = 1)
{
    // A flag of 1 marks the line for applying. Tests pass 0 to leave a line out.
    return {.projectKey = project, .outstanding = outstanding, .applyAmount = amount, .applyFlag = flag};
}

// Puts the program's numbers into a locale for the life of the object.
class LocaleScope
{
public:
    // Both the default QLocale and the program's DecimalCharacter are saved and replaced. The
    // destructor restores them even when a failed check returns early.
    explicit LocaleScope(const QLocale &locale) : m_before(QLocale()), m_decimal(DecimalCharacter)
    {
        QLocale::setDefault(locale);
        DecimalCharacter = locale.decimalPoint();
    }
    ~LocaleScope()
    {
        QLocale::setDefault(m_before);
        DecimalCharacter = m_decimal;
    }

private:
    QLocale m_before;
    QString m_decimal;
};

} // namespace

class TestCustomerPayment : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The fixture is built before the dialogs and the customer seed, which needs its database.
        m_shop = std::make_unique<ShopFixture>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        seedCustomer();
    }
    void cleanup()
    {
        // The table is switched off before the fixture goes, so the next test starts with it off.
        CustomerPaymentTable().SetEnabled(false);
        m_dialogs.reset();
        m_shop.reset();
    }

    void projectTotalLeavesTheDiscountOut_data();
    void projectTotalLeavesTheDiscountOut();
    void filesAreWrittenByteForByteInEveryLocale_data();
    void filesAreWrittenByteForByteInEveryLocale();
    void switchedOffOrEditedProjectsWriteNothing();
    void quickSettings_data();
    void quickSettings();
    void refreshCountsTheTypedAmountsAndKeepsTheMarks();
    void validateAmount_data();
    void validateAmount();
    void paymentLandsOnEveryProjectAndTheCustomer();
    void refusedRowLeavesEverythingAsItWas();
    void secondApplicationToOneProjectGetsItsOwnTime();
    void primingReadFindsTheFirstMarkedProject();
    void aBalanceChangedSinceItWasReadRefusesTheWholePayment();
    void amountsAreStoredInWholeCents();

private:
    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestCustomerPayment::projectTotalLeavesTheDiscountOut_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("other");
    QTest::addColumn<double>("salesTax");
    QTest::addColumn<double>("total");
    // The total is base + taxable + other + tax on (base + taxable). For example, 7.25% of 540 is
    // 39.15, and 540 + 39.15 + 25 gives 604.15, with the discount left out.
    QTest::newRow("no tax") << 300.0 << 0.0 << 15.0 << 0.0 << 315.0;
    QTest::newRow("tax on base and taxable items") << 500.0 << 40.0 << 25.0 << 7.25 << 604.15;
    // 6.25% of 10 is 0.625, which is cut to 0.62 and not rounded to 0.63, giving 10.62.
    QTest::newRow("tax cut to cents, not rounded") << 10.0 << 0.0 << 0.0 << 6.25 << 10.62;
    QTest::newRow("negative tax rate ignored") << 100.0 << 0.0 << 0.0 << -5.0 << 100.0;
}

void TestCustomerPayment::projectTotalLeavesTheDiscountOut()
{
    QFETCH(double, base);
    QFETCH(double, taxable);
    QFETCH(double, other);
    QFETCH(double, salesTax);
    QFETCH(double, total);
    // The comparison is in whole cents, so floating-point noise in the product cannot fail it.
    QCOMPARE(qRound64(CustomerPaymentProjectTotal(base, taxable, other, salesTax) * 100), qRound64(total * 100));
}

void TestCustomerPayment::filesAreWrittenByteForByteInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shownTotal");
    QTest::newRow("point") << "en_US"
                           << "604.15";
    QTest::newRow("comma") << "de_DE"
                           << "604,15";
}

void TestCustomerPayment::filesAreWrittenByteForByteInEveryLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, shownTotal);
    // The locale is held for the whole test, through generating the files and reading them back.
    const LocaleScope scope {QLocale(locale)};
    seedSmallCustomer();
    openProjects();
    generate();

    // Both locales must produce the same bytes as the fixture, so the files never take the
    // locale's decimal character.
    QCOMPARE(fileBytes(ProgramDataPath + QStringLiteral("CUSTPAYTABLE.SCH")),
        fileBytes(QStringLiteral(PELIDOR_TEST_FIXTURES "CUSTPAYTABLE.SCH")));
    QCOMPARE(fileBytes(ProgramDataPath + QStringLiteral("CUSTPAYTABLE.TXT")),
        fileBytes(QStringLiteral(PELIDOR_TEST_FIXTURES "CUSTPAYTABLE.TXT")));
    // 100 + 604.15 + 0 gives 704.15 for the totals, and 100 + 450.52 + 0 gives 550.52 outstanding,
    // for the three seeded projects.
    QCOMPARE(qRound64(CustomerPaymentTable().ProjectTotalSum() * 100), 70415);
    QCOMPARE(qRound64(CustomerPaymentTable().OutstandingSum() * 100), 55052);

    // Read back, the values are those written and are shown the locale's way.
    TDataSet &table = *DataModule_PLD->wwTable_ASCII_CUSTOMER_PAYMENT;
    QVERIFY(table.Active());
    QCOMPARE(table.RecordCount(), 3);
    QCOMPARE(table.RecNo(), 1);
    // Moving from the first record lands on project 2, the one with tax, discount and a payment.
    table.Next();
    QCOMPARE(table.FieldByName(QStringLiteral("ProjectKey")).AsInteger(), 2);
    QCOMPARE(table.FieldByName(QStringLiteral("ProjectTotal")).AsFloat(), 604.15);
    QCOMPARE(table.FieldByName(QStringLiteral("ProjectOutstanding")).AsFloat(), 450.52);
    // The stored value stays 604.15 while the displayed text uses the locale's decimal character.
    QCOMPARE(table.FieldByName(QStringLiteral("ProjectTotal")).DisplayText(), shownTotal);
    QCOMPARE(table.FieldByName(QStringLiteral("ProjectTotal")).DisplayLabel(), QStringLiteral("Total Amt"));
    QCOMPARE(table.FieldByName(QStringLiteral("ProjectApplyFlag")).DisplayLabel(), QStringLiteral("Receipt"));
}

void TestCustomerPayment::switchedOffOrEditedProjectsWriteNothing()
{
    seedSmallCustomer();
    openProjects();
    CustomerPaymentTable().GenerateTextScheme();
    // With the table off, no text file is written.
    CustomerPaymentTable().SetEnabled(false);
    CustomerPaymentTable().GenerateTextData();
    QVERIFY(!QFile::exists(ProgramDataPath + QStringLiteral("CUSTPAYTABLE.TXT")));

    CustomerPaymentTable().SetEnabled(true);
    // While the project query is being edited, no text file is written even with the table on.
    // Once the edit is cancelled, it is.
    DataModule_PLD->wwQuery_PROJECT->Edit();
    CustomerPaymentTable().GenerateTextData();
    QVERIFY(!QFile::exists(ProgramDataPath + QStringLiteral("CUSTPAYTABLE.TXT")));
    DataModule_PLD->wwQuery_PROJECT->Cancel();
    CustomerPaymentTable().GenerateTextData();
    QVERIFY(QFile::exists(ProgramDataPath + QStringLiteral("CUSTPAYTABLE.TXT")));
}

void TestCustomerPayment::quickSettings_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<double>>("outstanding");
    QTest::addColumn<QList<double>>("applied");
    QTest::addColumn<int>("flag");
    QTest::addColumn<double>("applyTotal");
    QTest::addColumn<int>("receipts");
    QTest::newRow("Apply All") << int(TQuickSetMode::ApplyAll) << QList<double> {100.00, 50.00, 0.00}
                               << QList<double> {100.00, 50.00, 0.00} << 1 << 150.00 << 3;
    // Halving 100.05 gives 50.025, cut to 50.02, and halving 0.03 gives 0.015, cut to 0.01. The
    // total is 50.03, and all three lines count as receipts, the zero one included.
    QTest::newRow("50% All cuts") << int(TQuickSetMode::HalfAll) << QList<double> {100.05, 0.03, 0.00}
                                  << QList<double> {50.02, 0.01, 0.00} << 1 << 50.03 << 3;
    // Clear All sets every amount and flag to 0, so nothing is counted.
    QTest::newRow("Clear All") << int(TQuickSetMode::ClearAll) << QList<double> {100.00, 50.00}
                               << QList<double> {0.0, 0.0} << 0 << 0.0 << 0;
}

void TestCustomerPayment::quickSettings()
{
    QFETCH(int, mode);
    QFETCH(QList<double>, outstanding);
    QFETCH(QList<double>, applied);
    QFETCH(int, flag);
    QFETCH(double, applyTotal);
    QFETCH(int, receipts);
    for (int i = 0; i < outstanding.size(); ++i)
        seedProject({.key = i + 1, .base = outstanding.at(i), .outstanding = outstanding.at(i)});
    openProjects();
    generate();
    // A first setting leaves marks that Clear All must take away again.
    CustomerPaymentTable().QuickSet(TQuickSetMode::ApplyAll, {});

    // The tally that comes back is checked against the expected cents and receipt count.
    const TQuickSetTally tally = CustomerPaymentTable().QuickSet(TQuickSetMode(mode), {9, 9});
    QCOMPARE(qRound64(tally.applyTotal * 100), qRound64(applyTotal * 100));
    QCOMPARE(tally.receiptCount, receipts);
    const QList<TCustomerPaymentLine> lines = CustomerPaymentTable().Lines();
    QCOMPARE(lines.size(), outstanding.size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).applyAmount, applied.at(i));
        QCOMPARE(lines.at(i).applyFlag, flag);
    }
    // The file holds what the grid shows.
    const QList<QVariantList> stored
        = CustomerPaymentSchema().readRows(ProgramDataPath + QStringLiteral("CUSTPAYTABLE.TXT"));
    QCOMPARE(stored.size(), outstanding.size());
    QCOMPARE(stored.at(0).at(3).toDouble(), applied.at(0));
    QCOMPARE(stored.at(0).at(4).toInt(), flag);
}

void TestCustomerPayment::refreshCountsTheTypedAmountsAndKeepsTheMarks()
{
    seedProject({.key = 1, .base = 80, .outstanding = 80});
    seedProject({.key = 2, .base = 40, .outstanding = 40});
    openProjects();
    generate();
    TDataSet &table = *DataModule_PLD->wwTable_ASCII_CUSTOMER_PAYMENT;
    // The last row is project 2. An amount is typed there by hand, and its flag is not touched.
    table.Last();
    table.Edit();
    table.FieldByName(QStringLiteral("ProjectApplyAmt")).SetAsFloat(12.5);
    table.Post();

    // Refresh totals the typed 12.5, counts both lines, keeps the amount and leaves the flag at 0.
    const TQuickSetTally tally = CustomerPaymentTable().QuickSet(TQuickSetMode::Refresh, {99, 2});
    QCOMPARE(tally.applyTotal, 12.5);
    QCOMPARE(tally.receiptCount, 2);
    QCOMPARE(CustomerPaymentTable().Lines().at(1).applyAmount, 12.5);
    QCOMPARE(CustomerPaymentTable().Lines().at(1).applyFlag, 0);
}

void TestCustomerPayment::validateAmount_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("applyTotal");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("focused");
    // 0.004 is cut to 0.00, which equals an amount of 0, so it is accepted with no message at all.
    QTest::newRow("both 0") << 0.0 << 0.004 << true << int(TAmountCheck::Accepted) << ""
                            << "" << false;
    QTest::newRow("equal, Yes") << 150.0 << 150.0 << true << int(TAmountCheck::Accepted) << "" << AboutToPostMessage
                                << false;
    // A line reaching the check with more decimals counts as the cents it is written as.
    QTest::newRow("a third decimal is cut, not rounded")
        << 150.0 << 149.999 << true << int(TAmountCheck::Differs) << ApplyTotalDiffersMessage << "" << true;
    QTest::newRow("equal, No") << 150.0 << 150.0 << false << int(TAmountCheck::Declined) << "" << AboutToPostMessage
                               << false;
    // A difference of one cent is enough to warn and to move the focus.
    QTest::newRow("different") << 150.0 << 150.01 << true << int(TAmountCheck::Differs) << ApplyTotalDiffersMessage
                               << "" << true;
    // The expected credit is the 550 applied less the 500 outstanding on the line, shown as 50.00.
    const QString credit = CreditQuestionFormat.arg(CreditLeftFormat.arg(1).arg(QStringLiteral("50.00")));
    QTest::newRow("a credit, No") << 550.0 << 550.0 << false << int(TAmountCheck::Declined) << "" << credit << false;
}

void TestCustomerPayment::validateAmount()
{
    QFETCH(double, amount);
    QFETCH(double, applyTotal);
    QFETCH(bool, answerYes);
    QFETCH(int, result);
    QFETCH(QString, warning);
    QFETCH(QString, question);
    QFETCH(bool, focused);
    // The same answer is planned twice. The expected texts show at most one question per row.
    m_dialogs->planAnswer(answerYes ? DialogService::Answer::Yes : DialogService::Answer::No);
    m_dialogs->planAnswer(answerYes ? DialogService::Answer::Yes : DialogService::Answer::No);
    bool focus = false;
    // The -1 shows that ValidateAmount always writes back the cut total, even when it refuses.
    double total = -1;
    const QList<TCustomerPaymentLine> lines {{.projectKey = 1, .outstanding = 500, .applyAmount = applyTotal}};
    // The lambda records whether ValidateAmount asked for the focus to move. It is expected only
    // when the totals differ.
    QCOMPARE(int(ValidateAmount(amount, lines, total, [&] { focus = true; })), result);
    QCOMPARE(total, TruncateToCents(applyTotal));
    QCOMPARE(focus, focused);
    QStringList shown;
    if (!warning.isEmpty())
        shown << warning;
    if (!question.isEmpty())
        shown << question;
    // A warning, when there is one, comes before the question.
    QCOMPARE(m_dialogs->texts(), shown);
}

void TestCustomerPayment::paymentLandsOnEveryProjectAndTheCustomer()
{
    seedProject({.key = 1, .base = 100, .outstanding = 100});
    seedProject({.key = 2, .base = 50, .outstanding = 50});
    seedProject({.key = 3});
    seedProject({.key = 4,
        .base = 500,
        .taxable = 40,
        .other = 25,
        .salesTax = 7.25,
        .discount = 10,
        .paid = 100,
        .outstanding = 450.52});
    const QDateTime when(QDate(2024, 5, 6), QTime(14, 30, 0));

    // Project 3 applies 0 with its flag set, and project 4 is unmarked. So only projects 1 and 2
    // get payment rows, while 1, 2 and 3 count as selected.
    const TPaymentResult result = ProcessPayment(PldDatabase(), Customer, entryAt(when),
        {applying(1, 100, 100), applying(2, 50, 50), applying(3, 0, 0), applying(4, 0, 450.52, 0)});

    QCOMPARE(result.paymentRows, 2);
    QCOMPARE(result.selectedProjectKeys, (QStringList {"1", "2", "3"}));
    QCOMPARE(paymentRows(), 2);
    const QList<QVariantList> rows = Rows(
        QStringLiteral(
            "SELECT PROJECT_KEY, EXPAND_CHAR10, PROJECT_PAYMENT_ITEM, PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT "
            "WHERE CUSTOMER_KEY = ? ORDER BY PROJECT_KEY"),
        {Customer});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("Check"));
    QCOMPARE(rows.at(0).at(2).toString(), QStringLiteral("Customer Payment"));
    QCOMPARE(rows.at(1).at(3).toDouble(), 50.0);
    QCOMPARE(projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 0.0);
    // Project 2 had paid nothing, so its paid total becomes the 50 applied.
    QCOMPARE(projectColumn(2, QStringLiteral("PROJECT_BALANCE_PAY")), 50.0);
    // The balance is reduced, not worked out again, and the change date stays.
    QCOMPARE(Scalar(QStringLiteral("SELECT PROJECT_MODIFY_DATE FROM PROJECT WHERE PROJECT_KEY = 1")).toDate(),
        QDate(2020, 1, 2));
    // The unmarked project keeps its 450.52.
    QCOMPARE(projectColumn(4, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 450.52);
    const double sum = Scalar(QStringLiteral("SELECT SUM(PROJECT_BALANCE_OUTSTANDING) FROM PROJECT")).toDouble();
    QCOMPARE(qRound64(customerBalance() * 100), qRound64(sum * 100));
    // The customer was seeded at 0 yet ends at 450.52, the sum of all project balances after the
    // payment.
    QCOMPARE(qRound64(customerBalance() * 100), 45052);
}

void TestCustomerPayment::refusedRowLeavesEverythingAsItWas()
{
    QList<TCustomerPaymentLine> lines;
    for (int key = 1; key <= 5; ++key) {
        seedProject({.key = key, .base = 10.0 * key, .outstanding = 10.0 * key});
        lines << applying(key, 10.0 * key, 10.0 * key);
    }
    // 150 is 10 + 20 + 30 + 40 + 50, the sum of the five project balances.
    QVERIFY(Exec(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_BALANCE_OUTSTANDING = 150")));
    // Rows for projects 1 and 2 are written before the insert for project 3 is refused. Every
    // later check shows that those earlier rows were undone too.
    RefuseInsertsOf(*m_shop->db, QStringLiteral("PROJECT_PAYMENT"), QStringLiteral("PROJECT_KEY"), QStringLiteral("3"));

    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
        ProcessPayment(PldDatabase(), Customer, entryAt(QDateTime(QDate(2024, 5, 6), QTime(9, 0))), lines));

    QCOMPARE(paymentRows(), 0);
    for (int key = 1; key <= 5; ++key) {
        QCOMPARE(projectColumn(key, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 10.0 * key);
        QCOMPARE(projectColumn(key, QStringLiteral("PROJECT_BALANCE_PAY")), 0.0);
    }
    QCOMPARE(customerBalance(), 150.0);
}

void TestCustomerPayment::secondApplicationToOneProjectGetsItsOwnTime()
{
    seedProject({.key = 1, .base = 100, .outstanding = 100});
    const QDateTime when(QDate(2024, 5, 6), QTime(14, 30, 0));
    // Each line passes the balance as it stands before that payment: 100, then 70, then 50.
    ProcessPayment(PldDatabase(), Customer, entryAt(when), {applying(1, 30, 100)});
    ProcessPayment(PldDatabase(), Customer, entryAt(when), {applying(1, 20, 70)});
    ProcessPayment(PldDatabase(), Customer, entryAt(when), {applying(1, 5, 50)});

    QCOMPARE(paymentRows(), 3);
    const QList<QVariantList> times = Rows(QStringLiteral(
        "SELECT DATETIME_KEY, PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT ORDER BY PROJECT_PAYMENT_AMOUNT DESC"));
    QCOMPARE(times.size(), 3);
    // Read back as the dataset reads it: SQLite keeps the time as text.
    const auto at = [&](int row) { return QDateTime::fromString(times.at(row).at(0).toString(), Qt::ISODateWithMs); };
    QCOMPARE(at(0), when);
    // The same entry time given three times becomes 14:30:00, :01 and :02, in the order of the
    // payments (30, 20, 5).
    QCOMPARE(at(1), when.addSecs(1));
    QCOMPARE(at(2), when.addSecs(2));
    // 100 - 30 - 20 - 5 leaves 45.
    QCOMPARE(projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 45.0);
}

// Another workstation paid project 2 after this screen read it: nothing is applied, not
// even to project 1, and the user is told the program's conflict message.
void TestCustomerPayment::aBalanceChangedSinceItWasReadRefusesTheWholePayment()
{
    seedProject({.key = 1, .base = 100, .outstanding = 100});
    // Project 2 really owes 40, but the line below claims it read 50, which is the conflict.
    seedProject({.key = 2, .base = 50, .outstanding = 40});
    // The customer balance of 140 is 100 + 40, and it must stay at that.
    QVERIFY(Exec(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_BALANCE_OUTSTANDING = 140")));
    const QDateTime when(QDate(2024, 5, 6), QTime(9, 0));
    try {
        ProcessPayment(PldDatabase(), Customer, entryAt(when), {applying(1, 100, 100), applying(2, 50, 50)});
        QFAIL("the payment was applied");
    } catch (const EWriteConflict &conflict) {
        // The message must be the default one of EWriteConflict.
        QCOMPARE(conflict.message(), EWriteConflict().message());
    }
    QCOMPARE(paymentRows(), 0);
    QCOMPARE(projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 100.0);
    QCOMPARE(projectColumn(2, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 40.0);
    QCOMPARE(customerBalance(), 140.0);
}

// 19.99 paid as 9.99 and 10.00 leaves exactly 0, and an amount typed with a third decimal
// is stored as the cents it is cut to.
void TestCustomerPayment::amountsAreStoredInWholeCents()
{
    seedProject({.key = 1, .base = 19.99, .outstanding = 19.99});
    seedProject({.key = 2, .base = 200, .outstanding = 200});
    const QDateTime when(QDate(2024, 5, 6), QTime(9, 0));
    // 149.999 is cut to 149.99, leaving 200 - 149.99 = 50.01 on project 2.
    ProcessPayment(PldDatabase(), Customer, entryAt(when), {applying(1, 9.99, 19.99), applying(2, 149.999, 200)});
    // The second line passes 10.00, the balance left on project 1 after 9.99.
    ProcessPayment(PldDatabase(), Customer, entryAt(when), {applying(1, 10.00, 10.00)});
    const double balance = projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING"));
    // Seventeen significant digits would show any residue such as 1e-15, and the next line rules
    // out -0 as well.
    QCOMPARE(QString::number(balance, 'g', 17), QStringLiteral("0"));
    QVERIFY(!std::signbit(balance));
    QCOMPARE(projectColumn(2, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 50.01);
    QCOMPARE(
        Scalar(QStringLiteral("SELECT PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT WHERE PROJECT_KEY = 2")).toDouble(),
        149.99);
    // The customer ends at 0 + 50.01, the sum of both project balances.
    QCOMPARE(customerBalance(), 50.01);
}

void TestCustomerPayment::primingReadFindsTheFirstMarkedProject()
{
    for (int key = 1; key <= 4; ++key)
        seedProject({.key = key});
    openProjects();
    TDataSet &projects = *DataModule_PLD->wwQuery_PROJECT;
    // The projects are ordered by key 1 to 4 and the list names 4 and " 3". The read stops on
    // project 3, the first listed one in the query's order, so the leading space does not stop the
    // match.
    ProjectPrimingRead(projects, {QStringLiteral("4"), QStringLiteral(" 3")});
    QCOMPARE(projects.FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger(), 3);
    // A key that none of the projects has leaves the query at its end.
    ProjectPrimingRead(projects, {QStringLiteral("9")});
    QVERIFY(projects.Eof());
}

QTEST_MAIN(TestCustomerPayment)
#include "tst_customer_payment.moc"
