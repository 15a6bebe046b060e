/*
 * Checks how a user-field table turns one record's stored user values and its field definitions
 * into a fixed-width text file plus a rollback copy, and how edits made in that text table are
 * written back. Each test seeds rows, opens the owner query, the definitions query and the values
 * query, then calls GenerateTextScheme before SetEnabled(true) and GenerateTextData. init switches
 * the four kinds off and clears their edit-started flags, and the fixture is rebuilt for every
 * test, so no test inherits another's state. Generated files are compared byte for byte, and the
 * trace is read to tell why nothing was written.
 */
#include "DataModuleTestSupport.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "data/TextTable.h"
#include "data/UserFieldTable.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace data_module_test;
using namespace dataset_test;

namespace {

QByteArray FileBytes(const QString &name)
{
    QFile file(ProgramDataPath + name);
    // A file that cannot be opened reads as the text "<missing>", so a test can tell a file that
    // was never written from one written empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// One data line as the file holds it.
QByteArray Line(const QString &name, const QString &value, int valueWidth)
{
    // Name cut or padded to 20 characters, value cut or padded to valueWidth, then CRLF. For
    // example, "Sales Rep" with "Dana" at width 30 gives 9 letters and 11 blanks, then "Dana" and
    // 26 blanks: 52 bytes with the line end.
    return (name.leftJustified(20, u' ', true) + value.leftJustified(valueWidth, u' ', true)).toUtf8() + "\r\n";
}

// The vendor "Acme" (key 5) with one stored value and two definitions, opened on the
// vendor screen's code.
bool OpenVendor(bool withDefinitions = true)
{
    // The && chain stops at the first failed insert, so a half-seeded database makes the helper
    // return false rather than open queries on it.
    const bool seeded = run(QStringLiteral("INSERT INTO VENDOR (VENDOR_NAME_KEY, VENDOR_KEY) VALUES ('Acme', 5)"))
        && run(QStringLiteral("INSERT INTO VENDOR_USER (VENDOR_KEY, VENDOR_USER_ID_KEY, VENDOR_USER_VALUE_KEY) "
                              "VALUES (5, 'Sales Rep', 'Dana')"))
        && run(QStringLiteral("INSERT INTO CONTROL_USER_VENDOR (USER_VENDOR_DEFINE_KEY) VALUES ('Account Number')"))
        && run(QStringLiteral("INSERT INTO CONTROL_USER_VENDOR (USER_VENDOR_DEFINE_KEY) VALUES ('Sales Rep')"));
    if (!seeded)
        return false;
    openUnder(4000, *DataModule_PLD->wwQuery_VENDOR, QStringLiteral("SELECT * FROM VENDOR ORDER BY VENDOR_NAME_KEY"));
    // With withDefinitions false the definitions query is left closed; definitionsMustBeOpen
    // relies on that to see that no file gets written.
    if (withDefinitions)
        DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CONTROL_USER_VENDOR,
            QStringLiteral("SELECT USER_VENDOR_DEFINE_KEY FROM CONTROL_USER_VENDOR ORDER BY USER_VENDOR_DEFINE_KEY"));
    // The values query is opened last and selects by :VENDOR_KEY, ordered by the field name.
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_VENDOR_USER,
        QStringLiteral("SELECT VENDOR_KEY, VENDOR_USER_ID_KEY, VENDOR_USER_VALUE_KEY FROM VENDOR_USER "
                       "WHERE VENDOR_KEY = :VENDOR_KEY ORDER BY VENDOR_USER_ID_KEY"));
    return true;
}

} // namespace

class TestUserFieldTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schemeFileHasTheFiveLines_data();
    void schemeFileHasTheFiveLines();
    void regenerationWritesStoredThenBlankLines();
    void switchOffOrOwnerEditingWritesNothing();
    void definitionsMustBeOpen();
    void rollBackReturnsToTheLastRegeneration();
    void sameValuesKeepTheTableOpenNewValuesAreShown();
    void newProjectShowsEveryDefinitionBlank();
    void lineBreaksBecomeBlanksWithoutAPhantomChange_data();
    void lineBreaksBecomeBlanksWithoutAPhantomChange();

private:
    std::unique_ptr<ModuleFixture> m_fixture;
};

void TestUserFieldTable::init()
{
    m_fixture = std::make_unique<ModuleFixture>();
    // The four kinds are switched off and their edit-started flags cleared here, so a test enables
    // only the table it checks.
    for (TUserFieldKind kind :
        {TUserFieldKind::Customer, TUserFieldKind::Project, TUserFieldKind::Vendor, TUserFieldKind::Commission}) {
        UserFieldTable(kind).SetEnabled(false);
        UserFieldTable(kind).SetEditStarted(false);
    }
}

void TestUserFieldTable::cleanup()
{
    m_fixture.reset();
}

