// The vendor and commission agent screens: the same record rules on two tables, each
// with its own counter, user fields and delete refusal.
#include "../data/DataModuleTestSupport.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "ScriptedDialogs.h"
#include "data/DataModule.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/IncrementalSearchBox.h"
#include "records/Commission.h"
#include "records/Vendor.h"
#include "screens/HandleExcepts.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"

#include <QPushButton>
#include <QtTest>

using namespace data_module_test;

namespace {

// One of the two kinds of record, as the tests reach it.
struct Kind
{
    // Table name, and also the prefix of every column the tests build, such as table + "_KEY",
    // "_NAME_KEY" or "_CITY"; it is also spliced into the user tables CONTROL_USER_<table> and
    // <table>_USER.
    QString table; // "VENDOR"
    // Compared with the meta-object class name of the screen that open() builds.
    QString screenClass;
    QString title;
    // Builds a new, already-constructed screen each call; openScreen takes ownership of the raw
    // pointer, so the screen is destroyed when the test's unique_ptr goes.
    std::function<TAddressRecordScreen *()> open;
    // Pointer to a member of TDataModule_PLD rather than a data set pointer, so records() reaches
    // the set through whatever module DataModule_PLD points to when called, i.e. the one the
    // current test's fixture made.
    TSqlDataSet *TDataModule_PLD::*records;
    // The user-field grid's data set; the tests read and write a line's value through Fields(1).
    TTextTableDataSet *TDataModule_PLD::*userTable;
};

// Maps a data-row name to its kind; only "vendor" is tested for, so "agent" and any other name
// give the commission kind.
Kind KindNamed(const QString &name)
{
    if (name == QLatin1String("vendor"))
        return {QStringLiteral("VENDOR"), QStringLiteral("TForm_Vendor"), QStringLiteral("Vendor Information"),
            [] { return new TForm_Vendor; }, &TDataModule_PLD::wwQuery_VENDOR,
            &TDataModule_PLD::wwTable_ASCII_VENDOR_USER};
    // Fallthrough for every name but "vendor", which is how the "agent" rows reach the commission
    // table.
    return {QStringLiteral("COMMISSION"), QStringLiteral("TForm_Commission"), QStringLiteral("Commission Information"),
        [] { return new TForm_Commission; }, &TDataModule_PLD::wwQuery_COMMISSION,
        &TDataModule_PLD::wwTable_ASCII_COMMISSION_USER};
}

// The one %1 fills the table name into all four column names, since QString::arg replaces every
// occurrence; the same date goes into both entry and modify date, so edits can be told apart from
// inserts by the modify date alone.
void InsertRecord(const QString &table, int key, const QString &name, const QDate &date = QDate(2020, 1, 2))
{
    test_sql::Exec(QStringLiteral("INSERT INTO %1 (%1_KEY, %1_NAME_KEY, %1_ENTRY_DATE, %1_MODIFY_DATE) "
                                  "VALUES (?, ?, ?, ?)")
                       .arg(table),
        {key, name, date, date});
}

// Declares a user-field name for the table; StoreValue rows then refer to it by that same name.
void DefineField(const QString &table, const QString &name)
{
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_USER_%1 (USER_%1_DEFINE_KEY) VALUES (?)").arg(table), {name});
}

// Stores one user-field value for record key; the name must match a DefineField entry for the
// screen to show it as a line.
void StoreValue(const QString &table, int key, const QString &name, const QString &value)
{
    test_sql::Exec(
        QStringLiteral("INSERT INTO %1_USER (%1_KEY, %1_USER_ID_KEY, %1_USER_VALUE_KEY) VALUES (?, ?, ?)").arg(table),
        {key, name, value});
}

// Returns the record's user fields as "name=value" strings, e.g. Phone and 111 give "Phone=111"; a
// record with none gives an empty list, which the delete tests rely on.
QStringList StoredValues(const QString &table, int key)
{
    QStringList rows;
    for (const QVariantList &row :
        test_sql::Rows(
            QStringLiteral("SELECT %1_USER_ID_KEY, %1_USER_VALUE_KEY FROM %1_USER WHERE %1_KEY = ?").arg(table), {key}))
        rows << row.at(0).toString() + QLatin1Char('=') + row.at(1).toString();
    // Sorted so comparisons do not depend on the order the database returns rows in.
    rows.sort();
    return rows;
}

// Returns the first matching row's columns in the order listed in columns, or an empty list when
// the key has no row; tests use size 1 for "still there" and an empty list for "deleted".
QVariantList StoredRecord(const QString &table, int key, const QString &columns)
{
    const QList<QVariantList> rows
        = test_sql::Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %2_KEY = ?").arg(columns, table), {key});
    return rows.isEmpty() ? QVariantList() : rows.first();
}

// A navigator click as the program runs it: a refusal reaches the program-wide handler.
void Click(DBNavigator *navigator, TNavigateBtn button)
{
    // Catching here and passing the error to HandleExcepts makes a refused post or delete appear
    // as a dialog in ScriptedDialogs, where the tests read it; uncaught, the exception would leave
    // the test function instead.
    try {
        navigator->BtnClick(button);
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
}

// Lists the key column's values in the data set's current order, e.g. names Cedar(1), alder(2),
// Birch(3) sorted by name give "2", "3", "1".
QStringList ListedKeys(TDataSet &list, const QString &keyColumn)
{
    QStringList keys;
    // fetchedRowCount counts only rows already fetched, so every pending batch is pulled first or
    // a long list would come back cut short.
    while (list.canFetchMore())
        list.fetchMore();
    for (int row = 0; row < list.fetchedRowCount(); ++row)
        keys << list.valueAt(row, list.FieldByName(keyColumn)).toString();
    return keys;
}

} // namespace

// Most tests take their rows from kinds_data and so run once for the vendor screen and once for
// the agent screen; the two blank-name and dependent-delete tests bring their own rows.
class TestVendorCommission : public QObject
{
    Q_OBJECT

private slots:
    // A fresh fixture and fresh scripted dialogs for each test function and data row.
    void init();
    // Drops the dialogs and fixture and puts the screen code back to zero.
    void cleanup();

