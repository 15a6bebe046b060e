// The shop generator on a real database of each dialect: the same seed gives the same
// rows, the shop holds together (references, dates, totals, catalogue, counters),
// every text fits its column, and the command-line tool fills a program home.
#include "TestDatabase.h"

#include "data/AutomaticIncrement.h"
#include "data/Connection.h"
#include "data/InvoiceTotals.h"
#include "data/ProjectMoney.h"
#include "generator/Generator.h"
#include "trace/Exceptions.h"

#include <QDir>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

// Every helper below goes through this one connection, so queries and the generator under test all
// see the same test database.
QSqlDatabase db()
{
    return PldDatabase();
}

// The first value of a one-row query; -1 (and a warning) when it cannot be read.
qint64 number(const QString &sql)
{
    QSqlQuery query(db());
    if (!query.exec(sql) || !query.next()) {
        qWarning("%s -> %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return -1;
    }
    return query.value(0).toLongLong();
}

// Every row of the table in identity order, one line per row.
QStringList dump(const QString &table)
{
    // Rows are sorted by the table's identity columns, so two dumps of equal data compare equal
    // line by line whatever order the database returns them in.
    QSqlQuery query(db());
    const QString sql
        = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, IdentityColumns(table).join(QStringLiteral(", ")));
    // A query that fails becomes the table's only line, holding the statement and the error text.
    // The comparison then sees the failure instead of an empty table.
    if (!query.exec(sql))
        return {sql + QStringLiteral(" -> ") + query.lastError().text()};
    QStringList lines;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
        lines << values.join(QLatin1Char('|'));
    }
    return lines;
}

QStringList dumpShop()
{
    // Each table's name goes before its rows. Rows cannot slip from one table into the next and
    // still compare equal.
    QStringList lines;
    for (const char *table : {"CONTROL_POSE", "CONTROL_BUSINESS", "COMMISSION", "CUSTOMER", "CUSTOMER_USER", "PROJECT",
             "PROJECT_MEASURE", "PROJECT_PAYMENT", "PROJECT_COMMISSION", "INVOICE_PART", "AUTO_INCREMENT"})
        lines << QString::fromLatin1(table) << dump(QString::fromLatin1(table));
    return lines;
}

// Options hold only the seed and the number of customers; every other generator option keeps its
// default.
GeneratorOptions smallShop(quint32 seed, int customers = 50)
{
    GeneratorOptions options;
    options.seed = seed;
    options.customers = customers;
    return options;
}

// The tool's path comes from the PELIDOR_GENERATE definition given when the test is built.
QString generatorTool()
{
    return QStringLiteral(PELIDOR_GENERATE);
}

} // namespace

class TestGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void seedDecidesEveryRow_data();
    void seedDecidesEveryRow();
    void countsAreAsAskedAndMatchTheTables_data();
    void countsAreAsAskedAndMatchTheTables();
    void projectsHoldTogether();
    void userFieldsHoldValuesOfTheirRecords();
    void moneyAddsUp();
    void projectBalanceFollowsTheProgramsRules_data();
    void projectBalanceFollowsTheProgramsRules();
    void countersStandAfterTheHighestKeys();
    void textsFitTheirColumns();
    void filledDatabaseIsRefused();
    void commandLineFillsTheHomesDatabase();
    void commandLineLaysOutANewHome();

private:
    // Closes the current database, then replaces the home and opens a new database on it. Tests
    // call it in the middle to compare two generator runs on empty databases.
    void freshDatabase();

    // The database is built on this home by reference, so it must be destroyed before the home;
    // cleanup and freshDatabase both reset it first.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_database;
};

void TestGenerator::init()
{
    freshDatabase();
}

void TestGenerator::cleanup()
{
    // Database first, then home, because the database refers to the home.
    m_database.reset();
    m_home.reset();
}

void TestGenerator::freshDatabase()
{
    // The old database must go before the old home is replaced by the assignment below.
    m_database.reset();
    m_home = std::make_unique<TestHome>();
    m_database = std::make_unique<TestDatabase>(*m_home);
}