void TestUserFieldTable::schemeFileHasTheFiveLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    // Customer and commission values are 30 wide and project values 50 wide; the commission scheme
    // spells its field names in capitals, and these rows pin that byte for byte.
    QTest::newRow("customer") << int(TUserFieldKind::Customer) << QStringLiteral("CUSTUSERTABLE.SCH")
                              << QByteArray("[CUSTUSERTABLE]\r\nFILETYPE=FIXED\r\nCHARSET=ASCII\r\n"
                                            "Field1=fieldnamekey, CHAR, 20, 00, 00\r\n"
                                            "Field2=fieldvalue, CHAR, 30, 00, 20\r\n");
    QTest::newRow("project") << int(TUserFieldKind::Project) << QStringLiteral("PROJUSERTABLE.SCH")
                             << QByteArray("[PROJUSERTABLE]\r\nFILETYPE=FIXED\r\nCHARSET=ASCII\r\n"
                                           "Field1=fieldnamekey, CHAR, 20, 00, 00\r\n"
                                           "Field2=fieldvalue, CHAR, 50, 00, 20\r\n");
    QTest::newRow("commission") << int(TUserFieldKind::Commission) << QStringLiteral("COMMUSERTABLE.SCH")
                                << QByteArray("[COMMUSERTABLE]\r\nFILETYPE=FIXED\r\nCHARSET=ASCII\r\n"
                                              "Field1=FIELDNAMEKEY, CHAR, 20, 00, 00\r\n"
                                              "Field2=FIELDVALUE, CHAR, 30, 00, 20\r\n");
}

void TestUserFieldTable::schemeFileHasTheFiveLines()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    // The scheme is written with no data seeded or queries opened, so generating it depends only
    // on the kind.
    UserFieldTable(TUserFieldKind(kind)).GenerateTextScheme();
    QCOMPARE(FileBytes(file), text);
}

void TestUserFieldTable::regenerationWritesStoredThenBlankLines()
{
    QVERIFY(OpenVendor());
    TUserFieldTable &table = VendorUserTable();
    table.GenerateTextScheme();
    table.SetEnabled(true);
    // The trace is cleared after the scheme is written, so only lines from GenerateTextData are
    // searched below.
    m_fixture->clearTrace();
    table.GenerateTextData();
    // The stored value comes first and the definition without a value follows as a blank line,
    // even though the definitions query sorts "Account Number" before "Sales Rep".
    const QByteArray expected = Line(QStringLiteral("Sales Rep"), QStringLiteral("Dana"), 30)
        + Line(QStringLiteral("Account Number"), QString(), 30);
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")), expected);
    // The rollback copy holds the same bytes as the table file, which is what RollBackTextData
    // later restores from.
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERROLLBACKTABLE.TXT")), expected);
    TDataSet &text = *DataModule_PLD->wwTable_ASCII_VENDOR_USER;
    QVERIFY(text.Active());
    // After regeneration the text table is open on its first row.
    QCOMPARE(text.RecNo(), 1);
    const QString trace = m_fixture->traceLines().join(u'\n');
    QVERIFY2(trace.contains(QStringLiteral("VENDORUSERTABLE.GenerateTextData")), qPrintable(trace));
    QVERIFY(trace.contains(QStringLiteral("GenerateTextData Enabled")));
}

void TestUserFieldTable::switchOffOrOwnerEditingWritesNothing()
{
    QVERIFY(OpenVendor());
    TUserFieldTable &table = VendorUserTable();
    table.GenerateTextScheme();
    m_fixture->clearTrace();
    table.GenerateTextData();
    // Disabled, the call only traces why it stopped and writes no file.
    QVERIFY(m_fixture->traceLines().join(u'\n').contains(QStringLiteral("GenerateTextData NOT Enabled")));
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")), QByteArray("<missing>"));

    table.SetEnabled(true);
    // Enabled, but with the vendor row in edit, the call still writes nothing.
    DataModule_PLD->wwQuery_VENDOR->Edit();
    table.GenerateTextData();
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")), QByteArray("<missing>"));
}

// Without the definitions the table would lose every blank line, and a post would then
// store the record without them.
void TestUserFieldTable::definitionsMustBeOpen()
{
    QVERIFY(OpenVendor(false));
    VendorUserTable().SetEnabled(true);
    VendorUserTable().GenerateTextData();
    // The table was enabled and the owner is browsing, so only the closed definitions query keeps
    // the file from being written.
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")), QByteArray("<missing>"));
}

