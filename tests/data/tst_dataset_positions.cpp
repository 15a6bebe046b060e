// Long ordered lists are read by position when a Locate looks far down: the database says
// where the row lies, the rows around it are read, and the rows in between are read only
// when something asks for them. Every row must still be the one a read from the top gives.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "ScriptedDialogs.h"
#include "trace/DebugModule.h"

#include <QtTest>

using namespace dataset_test;

namespace {

constexpr int Customers = 3000;

// Names in no particular order: "Name<k * 7919 mod n>" (7919 is prime), with some
// upper-case ones and a first letter that is no plain letter.
QString lastNameOf(int key)
{
    const int scrambled = int((qint64(key) * 7919) % Customers);
    if (key % 97 == 0)
        return QStringLiteral("NAME%1").arg(scrambled);
    if (key == 1234)
        return QStringLiteral("Łukasz");
    return QStringLiteral("Name%1").arg(scrambled);
}

// The same names, in one statement (fast on both dialects).
bool seedNames()
{
    return run(
        QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) "
                       "WITH RECURSIVE N(K) AS (SELECT 1 UNION ALL SELECT K + 1 FROM N WHERE K < %1) "
                       "SELECT K, CASE WHEN K = 1234 THEN 'Łukasz' WHEN K % 97 = 0 THEN 'NAME' || ((K * 7919) % %1) "
                       "ELSE 'Name' || ((K * 7919) % %1) END, 'First' || (K % 10) FROM N")
            .arg(Customers));
}

const QString ByName = QStringLiteral("CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_KEY");

// The keys in the order the database gives them for a statement.
QList<qlonglong> keysOf(const QString &sql)
{
    QList<qlonglong> keys;
    for (const QVariantList &row : test_sql::Rows(sql))
        keys << row.first().toLongLong();
    return keys;
}

QList<qlonglong> keysInOrder(const QString &order)
{
    return keysOf(QStringLiteral("SELECT CUSTOMER_KEY FROM CUSTOMER ORDER BY ") + order);
}

// Another workstation takes the table away (and gives it back): every read of it fails
// meanwhile.
bool takeTableAway()
{
    return run(QStringLiteral("ALTER TABLE CUSTOMER RENAME TO CUSTOMER_AWAY"));
}

bool giveTableBack()
{
    return run(QStringLiteral("ALTER TABLE CUSTOMER_AWAY RENAME TO CUSTOMER"));
}

// The table goes away right after this list deleted a row from it, before the list reads on.
class TableGoesAwayAfterDelete : public TSqlDataSet
{
public:
    TableGoesAwayAfterDelete() : TSqlDataSet(QStringLiteral("wwQuery_CUSTOMER")) { }

protected:
    void WriteDelete(const Values &original) override
    {
        TSqlDataSet::WriteDelete(original);
        QVERIFY(takeTableAway());
    }
};

qlonglong keyAt(TDataSet &dataSet, int row)
{
    return dataSet.valueAt(row, dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY"))).toLongLong();
}

QString lastName(TDataSet &dataSet)
{
    return dataSet.FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString();
}

// The first row, from the top, whose last name starts with the text in any letter case.
int firstStartingWith(const QList<qlonglong> &keys, const QString &text)
{
    for (int row = 0; row < keys.size(); ++row) {
        if (lastNameOf(int(keys.at(row))).startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

} // namespace

class TestDataSetPositions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void locateFindsTheFirstMatchFarDown_data();
    void locateFindsTheFirstMatchFarDown();
    void rowsBetweenAreReadWhenAskedFor();
    void theEndIsReachedByPosition();
    void aRowBeingInsertedKeepsTheOthersInPlace();
    void detailParametersAreBoundForPositions();
    void unorderedTextIsReadFromTheTop();
    void insideAWritingTransactionTheListReadsOn();
    void aFailedPositionReadIsTracedAndReadsFromTheTop();
    void unreadRowsAreNeitherEditedNorDeleted();
    void aReadErrorWhileScrollingIsReportedOnce();
    void aDeleteShowsEvenWhenTheNextReadFails();
    void aListReadToItsEndHasEveryRowOnce_data();
    void aListReadToItsEndHasEveryRowOnce();
    void farDownAmongTiesTheRowsAreInPlace();
    void aListLeftHalfReadKeepsItsReadConnection();
    void anOpenListHoldsNoTransaction();
    void rowsWrittenMeanwhileShowOnce_data();
    void rowsWrittenMeanwhileShowOnce();

private:
    std::unique_ptr<TSqlDataSet> positionedFarDown(int target);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDataModule_Debug> m_debug;
};

void TestDataSetPositions::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = m_debug.get();
    QVERIFY(seedNames());
}

void TestDataSetPositions::cleanup()
{
    DataModule_Debug = nullptr;
    m_debug.reset();
    m_db.reset();
    m_home.reset();
}

void TestDataSetPositions::locateFindsTheFirstMatchFarDown_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("prefix, other case") << QStringLiteral("name29");
    QTest::newRow("upper-case rows among them") << QStringLiteral("NAME1");
    QTest::newRow("whole name") << QStringLiteral("Name2999");
    QTest::newRow("letter the database does not fold") << QStringLiteral("łuk");
    QTest::newRow("no such name") << QStringLiteral("Nobody");
}