    // Shared "kind" column; each *_data slot that forwards here gets the same vendor and agent
    // rows.
    void kinds_data();
    void opensSortedByNameWithItsFields_data() { kinds_data(); }
    void opensSortedByNameWithItsFields();
    void numbersComeFromTheirOwnCounter_data() { kinds_data(); }
    void numbersComeFromTheirOwnCounter();
    void editChangesTheModifyDateOnly_data() { kinds_data(); }
    void editChangesTheModifyDateOnly();
    void sortByNumberAndBackKeepsTheSelection_data() { kinds_data(); }
    void sortByNumberAndBackKeepsTheSelection();
    void cancelRestoresTheUserFields_data() { kinds_data(); }
    void cancelRestoresTheUserFields();
    void userFieldsArePostedWithTheRecord_data() { kinds_data(); }
    void userFieldsArePostedWithTheRecord();
    // Adds a "name" column beside "kind", so the rows choose both the table and the blank text.
    void blankNameIsRefusedAndOkDoesNotClose_data();
    void blankNameIsRefusedAndOkDoesNotClose();
    // Adds the dependent row's SQL and the expected refusal text beside "kind".
    void deleteWithDependentsIsRefused_data();
    void deleteWithDependentsIsRefused();
    void deleteTakesTheUserFields_data() { kinds_data(); }
    void deleteTakesTheUserFields();
    void agentUnderTheProjectScreenKeepsItsFields();
    void closingWithAPendingChangeAsks_data() { kinds_data(); }
    void closingWithAPendingChangeAsks();

private:
    std::unique_ptr<TAddressRecordScreen> openScreen(const Kind &kind);
    // Dereferences the member pointer on the module that exists now, so it must not be called
    // after cleanup has reset the fixture.
    TDataSet &records(const Kind &kind) const { return *(DataModule_PLD->*kind.records); }
    // Reads the current row's column <table>_<part> as text, e.g. part "KEY" on the vendor kind
    // reads VENDOR_KEY.
    QString current(const Kind &kind, const QString &part) const;
    // Inserts through the navigator, sets only the name and posts; the key is never set here, so
    // whatever number the record ends up with comes from the screen.
    void postNew(const Kind &kind, TAddressRecordScreen &screen, const QString &name);

    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestVendorCommission::init()
{
    m_fixture = std::make_unique<ModuleFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestVendorCommission::cleanup()
{
    m_dialogs.reset();
    m_fixture.reset();
    // Reset because a test may set the global screen code directly (3100 below), and the next
    // test's checks on it must start from zero.
    CurrentScreenCode = 0;
}

void TestVendorCommission::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("vendor") << QStringLiteral("vendor");
    QTest::newRow("agent") << QStringLiteral("agent");
}

// Showing the screen is part of opening it here; the tests then check the title, focus and layout
// of the shown window.
std::unique_ptr<TAddressRecordScreen> TestVendorCommission::openScreen(const Kind &kind)
{
    std::unique_ptr<TAddressRecordScreen> screen(kind.open());
    screen->show();
    return screen;
}

QString TestVendorCommission::current(const Kind &kind, const QString &part) const
{
    return records(kind).FieldByName(kind.table + QLatin1Char('_') + part).AsString();
}

void TestVendorCommission::postNew(const Kind &kind, TAddressRecordScreen &screen, const QString &name)
{
    // Insert goes through the same Click path as the program, so a refusal at any step becomes a
    // dialog rather than an exception.
    Click(screen.DBNavigator1, nbInsert);
    records(kind).FieldByName(kind.table + QStringLiteral("_NAME_KEY")).SetAsString(name);
    Click(screen.DBNavigator1, nbPost);
}

void TestVendorCommission::opensSortedByNameWithItsFields()
{
    QFETCH(QString, kind);
    const Kind k = KindNamed(kind);
    InsertRecord(k.table, 1, QStringLiteral("Zeta Supply"));
    InsertRecord(k.table, 2, QStringLiteral("alpha furs"));
    auto screen = openScreen(k);
    QCOMPARE(screen->windowTitle(), k.title);
    QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), k.screenClass);
    QCOMPARE(CurrentScreenCode, kind == QLatin1String("vendor") ? 4000 : 5000);
    QCOMPARE(screen->SortOrder(), 0);
    // Key 2 is current because the list opens sorted by name without regard to case: "alpha furs"
    // comes before "Zeta Supply", though 'Z' sorts before 'a' in a plain character comparison.
    QCOMPARE(current(k, QStringLiteral("KEY")), QStringLiteral("2"));
    TDataGrid *grid = screen->ListGrid();
    QCOMPARE(grid->objectName(), QStringLiteral("wwDBGrid_") + k.table);
    QCOMPARE(grid->ColumnCount(), 2);
    QCOMPARE(grid->ColumnField(0)->DisplayLabel(), QStringLiteral("Name"));
    QCOMPARE(grid->ColumnField(1)->DisplayLabel(), QStringLiteral("Number"));
    QCOMPARE(screen->focusWidget(), screen->NameEdit);
    // Only insert, delete and edit are offered on the navigator; post and cancel still run through
    // BtnClick in these tests.
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbInsert | nbDelete | nbEdit);
    // The list sits right of the address, its boxes under it.
    QVERIFY(grid->x() > screen->NameEdit->mapTo(screen.get(), QPoint(0, 0)).x() + screen->NameEdit->width());
    for (auto *box : screen->findChildren<IncrementalSearchBox *>())
        QVERIFY(box->y() > grid->y() + grid->height());
    // Destroying the screen must put the screen code back to zero and close its record set.
    screen.reset();
    QCOMPARE(CurrentScreenCode, 0);
    QVERIFY(!records(k).Active());
}