void TestUserFieldTable::rollBackReturnsToTheLastRegeneration()
{
    QVERIFY(OpenVendor());
    TUserFieldTable &table = VendorUserTable();
    table.GenerateTextScheme();
    table.SetEnabled(true);
    table.GenerateTextData();
    const QByteArray regenerated = FileBytes(QStringLiteral("VENDUSERTABLE.TXT"));
    TDataSet &text = *DataModule_PLD->wwTable_ASCII_VENDOR_USER;
    text.Edit();
    text.Fields(1)->SetAsString(QStringLiteral("Robin"));
    // Posting in the text table rewrites the text file itself, so it now differs from the
    // regenerated bytes.
    text.Post();
    QVERIFY(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")) != regenerated);

    table.SetEnabled(false);
    // While disabled, the rollback leaves the edited file as it is.
    table.RollBackTextData();
    QVERIFY(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")) != regenerated);

    table.SetEnabled(true);
    // Enabled, the rollback copies the last regenerated bytes back and leaves the text table open,
    // showing "Dana" again.
    table.RollBackTextData();
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")), regenerated);
    QVERIFY(text.Active());
    QCOMPARE(text.Fields(1)->AsString(), QStringLiteral("Dana"));
}

// A scroll back to the same record regenerates the same lines: the open table stays as
// it is. A value changed in the database, or typed into the table, is never kept by that.
void TestUserFieldTable::sameValuesKeepTheTableOpenNewValuesAreShown()
{
    QVERIFY(OpenVendor());
    TUserFieldTable &table = VendorUserTable();
    table.GenerateTextScheme();
    table.SetEnabled(true);
    table.GenerateTextData();
    TDataSet &text = *DataModule_PLD->wwTable_ASCII_VENDOR_USER;
    int opens = 0;
    // Counts every reopening of the text table, which is how the test tells a kept table from a
    // rebuilt one.
    DataModule_PLD->Rules(text).AfterOpen = [&](TDataSet &) { ++opens; };
    // Moves to the second row, so the RecNo check below shows where the regeneration leaves the
    // cursor.
    text.Next();

    table.GenerateTextData();
    // Identical lines do not reopen the table, yet the cursor is back on the first row.
    QCOMPARE(opens, 0);
    QVERIFY(text.Active());
    QCOMPARE(text.RecNo(), 1);

    QVERIFY(run(QStringLiteral("UPDATE VENDOR_USER SET VENDOR_USER_VALUE_KEY = 'Lee' WHERE VENDOR_KEY = 5")));
    TDataSet &values = *DataModule_PLD->wwQuery_VENDOR_USER;
    // Reopening the values query makes it read the changed database value before the table is
    // regenerated.
    values.Close();
    values.Open();
    table.GenerateTextData();
    // New lines reopen the table once, and both files carry "Lee".
    QCOMPARE(opens, 1);
    QCOMPARE(text.Fields(1)->AsString(), QStringLiteral("Lee"));
    const QByteArray expected = Line(QStringLiteral("Sales Rep"), QStringLiteral("Lee"), 30)
        + Line(QStringLiteral("Account Number"), QString(), 30);
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")), expected);
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERROLLBACKTABLE.TXT")), expected);

    text.Edit();
    text.Fields(1)->SetAsString(QStringLiteral("Robin"));
    text.Post();
    // Typed "Robin" differs from what the database gives, so the table is reopened and the file
    // rewritten with the stored value, dropping the typing.
    table.GenerateTextData();
    QCOMPARE(opens, 2);
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")), expected);
    QCOMPARE(text.Fields(1)->AsString(), QStringLiteral("Lee"));
}

void TestUserFieldTable::newProjectShowsEveryDefinitionBlank()
{
    QVERIFY(run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) "
                               "VALUES (1, 'Alder', 'Zoe')")));
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_USER_PROJECT (USER_PROJECT_DEFINE_KEY) VALUES ('Guide')")));
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_USER_PROJECT (USER_PROJECT_DEFINE_KEY) VALUES ('Date Taken')")));
    openUnder(3100, *DataModule_PLD->wwQuery_CUSTOMER, QStringLiteral("SELECT * FROM CUSTOMER"));
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT,
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY PROJECT_KEY"));
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CONTROL_USER_PROJECT,
        QStringLiteral("SELECT USER_PROJECT_DEFINE_KEY FROM CONTROL_USER_PROJECT ORDER BY USER_PROJECT_DEFINE_KEY"));
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT_USER,
        QStringLiteral(
            "SELECT CUSTOMER_KEY, PROJECT_KEY, PROJECT_USER_ID_KEY, PROJECT_USER_VALUE_KEY FROM PROJECT_USER "
            "WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND PROJECT_KEY = :PROJECT_KEY ORDER BY PROJECT_USER_ID_KEY"));
    TUserFieldTable &table = ProjectUserTable();
    table.GenerateTextScheme();
    table.SetEnabled(true);
    DataModule_PLD->wwQuery_PROJECT->Insert();
    table.SetEditStarted(true); // the user's typing began the insert: keep the table
    // With the edit-started flag set the call writes nothing and clears the flag, so it holds back
    // only this one call.
    table.GenerateTextData();
    QCOMPARE(FileBytes(QStringLiteral("PROJUSERTABLE.TXT")), QByteArray("<missing>"));
    QVERIFY(!table.EditStarted());
    // Second call on the new project: every definition appears blank, in definition order ("Date
    // Taken" before "Guide"), at the project width of 50.
    table.GenerateTextData();
    QCOMPARE(FileBytes(QStringLiteral("PROJUSERTABLE.TXT")),
        Line(QStringLiteral("Date Taken"), QString(), 50) + Line(QStringLiteral("Guide"), QString(), 50));
}