void TestGenerator::seedDecidesEveryRow_data()
{
    QTest::addColumn<quint32>("otherSeed");
    QTest::addColumn<bool>("same");
    // Both rows generate with seed 7 first. Here the second run uses 7 again and must match row
    // for row; the next row uses 8 and must differ.
    QTest::newRow("same seed") << 7u << true;
    QTest::newRow("other seed") << 8u << false;
}

void TestGenerator::seedDecidesEveryRow()
{
    QFETCH(quint32, otherSeed);
    QFETCH(bool, same);
    GenerateShop(db(), smallShop(7));
    const QStringList first = dumpShop();
    // A dump of at least this size shows the shop was actually filled, so equal dumps are not just
    // two empty tables.
    QVERIFY(first.size() > 500);
    // A second run needs an empty database, because the generator refuses one already filled.
    freshDatabase();
    GenerateShop(db(), smallShop(otherSeed));
    const QStringList second = dumpShop();
    if (same)
        QCOMPARE(second, first);
    else
        QVERIFY(second != first);
}

void TestGenerator::countsAreAsAskedAndMatchTheTables_data()
{
    QTest::addColumn<int>("customers");
    QTest::addColumn<double>("perCustomer");
    // 50 × 3 expects about 150 projects, accepted between 90 and 210 by the 60 %–140 % band below.
    QTest::newRow("50 customers, 3 projects each") << 50 << 3.0;
    QTest::newRow("40 customers, half a project each") << 40 << 0.5;
    // With no customers the expected count is 0, so the band allows only 0 projects, while the
    // catalogue and vendor tables must still be filled.
    QTest::newRow("no customers") << 0 << 3.0;
}

void TestGenerator::countsAreAsAskedAndMatchTheTables()
{
    QFETCH(int, customers);
    QFETCH(double, perCustomer);
    GeneratorOptions options = smallShop(11, customers);
    options.projectsPerCustomer = perCustomer;
    QMap<QString, qint64> before; // a laid-out database is marked converted
    for (const TableDef &table : SchemaTables())
        before[table.name] = number(QStringLiteral("SELECT COUNT(*) FROM ") + table.name);
    // Counts are taken before generating, and the generator's reported counts are checked against
    // the growth of each table, not its total.
    const GeneratedCounts counts = GenerateShop(db(), options);

    for (const TableDef &table : SchemaTables())
        QCOMPARE(counts[table.name], number(QStringLiteral("SELECT COUNT(*) FROM ") + table.name) - before[table.name]);
    QCOMPARE(counts[QStringLiteral("CUSTOMER")], customers);
    // For 40 customers at 0.5 each this is 20, so between 12 and 28 projects pass.
    const double expected = customers * perCustomer;
    QVERIFY2(counts[QStringLiteral("PROJECT")] >= 0.6 * expected && counts[QStringLiteral("PROJECT")] <= 1.4 * expected,
        qPrintable(QString::number(counts[QStringLiteral("PROJECT")])));
    // The rest of the shop is there whatever the number of customers.
    for (const char *table : {"CONTROL_SPECIES", "CONTROL_POSE", "CONTROL_ACTION", "CONTROL_MATERIAL",
             "CONTROL_MEASURE", "CONTROL_SPECIES_TEMPLATE", "CONTROL_POSE_TEMPLATE", "CONTROL_ACTION_TEMPLATE",
             "CONTROL_MATERIAL_TEMPLATE", "CONTROL_MEASURE_TEMPLATE", "CONTROL_TAX_CATEGORY", "CONTROL_USER_CUSTOMER",
             "CONTROL_USER_PROJECT", "CONTROL_USER_VENDOR", "CONTROL_USER_COMMISSION", "APPLICATION_NOTES", "VENDOR",
             "SUPPLIES", "INVOICE", "INVOICE_PART", "COMMISSION"})
        QVERIFY2(counts[QString::fromLatin1(table)] > 0, table);
    // Exactly one business row is written.
    QCOMPARE(counts[QStringLiteral("CONTROL_BUSINESS")], 1);
    // Five counters are written; countersStandAfterTheHighestKeys checks the same five: CUSTOMER,
    // PROJECT, VENDOR, COMMISSION and INVOICE.
    QCOMPARE(counts[QStringLiteral("AUTO_INCREMENT")], 5);
}

