// The database server goes away and comes back while the program stays open: the user is
// told plainly that it cannot be reached, nothing half-written is kept, and once it is
// back the next action connects again by itself.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "ScriptedDialogs.h"
#include "data/UnitOfWork.h"
#include "trace/DebugModule.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace dataset_test;

namespace {

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// A server of the test's own in a temp folder, which it may stop and start at will
// (as scripts/pg.sh starts one; owned by the postgres user when run as root).
class ThrowawayServer
{
public:
    bool create()
    {
        const QStringList versions
            = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (versions.isEmpty() || !m_dir.isValid())
            return false;
        QStringList sorted = versions;
        std::sort(
            sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(sorted.last());
        m_port = freePort();
        if (::getuid() == 0
            && !run(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), m_dir.path()}, false))
            return false;
        return m_port > 0
            && run(m_bin + QStringLiteral("initdb"),
                {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("postgres"),
                    QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                    QStringLiteral("-N")});
    }
    bool start()
    {
        m_running = run(m_bin + QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), data(), QStringLiteral("-l"), m_dir.path() + QStringLiteral("/server.log"),
                QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"),
                QStringLiteral("-h 127.0.0.1 -p %1 -k %2 -c fsync=off").arg(m_port).arg(m_dir.path()),
                QStringLiteral("start")});
        return m_running;
    }
    // Fast: sessions are ended and their open transactions rolled back.
    bool stop()
    {
        m_running = false;
        return run(m_bin + QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("stop")});
    }
    int port() const { return m_port; }
    bool running() const { return m_running; }

private:
    QString data() const { return m_dir.path() + QStringLiteral("/data"); }
    bool run(const QString &program, const QStringList &arguments, bool asOwner = true)
    {
        QProcess process;
        if (asOwner && ::getuid() == 0)
            process.start(QStringLiteral("runuser"),
                QStringList {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program}
                    + arguments);
        else
            process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    int m_port = 0;
    bool m_running = false;
};

void setName(TDataSet &dataSet, int key, const QString &name)
{
    dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(key);
    dataSet.FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(name);
}

} // namespace

class TestServerRestart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void thePostRepeatedOnceTheServerIsBackSucceeds();
    void aPostRightAfterARestartSucceeds();
    void workCutOffByTheServerLeavesNothing();

private:
    QStringList traceLines() const { return m_debug->qivDebugBox1()->Lines(); }

    ThrowawayServer m_server;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDataModule_Debug> m_debug;
};

void TestServerRestart::initTestCase()
{
    if (TestDatabase::requestedDialect() != Dialect::PostgreSQL)
        QSKIP("A server that goes away is PostgreSQL's; SQLite is a file");
    TestDatabase::skipUnlessAvailable();
    QVERIFY(m_server.create());
    QVERIFY(m_server.start());
    qputenv("PELIDOR_TEST_PG_HOST", "127.0.0.1");
    qputenv("PELIDOR_TEST_PG_PORT", QByteArray::number(m_server.port()));
    qputenv("PELIDOR_TEST_PG_USER", "postgres");
    qputenv("PELIDOR_TEST_PG_PASSWORD", "");
}

void TestServerRestart::cleanupTestCase()
{
    if (m_server.running())
        m_server.stop();
}

void TestServerRestart::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = m_debug.get();
}

void TestServerRestart::cleanup()
{
    if (!m_server.running())
        m_server.start(); // a test that failed half way left it stopped
    DataModule_Debug = nullptr;
    m_debug.reset();
    m_db.reset();
    m_home.reset();
}

// The user posts, the server goes away, the post fails with plain words and stays
// pending; the server comes back and the same post, repeated, succeeds; a list opens.
void TestServerRestart::thePostRepeatedOnceTheServerIsBackSucceeds()
{
    ScriptedDialogs dialogs;
    auto list = customers(true);
    list->Open();
    list->Insert();
    setName(*list, 1, QStringLiteral("Before"));
    list->Post();

    QVERIFY(m_server.stop());
    list->Insert();
    setName(*list, 2, QStringLiteral("Meanwhile"));
    m_debug->qivDebugBox1()->ClearLines();
    QCOMPARE(thrownMessage([&] { list->Post(); }), ServerUnreachableText);
    QCOMPARE(list->State(), dsInsert); // the user's row is still there to post again
    // The driver's own words are in the trace, not in the message.
    QVERIFY(!traceLines().filter(QStringLiteral("*** ERROR ***")).isEmpty());
    qInfo("while the server is away the user reads: %s", qPrintable(ServerUnreachableText));
    for (const QString &line : traceLines())
        qInfo("trace: %s", qPrintable(line));
    // A screen opened meanwhile says the same.
    auto other = customers(false);
    QCOMPARE(thrownMessage([&] { other->Open(); }), ServerUnreachableText);

    QVERIFY(m_server.start());
    list->Post();
    QCOMPARE(list->State(), dsBrowse);
    other->Open();
    QCOMPARE(other->RecordCount(), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_LAST_NAME_KEY = 'Meanwhile'")), 1);
    QVERIFY(!traceLines().filter(QStringLiteral("connected again")).isEmpty());
}

// The server restarted while the program was idle: the first post finds its connection
// dropped before it writes anything, connects again and succeeds.
void TestServerRestart::aPostRightAfterARestartSucceeds()
{
    auto list = customers(true);
    list->Open();
    list->Insert();
    setName(*list, 1, QStringLiteral("Before"));
    list->Post();
    list->Close();

    QVERIFY(m_server.stop());
    QVERIFY(m_server.start());
    list->Open();
    list->Insert();
    setName(*list, 2, QStringLiteral("After"));
    list->Post();
    QCOMPARE(list->RecordCount(), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 2);
}

// Rows of one unit of work, the server going away before the commit: none of them is
// kept, and the connection serves again once the server is back.
void TestServerRestart::workCutOffByTheServerLeavesNothing()
{
    {
        TUnitOfWork unit(PldDatabase());
        QVERIFY(addCustomer(1, QStringLiteral("Half")));
        QVERIFY(addCustomer(2, QStringLiteral("Written")));
        QVERIFY(m_server.stop());
        QCOMPARE(thrownMessage([&] { unit.commit(); }), ServerUnreachableText);
    }
    QVERIFY(m_server.start());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 0);
    RunUnitOfWork(PldDatabase(), [] { QVERIFY(addCustomer(3, QStringLiteral("Whole"))); });
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 1);
}

QTEST_MAIN(TestServerRestart)
#include "tst_server_restart.moc"