// First number 1, then 2; a deleted number is not given again; the other kind's counter
// is its own.
void TestVendorCommission::numbersComeFromTheirOwnCounter()
{
    QFETCH(QString, kind);
    const Kind k = KindNamed(kind);
    const Kind other = KindNamed(kind == QLatin1String("vendor") ? QStringLiteral("agent") : QStringLiteral("vendor"));
    {
        auto screen = openScreen(k);
        postNew(k, *screen, QStringLiteral("Alder"));
        postNew(k, *screen, QStringLiteral("Birch"));
        // Two posts with no dialog shown means neither insert was refused.
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        QCOMPARE(current(k, QStringLiteral("KEY")), QStringLiteral("2"));
        // The planned Ok answers the delete confirmation, which deletes the current record, number
        // 2.
        m_dialogs->planAnswer(DialogService::Answer::Ok); // "Delete record?"
        Click(screen->DBNavigator1, nbDelete);
        postNew(k, *screen, QStringLiteral("Cedar"));
        // Cedar gets 3, not the freed 2, so the counter only moves forward; the table then holds 1
        // and 3, hence the count of 2.
        QCOMPARE(current(k, QStringLiteral("KEY")), QStringLiteral("3"));
        QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)), 2);
        const QVariantList row
            = StoredRecord(k.table, 3, QStringLiteral("%1_NAME_KEY, %1_ENTRY_DATE, %1_MODIFY_DATE").arg(k.table));
        QCOMPARE(row.size(), 3);
        QCOMPARE(row.at(0).toString(), QStringLiteral("Cedar"));
        // A new record gets the program's date as both entry and modify date.
        QCOMPARE(row.at(1).toDate(), ProgramToday());
        QCOMPARE(row.at(2).toDate(), ProgramToday());
    }
    auto screen = openScreen(other);
    postNew(other, *screen, QStringLiteral("Dogwood"));
    // Exactly one dialog is expected because m_dialogs spans both blocks: the delete confirmation
    // from the first kind, and nothing from posting the other kind's first record, which gets
    // number 1.
    QVERIFY2(m_dialogs->shown().size() == 1, qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(current(other, QStringLiteral("KEY")), QStringLiteral("1"));
}