// The user-field grids of a generated shop are not blank: projects, vendors and agents
// hold values, each under a field the shop defined and for a record that exists.
void TestGenerator::userFieldsHoldValuesOfTheirRecords()
{
    // The count is compared to the whole table with no count taken beforehand, so these three
    // tables must be empty before generating.
    const GeneratedCounts counts = GenerateShop(db(), smallShop(5, 60));
    for (const char *table : {"PROJECT_USER", "VENDOR_USER", "COMMISSION_USER"}) {
        const QString name = QString::fromLatin1(table);
        QVERIFY2(counts[name] > 0, table);
        QCOMPARE(counts[name], number(QStringLiteral("SELECT COUNT(*) FROM ") + name));
    }
    // One statement counts three faults together: a value with no matching project (checked on
    // customer and project key), a field key not defined in CONTROL_USER_PROJECT, and a NULL
    // value. All must be absent.
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT_USER U WHERE NOT EXISTS (SELECT 1 FROM PROJECT P "
                                   "WHERE P.CUSTOMER_KEY = U.CUSTOMER_KEY AND P.PROJECT_KEY = U.PROJECT_KEY) "
                                   "OR U.PROJECT_USER_ID_KEY NOT IN (SELECT USER_PROJECT_DEFINE_KEY FROM "
                                   "CONTROL_USER_PROJECT) OR U.PROJECT_USER_VALUE_KEY IS NULL")),
        0);
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM VENDOR_USER U WHERE U.VENDOR_KEY NOT IN (SELECT VENDOR_KEY "
                                   "FROM VENDOR) OR U.VENDOR_USER_ID_KEY NOT IN (SELECT USER_VENDOR_DEFINE_KEY FROM "
                                   "CONTROL_USER_VENDOR) OR U.VENDOR_USER_VALUE_KEY IS NULL")),
        0);
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM COMMISSION_USER U WHERE U.COMMISSION_KEY NOT IN (SELECT "
                                   "COMMISSION_KEY FROM COMMISSION) OR U.COMMISSION_USER_ID_KEY NOT IN (SELECT "
                                   "USER_COMMISSION_DEFINE_KEY FROM CONTROL_USER_COMMISSION) OR "
                                   "U.COMMISSION_USER_VALUE_KEY IS NULL")),
        0);
    // Every kind of project field is used somewhere.
    QCOMPARE(number(QStringLiteral("SELECT COUNT(DISTINCT PROJECT_USER_ID_KEY) FROM PROJECT_USER")),
        number(QStringLiteral("SELECT COUNT(*) FROM CONTROL_USER_PROJECT")));
}

