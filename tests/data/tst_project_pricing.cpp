// A project priced from the shop's tables and its totals stored back: the sales-tax
// default, the pose's rate, the rate measure, and the totals post with the customer's
// balance, all or nothing.
#include "RefusingTrigger.h"
#include "ScriptedDialogs.h"
#include "ShopFixture.h"
#include "TestSql.h"

#include "data/BoundQuery.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/ProjectPricing.h"
#include "data/UnitOfWork.h"

#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdio>

using namespace test_sql;

namespace {

// Two species seeded in `seedCatalogue`: Mallard has a flat-rate pose and Deer has a per-unit pose
// with its measures.
const QString Mallard = QStringLiteral("Mallard");
const QString Deer = QStringLiteral("White-tail Deer");
// Customer key that every seeded project, line item, payment and measure belongs to, unless a test
// moves rows to customer 8.
constexpr int Customer = 7;

// Formats with 17 significant digits so a comparison catches any binary difference: 450.52 and
// 450.52000000000004 print differently here, although QCOMPARE on doubles would let them pass as
// equal.
QString exactly(double value)
{
    return QString::number(value, 'g', 17);
}

// The test program starts copies of itself with this switch; `main` checks for it before any test
// setup and runs `RunPaymentWorker` instead.
const QString PaymentWorkerSwitch = QStringLiteral("--payment-worker");

// Polls every 5 ms for up to 30 s. It returns false on timeout so the worker can fail with a
// message instead of hanging.
bool WaitForFile(const QString &path)
{
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Creates an empty marker file. A failed open is ignored, and the other worker then times out in
// `WaitForFile`.
void Touch(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

// Another workstation posting a payment on project 1 as the Payment page does: the row and
// the project's totals in one unit. Both workers insert their row before either works out
// the totals, so each reads the project while the other's row is still uncommitted.
int RunPaymentWorker(const QStringList &arguments)
{
    // The home folder, amount and name must follow the switch: at + 3 must be a valid index,
    // otherwise exit code 2. Exit code 3 means an exception, and 0 means success; the parent test
    // reads these codes.
    const int at = arguments.indexOf(PaymentWorkerSwitch);
    if (at + 3 >= arguments.size())
        return 2;
    const QString home = arguments.at(at + 1);
    const double amount = arguments.at(at + 2).toDouble();
    const QString name = arguments.at(at + 3);
    try {
        // Each worker opens its own connection from the shared home's INI and DATA folder, so the
        // two posts run as separate database clients.
        OpenDatabase(DatabaseSettings::fromIni(home + QStringLiteral("Pelidor.INI"), home + QStringLiteral("DATA/")));
        QSqlDatabase db = PldDatabase();
        // The insert, the marker handshake and the totals post all run inside one unit. Each
        // worker's row stays uncommitted while it waits, so each totals post runs while the other
        // worker's row is inserted but not yet committed.
        RunUnitOfWork(db, [&] {
            RunBound(db,
                QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                               "PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?)"),
                {Customer, 1, QDateTime(QDate(2026, 5, 1), QTime(9, 0, int(amount) % 60)), amount});
            Touch(home + QStringLiteral("inserted-") + name);
            // Worker "a" waits for "b"'s marker and every other name waits for "a"'s. The test
            // only starts workers named "a" and "b".
            const QString other = name == QLatin1String("a") ? QStringLiteral("b") : QStringLiteral("a");
            // Only after both markers exist does either worker total the payments. This forces the
            // overlap the test depends on.
            if (!WaitForFile(home + QStringLiteral("inserted-") + other))
                throw EPelidor(QStringLiteral("the other worker never inserted its payment"));
            UpdateProjectPaymentAccumulationAmounts(db, 1);
        });
        CloseDatabase();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}

// Replaces the business row so exactly one CONTROL_BUSINESS row holds the state, tax rate and
// sales-tax option under test.
void seedBusiness(const QString &option, const QString &state, double rate)
{
    QVERIFY(Exec(QStringLiteral("DELETE FROM CONTROL_BUSINESS")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_BUSINESS (BUSINESS_NAME, BUSINESS_STATE, BUSINESS_SALESTAX, "
                                "BUSINESS_OPTION_SALESTAX) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("Prairie Taxidermy"), state, rate, option}));
}

// In CONTROL_POSE the value after the rate is 0 for the flat Mallard pose and 1 for the per-unit
// Deer pose. In CONTROL_MEASURE, Girth is the one measure with 1 in the fourth position.
void seedCatalogue()
{
    for (const QString &species : {Mallard, Deer})
        QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {species, 0}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {Mallard, QStringLiteral("Flying"), 325.0, 0}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {Deer, QStringLiteral("Life Size"), 12.5, 1}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_MEASURE"),
        {Deer, QStringLiteral("Life Size"), QStringLiteral("Eye to Nose"), 0, QStringLiteral("inch")}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_MEASURE"),
        {Deer, QStringLiteral("Life Size"), QStringLiteral("Girth"), 1, QStringLiteral("inch")}));
}

void seedCustomer(int key, const QString &lastName)
{
    QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                                "CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, ?, ?, ?)"),
        {key, lastName, QStringLiteral("Ann"), 0.0}));
}

// Default field values for seedProject. Any field left out keeps its default here, and the
// QVariant fields stay invalid, so they bind as NULL.
struct ProjectSeed
{
    int key = 0;
    QString species = QStringLiteral("Mallard");
    QString pose = QStringLiteral("Flying");
    double base = 0;
    QVariant discount {};
    // Stored in EXPAND_CHAR10, the discount-type column in the insert's binding order. "%" marks a
    // percentage discount.
    QString discountType = QStringLiteral("%");
    QVariant salesTax {};
    QVariant deposit {};
    // Stored in EXPAND_CHAR16, the deposit-type column. Tests pass DepositRequestAmountSymbol to
    // make the deposit a fixed amount.
    QString depositType = QStringLiteral("%");
    double calculationRate = 0;
    double outstanding = 0;
};

void seedProject(const ProjectSeed &p)
{
    // ACTION_KEY is always "Standing" and the customer is always `Customer`; tests that need
    // customer 8 update the row afterwards.
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                                "PROJECT_BASE_RATE, PROJECT_DISCOUNT, EXPAND_CHAR10, PROJECT_SALES_TAX, "
                                "PROJECT_DEPOSIT_REQUEST, EXPAND_CHAR16, PROJECT_CALCULATION_RATE, "
                                "PROJECT_BALANCE_OUTSTANDING) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Customer, p.key, p.species, p.pose, QStringLiteral("Standing"), p.base, p.discount, p.discountType, p.salesTax,
            p.deposit, p.depositType, p.calculationRate, p.outstanding}));
}