void TestVendorCommission::editChangesTheModifyDateOnly()
{
    QFETCH(QString, kind);
    const Kind k = KindNamed(kind);
    // Dated 2019-03-04 so an edit made today changes the modify date visibly while the entry date
    // must stay put.
    InsertRecord(k.table, 5, QStringLiteral("Alder"), QDate(2019, 3, 4));
    auto screen = openScreen(k);
    Click(screen->DBNavigator1, nbEdit);
    records(k).FieldByName(k.table + QStringLiteral("_CITY")).SetAsString(QStringLiteral("Boise"));
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    const QVariantList row
        = StoredRecord(k.table, 5, QStringLiteral("%1_ENTRY_DATE, %1_MODIFY_DATE, %1_CITY").arg(k.table));
    QCOMPARE(row.size(), 3);
    QCOMPARE(row.at(0).toDate(), QDate(2019, 3, 4));
    QCOMPARE(row.at(1).toDate(), ProgramToday());
    QCOMPARE(row.at(2).toString(), QStringLiteral("Boise"));
    // After the post the set is back in browse mode on the same record, 5.
    QCOMPARE(records(k).State(), dsBrowse);
    QCOMPARE(current(k, QStringLiteral("KEY")), QStringLiteral("5"));
}

void TestVendorCommission::sortByNumberAndBackKeepsTheSelection()
{
    QFETCH(QString, kind);
    const Kind k = KindNamed(kind);
    InsertRecord(k.table, 1, QStringLiteral("Cedar"));
    InsertRecord(k.table, 2, QStringLiteral("alder"));
    InsertRecord(k.table, 3, QStringLiteral("Birch"));
    auto screen = openScreen(k);
    const QString key = k.table + QStringLiteral("_KEY");
    const QString name = k.table + QStringLiteral("_NAME_KEY");
    // By name, case ignored: alder(2), Birch(3), Cedar(1).
    QCOMPARE(ListedKeys(records(k), key), QStringList({"2", "3", "1"}));
    QVERIFY(records(k).Locate(key, 3));

    // Clicking the number column's title switches to sort order 1 and re-sorts by key, keeping
    // record 3 selected.
    screen->TitleButtonClick(key);
    QCOMPARE(screen->SortOrder(), 1);
    QCOMPARE(ListedKeys(records(k), key), QStringList({"1", "2", "3"}));
    QCOMPARE(current(k, QStringLiteral("KEY")), QStringLiteral("3"));
    QVERIFY(m_fixture->traceLines().join(u'\n').contains(QStringLiteral("Clicked field = ") + key));

    // Clicking the sort column again is traced and sorts nothing.
    m_fixture->clearTrace();
    screen->TitleButtonClick(key);
    QCOMPARE(screen->SortOrder(), 1);
    const QString trace = m_fixture->traceLines().join(u'\n');
    QVERIFY(trace.contains(QStringLiteral("Clicked field = ") + key));
    QVERIFY2(!trace.contains(QStringLiteral("Sort")), qPrintable(trace));

    // Clicking the name column goes back to order 0 and name order, again keeping record 3.
    screen->TitleButtonClick(name);
    QCOMPARE(screen->SortOrder(), 0);
    QCOMPARE(ListedKeys(records(k), key), QStringList({"2", "3", "1"}));
    QCOMPARE(current(k, QStringLiteral("KEY")), QStringLiteral("3"));
}