void TestGenerator::projectsHoldTogether()
{
    // Seed 3 with the default 50 customers.
    GenerateShop(db(), smallShop(3));
    QVERIFY(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT")) > 0);
    // Dates in order, a later one only where the earlier ones are set, none after the last day.
    QCOMPARE(
        number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_DATE_COLLECTED > PROJECT_DATE_IN "
                              "OR PROJECT_DATE_IN > PROJECT_DATE_START OR PROJECT_DATE_START > PROJECT_DATE_FINISH "
                              "OR PROJECT_DATE_FINISH > PROJECT_DATE_OUT")),
        0);
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_DATE_COLLECTED IS NULL "
                                   "OR PROJECT_DATE_IN IS NULL "
                                   "OR (PROJECT_DATE_FINISH IS NOT NULL AND PROJECT_DATE_START IS NULL) "
                                   "OR (PROJECT_DATE_OUT IS NOT NULL AND PROJECT_DATE_FINISH IS NULL)")),
        0);
    // No start, finish or out date may pass this fixed end day.
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_DATE_OUT > '2025-06-30' "
                                   "OR PROJECT_DATE_FINISH > '2025-06-30' OR PROJECT_DATE_START > '2025-06-30'")),
        0);
    // Both kinds must exist: projects not yet finished and projects already delivered, so the
    // checks above are tested in both states.
    QVERIFY(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_DATE_FINISH IS NULL")) > 0);
    QVERIFY(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_DATE_OUT IS NOT NULL")) > 0);

    // Every project's customer exists.
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT P WHERE NOT EXISTS (SELECT 1 FROM CUSTOMER C "
                                   "WHERE C.CUSTOMER_KEY = P.CUSTOMER_KEY)")),
        0);
    // A detail names the same customer as its project.
    for (const char *detail : {"PROJECT_MATERIAL", "PROJECT_MEASURE", "PROJECT_LINE_ITEM", "PROJECT_PAYMENT",
             "PROJECT_RETAINED", "PROJECT_COMMISSION"}) {
        // Each detail table must have rows; otherwise the join check below would pass on nothing.
        QVERIFY2(number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(detail))) > 0, detail);
        // A detail whose customer key differs from its project's customer key is counted here.
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM %1 D JOIN PROJECT P ON P.PROJECT_KEY = D.PROJECT_KEY "
                                       "WHERE P.CUSTOMER_KEY <> D.CUSTOMER_KEY")
                            .arg(QString::fromLatin1(detail))),
            0);
    }
    // Species, pose and action, materials and measures come from the price catalogue.
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT P WHERE NOT EXISTS (SELECT 1 FROM CONTROL_ACTION A "
                                   "WHERE A.SPECIES_KEY = P.SPECIES_KEY AND A.POSE_KEY = P.POSE_KEY "
                                   "AND A.ACTION_KEY = P.ACTION_KEY)")),
        0);
    // %1 is used for the detail table, the control table and the key column. "MATERIAL" checks
    // PROJECT_MATERIAL against CONTROL_MATERIAL on MATERIAL_KEY, within the project's species and
    // pose.
    for (const char *detail : {"MATERIAL", "MEASURE"})
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT_%1 D JOIN PROJECT P ON P.PROJECT_KEY = "
                                       "D.PROJECT_KEY WHERE NOT EXISTS (SELECT 1 FROM CONTROL_%1 C WHERE "
                                       "C.SPECIES_KEY = P.SPECIES_KEY AND C.POSE_KEY = P.POSE_KEY AND "
                                       "C.%1_KEY = D.%1_KEY)")
                            .arg(QString::fromLatin1(detail))),
            0);
    // User-field values name defined fields.
    QVERIFY(number(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER")) > 0);
    QCOMPARE(
        number(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER U WHERE NOT EXISTS (SELECT 1 FROM "
                              "CONTROL_USER_CUSTOMER D WHERE D.USER_CUSTOMER_DEFINE_KEY = U.CUSTOMER_USER_ID_KEY)")),
        0);
}

void TestGenerator::moneyAddsUp()
{
    GenerateShop(db(), smallShop(5));
    // Counts rows of %1 whose amount %2 differs by more than half a cent from the sum of %3 over
    // the %4 rows matching %5. COALESCE makes a project with no payments or items sum to 0.
    const QString mismatch = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ABS(%2 - (SELECT COALESCE(SUM(%3), 0) "
                                            "FROM %4 WHERE %5)) > 0.005");
    // Project totals are the sums of their payments and line items.
    QCOMPARE(number(mismatch.arg("PROJECT P", "P.PROJECT_BALANCE_PAY", "Y.PROJECT_PAYMENT_AMOUNT", "PROJECT_PAYMENT Y",
                 "Y.PROJECT_KEY = P.PROJECT_KEY")),
        0);
    // Line items marked '1' are taxable and add up into the taxable balance; those marked '0' add
    // up into the other line-item balance.
    QCOMPARE(number(mismatch.arg("PROJECT P", "P.PROJECT_BALANCE_TAX_LINEITEM", "I.PROJECT_LINE_ITEM_RATE",
                 "PROJECT_LINE_ITEM I", "I.PROJECT_KEY = P.PROJECT_KEY AND I.PROJECT_LINE_ITEM_OPTION_TAX = '1'")),
        0);
    QCOMPARE(number(mismatch.arg("PROJECT P", "P.PROJECT_BALANCE_LINEITEM", "I.PROJECT_LINE_ITEM_RATE",
                 "PROJECT_LINE_ITEM I", "I.PROJECT_KEY = P.PROJECT_KEY AND I.PROJECT_LINE_ITEM_OPTION_TAX = '0'")),
        0);
    // A customer's balance is the sum of the projects' balances.
    QCOMPARE(number(mismatch.arg("CUSTOMER C", "C.CUSTOMER_BALANCE_OUTSTANDING", "P.PROJECT_BALANCE_OUTSTANDING",
                 "PROJECT P", "P.CUSTOMER_KEY = C.CUSTOMER_KEY")),
        0);
    // Without tax and discount the balance is plain arithmetic.
    QVERIFY(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_SALES_TAX IS NULL "
                                  "AND PROJECT_DISCOUNT IS NULL"))
        > 0);
    QCOMPARE(number(QStringLiteral(
                 "SELECT COUNT(*) FROM PROJECT WHERE PROJECT_SALES_TAX IS NULL "
                 "AND PROJECT_DISCOUNT IS NULL AND ABS(PROJECT_BALANCE_OUTSTANDING - (PROJECT_BASE_RATE "
                 "+ PROJECT_BALANCE_TAX_LINEITEM + PROJECT_BALANCE_LINEITEM - PROJECT_BALANCE_PAY)) > 0.005")),
        0);
    // A pose priced per unit costs its rate times the measured value.
    QVERIFY(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_CALCULATION_RATE <> 0")) > 0);
    // The tolerance is a little above half a cent to allow for the stored base rate being rounded
    // from rate × distance.
    QCOMPARE(number(QStringLiteral(
                 "SELECT COUNT(*) FROM PROJECT WHERE PROJECT_CALCULATION_RATE <> 0 AND "
                 "ABS(PROJECT_BASE_RATE - PROJECT_CALCULATION_RATE * PROJECT_CALCULATION_DISTANCE) > 0.006")),
        0);
    // Delivered and paid off, and some still owing.
    QVERIFY(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_DATE_OUT IS NOT NULL "
                                  "AND ABS(PROJECT_BALANCE_OUTSTANDING) < 0.005"))
        > 0);
    QVERIFY(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_BALANCE_OUTSTANDING > 0")) > 0);
    // An invoice's total is its lines plus the charges less the credits.
    QCOMPARE(number(QStringLiteral(
                 "SELECT COUNT(*) FROM INVOICE V WHERE ABS(V.INVOICE_TOTAL - ((SELECT SUM(P.INVOICE_PART_QUANTITY "
                 "* P.INVOICE_PART_PRICE) FROM INVOICE_PART P WHERE P.VENDOR_KEY = V.VENDOR_KEY AND "
                 "P.INVOICE_KEY = V.INVOICE_KEY) + V.INVOICE_TAX_AMT + V.INVOICE_SHIPPING_AMT + "
                 "V.INVOICE_OTHER_NEG_AMT - V.INVOICE_OTHER_POS_AMT - V.INVOICE_DISCOUNT_AMT)) > 0.02")),
        0);
    // ... stored to the cent as the acquire screen stores it.
    QSqlQuery invoices(db());
    QVERIFY2(invoices.exec(QStringLiteral(
                 "SELECT VENDOR_KEY, INVOICE_KEY, INVOICE_TAX_AMT, INVOICE_SHIPPING_AMT, INVOICE_OTHER_NEG_AMT, "
                 "INVOICE_DISCOUNT_AMT, INVOICE_OTHER_POS_AMT, INVOICE_TOTAL FROM INVOICE")),
        qPrintable(invoices.lastError().text()));
    // Counts the invoices compared, so an empty INVOICE table cannot pass unnoticed.
    int checked = 0;
    while (invoices.next()) {
        const int vendor = invoices.value(0).toInt(), invoice = invoices.value(1).toInt();
        // Fields are in the order tax, shipping, other expense, discount, other credit, read from
        // SELECT columns 2 to 6.
        const InvoiceAdjustments adjustments {invoices.value(2).toDouble(), invoices.value(3).toDouble(),
            invoices.value(4).toDouble(), invoices.value(5).toDouble(), invoices.value(6).toDouble()};
        const double expected = InvoiceTotal(InvoiceLineSum(db(), vendor, invoice), adjustments);
        // Comparing whole cents avoids failing on a binary difference below a cent.
        QCOMPARE(qRound64(invoices.value(7).toDouble() * 100), qRound64(expected * 100));
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TestGenerator::projectBalanceFollowsTheProgramsRules_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("other");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("salesTax");
    QTest::addColumn<double>("discount");
    QTest::addColumn<bool>("discountIsAmount");
    QTest::addColumn<double>("outstanding");
    // 500 less 10 % is 450, plus 40 taxable is 490. 7.25 % of that is 35.525, and 490 + 35.525 +
    // 25 − 100 = 450.525; the expected 450.52 drops the half cent.
    QTest::newRow("tax after a percent discount, cut not rounded")
        << 500.0 << 40.0 << 25.0 << 100.0 << 7.25 << 10.0 << false << 450.52;
    // 7.25 % of 540 is 39.15, and 540 + 39.15 + 25 − 100 = 504.15.
    QTest::newRow("tax, no discount") << 500.0 << 40.0 << 25.0 << 100.0 << 7.25 << 0.0 << false << 504.15;
    // 120 − 30 = 90, plus 6 % tax of 5.40, gives 95.40.
    QTest::newRow("tax after an amount discount") << 120.0 << 0.0 << 0.0 << 0.0 << 6.0 << 30.0 << true << 95.40;
    // 300 − 20 + 15 = 295 with no tax.
    QTest::newRow("amount discount, no tax") << 300.0 << 0.0 << 15.0 << 0.0 << 0.0 << 20.0 << true << 295.00;
    // 100 − 150 + 50 = 0. Nothing is added for the 8 % tax on the negative taxable amount.
    QTest::newRow("discount above the base: no tax") << 100.0 << 0.0 << 50.0 << 0.0 << 8.0 << 150.0 << true << 0.00;
}

void TestGenerator::projectBalanceFollowsTheProgramsRules()
{
    QFETCH(double, base);
    QFETCH(double, taxable);
    QFETCH(double, other);
    QFETCH(double, paid);
    QFETCH(double, salesTax);
    QFETCH(double, discount);
    QFETCH(bool, discountIsAmount);
    QFETCH(double, outstanding);
    // This test needs no generated data: it checks ProjectMoney::outstanding on fixed inputs.
    ProjectMoney money;
    money.baseRate = base;
    money.taxableItems = taxable;
    money.otherItems = other;
    money.payments = paid;
    money.salesTax = salesTax;
    money.discount = discount;
    money.discountIsAmount = discountIsAmount;
    QCOMPARE(money.outstanding(), outstanding);
}

void TestGenerator::countersStandAfterTheHighestKeys()
{
    GenerateShop(db(), smallShop(9));
    // Each pair gives a counter name, which is also its table's name, and that table's key column.
    for (const auto &[counter, key] : {std::pair {"CUSTOMER", "CUSTOMER_KEY"}, {"PROJECT", "PROJECT_KEY"},
             {"VENDOR", "VENDOR_KEY"}, {"COMMISSION", "COMMISSION_KEY"}, {"INVOICE", "INVOICE_KEY"}}) {
        // %1 is the key column and %2 the table.
        const qint64 highest = number(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, counter));
        QVERIFY2(highest > 0, counter);
        QCOMPARE(number(QStringLiteral("SELECT AUTOINCREMENT_VALUE FROM AUTO_INCREMENT WHERE AUTOINCREMENT_KEY = '%1'")
                            .arg(counter)),
            highest + 1);
    }
    // The program's next customer gets the next number.
    QCOMPARE(AutoIncrement(1, PLD_Data_Database, QStringLiteral("CUSTOMER")), 51);
}

