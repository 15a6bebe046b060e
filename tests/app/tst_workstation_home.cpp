// A workstation's home on either database: the first start gives it DATA/ (the text
// tables live there even when the rows are on a server) and the Customer screen opens.

#include "ProgramRun.h"
#include "ShopFixture.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "ScriptedDialogs.h"

#include "app/ProgramHome.h"
#include "data/FileFaults.h"
#include "data/TextTable.h"
#include "records/Customer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Runs the real program; its exit code, and what it printed.
int RunProgram(const QStringList &arguments, QString *printed)
{
    const ProgramRun run = RunProgramHeadless(arguments);
    *printed = QString::fromUtf8(run.out + run.err).trimmed();
    return run.exitCode;
}

} // namespace

class TestWorkstationHome : public QObject
{
    Q_OBJECT

private slots:
    void initCreatesTheDataFolder();
    void initLaysOutANewServerDatabase();
    void firstStartCreatesTheDataFolderAndTheCustomerScreenOpens();
    void readOnlyShopOpensToRead();
};

// On PostgreSQL the shop's rows are on the server; --init still gives the home its
// DATA/ and leaves the server's tables alone.
void TestWorkstationHome::initCreatesTheDataFolder()
{
    ShopFixture shop;
    if (!shop.db->isPostgres())
        QSKIP("on SQLite --init makes DATA/ with the database file (tst_startup)");
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_USER_CUSTOMER (USER_CUSTOMER_DEFINE_KEY) VALUES ('Email')"));
    QVERIFY(QDir(ProgramDataPath).removeRecursively());
    QString printed;
    QCOMPARE(RunProgram({QStringLiteral("--home"), shop.home->path(), QStringLiteral("--init")}, &printed), 0);
    QVERIFY2(QFileInfo(ProgramDataPath).isDir(), qPrintable(printed));
    QVERIFY2(printed.endsWith(QStringLiteral("/") + shop.db->db().databaseName()), qPrintable(printed));
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_USER_CUSTOMER")), 1);
}

void TestWorkstationHome::initLaysOutANewServerDatabase()
{
    TestHome home;
    TestDatabase db(home, false);
    if (!db.isPostgres())
        QSKIP("on SQLite --init makes its own database file (tst_startup)");
    QVERIFY(!db.db().tables().contains(QStringLiteral("sys_use"), Qt::CaseInsensitive));
    QVERIFY(QDir(ProgramDataPath).removeRecursively());
    QString printed;
    QCOMPARE(RunProgram({QStringLiteral("--home"), home.path(), QStringLiteral("--init")}, &printed), 0);
    QVERIFY2(QFileInfo(ProgramDataPath).isDir(), qPrintable(printed));
    QCOMPARE(
        test_sql::Scalar(QStringLiteral("SELECT SYS_USE_KEY FROM SYS_USE")).toString(), QStringLiteral("CONVERTED"));
    // a new server database starts with the starter templates, as a new file does
    QVERIFY(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_SPECIES_TEMPLATE")) >= 25);
}

// The start of the program (InitialiseHome) on a home whose DATA/ is missing, then the
// Customer screen: it writes its text tables there.
void TestWorkstationHome::firstStartCreatesTheDataFolderAndTheCustomerScreenOpens()
{
    ShopFixture shop;
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_USER_CUSTOMER (USER_CUSTOMER_DEFINE_KEY) VALUES ('Email')"));
    if (shop.db->isPostgres()) {
        QVERIFY(QDir(ProgramDataPath).removeRecursively());
        const HomeDatabase database = InitialiseHome();
        QVERIFY(database.present);
        QVERIFY(QFileInfo(ProgramDataPath).isDir());
    } else {
        // The SQLite file is in DATA/: a lost folder is not recreated there.
        QCOMPARE(InitialiseHome().present, true);
    }
    TForm_Customer screen;
    screen.show();
    QVERIFY(DataModule_PLD->wwQuery_CUSTOMER->Active());
    QVERIFY(QFileInfo::exists(ProgramDataPath + TextTableSchema::schFileName(QStringLiteral("CUSTUSERTABLE"))));
    QCOMPARE(DataModule_PLD->wwTable_ASCII_CUSTOMER_USER->fetchedRowCount(), 1);
}

// A data folder that cannot be written: the shop logs on to read, the Customer screen
// opens and shows the customers, and the box says which file failed and why.
void TestWorkstationHome::readOnlyShopOpensToRead()
{
    ShopFixture shop;
    test_sql::Exec(
        QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) "
                       "VALUES (1, 'Moose', 'Ann')"));
    const DatabaseSettings settings = DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath);
    CloseDatabase();
    const QString folder = ProgramDataPath.chopped(1);
    const QFileDevice::Permissions writable = QFile::permissions(folder);
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(folder, writable); });
    if (FileWriteFault(ProgramDataPath + QStringLiteral("probe")).isEmpty())
        QSKIP("this user writes into a folder without write permission (root); the read-only start was checked "
              "by hand on a read-only mount");
    OpenDatabase(settings);
    ScriptedDialogs dialogs;
    TForm_Customer screen;
    screen.show();
    QCOMPARE(DataModule_PLD->wwQuery_CUSTOMER->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString(),
        QStringLiteral("Moose"));
    QVERIFY2(dialogs.texts().join(u'|').contains(QStringLiteral("CUSTUSERTABLE.SCH\": the folder is read-only")),
        qPrintable(dialogs.texts().join(u'|')));
}

QTEST_MAIN(TestWorkstationHome)
#include "tst_workstation_home.moc"