void TestVendorCommission::cancelRestoresTheUserFields()
{
    QFETCH(QString, kind);
    const Kind k = KindNamed(kind);
    InsertRecord(k.table, 1, QStringLiteral("Alder"));
    DefineField(k.table, QStringLiteral("Phone"));
    StoreValue(k.table, 1, QStringLiteral("Phone"), QStringLiteral("111"));
    auto screen = openScreen(k);
    TDataSet &lines = *(DataModule_PLD->*k.userTable);
    QCOMPARE(lines.Fields(1)->AsString(), QStringLiteral("111"));
    // Editing a user-field line alone is enough to put the main record into edit mode, as the next
    // check shows.
    lines.Edit();
    lines.Fields(1)->SetAsString(QStringLiteral("999"));
    lines.Post();
    QCOMPARE(records(k).State(), dsEdit);
    // Cancel on the record also throws away the line change: the grid shows 111 again and the
    // stored value never changed.
    Click(screen->DBNavigator1, nbCancel);
    QCOMPARE(records(k).State(), dsBrowse);
    QCOMPARE(lines.Fields(1)->AsString(), QStringLiteral("111"));
    QCOMPARE(StoredValues(k.table, 1), QStringList {QStringLiteral("Phone=111")});
}

void TestVendorCommission::userFieldsArePostedWithTheRecord()
{
    QFETCH(QString, kind);
    const Kind k = KindNamed(kind);
    InsertRecord(k.table, 1, QStringLiteral("Alder"));
    InsertRecord(k.table, 2, QStringLiteral("Birch"));
    DefineField(k.table, QStringLiteral("Phone"));
    StoreValue(k.table, 2, QStringLiteral("Phone"), QStringLiteral("222"));
    // The screen opens on Alder (key 1), first by name, so the edited line below belongs to record
    // 1.
    auto screen = openScreen(k);
    TDataSet &lines = *(DataModule_PLD->*k.userTable);
    QCOMPARE(screen->UserFieldGrid()->ColumnField(0)->DisplayLabel(), QStringLiteral("Item"));
    lines.Edit();
    lines.Fields(1)->SetAsString(QStringLiteral("555-0100"));
    lines.Post();
    // Posting the record also writes its user-field lines, so the changed phone is stored under
    // key 1.
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(StoredValues(k.table, 1), QStringList {QStringLiteral("Phone=555-0100")});
    // The grid follows the record.
    records(k).Next();
    QCOMPARE(lines.Fields(1)->AsString(), QStringLiteral("222"));
}

