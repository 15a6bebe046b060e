// A long list of mixed-case and accented names in the order people read them: the
// database's order is the program's, and a row far down found by position (a type-ahead
// jump) is the row a read from the top finds.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/Schema.h"
#include "data/SortKey.h"
#include "trace/DebugModule.h"

#include <QtTest>

#include <algorithm>

using namespace dataset_test;

namespace {

// Keys 1 to Customers are all seeded; the position checks count a row as far down when it is more
// than 1000 from either end.
constexpr int Customers = 5000;

// Accents, a space, an apostrophe and near twins such as de vries and dewitt make the expected
// order depend on how names are folded, not on raw character codes.
const QStringList Surnames {QStringLiteral("anderson"), QStringLiteral("ávila"), QStringLiteral("de vries"),
    QStringLiteral("dewitt"), QStringLiteral("łukaszewski"), QStringLiteral("o'brien"), QStringLiteral("smith"),
    QStringLiteral("zimmerman"), QStringLiteral("øster"), QStringLiteral("émile")};

// Customer k's last name: a surname in lower case, capitalised or in capitals, and a number.
QString lastNameOf(int key)
{
    const QString surname = Surnames.at(key % Surnames.size());
    QString cased = surname;
    // The casing changes every ten keys, cycling lower, capitalised, capitals: key 1 is ávila, key
    // 11 Ávila and key 21 ÁVILA.
    switch ((key / Surnames.size()) % 3) {
    case 1:
        cased[0] = cased[0].toUpper();
        break;
    case 2:
        cased = cased.toUpper();
        break;
    default:
        break;
    }
    // Key 1 gets 7919 % 499 = 434, giving ávila434, so each surname appears with many different
    // numbers between 0 and 498.
    return cased + QString::number((qint64(key) * 7919) % 499);
}

QString firstNameOf(int key)
{
    // Odd keys get the accented, capitalised Åsa and even keys anna, so the first-name order also
    // needs folding.
    return key % 2 ? QStringLiteral("Åsa") : QStringLiteral("anna");
}

bool seedNames()
{
    // All inserts share one transaction; the first failure rolls back, so no partial list is left
    // for the tests.
    if (!PldDatabase().transaction())
        return false;
    for (int key = 1; key <= Customers; ++key) {
        if (!run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) "
                                "VALUES (?, ?, ?)"),
                {key, lastNameOf(key), firstNameOf(key)})) {
            PldDatabase().rollback();
            return false;
        }
    }
    return PldDatabase().commit();
}

// Both the reference order and the datasets under test read through this query, so its ListOrderBy
// clause fixes the order that every position is compared in.
const QString ListSql
    = QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_LAST_NAME_SORT, "
                     "CUSTOMER_FIRST_NAME_SORT FROM CUSTOMER ")
    + ListOrderBy(QStringLiteral("CUSTOMER"));

QList<int> keysReadFromTheTop()
{
    QList<int> keys;
    for (const QVariantList &row : test_sql::Rows(ListSql))
        keys << row.first().toInt();
    return keys;
}

// Reads CUSTOMER_KEY of the row at a zero-based index, to compare with m_keys at the same index.
int keyAt(TDataSet &dataSet, int row)
{
    return dataSet.valueAt(row, dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY"))).toInt();
}

} // namespace

class TestNamePositions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void theDatabaseOrdersAsTheProgramFolds();
    void aRowFarDownByPositionIsTheOneReadFromTheTop_data();
    void aRowFarDownByPositionIsTheOneReadFromTheTop();
    void aNumberFarDownIsFoundInTheNameOrder();
    void everyRowAroundAFoundRowIsTheListsOwn();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDataModule_Debug> m_debug;
    QList<int> m_keys;
};

void TestNamePositions::initTestCase()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor")});
    DataModule_Debug = m_debug.get();
    QVERIFY(seedNames());
    // Read once for the whole test case, m_keys is the list order every test compares positions
    // against.
    m_keys = keysReadFromTheTop();
    QCOMPARE(m_keys.size(), Customers);
}

void TestNamePositions::cleanupTestCase()
{
    DataModule_Debug = nullptr;
    m_debug.reset();
    m_db.reset();
    m_home.reset();
}

// Last name, first name, number by the program's keys: the order either dialect gives.
void TestNamePositions::theDatabaseOrdersAsTheProgramFolds()
{
    QList<int> expected;
    for (int key = 1; key <= Customers; ++key)
        expected << key;
    // Sorts by (folded last name, folded first name, key), with the key breaking ties, and expects
    // the database to return exactly that order.
    std::sort(expected.begin(), expected.end(), [](int a, int b) {
        return std::tuple(SortKey(lastNameOf(a)), SortKey(firstNameOf(a)), a)
            < std::tuple(SortKey(lastNameOf(b)), SortKey(firstNameOf(b)), b);
    });
    QCOMPARE(m_keys, expected);
}

