// Rows that belong together commit together: a posted row and the details written with
// it, and units begun inside one another.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/DatabaseError.h"
#include "data/UnitOfWork.h"

#include <QtTest>

using namespace dataset_test;

namespace {

// One user-field row of a customer, written as a rule writes it.
void writeUserField(qlonglong customer, const QString &name, const QString &value)
{
    QSqlDatabase db = PldDatabase();
    QSqlQuery query(db);
    const QString sql = QStringLiteral(
        "INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY) VALUES (?, ?, ?)");
    if (!query.prepare(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    query.addBindValue(customer);
    query.addBindValue(name);
    query.addBindValue(value);
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
}

QString storedName(int key)
{
    return scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {key})
        .toString();
}

int userFieldCount(int key)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER WHERE CUSTOMER_KEY = ?"), {key});
}

} // namespace

class TestUnitOfWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void detailsCommitWithTheRow_data();
    void detailsCommitWithTheRow();
    void aNewRowAndItsDetailsCommitTogether();
    void aDeleteAndItsDetailsCommitTogether_data();
    void aDeleteAndItsDetailsCommitTogether();
    void aRowIsReadAgainInPlace();
    void aUnitInsideAnotherCommitsWithIt();
    void aUnitLeftUncommittedLeavesNothing();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

void TestUnitOfWork::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    QVERIFY(addCustomer(1, QStringLiteral("Alder")));
    QVERIFY(run(QStringLiteral("INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, "
                               "CUSTOMER_USER_VALUE_KEY) VALUES (1, 'Phone', '111')")));
}

void TestUnitOfWork::cleanup()
{
    QCOMPARE(WriteTransaction::openOn(PLD_Data_Database), 0);
    m_db.reset();
    m_home.reset();
}

void TestUnitOfWork::detailsCommitWithTheRow_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("all written") << false;
    QTest::newRow("a detail refused after the row was written") << true;
}

// The details replace the customer's user fields; a second row of the same name is a
// real duplicate key, refused after the customer's row was already written.
void TestUnitOfWork::detailsCommitWithTheRow()
{
    QFETCH(bool, refused);
    auto ds = customers();
    ds->Open();
    int detailWrites = 0;
    ds->Events().OnWriteDetails = [&](TDataSet &dataSet) {
        ++detailWrites;
        QCOMPARE(WriteTransaction::openOn(PLD_Data_Database), 1);
        const qlonglong key = dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
        QVERIFY(run(QStringLiteral("DELETE FROM CUSTOMER_USER WHERE CUSTOMER_KEY = ?"), {key}));
        writeUserField(key, QStringLiteral("Phone"), QStringLiteral("222"));
        writeUserField(key, refused ? QStringLiteral("Phone") : QStringLiteral("Email"), QStringLiteral("x@y"));
    };
    ds->Edit();
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Aspen"));
    const QString error = thrownMessage([&] { ds->Post(); });
    QCOMPARE(detailWrites, 1);
    QCOMPARE(error.isEmpty(), !refused);
    QCOMPARE(storedName(1), refused ? QStringLiteral("Alder") : QStringLiteral("Aspen"));
    QCOMPARE(userFieldCount(1), refused ? 1 : 2);
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_USER_VALUE_KEY FROM CUSTOMER_USER WHERE CUSTOMER_KEY = 1 AND "
                                   "CUSTOMER_USER_ID_KEY = 'Phone'"))
                 .toString(),
        refused ? QStringLiteral("111") : QStringLiteral("222"));
    // A refused post stays pending with what was typed.
    QCOMPARE(ds->State(), refused ? dsEdit : dsBrowse);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString(), QStringLiteral("Aspen"));
    if (!refused)
        return;
    // Posted again without the duplicate, both go in.
    refused = false;
    ds->Post();
    QCOMPARE(storedName(1), QStringLiteral("Aspen"));
    QCOMPARE(userFieldCount(1), 2);
}

void TestUnitOfWork::aNewRowAndItsDetailsCommitTogether()
{
    auto ds = customers();
    ds->Open();
    ds->Events().OnWriteDetails = [](TDataSet &dataSet) {
        writeUserField(dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), QStringLiteral("Phone"),
            QStringLiteral("333"));
        // The customer a detail names must exist: refused.
        writeUserField(99, QStringLiteral("Phone"), QStringLiteral("444"));
    };
    ds->Append();
    ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(2);
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Birch"));
    ds->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Amy"));
    QVERIFY(!thrownMessage([&] { ds->Post(); }).isEmpty());
    QCOMPARE(ds->State(), dsInsert);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 2")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER")), 1);
}