void TestDataSetPositions::locateFindsTheFirstMatchFarDown()
{
    QFETCH(QString, text);
    const QList<qlonglong> keys = keysInOrder(ByName);
    const int expected = firstStartingWith(keys, text);
    auto ds = customers(false, ByName);
    ds->Open();
    const bool found = ds->Locate(QStringLiteral("CUSTOMER_LAST_NAME_KEY"), text, loCaseInsensitive | loPartialKey);
    QCOMPARE(found, expected >= 0);
    if (!found)
        return;
    QCOMPARE(ds->RecNo() - 1, expected);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), keys.at(expected));
    // The row before it, read only now, is the one before it in the list.
    if (expected > 0)
        QCOMPARE(keyAt(*ds, expected - 1), keys.at(expected - 1));
}

void TestDataSetPositions::rowsBetweenAreReadWhenAskedFor()
{
    const QList<qlonglong> keys = keysInOrder(ByName);
    auto ds = customers(false, ByName);
    ds->Open();
    const int target = Customers / 2;
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), keys.at(target)));
    QCOMPARE(ds->RecNo() - 1, target);
    QVERIFY(ds->fetchedRowCount() < Customers); // not read to the end
    for (int row : {0, 199, 200, 201, 900, target - 101, target - 1, target + 1})
        QCOMPARE(keyAt(*ds, row), keys.at(row));
    // More rows follow the window when a grid asks for them.
    while (ds->fetchedRowCount() <= target + 400 && ds->canFetchMore())
        ds->fetchMore();
    QCOMPARE(keyAt(*ds, target + 400), keys.at(target + 400));
    // Moving back walks through rows read on the way.
    ds->MoveBy(-700);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), keys.at(target - 700));
}

void TestDataSetPositions::theEndIsReachedByPosition()
{
    const QList<qlonglong> keys = keysInOrder(ByName);
    auto ds = customers(false, ByName);
    ds->Open();
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), keys.at(Customers / 2)));
    ds->Last();
    QCOMPARE(ds->RecNo(), Customers);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), keys.last());
    QVERIFY(!ds->canFetchMore());
    QCOMPARE(ds->RecordCount(), Customers);
}

void TestDataSetPositions::aRowBeingInsertedKeepsTheOthersInPlace()
{
    const QList<qlonglong> keys = keysInOrder(ByName);
    auto ds = customers(true, ByName);
    ds->Open();
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), keys.at(2000)));
    ds->Insert(); // before row 2000
    QCOMPARE(ds->RecNo() - 1, 2000);
    // Rows after it are one further down; rows before it where they were.
    while (ds->fetchedRowCount() <= 2400 && ds->canFetchMore())
        ds->fetchMore();
    QCOMPARE(keyAt(*ds, 1000), keys.at(1000));
    QCOMPARE(keyAt(*ds, 2001), keys.at(2000));
    QCOMPARE(keyAt(*ds, 2400), keys.at(2399));
    ds->Cancel();
    QCOMPARE(keyAt(*ds, 2400), keys.at(2400));
    ds->Last();
    QCOMPARE(ds->RecNo(), Customers);
}

