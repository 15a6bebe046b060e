// The layout upgrade and the restore wait for another workstation's locks only so long,
// then stop with a message that names them, instead of hanging.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/DatabaseDump.h"
#include "data/LockWait.h"
#include "data/SchemaUpgrade.h"
#include "trace/DebugModule.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QtTest>

using namespace dataset_test;

namespace {

const QString Other = QStringLiteral("other_workstation");

// Another workstation in the middle of its own work on the customer table.
bool holdCustomers(QSqlDatabase other, bool postgres)
{
    if (!postgres)
        return run(QStringLiteral("BEGIN IMMEDIATE"), {}, other)
            && run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_P_CITY = 'Busy'"), {}, other);
    return run(QStringLiteral("BEGIN"), {}, other)
        && run(QStringLiteral("LOCK TABLE CUSTOMER IN ACCESS EXCLUSIVE MODE"), {}, other);
}

// A copy read a byte at a time that, once the load has read past the start of the
// customer table, lets another workstation try to add a customer.
class CopyWithAWriteMidway : public QBuffer
{
public:
    CopyWithAWriteMidway(const QByteArray &bytes, std::function<void()> write)
        : m_midway(bytes.indexOf("\"table\":\"CUSTOMER\"") + 64), m_write(std::move(write))
    {
        setData(bytes);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_write && pos() >= m_midway)
            std::exchange(m_write, nullptr)();
        return QBuffer::readData(data, maxSize);
    }

private:
    qint64 m_midway;
    std::function<void()> m_write;
};

} // namespace

class TestLockWaits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aLockHeldElsewhereStopsTheOperation_data();
    void aLockHeldElsewhereStopsTheOperation();
    void aWriteDuringTheRestoreWaitsForIt();
    void otherWorkstationsConnectedAreCounted();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDataModule_Debug> m_debug;
};

void TestLockWaits::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = m_debug.get();
    SetLockWaitSeconds(1);
    QVERIFY(seedCustomers(3));
}

void TestLockWaits::cleanup()
{
    CloseDatabase(Other);
    SetLockWaitSeconds(10);
    DataModule_Debug = nullptr;
    m_debug.reset();
    m_db.reset();
    m_home.reset();
}

void TestLockWaits::aLockHeldElsewhereStopsTheOperation_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("layout upgrade") << UpgradeOperation;
    QTest::newRow("restore") << RestoreOperation;
}

void TestLockWaits::aLockHeldElsewhereStopsTheOperation()
{
    QFETCH(QString, operation);
    QBuffer copy;
    QVERIFY(copy.open(QIODevice::ReadWrite));
    WriteDatabaseDump(PldDatabase(), copy);
    const auto runOperation = [&] {
        if (operation == RestoreOperation) {
            copy.seek(0);
            LoadDatabaseDump(PldDatabase(), copy);
        } else {
            UpgradeSchema(PldDatabase());
        }
    };

    {
        QSqlDatabase other = m_db->openSecondConnection(Other);
        QVERIFY(holdCustomers(other, m_db->isPostgres()));
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(thrownMessage(runOperation), LockWaitText(operation));
        QVERIFY2(waited.elapsed() < 8000, "the wait must end near its limit");
        QVERIFY(LockWaitText(operation).startsWith(operation));
        QVERIFY(LockWaitText(operation).contains(QStringLiteral("another workstation")));
        // Nothing of it is kept; the other workstation's work goes on.
        QVERIFY(run(QStringLiteral("ROLLBACK"), {}, other));
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 3);
    // Once the other workstation is done, the operation goes through, and the
    // connection's own limit is back.
    runOperation();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 3);
    if (m_db->isPostgres())
        QCOMPARE(scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("0"));
    else
        QCOMPARE(scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 10000);
}

// The restore holds its tables while it loads: a customer another workstation adds
// meanwhile waits (here until its own short limit runs out) and never lands in the
// half-loaded database.
void TestLockWaits::aWriteDuringTheRestoreWaitsForIt()
{
    QBuffer dump;
    QVERIFY(dump.open(QIODevice::ReadWrite));
    WriteDatabaseDump(PldDatabase(), dump);
    QSqlDatabase other = m_db->openSecondConnection(Other);
    QVERIFY(run(
        m_db->isPostgres() ? QStringLiteral("SET lock_timeout = '300ms'") : QStringLiteral("PRAGMA busy_timeout = 300"),
        {}, other));
    QString refused;
    bool tried = false;
    CopyWithAWriteMidway copy(dump.data(), [&] {
        tried = true;
        QSqlQuery insert(other);
        if (!insert.exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) "
                                        "VALUES (99, 'Meanwhile')")))
            refused = insert.lastError().text();
    });
    QVERIFY(copy.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    LoadDatabaseDump(PldDatabase(), copy);
    QVERIFY(tried);
    QVERIFY2(!refused.isEmpty(), "the other workstation's write went into the half-loaded tables");
    qInfo("the other workstation's write during the load: %s", qPrintable(refused));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 99")), 0);
    // Once the restore is done, the other workstation writes again.
    QVERIFY(run(
        QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (99, 'After')"), {}, other));
}

// A restore into PostgreSQL does not begin while other workstations are connected; the
// program's own connection is closed by then.
void TestLockWaits::otherWorkstationsConnectedAreCounted()
{
    const QString restorer = QStringLiteral("restorer");
    CloseDatabase();
    {
        QSqlDatabase own = m_db->openSecondConnection(restorer);
        QTRY_COMPARE(OtherSessions(own), 0); // a closed session leaves the server soon after
        {
            QSqlDatabase other = m_db->openSecondConnection(Other);
            QCOMPARE(OtherSessions(own), m_db->isPostgres() ? 1 : 0);
        }
        CloseDatabase(Other);
        QTRY_COMPARE(OtherSessions(own), 0);
    }
    CloseDatabase(restorer);
    QVERIFY(OtherSessionsText(2).contains(QStringLiteral("2 other connection(s)")));
}

QTEST_MAIN(TestLockWaits)
#include "tst_lock_waits.moc"