void TestNamePositions::aRowFarDownByPositionIsTheOneReadFromTheTop_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("capitals typed, far down") << QStringLiteral("ZIMMERMAN4");
    QTest::newRow("accented letter typed plain") << QStringLiteral("oster1");
    QTest::newRow("plain letter typed for an accented one") << QStringLiteral("luk");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien49");
    QTest::newRow("accent typed, small letters") << QStringLiteral("émile3");
    QTest::newRow("no such name") << QStringLiteral("zz");
}

void TestNamePositions::aRowFarDownByPositionIsTheOneReadFromTheTop()
{
    QFETCH(QString, typed);
    // The expected row is the first in list order whose folded last name starts with the folded
    // text, or -1 when none does, as for zz.
    const QString folded = SortKey(typed);
    int expected = -1;
    for (int row = 0; row < m_keys.size() && expected < 0; ++row)
        if (SortKey(lastNameOf(m_keys.at(row))).startsWith(folded))
            expected = row;
    auto list = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), ListSql, false);
    list->Open();
    // The folded text is searched in the sort column, so capitals, a plain letter typed for an
    // accented one, or an apostrophe find the row their folded form finds.
    const bool found = list->Locate(QStringLiteral("CUSTOMER_LAST_NAME_SORT"), folded, loPartialKey);
    QCOMPARE(found, expected >= 0);
    if (!found)
        return;
    // RecNo counts from one, m_keys from zero.
    QCOMPARE(list->RecNo() - 1, expected);
    QCOMPARE(list->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), m_keys.at(expected));
    // For a row more than 1000 from either end, having fetched fewer than all rows shows the
    // locate went to the position rather than reading down to it.
    if (expected > 1000 && expected < Customers - 1000)
        QVERIFY2(list->fetchedRowCount() < Customers, "read from the top instead of by position");
    // The rows before it, read only now, are those before it in the list.
    QCOMPARE(keyAt(*list, expected - 1), m_keys.at(expected - 1));
    // Row 0 is the farthest of the earlier rows from the one found.
    QCOMPARE(keyAt(*list, 0), m_keys.at(0));
}

void TestNamePositions::aNumberFarDownIsFoundInTheNameOrder()
{
    auto list = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), ListSql, false);
    list->Open();
    // Row 3750 of 5000; locating by key rather than by name must still land at that place in the
    // name order.
    const int target = Customers * 3 / 4;
    QVERIFY(list->Locate(QStringLiteral("CUSTOMER_KEY"), m_keys.at(target)));
    QCOMPARE(list->RecNo() - 1, target);
    QVERIFY2(list->fetchedRowCount() < Customers, "read to the end instead of by position");
    QCOMPARE(keyAt(*list, target - 300), m_keys.at(target - 300));
    QCOMPARE(keyAt(*list, target + 1), m_keys.at(target + 1));
}

// The rows on both sides of a row found far down, read from its key, near it and as far
// as a scroll reaches, each in its place; a row beyond them from the top again.
void TestNamePositions::everyRowAroundAFoundRowIsTheListsOwn()
{
    auto list = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), ListSql, false);
    list->Open();
    // Row 2517, near the middle.
    const int target = Customers / 2 + 17;
    QVERIFY(list->Locate(QStringLiteral("CUSTOMER_KEY"), m_keys.at(target)));
    QCOMPARE(list->RecNo() - 1, target);
    // Fetches until more than target + 1200 rows are counted or nothing is left, so the loop below
    // can walk rows 3717 down to 1317.
    while (list->fetchedRowCount() <= target + 1200 && list->canFetchMore())
        list->fetchMore();
    for (int row = target + 1200; row >= target - 1200; --row)
        QCOMPARE(keyAt(*list, row), m_keys.at(row));
    // Row 3 is far above the found row and must still be the list's fourth row.
    QCOMPARE(keyAt(*list, 3), m_keys.at(3));
    while (list->canFetchMore())
        list->fetchMore();
    // Fetched to the end, exactly 5000 rows are counted, none twice.
    QCOMPARE(list->fetchedRowCount(), Customers);
    QCOMPARE(keyAt(*list, Customers - 1), m_keys.at(Customers - 1));
    // Locating backwards to a row 40 above the target must land on row 2477.
    QVERIFY(list->Locate(QStringLiteral("CUSTOMER_KEY"), m_keys.at(target - 40)));
    QCOMPARE(list->RecNo() - 1, target - 40);
}

QTEST_MAIN(TestNamePositions)

#include "tst_name_positions.moc"
