// A read still under way on a connection is not cut short by the next statement on it:
// a loop over a long list that reads each row's record again by key, as the reports do,
// reads the whole list.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/BoundQuery.h"
#include "data/UnitOfWork.h"

#include <QtTest>

#include <optional>

using namespace dataset_test;

namespace {

constexpr int Customers = 5000;

const QString ListSql
    = QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY FROM CUSTOMER ORDER BY CUSTOMER_KEY");
const QString RecordSql = QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = :KEY");

enum class Reader { DataSet, Bound };

// Each row of the list, as (key, last name), read one after another while record(key)
// runs between them.
int walkList(Reader reader, const std::function<QString(qlonglong)> &record)
{
    int matched = 0;
    if (reader == Reader::DataSet) {
        auto list = makeQuery(QStringLiteral("wwQuery_CUSTOMER"), ListSql, false);
        list->Open();
        for (; !list->Eof(); list->Next()) {
            const qlonglong key = list->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
            if (record(key) == list->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString())
                ++matched;
        }
        return matched;
    }
    QSqlDatabase db = PldDatabase();
    QSqlQuery list = RunBound(db, ListSql);
    while (list.next()) {
        if (record(list.value(0).toLongLong()) == list.value(1).toString())
            ++matched;
    }
    if (list.lastError().isValid())
        qWarning("the list failed: %s", qPrintable(list.lastError().text()));
    return matched;
}

QString recordThroughStatement(qlonglong key)
{
    QSqlDatabase db = PldDatabase();
    QSqlQuery query = RunBound(db, QString(RecordSql).replace(QStringLiteral(":KEY"), QStringLiteral("?")), {key});
    return query.next() ? query.value(0).toString() : QString();
}

QString recordThroughDataSet(qlonglong key)
{
    auto record = makeQuery(QStringLiteral("wwQuery_RECORD"), RecordSql, false);
    record->SetParamValue(QStringLiteral("KEY"), key);
    record->Open();
    return record->IsEmpty() ? QString() : record->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString();
}

} // namespace

class TestConnectionReads : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aListReadsOnWhileEachRecordIsReadAgain_data();
    void aListReadsOnWhileEachRecordIsReadAgain();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

void TestConnectionReads::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    QVERIFY(seedCustomers(Customers));
}

void TestConnectionReads::cleanup()
{
    m_db.reset();
    m_home.reset();
}

void TestConnectionReads::aListReadsOnWhileEachRecordIsReadAgain_data()
{
    QTest::addColumn<bool>("listByDataSet");
    QTest::addColumn<bool>("recordByDataSet");
    QTest::addColumn<bool>("insideAUnitOfWork");
    QTest::newRow("dataset list, record by statement") << true << false << false;
    QTest::newRow("statement list, record by statement") << false << false << false;
    QTest::newRow("statement list, record by dataset") << false << true << false;
    QTest::newRow("dataset list in a unit of work, record by statement") << true << false << true;
    QTest::newRow("statement list in a unit of work, record by statement") << false << false << true;
    QTest::newRow("statement list in a unit of work, record by dataset") << false << true << true;
}

// Inside a unit of work that has written, every read goes through the program's own
// connection, the only one that sees what the unit wrote.
void TestConnectionReads::aListReadsOnWhileEachRecordIsReadAgain()
{
    QFETCH(bool, listByDataSet);
    QFETCH(bool, recordByDataSet);
    QFETCH(bool, insideAUnitOfWork);
    std::optional<TUnitOfWork> unit;
    int expected = Customers;
    if (insideAUnitOfWork) {
        unit.emplace(PldDatabase());
        QVERIFY(addCustomer(Customers + 1, QStringLiteral("Uncommitted")));
        ++expected;
    }
    const int matched = walkList(listByDataSet ? Reader::DataSet : Reader::Bound,
        recordByDataSet ? recordThroughDataSet : recordThroughStatement);
    QCOMPARE(matched, expected);
}

QTEST_MAIN(TestConnectionReads)
#include "tst_connection_reads.moc"