// An empty `taxFlag` binds an empty string. The totals test uses this for a third kind of line
// item besides "1" and "0".
void addLineItem(int project, const QString &item, double rate, const QString &taxFlag)
{
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_LINE_ITEM (CUSTOMER_KEY, PROJECT_KEY, LINE_ITEM_KEY, "
                                "PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX) VALUES (?, ?, ?, ?, ?)"),
        {Customer, project, item, rate, taxFlag}));
}

void addPayment(int project, const QDateTime &when, double amount)
{
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                                "PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?)"),
        {Customer, project, when, amount}));
}

// Deletes before inserting, so calling it twice for one key leaves a single row with the latest
// value. `perUnitBaseRateFollowsTheRateMeasure` relies on this to re-store an unchanged value.
void measure(int project, const QString &key, double value)
{
    QVERIFY(
        Exec(QStringLiteral("DELETE FROM PROJECT_MEASURE WHERE PROJECT_KEY = ? AND MEASURE_KEY = ?"), {project, key}));
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_MEASURE (CUSTOMER_KEY, PROJECT_KEY, MEASURE_KEY, "
                                "PROJECT_MEASURE_VALUE) VALUES (?, ?, ?, ?)"),
        {Customer, project, key, value}));
}

// A missing row records a failure but still returns, with 0.0 from the invalid QVariant. A
// caller's following comparison therefore sees 0.
double projectColumn(int project, const QString &column)
{
    const QVariant value
        = Scalar(QStringLiteral("SELECT %1 FROM PROJECT WHERE PROJECT_KEY = ?").arg(column), {project});
    if (!value.isValid())
        QTest::qFail("project column not readable", __FILE__, __LINE__);
    return value.toDouble();
}

double customerBalance(int customer = Customer)
{
    const QVariant value = Scalar(
        QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {customer});
    if (!value.isValid())
        QTest::qFail("customer balance not readable", __FILE__, __LINE__);
    return value.toDouble();
}

} // namespace