void TestDataSetPositions::detailParametersAreBoundForPositions()
{
    auto ds = makeQuery(QStringLiteral("wwQuery_CUSTOMER"),
        QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_FIRST_NAME_KEY = :FIRST ORDER BY ") + ByName, false);
    ds->SetParamValue(QStringLiteral("FIRST"), QStringLiteral("First3"));
    ds->Open();
    QSqlQuery query(PldDatabase());
    query.exec(QStringLiteral("SELECT CUSTOMER_KEY FROM CUSTOMER WHERE CUSTOMER_FIRST_NAME_KEY = 'First3' ORDER BY ")
        + ByName);
    QList<qlonglong> keys;
    while (query.next())
        keys << query.value(0).toLongLong();
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), keys.last()));
    QCOMPARE(ds->RecNo(), int(keys.size()));
    QCOMPARE(keyAt(*ds, int(keys.size()) / 2), keys.at(keys.size() / 2));
}

void TestDataSetPositions::unorderedTextIsReadFromTheTop()
{
    auto ds = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), QStringLiteral("SELECT * FROM CUSTOMER"), false);
    ds->Open();
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), 2500));
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), 2500);
    QVERIFY(ds->fetchedRowCount() >= ds->RecNo());
    for (int row = 0; row < ds->RecNo(); ++row)
        QVERIFY(ds->valueAt(row, ds->FieldByName(QStringLiteral("CUSTOMER_KEY"))).isValid());
    QCOMPARE(lastName(*ds), lastNameOf(2500));
}

// The list was read before the transaction; positions counted inside it would include a
// row the list never saw.
void TestDataSetPositions::insideAWritingTransactionTheListReadsOn()
{
    const QList<qlonglong> keys = keysInOrder(ByName);
    auto ds = customers(false, ByName);
    ds->Open();
    QSqlDatabase db = PldDatabase();
    QVERIFY(db.transaction());
    QVERIFY(addCustomer(Customers + 1, QStringLiteral("Aaron")));
    const bool found = ds->Locate(QStringLiteral("CUSTOMER_KEY"), keys.at(2000));
    db.rollback();
    QVERIFY(found);
    QCOMPARE(ds->RecNo() - 1, 2000);
    QCOMPARE(keyAt(*ds, 1999), keys.at(1999));
}

// A live list by name, found into far down: the rows before the window are unread.
std::unique_ptr<TSqlDataSet> TestDataSetPositions::positionedFarDown(int target)
{
    const QList<qlonglong> keys = keysInOrder(ByName);
    auto ds = customers(true, ByName);
    ds->Open();
    if (!ds->Locate(QStringLiteral("CUSTOMER_KEY"), keys.at(target)))
        return nullptr;
    return ds;
}

// The position query fails (on SQLite the table went away after the list was opened; on
// PostgreSQL a name the list selects twice cannot be told apart around it): the trace
// says why, and the row is found by reading on from the top.
void TestDataSetPositions::aFailedPositionReadIsTracedAndReadsFromTheTop()
{
    const bool postgres = m_db->isPostgres();
    const QString sql = postgres ? QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_LAST_NAME_KEY "
                                                  "FROM CUSTOMER ORDER BY CUSTOMER_KEY")
                                 : QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY");
    auto ds = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), sql, false);
    ds->Open();
    if (!postgres)
        QVERIFY(takeTableAway());
    m_debug->qivDebugBox1()->ClearLines();
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_LAST_NAME_KEY"), lastNameOf(2500)));
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), 2500);
    const QStringList lines = m_debug->qivDebugBox1()->Lines();
    QCOMPARE(lines.filter(QStringLiteral("*** ERROR *** ")).size(), 1);
    ds->Close();
    if (!postgres)
        QVERIFY(giveTableBack());
}