void TestGenerator::textsFitTheirColumns()
{
    GenerateShop(db(), smallShop(13));
    // Only text columns with a positive width are checked.
    for (const TableDef &table : SchemaTables())
        for (const ColumnDef &column : table.columns)
            if (column.kind == ColumnKind::Text && column.width > 0)
                QVERIFY2(number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LENGTH(%2) > %3")
                                    .arg(table.name, column.name)
                                    .arg(column.width))
                        == 0,
                    qPrintable(table.name + QLatin1Char('.') + column.name));
    // Names with apostrophes and letters beyond ASCII are there, and came back unchanged.
    QSqlQuery names(db());
    QVERIFY(names.exec(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER")));
    // Both flags must be found among the customers. This shows the generator writes names that
    // need quoting and non-ASCII encoding, and that they read back intact.
    bool apostrophe = false, beyondAscii = false;
    while (names.next()) {
        const QString name = names.value(0).toString() + names.value(1).toString();
        apostrophe = apostrophe || name.contains(QLatin1Char('\''));
        // Any UTF-16 code unit above 127 counts as beyond ASCII.
        beyondAscii = beyondAscii || std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 127; });
    }
    QVERIFY(apostrophe);
    QVERIFY(beyondAscii);
}

void TestGenerator::filledDatabaseIsRefused()
{
    // The same home is used for both calls, and a different seed is used on the second.
    const GeneratedCounts first = GenerateShop(db(), smallShop(1, 10));
    // The second run must throw EPelidor before changing anything. The counts below still equal
    // the first run's: 10 customers and its number of projects.
    QVERIFY_THROWS_EXCEPTION(EPelidor, GenerateShop(db(), smallShop(2, 10)));
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 10);
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM PROJECT")), first[QStringLiteral("PROJECT")]);
}