void TestVendorCommission::blankNameIsRefusedAndOkDoesNotClose_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    // A null string, blanks only, and blanks with a tab all count as a blank name.
    QTest::newRow("vendor, empty") << QStringLiteral("vendor") << QString();
    QTest::newRow("vendor, blanks") << QStringLiteral("vendor") << QStringLiteral("   ");
    QTest::newRow("agent, blanks and tabs") << QStringLiteral("agent") << QStringLiteral(" \t ");
}

void TestVendorCommission::blankNameIsRefusedAndOkDoesNotClose()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    const Kind k = KindNamed(kind);
    auto screen = openScreen(k);
    Click(screen->DBNavigator1, nbInsert);
    records(k).FieldByName(k.table + QStringLiteral("_NAME_KEY")).SetAsString(name);
    records(k).FieldByName(k.table + QStringLiteral("_CITY")).SetAsString(QStringLiteral("Boise"));
    // OK with a blank name must show the refusal, keep the screen open in insert mode with the
    // other typed field intact, put focus back on the name box and store nothing.
    screen->Buttons.BitBtn_Ok->click();
    QVERIFY2(
        m_dialogs->shownEndingWith(QStringLiteral("Name cannot be blank")), qPrintable(m_dialogs->texts().join(u'|')));
    QVERIFY(screen->isVisible());
    QCOMPARE(records(k).State(), dsInsert);
    QCOMPARE(current(k, QStringLiteral("CITY")), QStringLiteral("Boise"));
    QCOMPARE(screen->focusWidget(), screen->NameEdit);
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.table)), 0);
}

void TestVendorCommission::deleteWithDependentsIsRefused_data()
{
    const QString general
        = QStringLiteral("Cannot alter because other records are dependent on the original key value");
    // The vendor refusal is the general text plus a second line naming supplies and invoices; the
    // agent refusal is the general text alone. shownEndingWith matches on the end of the shown
    // text.
    const QString vendorLines
        = general + QStringLiteral("\nCannot delete because there are supplies or invoices for this vendor.");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dependent");
    QTest::addColumn<QString>("message");
    QTest::newRow("vendor with supplies") << QStringLiteral("vendor")
                                          << QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY) "
                                                            "VALUES (1, 'Eyes')")
                                          << vendorLines;
    QTest::newRow("vendor with an invoice") << QStringLiteral("vendor")
                                            << QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY) "
                                                              "VALUES (1, 1)")
                                            << vendorLines;
    QTest::newRow("agent on a project") << QStringLiteral("agent")
                                        << QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, "
                                                          "PROJECT_KEY, COMMISSION_KEY) VALUES (1, 10, 1)")
                                        << general;
}

void TestVendorCommission::deleteWithDependentsIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, dependent);
    QFETCH(QString, message);
    const Kind k = KindNamed(kind);
    InsertRecord(k.table, 1, QStringLiteral("Alder"));
    // Customer 1 and project 10 are the ones the agent dependent row names, so they are created
    // for every row before the dependent insert runs.
    test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                  "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_S_USE_FLAG) VALUES (1, 'Elk', 'Bob', '0')"));
    test_sql::Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                                  "VALUES (1, 10, 'Deer', 'Head', 'Alert')"));
    test_sql::Exec(dependent);
    DefineField(k.table, QStringLiteral("Phone"));
    StoreValue(k.table, 1, QStringLiteral("Phone"), QStringLiteral("111"));
    auto screen = openScreen(k);
    m_dialogs->planAnswer(DialogService::Answer::Ok); // "Delete record?"
    Click(screen->DBNavigator1, nbDelete);
    QVERIFY2(m_dialogs->shownEndingWith(message), qPrintable(m_dialogs->texts().join(u'|')));
    // After the refusal the record, its user values and the current position are all unchanged.
    QCOMPARE(StoredRecord(k.table, 1, k.table + QStringLiteral("_KEY")).size(), 1);
    QCOMPARE(StoredValues(k.table, 1), QStringList {QStringLiteral("Phone=111")});
    QCOMPARE(current(k, QStringLiteral("KEY")), QStringLiteral("1"));
}