// A row whose values could not be read has nothing to write back or find the row by.
void TestDataSetPositions::unreadRowsAreNeitherEditedNorDeleted()
{
    ScriptedDialogs dialogs;
    auto ds = positionedFarDown(2000);
    QVERIFY(ds);
    QVERIFY(takeTableAway());
    ds->SetRecNo(500); // far above the window: unread, and unreadable now
    QCOMPARE(ds->RecNo(), 500);
    QVERIFY(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).Value().isNull());
    QVERIFY(!thrownMessage([&] { ds->Edit(); }).isEmpty());
    QCOMPARE(ds->State(), dsBrowse);
    QVERIFY(!thrownMessage([&] { ds->Delete(); }).isEmpty());
    QCOMPARE(ds->State(), dsBrowse);
    QVERIFY(giveTableBack());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), Customers);
    // Readable again, the row is edited as any other.
    const QList<qlonglong> keys = keysInOrder(ByName);
    ds->Edit();
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), keys.at(499));
    ds->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Typed"));
    ds->Post();
    QCOMPARE(
        scalar(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {keys.at(499)})
            .toString(),
        QStringLiteral("Typed"));
}

// A grid painting unread rows while the database fails: every failure is traced, the
// user is told once, after the paint.
void TestDataSetPositions::aReadErrorWhileScrollingIsReportedOnce()
{
    ScriptedDialogs dialogs;
    auto ds = positionedFarDown(2000);
    QVERIFY(ds);
    QVERIFY(takeTableAway());
    m_debug->qivDebugBox1()->ClearLines();
    const TField &key = ds->FieldByName(QStringLiteral("CUSTOMER_KEY"));
    for (int row : {150, 700, 1500})
        QVERIFY(ds->valueAt(row, key).isNull());
    QVERIFY(dialogs.shown().isEmpty()); // not inside the paint
    QTRY_COMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown().first().kind, DialogService::Kind::Error);
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(m_debug->qivDebugBox1()->Lines().filter(QStringLiteral("*** ERROR *** ")).size(), 3);
    QVERIFY(giveTableBack());
    // The rows are asked for again, and now read.
    const QList<qlonglong> keys = keysInOrder(ByName);
    QCOMPARE(keyAt(*ds, 700), keys.at(700));
}

// The row is gone from the database; reading the rows after it then fails. The list must
// not keep showing the deleted row, and the failure is not hidden.
void TestDataSetPositions::aDeleteShowsEvenWhenTheNextReadFails()
{
    const QList<qlonglong> keys = keysInOrder(ByName);
    TableGoesAwayAfterDelete ds;
    ds.SetSQL(QStringLiteral("SELECT * FROM CUSTOMER ORDER BY ") + ByName);
    ds.SetRequestLive(true);
    ds.Open();
    QVERIFY(ds.Locate(QStringLiteral("CUSTOMER_KEY"), keys.at(2000)));
    // The last row read so far: deleting it reads the rows after it.
    ds.SetRecNo(ds.fetchedRowCount());
    QVERIFY(ds.canFetchMore());
    const qlonglong deleted = ds.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
    const int rowsBefore = ds.fetchedRowCount();
    int afterDelete = 0;
    ds.Events().AfterDelete = [&](TDataSet &) { ++afterDelete; };
    QVERIFY(!thrownMessage([&] { ds.Delete(); }).isEmpty());
    QCOMPARE(ds.State(), dsBrowse);
    QCOMPARE(ds.fetchedRowCount(), rowsBefore - 1);
    const TField &key = ds.FieldByName(QStringLiteral("CUSTOMER_KEY"));
    for (int row = rowsBefore - 60; row < ds.fetchedRowCount(); ++row)
        QVERIFY(ds.valueAt(row, key).toLongLong() != deleted);
    QCOMPARE(ds.RecNo(), rowsBefore - 1);
    QCOMPARE(afterDelete, 0);
    QVERIFY(giveTableBack());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {deleted}), 0);
}

// Read from the top to the end, one row after another: on PostgreSQL in windows, the later
// ones from the key at their start. A total order gives the rows as one statement does;
// an order with ties at least gives every row once.
void TestDataSetPositions::aListReadToItsEndHasEveryRowOnce_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("total");
    QTest::newRow("by name, then number") << ByName << true;
    QTest::newRow("by number") << QStringLiteral("CUSTOMER_KEY") << true;
    QTest::newRow("by a nullable column, then number") << QStringLiteral("CUSTOMER_P_CITY, CUSTOMER_KEY") << true;
    QTest::newRow("by first name: ties") << QStringLiteral("CUSTOMER_FIRST_NAME_KEY") << false;
}