class TestProjectPricing : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh shop database, seeded with the catalogue and customer 7 (balance 0).
    // `cleanup` discards it, so no rows carry over between tests.
    void init()
    {
        m_shop = std::make_unique<ShopFixture>();
        seedCatalogue();
        seedCustomer(Customer, QStringLiteral("Olson"));
    }
    void cleanup() { m_shop.reset(); }

    void salesTaxFromTheBusinessSettings_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("customerState");
        QTest::addColumn<double>("rate");
        // ALL taxes every customer, whatever their state.
        QTest::newRow("ALL") << "ALL"
                             << "WI" << 6.875;
        // STATE taxes only a customer whose state matches the business's "MN" exactly: "mn" gets
        // 0.
        QTest::newRow("STATE, same") << "STATE"
                                     << "MN" << 6.875;
        QTest::newRow("STATE, differing in case") << "STATE"
                                                  << "mn" << 0.0;
        // NONE, and an option the code does not know, both give no tax.
        QTest::newRow("NONE") << "NONE"
                              << "MN" << 0.0;
        QTest::newRow("another option") << "CITY"
                                        << "MN" << 0.0;
    }
    void salesTaxFromTheBusinessSettings()
    {
        QFETCH(QString, option);
        QFETCH(QString, customerState);
        // The business is always in MN at 6.875%; only the option and the customer's state vary
        // between rows.
        seedBusiness(option, QStringLiteral("MN"), 6.875);
        QTEST(dmFillProjectSalesTax(PldDatabase(), customerState), "rate");
    }

    // Without any CONTROL_BUSINESS row the lookup gives 0 instead of failing.
    void noBusinessSettingsMeansNoTax()
    {
        QVERIFY(Exec(QStringLiteral("DELETE FROM CONTROL_BUSINESS")));
        QCOMPARE(dmFillProjectSalesTax(PldDatabase(), QStringLiteral("MN")), 0.0);
    }

    void baseRateFromThePose_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<QString>("pose");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("perUnit");
        QTest::newRow("flat") << Mallard << "Flying" << 325.0 << 0.0;
        // The per-unit Deer pose gives its rate twice: as the base and as the rate per unit of the
        // rate measure.
        QTest::newRow("per unit") << Deer << "Life Size" << 12.5 << 12.5;
        // A species and pose pair that has no CONTROL_POSE row gives zeros instead of an error.
        QTest::newRow("no such pose") << Mallard << "Life Size" << 0.0 << 0.0;
        // The species text carries SQL quote characters. Since it matches no species, both results
        // are 0.
        QTest::newRow("a quote is only a character") << "Mallard' OR '1'='1"
                                                     << "Flying" << 0.0 << 0.0;
    }
    void baseRateFromThePose()
    {
        QFETCH(QString, species);
        QFETCH(QString, pose);
        const ProjectBaseRate rate = FillProjectBaseRate(PldDatabase(), species, pose);
        QTEST(rate.baseRate, "base");
        QTEST(rate.calculationRate, "perUnit");
    }

    void rateMeasureIsTheFlaggedOne()
    {
        // Girth is the measure flagged 1 for the Deer pose. The Mallard pose has no measures, so
        // its key is an empty QString.
        QCOMPARE(RateMeasureKey(PldDatabase(), Deer, QStringLiteral("Life Size")), QStringLiteral("Girth"));
        QCOMPARE(RateMeasureKey(PldDatabase(), Mallard, QStringLiteral("Flying")), QString());
    }

    void totalsPostStoresTheBalanceAndTheCustomersSum()
    {
        // Project 1: base 500, 10% discount, 7.25% tax, no deposit. Project 2 only adds 10.00 owed
        // to the same customer, so the customer's sum can be checked.
        seedProject({.key = 1, .base = 500, .discount = 10, .salesTax = 7.25});
        seedProject({.key = 2, .base = 10, .outstanding = 10});
        // Only the line item flagged "1" is taxed. Shipping ("0") and Crate (empty flag) both
        // count as untaxed, giving 40 taxed and 25 untaxed.
        addLineItem(1, QStringLiteral("Habitat"), 40, QStringLiteral("1"));
        addLineItem(1, QStringLiteral("Shipping"), 20, QStringLiteral("0"));
        addLineItem(1, QStringLiteral("Crate"), 5, QString());
        addPayment(1, QDateTime(QDate(2026, 3, 1), QTime(10, 0)), 60);
        addPayment(1, QDateTime(QDate(2026, 3, 2), QTime(10, 0)), 40);

        const ProjectTotalsPost items = UpdateProjectLineItemAccumulationAmounts(PldDatabase(), 1);
        QVERIFY(items.posted);
        // 500 less 10% is 450; 450 + 40 taxed is 490; 7.25% of that is given as 35.52; 450 + 40 +
        // 25 + 35.52 = 550.52.
        QCOMPARE(exactly(items.balance.outstanding), exactly(550.52)); // nothing paid yet
        // The line-item post already stores the customer's sum: 550.52 for project 1 plus 10.00
        // for project 2, compared in whole cents.
        QCOMPARE(qRound64(customerBalance() * 100), 56052);
        // The payment post gathers the two payments, 60 + 40 = 100, and lowers the outstanding
        // balance to 450.52.
        const ProjectTotalsPost paid = UpdateProjectPaymentAccumulationAmounts(PldDatabase(), 1);
        QVERIFY(paid.posted);
        QCOMPARE(exactly(paid.balance.tax), exactly(35.52));
        QCOMPARE(exactly(projectColumn(1, QStringLiteral("PROJECT_BALANCE_TAX_LINEITEM"))), exactly(40));
        QCOMPARE(exactly(projectColumn(1, QStringLiteral("PROJECT_BALANCE_LINEITEM"))), exactly(25));
        QCOMPARE(exactly(projectColumn(1, QStringLiteral("PROJECT_BALANCE_PAY"))), exactly(100));
        QCOMPARE(exactly(projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING"))), exactly(450.52));
        QCOMPARE(qRound64(customerBalance() * 100), 46052); // 450.52 + 10.00
        // A project with no deposit request keeps NULL there after a totals post; it is not turned
        // into 0.
        QVERIFY(Scalar(QStringLiteral("SELECT PROJECT_DEPOSIT_REQUEST FROM PROJECT WHERE PROJECT_KEY = 1")).isNull());
        // A posted customer balance also sets the customer's modify date to the program's today.
        QCOMPARE(Scalar(QStringLiteral("SELECT CUSTOMER_MODIFY_DATE FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {Customer})
                     .toDate(),
            ProgramToday());

        // Every total already right: nothing is written.
        QVERIFY(!UpdateProjectLineItemAccumulationAmounts(PldDatabase(), 1).posted);
        // Each post compares its totals with the stored ones. When nothing differs, `posted` is
        // false for all three kinds of post.
        QVERIFY(!UpdateProjectPaymentAccumulationAmounts(PldDatabase(), 1).posted);
        QVERIFY(!UpdateProjectMeasureAccumulationAmounts(PldDatabase(), 1).posted);
    }

    void perUnitBaseRateFollowsTheRateMeasure()
    {
        // Deer project with 12.5 per unit and no measures yet.
        seedProject(
            {.key = 3, .species = Deer, .pose = QStringLiteral("Life Size"), .base = 12.5, .calculationRate = 12.5});
        // Eye to Nose is not flagged as the rate measure, so storing it leaves the base rate, and
        // every total, unchanged.
        measure(3, QStringLiteral("Eye to Nose"), 11); // not the rate measure
        QVERIFY(!UpdateProjectMeasureAccumulationAmounts(PldDatabase(), 3).posted);

        measure(3, QStringLiteral("Girth"), 28.5);
        // Girth is the rate measure, so the base becomes 12.5 × 28.5 = 356.25. The distance is
        // stored as well, and with no discount, tax or payments the outstanding balance equals the
        // base.
        QVERIFY(UpdateProjectMeasureAccumulationAmounts(PldDatabase(), 3).posted);
        QCOMPARE(exactly(projectColumn(3, QStringLiteral("PROJECT_BASE_RATE"))), exactly(356.25));
        QCOMPARE(exactly(projectColumn(3, QStringLiteral("PROJECT_CALCULATION_DISTANCE"))), exactly(28.5));
        QCOMPARE(exactly(projectColumn(3, QStringLiteral("PROJECT_BALANCE_OUTSTANDING"))), exactly(356.25));

        // Storing the same 28.5 again makes no post.
        measure(3, QStringLiteral("Girth"), 28.5);
        QVERIFY(!UpdateProjectMeasureAccumulationAmounts(PldDatabase(), 3).posted);

        // Without a rate measure the base rate drops to 0 and is posted.
        QVERIFY(Exec(QStringLiteral("DELETE FROM PROJECT_MEASURE WHERE PROJECT_KEY = 3 AND MEASURE_KEY = 'Girth'")));
        QVERIFY(UpdateProjectMeasureAccumulationAmounts(PldDatabase(), 3).posted);
        QCOMPARE(projectColumn(3, QStringLiteral("PROJECT_BASE_RATE")), 0.0);
    }

    void aFixedDepositAboveTheBalanceIsCutByATotalsPost()
    {
        ScriptedDialogs dialogs;
        // The deposit is a fixed 100 on a 100 project; after a payment of 20 only 80 is owed, so
        // the deposit is cut to 80 without a dialog.
        seedProject({.key = 4, .base = 100, .deposit = 100, .depositType = DepositRequestAmountSymbol});
        addPayment(4, QDateTime(QDate(2026, 4, 1), QTime(9, 0)), 20);
        const ProjectTotalsPost post = UpdateProjectPaymentAccumulationAmounts(PldDatabase(), 4);
        QCOMPARE(post.deposit.outcome, DepositDecision::Outcome::CutToBalance);
        QCOMPARE(exactly(projectColumn(4, QStringLiteral("PROJECT_DEPOSIT_REQUEST"))), exactly(80));
        QVERIFY(dialogs.shown().isEmpty()); // silently
    }

    void aPaidOffProjectDropsItsDepositAfterSayingSo()
    {
        ScriptedDialogs dialogs;
        // A 50% deposit on a 150 project that is paid in full.
        seedProject({.key = 5, .base = 150, .deposit = 50, .depositType = QStringLiteral("%")});
        addPayment(5, QDateTime(QDate(2026, 4, 1), QTime(9, 0)), 150);
        UpdateProjectPaymentAccumulationAmounts(PldDatabase(), 5);
        // Paying it off zeroes both the deposit and the balance, and the only dialog shown is the
        // paid-off information box.
        QCOMPARE(dialogs.texts(), QStringList {PaidOffDepositMessage});
        QCOMPARE(dialogs.shown().first().kind, DialogService::Kind::Information);
        QCOMPARE(projectColumn(5, QStringLiteral("PROJECT_DEPOSIT_REQUEST")), 0.0);
        QCOMPARE(projectColumn(5, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 0.0);
    }

    // The customer's balance is written in the project's unit: when it is refused, the
    // project's totals are not stored either.
    void aRefusedCustomerBalanceLeavesTheProjectAsItWas()
    {
        // A second customer, 8, whose name the trigger below matches. The project and its line
        // item are moved to customer 8 so the post must update that customer.
        seedCustomer(8, QStringLiteral("Refused"));
        seedProject({.key = 6, .base = 200});
        QVERIFY(Exec(QStringLiteral("UPDATE PROJECT SET CUSTOMER_KEY = 8 WHERE PROJECT_KEY = 6")));
        addLineItem(6, QStringLiteral("Habitat"), 40, QStringLiteral("1"));
        QVERIFY(Exec(QStringLiteral("UPDATE PROJECT_LINE_ITEM SET CUSTOMER_KEY = 8 WHERE PROJECT_KEY = 6")));
        // From here on, any UPDATE of a CUSTOMER row named "Refused" is refused by the database.
        RefuseRowsOf(*m_shop->db, QStringLiteral("UPDATE"), QStringLiteral("CUSTOMER"),
            QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Refused"));
        // The project's totals were written in the same unit as the refused customer update, so
        // they are rolled back too: the project's columns read 0 afterwards.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, UpdateProjectLineItemAccumulationAmounts(PldDatabase(), 6));
        QCOMPARE(projectColumn(6, QStringLiteral("PROJECT_BALANCE_TAX_LINEITEM")), 0.0);
        QCOMPARE(projectColumn(6, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 0.0);
        QCOMPARE(customerBalance(8), 0.0);
    }

    // The sum is made in whole cents: a stored residue never reaches the customer.
    void customerBalanceIsTheSumInCentsWrittenOnlyWhenItChanges()
    {
        // 120.004, 30 and a residue near zero are summed in whole cents: 12000 + 3000 + 0 = 15000,
        // which is 150.00.
        seedProject({.key = 9, .outstanding = 120.004});
        seedProject({.key = 10, .outstanding = 30});
        seedProject({.key = 11, .outstanding = -1.7763568394002505e-15});
        const TCustomerBalance first = TallyProjectBalanceOutstanding(PldDatabase(), Customer);
        QVERIFY(first.written);
        QCOMPARE(first.balance, 150.0);
        QCOMPARE(customerBalance(), 150.0);
        // The customer already holds 150.00, so a second tally does not write.
        QVERIFY(!TallyProjectBalanceOutstanding(PldDatabase(), Customer).written);
        // Removing project 10 drops the sum to 120.00, which differs from the stored value and is
        // written.
        QVERIFY(Exec(QStringLiteral("DELETE FROM PROJECT WHERE PROJECT_KEY = 10")));
        QVERIFY(TallyProjectBalanceOutstanding(PldDatabase(), Customer).written);
        QCOMPARE(customerBalance(), 120.0);
    }

    // A box about a totals post waits for the unit it is part of: shown after the commit,
    // never when the unit is rolled back.
    void thePaidOffMessageFollowsTheCommit()
    {
        ScriptedDialogs dialogs;
        seedProject({.key = 5, .base = 150, .deposit = 50, .depositType = QStringLiteral("%")});
        addPayment(5, QDateTime(QDate(2026, 4, 1), QTime(9, 0)), 150);
        QSqlDatabase db = PldDatabase();
        // The post runs inside a unit that then throws, so the unit is rolled back: no box is
        // shown and the deposit stays at 50.
        QVERIFY_THROWS_EXCEPTION(EPelidor, RunUnitOfWork(db, [&] {
            UpdateProjectPaymentAccumulationAmounts(db, 5);
            throw EPelidor(QStringLiteral("refused later in the same unit"));
        }));
        QVERIFY(dialogs.texts().isEmpty());
        QCOMPARE(projectColumn(5, QStringLiteral("PROJECT_DEPOSIT_REQUEST")), 50.0);
        RunUnitOfWork(db, [&] {
            UpdateProjectPaymentAccumulationAmounts(db, 5);
            // Inside a unit that goes on to commit, the box is still held back; it appears only
            // once the unit has finished.
            QVERIFY(dialogs.texts().isEmpty());
        });
        QCOMPARE(dialogs.texts(), QStringList {PaidOffDepositMessage});
    }

    // Two workstations post payments of 10.00 and 20.00 to one project of 100.00 at the
    // same moment: both count.
    void twoWorkstationsPayingOneProjectBothCount()
    {
        // Only runs on PostgreSQL.
        if (!m_shop->db->isPostgres())
            QSKIP("SQLite lets one writer in at a time: the two posts cannot overlap");
        seedProject({.key = 1, .base = 100, .outstanding = 100});
        // Sets the project's paid total to 0 before the workers add to it.
        QVERIFY(Exec(QStringLiteral("UPDATE PROJECT SET PROJECT_BALANCE_PAY = 0 WHERE PROJECT_KEY = 1")));
        QProcess workers[2];
        const QStringList amounts {QStringLiteral("10"), QStringLiteral("20")};
        const QStringList names {QStringLiteral("a"), QStringLiteral("b")};
        for (int i = 0; i < 2; ++i) {
            // Each worker is this test program started again with the switch, the shop's home
            // folder, its amount and its name. Both are started before either is waited for, so
            // their units overlap.
            workers[i].start(QCoreApplication::applicationFilePath(),
                {PaymentWorkerSwitch, m_shop->home->path(), amounts.at(i), names.at(i)});
            QVERIFY(workers[i].waitForStarted());
        }
        for (QProcess &worker : workers) {
            QVERIFY(worker.waitForFinished(60000));
            // The worker's stderr and exit code are put into the failure message, so a failing
            // worker's error shows in the test output.
            const QByteArray errors = worker.readAllStandardError() + " exit " + QByteArray::number(worker.exitCode());
            QVERIFY2(worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0, errors.constData());
        }
        // Both payments count: 10 + 20 = 30 paid, and 100 − 30 = 70 outstanding, for the project
        // and for the customer alike.
        QCOMPARE(exactly(projectColumn(1, QStringLiteral("PROJECT_BALANCE_PAY"))), exactly(30));
        QCOMPARE(exactly(projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING"))), exactly(70));
        QCOMPARE(exactly(customerBalance()), exactly(70));
    }

    void anUnknownProjectIsAnError()
    {
        // Project 404 was never seeded; posting to it throws instead of doing nothing.
        QVERIFY_THROWS_EXCEPTION(EPelidor, UpdateProjectPaymentAccumulationAmounts(PldDatabase(), 404));
    }

private:
    std::unique_ptr<ShopFixture> m_shop;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Worker mode runs before the test database is checked or any test runs. Its exit code is the
    // process's exit code.
    if (app.arguments().contains(PaymentWorkerSwitch))
        return RunPaymentWorker(app.arguments());
    // Skips the tests when no test database is available.
    TestDatabase::skipUnlessAvailable();
    TestProjectPricing test;
    return QTest::qExec(&test, argc, argv);
}
#include "trace/ProgramClock.h"
#include "tst_project_pricing.moc"