void TestUnitOfWork::aDeleteAndItsDetailsCommitTogether_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("all written") << false;
    QTest::newRow("a detail refused after the row was deleted") << true;
}

// What a delete writes beside it (a total kept from the table's rows) commits with the
// delete or not at all.
void TestUnitOfWork::aDeleteAndItsDetailsCommitTogether()
{
    QFETCH(bool, refused);
    QVERIFY(addCustomer(2, QStringLiteral("Birch")));
    auto ds = customers();
    ds->Open();
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), 2));
    int detailWrites = 0;
    ds->Events().OnDeleteDetails = [&](TDataSet &dataSet) {
        ++detailWrites;
        QCOMPARE(WriteTransaction::openOn(PLD_Data_Database), 1);
        QCOMPARE(dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), 2);
        writeUserField(refused ? 99 : 1, QStringLiteral("Email"), QStringLiteral("x@y"));
    };
    const QString error = thrownMessage([&] { ds->Delete(); });
    QCOMPARE(detailWrites, 1);
    QCOMPARE(error.isEmpty(), !refused);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 2")), refused ? 1 : 0);
    QCOMPARE(userFieldCount(1), refused ? 1 : 2);
}

// A column written beside the dataset is shown without moving or reading the rest again.
void TestUnitOfWork::aRowIsReadAgainInPlace()
{
    QVERIFY(addCustomer(2, QStringLiteral("Birch")));
    auto ds = customers();
    ds->Open();
    QVERIFY(ds->Locate(QStringLiteral("CUSTOMER_KEY"), 2));
    const int recNo = ds->RecNo();
    QVERIFY(run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_FIRST_NAME_KEY = 'Changed' WHERE CUSTOMER_KEY = 2")));
    QVERIFY(ds->RefreshCurrentRow());
    QCOMPARE(ds->RecNo(), recNo);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).AsString(), QStringLiteral("Changed"));
    ds->Edit();
    QVERIFY(!ds->RefreshCurrentRow()); // not while a change is pending
    ds->Cancel();
    QVERIFY(run(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 2")));
    QVERIFY(!ds->RefreshCurrentRow());
}

// A unit begun inside another is part of it: it commits only with the outer one.
void TestUnitOfWork::aUnitInsideAnotherCommitsWithIt()
{
    {
        TUnitOfWork outer(PldDatabase());
        QVERIFY(run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_LAST_NAME_KEY = 'Outer' WHERE CUSTOMER_KEY = 1")));
        RunUnitOfWork(PldDatabase(), [] {
            QCOMPARE(WriteTransaction::openOn(PLD_Data_Database), 2);
            QVERIFY(run(QStringLiteral("DELETE FROM CUSTOMER_USER")));
        });
        QCOMPARE(WriteTransaction::openOn(PLD_Data_Database), 1);
        // Not committed yet: another workstation still sees the old rows.
        QSqlDatabase other = m_db->openSecondConnection(QStringLiteral("second"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER"), {}, other), 1);
        outer.commit();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER"), {}, other), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("second"));
    QCOMPARE(storedName(1), QStringLiteral("Outer"));
}

// The program ending, or a failure, before the commit: nothing of the unit stays, also
// what an inner unit had committed into it.
void TestUnitOfWork::aUnitLeftUncommittedLeavesNothing()
{
    try {
        RunUnitOfWork(PldDatabase(), [] {
            QVERIFY(run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_LAST_NAME_KEY = 'Gone' WHERE CUSTOMER_KEY = 1")));
            RunUnitOfWork(PldDatabase(), [] { QVERIFY(run(QStringLiteral("DELETE FROM CUSTOMER_USER"))); });
            writeUserField(99, QStringLiteral("Phone"), QStringLiteral("444"));
        });
        QFAIL("the unit should have failed");
    } catch (const EDatabaseError &) { }
    QCOMPARE(storedName(1), QStringLiteral("Alder"));
    QCOMPARE(userFieldCount(1), 1);
}

QTEST_MAIN(TestUnitOfWork)
#include "tst_unit_of_work.moc"