void TestDataSetPositions::aListReadToItsEndHasEveryRowOnce()
{
    QFETCH(QString, order);
    QFETCH(bool, total);
    // Two rows in three have a city: the rest sort after them, holding a NULL.
    QVERIFY(run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_P_CITY = 'City' || (CUSTOMER_KEY % 7) "
                               "WHERE CUSTOMER_KEY % 3 <> 0")));
    QList<qlonglong> expected = keysInOrder(order);
    auto ds = customers(false, order);
    ds->Open();
    QList<qlonglong> read;
    for (; !ds->Eof(); ds->Next())
        read << ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
    QCOMPARE(read.size(), Customers);
    if (!total) {
        std::sort(read.begin(), read.end());
        std::sort(expected.begin(), expected.end());
    }
    QCOMPARE(read, expected);
}

// Rows read far down by position in an order with long runs of equal values (300 of each
// first name): the run the window starts in is counted, not skipped or read twice.
void TestDataSetPositions::farDownAmongTiesTheRowsAreInPlace()
{
    const QString order = QStringLiteral("CUSTOMER_FIRST_NAME_KEY");
    QStringList expected;
    for (const QVariantList &row :
        test_sql::Rows(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER ORDER BY ") + order))
        expected << row.first().toString();
    auto ds = customers(false, order);
    ds->Open();
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("First7")));
    QCOMPARE(ds->RecNo() - 1, int(expected.indexOf(QStringLiteral("First7"))));
    const TField &firstName = ds->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY"));
    for (int row = ds->RecNo() - 1 - 20; row < ds->RecNo() - 1 + 20; ++row)
        QCOMPARE(ds->valueAt(row, firstName).toString(), expected.at(row));
}

// Closing a long list after its first page must not cost the connection it was read
// through: the next open reads through the same one.
void TestDataSetPositions::aListLeftHalfReadKeepsItsReadConnection()
{
    auto ds = customers(false, ByName);
    ds->Open();
    ds->Close();
    const QStringList connections = QSqlDatabase::connectionNames();
    for (int open = 0; open < 3; ++open) {
        ds->Open();
        QVERIFY(ds->canFetchMore());
        ds->Close();
    }
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
}

// A list left open (a customer screen over lunch) holds no transaction on the server,
// which would keep its locks against the schema upgrade and VACUUM from cleaning.
void TestDataSetPositions::anOpenListHoldsNoTransaction()
{
    if (!m_db->isPostgres())
        QSKIP("Sessions and their transactions are PostgreSQL's");
    const QList<qlonglong> keys = keysInOrder(ByName);
    auto ds = customers(true, ByName);
    ds->Open();
    ds->MoveBy(150); // into the second window
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), keys.at(2500))); // far down, by position
    QVERIFY(ds->canFetchMore());
    {
        QSqlDatabase other = m_db->openSecondConnection(QStringLiteral("watcher"));
        const QString sessions = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        QVERIFY(count(sessions, {}, other) >= 2); // the program's connection and a read connection
        for (const QVariantList &row : test_sql::Rows(
                 QString(sessions).replace(QStringLiteral("COUNT(*)"), QStringLiteral("pid, state")), {}, other))
            qInfo("session %lld: %s", row.at(0).toLongLong(), qPrintable(row.at(1).toString()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                      "AND state LIKE 'idle in transaction%'"),
                     {}, other),
            0);
        // The lock an ALTER TABLE takes is not kept waiting by the open list.
        QVERIFY(run(QStringLiteral("BEGIN"), {}, other));
        QVERIFY(run(QStringLiteral("SET LOCAL lock_timeout = '2s'"), {}, other));
        QVERIFY(run(QStringLiteral("LOCK TABLE CUSTOMER IN ACCESS EXCLUSIVE MODE"), {}, other));
        QVERIFY(run(QStringLiteral("ROLLBACK"), {}, other));
    }
    CloseDatabase(QStringLiteral("watcher"));
    // The list reads on as before.
    ds->Last();
    QCOMPARE(ds->RecNo(), Customers);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), keys.last());
}