void TestGenerator::commandLineFillsTheHomesDatabase()
{
    QProcess tool;
    // Runs the tool as its own process on the test's home.
    tool.start(generatorTool(),
        {QStringLiteral("--home"), m_home->path(), QStringLiteral("--customers"), QStringLiteral("30"),
            QStringLiteral("--seed"), QStringLiteral("4")});
    // Waits up to two minutes. A timeout fails the test before the exit code is read.
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    const QString output = QString::fromUtf8(tool.readAllStandardOutput());
    // The tool's report must have a line with CUSTOMER, spaces, and 30. The multiline option lets
    // ^ and $ match at each line.
    QVERIFY2(output.contains(QRegularExpression(QStringLiteral("^CUSTOMER +30$"), QRegularExpression::MultilineOption)),
        qPrintable(output));
    QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 30);

    // A non-numeric --customers value must end the tool with exit code 2.
    QProcess again;
    again.start(generatorTool(),
        {QStringLiteral("--home"), m_home->path(), QStringLiteral("--customers"), QStringLiteral("many")});
    QVERIFY(again.waitForFinished(120000));
    QCOMPARE(again.exitCode(), 2);
}

void TestGenerator::commandLineLaysOutANewHome()
{
    // A new home is always laid out with an SQLite file, so this test runs only against the SQLite
    // dialect.
    if (m_database->isPostgres())
        QSKIP("a new home gets the embedded SQLite database");
    QTemporaryDir newHome;
    QProcess tool;
    tool.start(generatorTool(),
        {QStringLiteral("--home"), newHome.path(), QStringLiteral("--customers"), QStringLiteral("20")});
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    // The tool must create the database file under DATA in the new home.
    const QString file = newHome.filePath(QStringLiteral("DATA/pelidor.gdb"));
    QVERIFY(QFileInfo::exists(file));
    {
        QSqlDatabase created = OpenNewSqliteDatabase(file, QStringLiteral("created_home"));
        QSqlQuery query(created);
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")) && query.next());
        QCOMPARE(query.value(0).toInt(), 20);
    }
    CloseDatabase(QStringLiteral("created_home"));
}

int main(int argc, char **argv)
{
    // Plain main instead of QTEST_MAIN, so the availability check runs after the application
    // exists and before any test.
    QCoreApplication app(argc, argv);
    TestDatabase::skipUnlessAvailable();
    TestGenerator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_generator.moc"