// The user-field rows go with their record (the schema cascades them).
void TestVendorCommission::deleteTakesTheUserFields()
{
    QFETCH(QString, kind);
    const Kind k = KindNamed(kind);
    InsertRecord(k.table, 1, QStringLiteral("Alder"));
    InsertRecord(k.table, 2, QStringLiteral("Birch"));
    DefineField(k.table, QStringLiteral("Phone"));
    StoreValue(k.table, 1, QStringLiteral("Phone"), QStringLiteral("111"));
    StoreValue(k.table, 2, QStringLiteral("Phone"), QStringLiteral("222"));
    auto screen = openScreen(k);
    m_dialogs->planAnswer(DialogService::Answer::Ok); // "Delete record?"
    Click(screen->DBNavigator1, nbDelete);
    // Only the confirmation text is expected; a second text would mean the delete was refused.
    QVERIFY2(m_dialogs->texts().size() == 1, qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(StoredRecord(k.table, 1, k.table + QStringLiteral("_KEY")), QVariantList());
    QCOMPARE(StoredValues(k.table, 1), QStringList());
    QCOMPARE(StoredValues(k.table, 2), QStringList {QStringLiteral("Phone=222")});
    // With record 1 gone the list stands on record 2, and the user-field grid follows it to 222.
    QCOMPARE(current(k, QStringLiteral("KEY")), QStringLiteral("2"));
    QCOMPARE((DataModule_PLD->*k.userTable)->Fields(1)->AsString(), QStringLiteral("222"));
}

// The project screen reads the agents as they come: every field shown, named plainly.
void TestVendorCommission::agentUnderTheProjectScreenKeepsItsFields()
{
    InsertRecord(QStringLiteral("COMMISSION"), 1, QStringLiteral("Alder"));
    // Set directly, as if the project screen were open, without creating that screen.
    CurrentScreenCode = 3100;
    TSqlDataSet &agents = *DataModule_PLD->wwQuery_COMMISSION;
    // Opened with an explicit column list through the module's own open call, so whatever the
    // module does to fields under this screen code applies.
    DataModule_PLD->wwQueryOpen(agents,
        QStringLiteral("SELECT COMMISSION_NAME_KEY, COMMISSION_KEY, "
                       "COMMISSION_CITY, COMMISSION_ENTRY_DATE FROM COMMISSION"));
    QCOMPARE(agents.FieldCount(), 4);
    for (int i = 0; i < agents.FieldCount(); ++i) {
        QVERIFY2(agents.Fields(i)->Visible(), qPrintable(agents.Fields(i)->FieldName()));
        // Under this screen code each field keeps its plain column name as its label and stays
        // visible, and the set cannot be modified.
        QCOMPARE(agents.Fields(i)->DisplayLabel(), agents.Fields(i)->FieldName());
    }
    QVERIFY(!agents.CanModify());
    // Closed here because no screen owns this open set.
    DataModule_PLD->wwQueryClose(agents);
}

void TestVendorCommission::closingWithAPendingChangeAsks()
{
    QFETCH(QString, kind);
    const Kind k = KindNamed(kind);
    InsertRecord(k.table, 1, QStringLiteral("Alder"));
    auto screen = openScreen(k);
    Click(screen->DBNavigator1, nbEdit);
    // An edit shows the edit-mode status and disables the list so the selection cannot move.
    QCOMPARE(screen->qivStatus1->Caption().trimmed(), QStringLiteral("Database EDIT mode"));
    QVERIFY(!screen->ListGrid()->isEnabled());
    m_dialogs->planAnswer(DialogService::Answer::Cancel);
    // Answering Cancel to the close question keeps the screen open with the change still pending;
    // the second reject, answered Ok, closes it.
    screen->reject();
    QVERIFY(screen->isVisible());
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Are you sure you want to close without posting data entry?"));
    m_dialogs->planAnswer(DialogService::Answer::Ok);
    screen->reject();
    QVERIFY(!screen->isVisible());
}

QTEST_MAIN(TestVendorCommission)
#include "tst_vendor_commission.moc"