void TestDataSetPositions::rowsWrittenMeanwhileShowOnce_data()
{
    QTest::addColumn<bool>("seek");
    QTest::addColumn<int>("insertedBetween");
    QTest::addColumn<int>("deletedBetween");
    QTest::newRow("read on from the top") << false << 3 << 2;
    QTest::newRow("read by place, as many rows in as out") << true << 3 << 3;
    QTest::newRow("read by place, more rows in than out") << true << 5 << 1;
    QTest::newRow("read by place, more rows out than in") << true << 1 << 4;
}

// Another workstation inserts and deletes rows before, among and after the rows a list
// has read while it is open. Read on to its end, the list holds no row twice, none that
// was there all along is missing, and its rows are in order; where the rows it reads no
// longer meet those it holds, it is read again.
void TestDataSetPositions::rowsWrittenMeanwhileShowOnce()
{
    QFETCH(bool, seek);
    QFETCH(int, insertedBetween);
    QFETCH(int, deletedBetween);
    const QList<qlonglong> before = keysInOrder(ByName);
    auto ds = customers(false, ByName);
    ds->Open();
    if (seek)
        QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), before.at(2500)));
    else
        ds->MoveBy(150);

    // Rows already read (10, 20), not read yet (from 600 on), and after the row found.
    QList<int> deletedPlaces {10, 20, 2800};
    QList<int> insertedPlaces {15, 2900};
    for (int i = 0; i < deletedBetween; ++i)
        deletedPlaces << 600 + 100 * i;
    for (int i = 0; i < insertedBetween; ++i)
        insertedPlaces << 650 + 100 * i;
    QSet<qlonglong> deleted;
    QSet<qlonglong> inserted;
    {
        QSqlDatabase other = m_db->openSecondConnection(QStringLiteral("workstation2"));
        for (int place : std::as_const(deletedPlaces)) {
            deleted << before.at(place);
            QVERIFY(run(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {before.at(place)}, other));
        }
        for (int place : std::as_const(insertedPlaces)) {
            const qlonglong key = 10000 + place;
            inserted << key;
            const QString name = lastNameOf(int(before.at(place))) + QStringLiteral("a"); // right after that row
            QVERIFY(run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                       "CUSTOMER_FIRST_NAME_KEY) VALUES (?, ?, 'First')"),
                {key, name}, other));
        }
    }
    CloseDatabase(QStringLiteral("workstation2"));

    const auto readAll = [&] {
        QList<qlonglong> read;
        const int rows = ds->RecordCount();
        for (int row = 0; row < rows; ++row)
            read << keyAt(*ds, row);
        return read;
    };
    m_debug->qivDebugBox1()->ClearLines();
    QList<qlonglong> read = readAll();
    const bool readAgain = read.contains(0);
    QCOMPARE(readAgain, seek && insertedBetween != deletedBetween);
    if (readAgain) {
        QVERIFY(!m_debug->qivDebugBox1()->Lines().filter(QStringLiteral("it is read again")).isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(ds->Active());
        QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), before.at(2500)); // back on its row
        read = readAll();
        QCOMPARE(read, keysInOrder(ByName));
    }
    const QSet<qlonglong> readOnce(read.cbegin(), read.cend());
    QCOMPARE(readOnce.size(), read.size());
    for (qlonglong key : before) {
        if (!deleted.contains(key))
            QVERIFY2(readOnce.contains(key), qPrintable(QStringLiteral("customer %1 is missing").arg(key)));
    }
    for (qlonglong key : read)
        QVERIFY(before.contains(key) || inserted.contains(key));
    // In order: by the list as it is now, and as it was for rows deleted since.
    const QList<qlonglong> now = keysInOrder(ByName);
    for (qsizetype i = 1; i < read.size(); ++i) {
        for (const QList<qlonglong> *list : {&now, &before}) {
            if (list->contains(read.at(i - 1)) && list->contains(read.at(i)))
                QVERIFY(list->indexOf(read.at(i - 1)) < list->indexOf(read.at(i)));
        }
    }
    // A row deleted after it was read is still shown until the list is read again.
    QCOMPARE(readOnce.contains(before.at(10)), !readAgain);
}

QTEST_MAIN(TestDataSetPositions)
#include "tst_dataset_positions.moc"