void TestUserFieldTable::lineBreaksBecomeBlanksWithoutAPhantomChange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Each control or line-break character becomes one blank, so CRLF gives two blanks ("Dana
    // Smith").
    QTest::newRow("line feed") << QStringLiteral("Dana\nSmith") << QStringLiteral("Dana Smith");
    QTest::newRow("carriage return and line feed") << QStringLiteral("Dana\r\nSmith") << QStringLiteral("Dana  Smith");
    QTest::newRow("tab") << QStringLiteral("Dana\tSmith") << QStringLiteral("Dana Smith");
    QTest::newRow("line separator") << QStringLiteral("Dana\u2028Smith") << QStringLiteral("Dana Smith");
    QTest::newRow("other control character") << QStringLiteral("Dana\x1bSmith") << QStringLiteral("Dana Smith");
}

// A value another tool stored with a line break shows on one line, and writing the table
// back leaves that row alone; one pasted with a line break is kept on one line. The
// table stays whole, so every later write-back goes through.
void TestUserFieldTable::lineBreaksBecomeBlanksWithoutAPhantomChange()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QVERIFY(OpenVendor());
    // The value is stored directly in the database, not through the table, as another tool would
    // write it.
    QVERIFY(test_sql::Exec(
        QStringLiteral("UPDATE VENDOR_USER SET VENDOR_USER_VALUE_KEY = ? WHERE VENDOR_KEY = 5"), {stored}));
    TDataSet &values = *DataModule_PLD->wwQuery_VENDOR_USER;
    values.Close();
    values.Open();
    TUserFieldTable &table = VendorUserTable();
    table.GenerateTextScheme();
    table.SetEnabled(true);
    table.GenerateTextData();
    const QByteArray expected
        = Line(QStringLiteral("Sales Rep"), shown, 30) + Line(QStringLiteral("Account Number"), QString(), 30);
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")), expected);
    TDataSet &text = *DataModule_PLD->wwTable_ASCII_VENDOR_USER;
    QCOMPARE(text.Fields(1)->AsString(), shown);

    const QString storedValue = QStringLiteral(
        "SELECT VENDOR_USER_VALUE_KEY FROM VENDOR_USER WHERE VENDOR_KEY = 5 AND VENDOR_USER_ID_KEY = ?");
    // The "Sales Rep" row was not changed in the table, so the write-back keeps the stored text
    // with its original control character rather than the blanked form shown.
    table.WriteFromTextData();
    QCOMPARE(test_sql::Scalar(storedValue, {QStringLiteral("Sales Rep")}).toString(), stored);

    text.Last();
    text.Edit();
    // The setter blanks control characters at once: CR and LF give two blanks and the tab one.
    text.Fields(1)->SetAsString(QStringLiteral("12\r\n34\t5"));
    QCOMPARE(text.Fields(1)->AsString(), QStringLiteral("12  34 5"));
    text.Post();
    QCOMPARE(FileBytes(QStringLiteral("VENDUSERTABLE.TXT")),
        Line(QStringLiteral("Sales Rep"), shown, 30)
            + Line(QStringLiteral("Account Number"), QStringLiteral("12  34 5"), 30));
    // The edited row is stored with its blanks, and the untouched "Sales Rep" row keeps its
    // original text.
    table.WriteFromTextData();
    QCOMPARE(test_sql::Scalar(storedValue, {QStringLiteral("Account Number")}).toString(), QStringLiteral("12  34 5"));
    QCOMPARE(test_sql::Scalar(storedValue, {QStringLiteral("Sales Rep")}).toString(), stored);

    values.Close();
    values.Open();
    table.GenerateTextData();
    text.Last(); // "Account Number" now has a stored value and comes first
    QCOMPARE(text.Fields(0)->AsString(), QStringLiteral("Sales Rep"));
    text.Edit();
    text.Fields(1)->SetAsString(QStringLiteral("Robin"));
    text.Post();
    // A real edit to the row whose stored value held control characters goes through and replaces
    // that value.
    table.WriteFromTextData();
    QCOMPARE(test_sql::Scalar(storedValue, {QStringLiteral("Sales Rep")}).toString(), QStringLiteral("Robin"));
}

QTEST_MAIN(TestUserFieldTable)
#include "tst_user_field_table.moc"
