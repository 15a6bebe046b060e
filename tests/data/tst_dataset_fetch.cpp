// Rows fetched on demand: a large table opens with its first rows only, navigation and
// Locate fetch as far as they must, and unfinished reads never stand in the way of
// writes, of this connection or of another workstation's.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/UnitOfWork.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace dataset_test;

namespace {

constexpr int LargeTable = 20000;

qlonglong key(TDataSet &dataSet)
{
    return dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
}

void rename(TDataSet &dataSet, const QString &lastName)
{
    dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(lastName);
    dataSet.Post();
}

} // namespace

class TestDataSetFetch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void largeTableOpensWithItsFirstRows();
    void deletingTheLastFetchedRowFetchesItsSuccessor();
    void appendFetchesToTheEnd();
    void writesWhileReadsAreUnfinished();
    void readsInsideATransactionSeeItsRows();
    void readsFollowAReopenedDatabase();
    void unfinishedReadsDoNotPileUpConnections();
    void statementsReadAgainGiveTheirCurrentRows();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

void TestDataSetFetch::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
}

void TestDataSetFetch::cleanup()
{
    m_db.reset();
    m_home.reset();
}

void TestDataSetFetch::largeTableOpensWithItsFirstRows()
{
    QVERIFY(seedCustomers(LargeTable));
    auto ds = customers(false);
    TDataSource source(ds.get());
    QSignalSpy fetched(&source, &TDataSource::rowsInserted);

    ds->Open();
    QCOMPARE(key(*ds), 1);
    QCOMPARE(ds->fetchedRowCount(), TDataSet::FetchChunk);
    QVERIFY(ds->canFetchMore());
    QVERIFY(ds->valueAt(TDataSet::FetchChunk, ds->FieldByName(QStringLiteral("CUSTOMER_KEY"))).isNull());

    // A grid asks for more.
    ds->fetchMore();
    QCOMPARE(ds->fetchedRowCount(), 2 * TDataSet::FetchChunk);
    QCOMPARE(fetched.count(), 1);
    QCOMPARE(fetched.first(), (QVariantList {TDataSet::FetchChunk, 2 * TDataSet::FetchChunk - 1}));

    // Navigation fetches what it moves onto.
    ds->MoveBy(2 * TDataSet::FetchChunk + 10);
    QCOMPARE(key(*ds), 2 * TDataSet::FetchChunk + 11);
    QVERIFY(ds->fetchedRowCount() <= 4 * TDataSet::FetchChunk);

    // Locate reaches the row it finds, read by its place in the list.
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), 15000));
    QCOMPARE(ds->RecNo(), 15000);
    QVERIFY(ds->fetchedRowCount() >= 15000);
    QVERIFY(ds->fetchedRowCount() < LargeTable);

    // A value no row has is answered by the database, without reading the rest.
    QVERIFY(!ds->Locate(QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Nobody")));
    QCOMPARE(key(*ds), 15000);
    QVERIFY(ds->fetchedRowCount() < LargeTable);
    QVERIFY(ds->canFetchMore());
    QCOMPARE(ds->RecordCount(), LargeTable);
    QVERIFY(!ds->canFetchMore());
    QCOMPARE(ds->valueAt(LargeTable - 1, ds->FieldByName(QStringLiteral("CUSTOMER_KEY"))).toInt(), LargeTable);
}

void TestDataSetFetch::deletingTheLastFetchedRowFetchesItsSuccessor()
{
    QVERIFY(seedCustomers(3 * TDataSet::FetchChunk));
    auto ds = customers(true);
    TDataSource source(ds.get());
    QStringList heard;
    connect(&source, &TDataSource::rowsInserted, this,
        [&](int first, int last) { heard << QStringLiteral("inserted %1-%2").arg(first).arg(last); });
    connect(&source, &TDataSource::rowsRemoved, this,
        [&](int first, int) { heard << QStringLiteral("removed %1 at %2").arg(first).arg(ds->RecNo()); });
    ds->Open();
    ds->MoveBy(TDataSet::FetchChunk - 1);
    QCOMPARE(ds->fetchedRowCount(), TDataSet::FetchChunk);
    heard.clear();

    ds->Delete();
    QCOMPARE(key(*ds), TDataSet::FetchChunk + 1);
    const int chunk = TDataSet::FetchChunk;
    QCOMPARE(heard,
        (QStringList {QStringLiteral("inserted %1-%2").arg(chunk).arg(2 * chunk - 1),
            QStringLiteral("removed %1 at %2").arg(chunk - 1).arg(chunk)}));
    QCOMPARE(ds->RecordCount(), 3 * TDataSet::FetchChunk - 1);
}

void TestDataSetFetch::appendFetchesToTheEnd()
{
    QVERIFY(seedCustomers(3 * TDataSet::FetchChunk));
    auto ds = customers(true);
    ds->Open();
    ds->Append();
    QCOMPARE(ds->RecNo(), 3 * TDataSet::FetchChunk + 1);
    ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(100000);
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Last of all"));
    ds->Post();
    ds->Prior();
    ds->Next();
    QCOMPARE(key(*ds), 100000);
    QCOMPARE(ds->RecNo(), ds->RecordCount());
}

void TestDataSetFetch::writesWhileReadsAreUnfinished()
{
    QVERIFY(seedCustomers(LargeTable));
    auto big = customers(true);
    big->Open();
    auto other = customers(true, QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
    other->Open();
    QVERIFY(big->canFetchMore());
    QVERIFY(other->canFetchMore());

    // The dataset's own write, and another dataset's, while both reads are half done.
    rename(*big, QStringLiteral("Own"));
    other->MoveBy(5);
    rename(*other, QStringLiteral("Other"));
    other->Insert();
    other->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(LargeTable + 1);
    other->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Inserted"));
    other->Post();

    // Another workstation writes; ours can still write after it, and everything
    // written is committed: the other workstation sees it at once.
    {
        QSqlDatabase second = m_db->openSecondConnection(QStringLiteral("workstation2"));
        QVERIFY(
            run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_P_CITY = 'Second' WHERE CUSTOMER_KEY = 3"), {}, second));
        big->Next();
        rename(*big, QStringLiteral("Again"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_LAST_NAME_KEY IN "
                                      "('Own', 'Other', 'Inserted', 'Again')"),
                     {}, second),
            4);
        QVERIFY(
            run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_P_CITY = 'Later' WHERE CUSTOMER_KEY = 4"), {}, second));
    }
    CloseDatabase(QStringLiteral("workstation2"));
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_P_CITY FROM CUSTOMER WHERE CUSTOMER_KEY = 4")).toString(),
        QStringLiteral("Later"));

    // The unfinished reads go on to their end. SQLite's one statement reads on in the
    // state it began in; PostgreSQL's windows, which hold no transaction, read on from the
    // last row's key in the state of now, so the row committed after it shows too.
    QCOMPARE(big->RecordCount(), LargeTable + (m_db->isPostgres() ? 1 : 0));
    QCOMPARE(other->RecordCount(), LargeTable + 1);
    QVERIFY(big->Locate(QStringLiteral("CUSTOMER_KEY"), 2));
    QCOMPARE(big->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString(), QStringLiteral("Again"));
}

void TestDataSetFetch::readsInsideATransactionSeeItsRows()
{
    QVERIFY(seedCustomers(3));
    auto reader = customers(false);
    std::optional<TUnitOfWork> unit(std::in_place, PldDatabase());
    {
        auto writer = customers(true);
        writer->Open();
        writer->Insert();
        writer->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(100);
        writer->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Uncommitted"));
        writer->Post();
    }
    reader->Open();
    QCOMPARE(reader->RecordCount(), 4);
    QVERIFY(reader->Locate(QStringLiteral("CUSTOMER_KEY"), 100));
    unit.reset(); // rolled back

    reader->Close();
    reader->Open();
    QCOMPARE(reader->RecordCount(), 3);
}

void TestDataSetFetch::readsFollowAReopenedDatabase()
{
    QVERIFY(seedCustomers(5 * TDataSet::FetchChunk));
    {
        auto ds = customers(false);
        ds->Open();
        QCOMPARE(ds->RecordCount(), 5 * TDataSet::FetchChunk);
    }
    auto unfinished = customers(false);
    unfinished->Open();
    QVERIFY(unfinished->canFetchMore());
    int closings = 0;
    unfinished->Events().AfterClose = [&](TDataSet &) { ++closings; };

    // A new, empty database under the same connection name (a restore does the same).
    // Closing the connection closes the datasets reading it.
    m_db.reset();
    QCOMPARE(unfinished->State(), dsInactive);
    QCOMPARE(closings, 1);
    m_home.reset();
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);

    auto ds = customers(false);
    ds->Open();
    QVERIFY(ds->IsEmpty());
    unfinished->Open();
    QVERIFY(unfinished->IsEmpty());
}

// A list read again runs the statement its read connection kept from the last read: with
// other values, beside another list of the same text, after writes, and after a failure.
void TestDataSetFetch::statementsReadAgainGiveTheirCurrentRows()
{
    QVERIFY(seedCustomers(6));
    const QString sql = QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY >= :FROM_KEY ORDER BY CUSTOMER_KEY");
    auto first = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), sql, false);
    auto second = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), sql, false);
    const auto keys = [](TDataSet &dataSet) {
        QList<qlonglong> found;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            found << key(dataSet);
        return found;
    };
    for (int round = 0; round < 3; ++round) {
        first->SetParamValue(QStringLiteral("FROM_KEY"), 5);
        second->SetParamValue(QStringLiteral("FROM_KEY"), 2);
        first->Open();
        second->Open();
        QCOMPARE(keys(*first), (QList<qlonglong> {5, 6}));
        QCOMPARE(keys(*second), (QList<qlonglong> {2, 3, 4, 5, 6}));
        first->Close();
        second->Close();
    }
    QVERIFY(addCustomer(7, QStringLiteral("Seventh")));
    QVERIFY(run(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 6")));
    first->Open();
    QCOMPARE(keys(*first), (QList<qlonglong> {5, 7}));
    first->Close();

    // PostgreSQL refuses text for a number and fails the open (SQLite compares it); either
    // way the next open is read as usual.
    first->SetParamValue(QStringLiteral("FROM_KEY"), QStringLiteral("not a number"));
    const QString refused = thrownMessage([&] { first->Open(); });
    QCOMPARE(refused.isEmpty(), DialectOf(PldDatabase()) == Dialect::SQLite);
    first->Close();
    first->SetParamValue(QStringLiteral("FROM_KEY"), 7);
    first->Open();
    QCOMPARE(keys(*first), (QList<qlonglong> {7}));
}

void TestDataSetFetch::unfinishedReadsDoNotPileUpConnections()
{
    QVERIFY(seedCustomers(5 * TDataSet::FetchChunk));
    const qsizetype before = QSqlDatabase::connectionNames().size();
    for (int i = 0; i < 10; ++i) {
        auto ds = customers(false);
        ds->Open();
        ds->MoveBy(TDataSet::FetchChunk + i);
        QCOMPARE(key(*ds), TDataSet::FetchChunk + i + 1);
    }
    auto kept = customers(false);
    kept->Open();
    QVERIFY(QSqlDatabase::connectionNames().size() <= before + 4);
    QCOMPARE(kept->RecordCount(), 5 * TDataSet::FetchChunk);
}

QTEST_GUILESS_MAIN(TestDataSetFetch)
#include "tst_dataset_fetch.moc"
