/*
 * Qt Test cases for the customer screen, TForm_Customer. Each test seeds rows through the SQL
 * helpers in the anonymous namespace and opens a screen it owns through a unique_ptr. It then
 * drives the screen by navigator clicks, field setters, the user-field table or real key and mouse
 * events. Finally it checks the dialogs recorded by ScriptedDialogs, the rows read back by SQL and
 * the state of DataModule_PLD's customer query. The tests share the data module's datasets, the
 * globals CurrentScreenCode and Form_Customer, and the static ProjectScreen and PaymentScreen
 * factories. init creates a ModuleFixture and a dialog recorder before each test, and cleanup
 * resets the factories and destroys both afterwards.
 */
#include "../data/DataModuleTestSupport.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "ScriptedDialogs.h"
#include "data/UserFieldTable.h"
#include "data/WriteTransaction.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/IncrementalSearchBox.h"
#include "records/Customer.h"
#include "records/CustomerBalance.h"
#include "screens/HandleExcepts.h"
#include "trace/ProgramClock.h"
#include "trace/widgets/TqivStatus.h"

#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace data_module_test;

namespace {

// Any result of test_sql::Exec is dropped here, so a failing seed statement only shows up through
// later checks.
void Run(const QString &sql, const QVariantList &values = {})
{
    test_sql::Exec(sql, values);
}

// Entry and modify dates are fixed rather than today, so a test can tell a row the program never
// touched from one it rewrote with ProgramToday(); the balance defaults to 0.
void InsertCustomer(int key, const QString &last, const QString &first, double balance = 0)
{
    Run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                       "CUSTOMER_ENTRY_DATE, CUSTOMER_MODIFY_DATE, CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_S_USE_FLAG) "
                       "VALUES (?, ?, ?, ?, ?, ?, '0')"),
        {key, last, first, QDate(2020, 1, 2), QDate(2020, 1, 2), balance});
}

// Every customer shows one line of the user-field table per definition stored here, whether or not
// it has a value for it.
void DefineField(const QString &name)
{
    Run(QStringLiteral("INSERT INTO CONTROL_USER_CUSTOMER (USER_CUSTOMER_DEFINE_KEY) VALUES (?)"), {name});
}

void StoreValue(int customer, const QString &name, const QString &value)
{
    Run(QStringLiteral("INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY) "
                       "VALUES (?, ?, ?)"),
        {customer, name, value});
}

// name=value per stored row of the customer, by name as written (sorted here: a server's
// collation may order names differing only in case either way).
QStringList StoredValues(int customer)
{
    QStringList rows;
    for (const QVariantList &row :
        test_sql::Rows(QStringLiteral("SELECT CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY FROM CUSTOMER_USER "
                                      "WHERE CUSTOMER_KEY = ?"),
            {customer}))
        rows << row.at(0).toString() + QLatin1Char('=') + row.at(1).toString();
    rows.sort();
    return rows;
}

// Returns an empty list when no row matches, which is how deletion is checked; the column list is
// spliced in with arg, so it must be a literal list of column names written by the test.
QVariantList StoredCustomer(int key, const QString &columns)
{
    const QList<QVariantList> rows
        = test_sql::Rows(QStringLiteral("SELECT %1 FROM CUSTOMER WHERE CUSTOMER_KEY = ?").arg(columns), {key});
    return rows.isEmpty() ? QVariantList() : rows.first();
}

TDataSet &Customers()
{
    return *DataModule_PLD->wwQuery_CUSTOMER;
}

TDataSet &UserLines()
{
    return *DataModule_PLD->wwTable_ASCII_CUSTOMER_USER;
}

// Reads the current record as text, so the numeric key is compared as a string such as "41".
QString Current(const QString &column)
{
    return Customers().FieldByName(column).AsString();
}

// name=value per line of the user-field table, in its order.
QStringList ShownLines()
{
    // Reads each fetched row through valueAt instead of moving the table's current record, so
    // listing the lines does not change which line is current or start an edit; column 0 is the
    // field name and column 1 its value.
    QStringList lines;
    TDataSet &table = UserLines();
    for (int row = 0; row < table.fetchedRowCount(); ++row)
        lines << table.valueAt(row, *table.Fields(0)).toString() + QLatin1Char('=')
                + table.valueAt(row, *table.Fields(1)).toString();
    return lines;
}

// Sets the value of one line of the user-field table as the grid does.
void TypeUserValue(int row, const QString &value)
{
    TDataSet &table = UserLines();
    table.SetRecNo(row + 1);
    table.Edit();
    table.Fields(1)->SetAsString(value);
    table.Post();
}

// A navigator click as the program runs it: a refusal reaches the program-wide handler.
void Click(DBNavigator *navigator, TNavigateBtn button)
{
    // BtnClick reports a refusal by throwing; routing it through HandleExcepts turns it into a
    // dialog that the recorder keeps, so the test goes on and checks the text instead of aborting.
    try {
        navigator->BtnClick(button);
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
}

} // namespace

class TestCustomer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFirstCustomerByName();
    void aScreenThatFailsToOpenLeavesNothingBehind();
    void blankNamesAreRefused_data();
    void blankNamesAreRefused();
    void namesAreTrimmedAndCut();
    void namesAreCutAtAWholeCharacter_data();
    void namesAreCutAtAWholeCharacter();
    void newCustomerGetsNumberDatesAndBalance();
    void buttonsFollowTheModeAndCount();
    void titleClickSortsAndKeepsTheCustomer_data();
    void titleClickSortsAndKeepsTheCustomer();
    void clickOnTheSortColumnDoesNothing();
    void customerWithProjectsCannotBeDeleted();
    void deletingACustomerTakesItsUserFields();
    void balanceChangePostsOnlyWhenDifferent();
    void searchBoxFindsAndClearsTheOthers();
    void userFieldsShowDefinitionsAndStoreWhatWasTyped();
    void userFieldTypedIntoAnEmptyListStartsACustomer();
    void valueTypedInTheGridIsPostedWithTheCustomer();
    void userFieldsFollowTheCustomer();
    void cancelRestoresTheUserValues();
    void refusedPostThenCancelKeepsTheTableHonest();
    void refusedWriteBackKeepsTheOldValues();
    void closingWithAPendingChangeAsks();

private:
    std::unique_ptr<TForm_Customer> openScreen();
    void postNew(TForm_Customer &screen, const QString &last, const QString &first);

    // Both are created in init and destroyed in cleanup; a screen made by openScreen belongs to
    // the test and is gone before cleanup runs.
    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestCustomer::init()
{
    m_fixture = std::make_unique<ModuleFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // Reset before and after each test, so factories set by one test never reach the next; with a
    // null factory the Project and Payment buttons stay disabled.
    TForm_Customer::ProjectScreen = nullptr;
    TForm_Customer::PaymentScreen = nullptr;
}

void TestCustomer::cleanup()
{
    TForm_Customer::ProjectScreen = nullptr;
    TForm_Customer::PaymentScreen = nullptr;
    m_dialogs.reset();
    m_fixture.reset();
}

std::unique_ptr<TForm_Customer> TestCustomer::openScreen()
{
    // Unlike the supplies test, this does not wait for exposure; tests that need key events or an
    // active window wait for it themselves.
    auto screen = std::make_unique<TForm_Customer>();
    screen->show();
    return screen;
}

void TestCustomer::postNew(TForm_Customer &screen, const QString &last, const QString &first)
{
    // All three steps go through Click, so a refused post leaves the query in dsInsert with the
    // typed names and a recorded dialog.
    Click(screen.DBNavigator1, nbInsert);
    Customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(last);
    Customers().FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(first);
    Click(screen.DBNavigator1, nbPost);
}

void TestCustomer::opensOnTheFirstCustomerByName()
{
    // By last name, Elk sorts before Moose, so the screen is expected to open on Elk.
    InsertCustomer(7, QStringLiteral("Moose"), QStringLiteral("Ann"));
    InsertCustomer(3, QStringLiteral("Elk"), QStringLiteral("Bob"));
    auto screen = openScreen();
    // The screen code is 2000 while the screen is open and 0 once it is destroyed.
    QCOMPARE(CurrentScreenCode, 2000);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Customer Information"));
    QCOMPARE(screen->width(), 796);
    QCOMPARE(Current(QStringLiteral("CUSTOMER_LAST_NAME_KEY")), QStringLiteral("Elk"));
    TDataGrid *grid = screen->wwDBGrid_CUSTOMER;
    QCOMPARE(grid->ColumnCount(), 3);
    QCOMPARE(grid->ColumnField(0)->DisplayLabel(), QStringLiteral("Last Name"));
    QCOMPARE(grid->ColumnField(2)->DisplayLabel(), QStringLiteral("Number"));
    QCOMPARE(screen->AddressPageControl->currentIndex(), 0);
    QCOMPARE(screen->focusWidget(), screen->LastName);
    // The three boxes sit under their columns, right of the address pages.
    QVERIFY(screen->wwIncrementalSearch_LastName->y() > grid->y() + grid->height());
    QVERIFY(screen->wwIncrementalSearch_FirstName->x() > screen->wwIncrementalSearch_LastName->x());
    QVERIFY(grid->x() > screen->AddressPageControl->x() + screen->AddressPageControl->width());
    // Destroying the screen must clear the screen code and close the customer query.
    screen.reset();
    QCOMPARE(CurrentScreenCode, 0);
    QVERIFY(!Customers().Active());
}

void TestCustomer::aScreenThatFailsToOpenLeavesNothingBehind()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    // Without the user-field definition table the constructor throws.
    ExecSql(QSqlDatabase::database(PLD_Data_Database), QStringLiteral("DROP TABLE CONTROL_USER_CUSTOMER"));
    bool failed = false;
    try {
        // When a constructor throws, the object's destructor never runs, so the checks below show
        // the constructor undoes its own setup: Form_Customer null, code 0, query closed.
        TForm_Customer screen;
    } catch (const std::exception &) {
        failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(Form_Customer, nullptr);
    QCOMPARE(CurrentScreenCode, 0);
    QVERIFY(!Customers().Active());
}

void TestCustomer::blankNamesAreRefused_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // Empty text, a run of blanks and tabs and a single NUL character each count as a blank last
    // name; the last column names the edit expected to get the focus.
    QTest::newRow("last empty") << QString() << QStringLiteral("Ann") << QStringLiteral("Last Name cannot be blank")
                                << QStringLiteral("LastName");
    QTest::newRow("last blanks and tabs") << QStringLiteral(" \t \t") << QStringLiteral("Ann")
                                          << QStringLiteral("Last Name cannot be blank") << QStringLiteral("LastName");
    QTest::newRow("last NUL") << QString(QChar(0)) << QStringLiteral("Ann")
                              << QStringLiteral("Last Name cannot be blank") << QStringLiteral("LastName");
    QTest::newRow("first blanks") << QStringLiteral("Moose") << QStringLiteral("   ")
                                  << QStringLiteral("First Name cannot be blank") << QStringLiteral("FirstName");
}

void TestCustomer::blankNamesAreRefused()
{
    QFETCH(QString, last);
    QFETCH(QString, first);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    auto screen = openScreen();
    postNew(*screen, last, first);
    QVERIFY2(m_dialogs->shownEndingWith(message), qPrintable(m_dialogs->texts().join(u'|')));
    // The refused record stays in insert mode with the typed first name and the focus on the
    // offending edit, and no row is written.
    QCOMPARE(Customers().State(), dsInsert);
    QCOMPARE(Current(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).trimmed(), first.trimmed());
    QCOMPARE(screen->focusWidget()->objectName(), focused);
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 0);
}

void TestCustomer::namesAreTrimmedAndCut()
{
    auto screen = openScreen();
    // The field's Size is the cut length: with a size of 20, the 25 x's set below are stored as
    // 20.
    const int width = Customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).Size();
    postNew(*screen, QStringLiteral("  Moose  "), QStringLiteral(" Ann"));
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(StoredCustomer(1, QStringLiteral("CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY")),
        QVariantList({QStringLiteral("Moose"), QStringLiteral("Ann")}));

    // Longer than the column: cut, not refused (set from code, past the edit's limit).
    Click(screen->DBNavigator1, nbInsert);
    Customers().FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Bob"));
    // Set on the field directly, past the edit's maximum length, so only the cut before the post
    // shortens it.
    Customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QString(width + 5, u'x'));
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(StoredCustomer(2, QStringLiteral("CUSTOMER_LAST_NAME_KEY")).value(0).toString(), QString(width, u'x'));
}

void TestCustomer::namesAreCutAtAWholeCharacter_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("set on the field") << false;
    QTest::newRow("put into the edit") << true;
}

// The edit's limit and the cut before the post both stop before a character made of two
// UTF-16 units; the database then holds the same text on either dialect.
void TestCustomer::namesAreCutAtAWholeCharacter()
{
    QFETCH(bool, typed);
    // Nineteen A's, then an emoji of two UTF-16 units, then B make 22 units against a size of 20.
    // Unit 20 would be the first half of the pair, so both the edit's limit and the cut stop at 19
    // A's, dropping the emoji and B.
    const QString name = QString(19, u'A') + QStringLiteral("\U0001F600B");
    auto screen = openScreen();
    QCOMPARE(Customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).Size(), 20);
    Click(screen->DBNavigator1, nbInsert);
    Customers().FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Ann"));
    if (typed) {
        screen->LastName->setFocus();
        screen->LastName->insert(name);
        QCOMPARE(screen->LastName->text(), QString(19, u'A'));
    } else {
        Customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(name);
    }
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    const QVariant stored = test_sql::Scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER"));
    QCOMPARE(stored.toString(), QString(19, u'A'));
    // The parameterised match shows the stored text equals the 19 A's exactly, not only after
    // conversion.
    QCOMPARE(test_sql::Count(
                 QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_LAST_NAME_KEY = ?"), {QString(19, u'A')}),
        1);
}

void TestCustomer::newCustomerGetsNumberDatesAndBalance()
{
    InsertCustomer(1, QStringLiteral("Elk"), QStringLiteral("Bob"));
    // With a counter row for CUSTOMER at 41 and existing keys 1 and 40, the new customer is
    // expected to be stored under 41.
    Run(QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES ('CUSTOMER', 41)"));
    InsertCustomer(40, QStringLiteral("Zebra"), QStringLiteral("Zed"));
    auto screen = openScreen();
    postNew(*screen, QStringLiteral("Moose"), QStringLiteral("Ann"));
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    const QVariantList row
        = StoredCustomer(41, QStringLiteral("CUSTOMER_ENTRY_DATE, CUSTOMER_MODIFY_DATE, CUSTOMER_BALANCE_OUTSTANDING"));
    QCOMPARE(row.size(), 3);
    // Both dates come from the program clock, not the system clock.
    QCOMPARE(row.at(0).toDate(), ProgramToday());
    QCOMPARE(row.at(1).toDate(), ProgramToday());
    QCOMPARE(row.at(2).toDouble(), 0.0);
    // Selected in the grid after the post, between Elk and Zebra.
    QCOMPARE(Customers().State(), dsBrowse);
    QCOMPARE(Current(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("41"));
    // Sorted by last name, Elk, Moose and Zebra put the new customer at row 1.
    QCOMPARE(screen->wwDBGrid_CUSTOMER->currentIndex().row(), 1);
}

void TestCustomer::buttonsFollowTheModeAndCount()
{
    // Factories that build a plain QDialog are enough for the Project and Payment buttons to be
    // enabled once a customer exists.
    TForm_Customer::ProjectScreen = [](QWidget *parent) { return new QDialog(parent); };
    TForm_Customer::PaymentScreen = [](QWidget *parent) { return new QDialog(parent); };
    auto screen = openScreen();
    // With no customer, only Insert is offered and both buttons are disabled.
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert));
    QVERIFY(!screen->BitBtn_Project->isEnabled());
    QVERIFY(!screen->BitBtn_Payment->isEnabled());

    Click(screen->DBNavigator1, nbInsert);
    // In insert mode only Post and Cancel show; the grid is disabled and the search boxes are
    // hidden, so the user cannot move off the new record.
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbPost | nbCancel);
    QCOMPARE(screen->qivStatus1->Caption().trimmed(), QStringLiteral("Database INSERT mode"));
    QVERIFY(!screen->wwDBGrid_CUSTOMER->isEnabled());
    QVERIFY(!screen->wwIncrementalSearch_LastName->isVisible());
    Customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Moose"));
    Customers().FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Ann"));
    Click(screen->DBNavigator1, nbPost);

    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbInsert | nbDelete | nbEdit);
    QVERIFY(screen->BitBtn_Project->isEnabled());
    QVERIFY(screen->BitBtn_Payment->isEnabled());
    QVERIFY(screen->wwDBGrid_CUSTOMER->isEnabled());
    QVERIFY(screen->wwIncrementalSearch_LastName->isVisible());

    // Edit mode also disables the Project and Payment buttons, and Cancel enables them again.
    Click(screen->DBNavigator1, nbEdit);
    QCOMPARE(screen->qivStatus1->Caption().trimmed(), QStringLiteral("Database EDIT mode"));
    QVERIFY(!screen->BitBtn_Project->isEnabled());
    QVERIFY(!screen->BitBtn_Payment->isEnabled());
    Click(screen->DBNavigator1, nbCancel);
    QVERIFY(screen->BitBtn_Project->isEnabled());

    // Without the screens they open, the buttons stay unusable.
    TForm_Customer::ProjectScreen = nullptr;
    TForm_Customer::PaymentScreen = nullptr;
    Click(screen->DBNavigator1, nbEdit);
    Click(screen->DBNavigator1, nbCancel);
    QVERIFY(!screen->BitBtn_Project->isEnabled());
    QVERIFY(!screen->BitBtn_Payment->isEnabled());
}

void TestCustomer::titleClickSortsAndKeepsTheCustomer_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("sortOrder");
    QTest::addColumn<QStringList>("order");
    // SortOrder 0 is last name, 1 first name and 2 number. By first name, Zoe(1), Amy(2) and
    // Bea(3) give 2, 3, 1; by number 1, 2, 3; back to last name, Alder(3), Birch(1) and Cedar(2)
    // give 3, 1, 2.
    QTest::newRow("first name") << QStringList {QStringLiteral("CUSTOMER_FIRST_NAME_KEY")} << 1
                                << QStringList {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")};
    QTest::newRow("number") << QStringList {QStringLiteral("CUSTOMER_KEY")} << 2
                            << QStringList {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    QTest::newRow("last name again") << QStringList {QStringLiteral("CUSTOMER_FIRST_NAME_KEY"),
        QStringLiteral("CUSTOMER_LAST_NAME_KEY")}
                                     << 0
                                     << QStringList {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")};
}

void TestCustomer::titleClickSortsAndKeepsTheCustomer()
{
    QFETCH(QStringList, titles);
    QFETCH(int, sortOrder);
    QFETCH(QStringList, order);
    InsertCustomer(1, QStringLiteral("Birch"), QStringLiteral("Zoe"));
    InsertCustomer(2, QStringLiteral("Cedar"), QStringLiteral("Amy"));
    InsertCustomer(3, QStringLiteral("Alder"), QStringLiteral("Bea"));
    auto screen = openScreen();
    // Customer 1 is made current first, so the check after the sort shows the same customer stays
    // current while its row moves.
    QVERIFY(Customers().Locate(QStringLiteral("CUSTOMER_KEY"), 1));
    for (const QString &title : titles)
        screen->wwDBGrid_CUSTOMERTitleButtonClick(title);
    QCOMPARE(screen->SortOrder(), sortOrder);
    QCOMPARE(Current(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("1"));
    QStringList keys;
    for (int row = 0; row < Customers().fetchedRowCount(); ++row)
        keys << Customers().valueAt(row, Customers().FieldByName(QStringLiteral("CUSTOMER_KEY"))).toString();
    QCOMPARE(keys, order);
    // The title image follows the sort column while the screen is the active window.
    QApplication::setActiveWindow(screen.get());
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    screen->wwDBGrid_CUSTOMER->RefreshTitles();
    QCOMPARE(
        screen->wwDBGrid_CUSTOMER->model()->headerData(sortOrder, Qt::Horizontal, Qt::DecorationRole).isNull(), false);
    QVERIFY(screen->wwDBGrid_CUSTOMER->model()
                ->headerData((sortOrder + 1) % 3, Qt::Horizontal, Qt::DecorationRole)
                .isNull());
}

void TestCustomer::clickOnTheSortColumnDoesNothing()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    auto screen = openScreen();
    // The screen opens sorted by last name, so a click on that title must keep SortOrder 0 and run
    // nothing that writes wwQueryCustomerSort to the trace.
    m_fixture->clearTrace();
    screen->wwDBGrid_CUSTOMERTitleButtonClick(QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
    QCOMPARE(screen->SortOrder(), 0);
    QVERIFY(!m_fixture->traceLines().join(u'\n').contains(QStringLiteral("wwQueryCustomerSort")));
}

void TestCustomer::customerWithProjectsCannotBeDeleted()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    Run(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                       "VALUES (1, 10, 'Deer', 'Head', 'Alert')"));
    auto screen = openScreen();
    // The planned Ok answers the delete confirmation, so the refusal that follows comes from the
    // project check.
    m_dialogs->planAnswer(DialogService::Answer::Ok); // "Delete record?"
    Click(screen->DBNavigator1, nbDelete);
    QVERIFY2(m_dialogs->shownEndingWith(QStringLiteral("Cannot delete because there are projects for this customer.")),
        qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(StoredCustomer(1, QStringLiteral("CUSTOMER_KEY")).size(), 1);
    QCOMPARE(Current(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("1"));
}

void TestCustomer::deletingACustomerTakesItsUserFields()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    InsertCustomer(2, QStringLiteral("Birch"), QStringLiteral("Amy"));
    DefineField(QStringLiteral("Phone"));
    StoreValue(1, QStringLiteral("Phone"), QStringLiteral("111"));
    StoreValue(2, QStringLiteral("Phone"), QStringLiteral("222"));
    auto screen = openScreen();
    m_dialogs->planAnswer(DialogService::Answer::Ok); // "Delete record?"
    Click(screen->DBNavigator1, nbDelete);
    // Only the confirmation was shown; customer 1 and its user values are gone, and customer 2
    // becomes current with its own value.
    QVERIFY2(m_dialogs->texts().size() == 1, qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(StoredCustomer(1, QStringLiteral("CUSTOMER_KEY")), QVariantList());
    QCOMPARE(StoredValues(1), QStringList());
    QCOMPARE(Current(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("2"));
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=222")});
}

void TestCustomer::balanceChangePostsOnlyWhenDifferent()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"), 125.50);
    auto screen = openScreen();
    // A pending balance equal to the stored 125.50 counts as no change, and the modify date stays
    // as seeded.
    PendingCustomerBalance = 125.50;
    QVERIFY(!TestProjectBalanceChange());
    QCOMPARE(StoredCustomer(1, QStringLiteral("CUSTOMER_MODIFY_DATE")).value(0).toDate(), QDate(2020, 1, 2));

    Run(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                       "PROJECT_BALANCE_OUTSTANDING) VALUES (1, 10, 'Deer', 'Head', 'Alert', 80.25)"));
    Run(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                       "PROJECT_BALANCE_OUTSTANDING) VALUES (1, 11, 'Duck', 'Flying', 'Alert', 20)"));
    // The tally stores the sum; the screen only reads its row again to show it.
    PendingCustomerBalance = TallyProjectBalanceOutstanding();
    QCOMPARE(PendingCustomerBalance, 100.25);
    const QVariantList row = StoredCustomer(1, QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_MODIFY_DATE"));
    QCOMPARE(row.at(0).toDouble(), 100.25);
    QCOMPARE(row.at(1).toDate(), ProgramToday());
    QVERIFY(TestProjectBalanceChange());
    QCOMPARE(Customers().FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).AsFloat(), 100.25);
    QCOMPARE(Customers().State(), dsBrowse);
    QVERIFY(!TestProjectBalanceChange());
}

void TestCustomer::searchBoxFindsAndClearsTheOthers()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    InsertCustomer(2, QStringLiteral("Birch"), QStringLiteral("Amy"));
    InsertCustomer(3, QStringLiteral("Birchwood"), QStringLiteral("Bea"));
    auto screen = openScreen();
    // Typing into one search box empties the others: "bir" locates Birch (2) and clears the number
    // box, and the extra "chw" makes "birchw", which moves on to Birchwood (3).
    screen->wwIncrementalSearch_Number->setText(QStringLiteral("1"));
    QTest::keyClicks(screen->wwIncrementalSearch_LastName, QStringLiteral("bir"));
    QCOMPARE(Current(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("2"));
    QCOMPARE(screen->wwIncrementalSearch_Number->text(), QString());
    QTest::keyClicks(screen->wwIncrementalSearch_LastName, QStringLiteral("chw"));
    QCOMPARE(Current(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("3"));
}

void TestCustomer::userFieldsShowDefinitionsAndStoreWhatWasTyped()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    DefineField(QStringLiteral("Phone"));
    DefineField(QStringLiteral("Email"));
    // Email with a value comes first. The blank lines then come as email before Phone, an order in
    // which case is ignored; a plain code-point order would put Phone first.
    DefineField(QStringLiteral("email")); // differs only in case: its own line
    StoreValue(1, QStringLiteral("Email"), QStringLiteral("zoe@example.com"));
    auto screen = openScreen();
    // Stored lines first, then the other definitions in the order people read them.
    QCOMPARE(ShownLines(),
        QStringList({QStringLiteral("Email=zoe@example.com"), QStringLiteral("email="), QStringLiteral("Phone=")}));
    QCOMPARE(screen->wwDBGrid_ASCII_CUSTOMER_USER->ColumnField(0)->DisplayLabel(), QStringLiteral("Item"));

    // A value longer than 30 is cut; only what was typed is written (a blank line stays
    // unstored, so it cannot overwrite another workstation's value).
    TypeUserValue(2, QStringLiteral("555-0100 ext 1234567890123456789"));
    // Typing into the user-field table puts the customer query into edit mode, so the navigator's
    // Post stores it.
    QCOMPARE(Customers().State(), dsEdit);
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(StoredValues(1),
        QStringList({QStringLiteral("Email=zoe@example.com"), QStringLiteral("Phone=555-0100 ext 12345678901234567")}));
    QCOMPARE(ShownLines(),
        QStringList({QStringLiteral("Email=zoe@example.com"), QStringLiteral("Phone=555-0100 ext 12345678901234567"),
            QStringLiteral("email=")}));

    // A definition added later shows as a blank line.
    DefineField(QStringLiteral("Club"));
    screen.reset();
    screen = openScreen();
    QVERIFY(ShownLines().contains(QStringLiteral("Club=")));
}

// With no customer yet, typing a user field starts a new customer and keeps the value.
void TestCustomer::userFieldTypedIntoAnEmptyListStartsACustomer()
{
    DefineField(QStringLiteral("Phone"));
    auto screen = openScreen();
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=")});
    // With no customer, the typed value puts the customer query into insert mode; after the post
    // it is stored under the new customer's key 1.
    TypeUserValue(0, QStringLiteral("555-0100"));
    QCOMPARE(Customers().State(), dsInsert);
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=555-0100")});
    Customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Moose"));
    Customers().FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Ann"));
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(StoredValues(1), QStringList {QStringLiteral("Phone=555-0100")});
}

// As the user does it: type into the grid's value cell, then press the navigator's Post.
void TestCustomer::valueTypedInTheGridIsPostedWithTheCustomer()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    DefineField(QStringLiteral("Phone"));
    auto screen = openScreen();
    // Key events reach the grid only when the window is active.
    QApplication::setActiveWindow(screen.get());
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    TDataGrid *grid = screen->wwDBGrid_ASCII_CUSTOMER_USER;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // The first key opens the cell editor and becomes its first character, so the rest is typed
    // into that editor; the Post click has to commit the open editor's text.
    QTest::keyClick(grid, Qt::Key_5);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid); // the first key opened the cell editor
    QTest::keyClicks(editor, QStringLiteral("55-0199"));
    QCOMPARE(Customers().State(), dsEdit);
    QToolButton *post = screen->DBNavigator1->Button(nbPost);
    QVERIFY(post->isVisible());
    QTest::mouseClick(post, Qt::LeftButton);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(Customers().State(), dsBrowse);
    QCOMPARE(StoredValues(1), QStringList {QStringLiteral("Phone=555-0199")});
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=555-0199")});
}

void TestCustomer::userFieldsFollowTheCustomer()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    InsertCustomer(2, QStringLiteral("Birch"), QStringLiteral("Amy"));
    DefineField(QStringLiteral("Phone"));
    StoreValue(1, QStringLiteral("Phone"), QStringLiteral("111"));
    auto screen = openScreen();
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=111")});
    // Moving between customers reloads the lines: customer 2 has no stored value.
    Customers().Next();
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=")});
    Customers().Prior();
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=111")});
    // A sort re-reads the list and stays on the same customer's values.
    screen->wwDBGrid_CUSTOMERTitleButtonClick(QStringLiteral("CUSTOMER_KEY"));
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=111")});
}

void TestCustomer::cancelRestoresTheUserValues()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    DefineField(QStringLiteral("Phone"));
    StoreValue(1, QStringLiteral("Phone"), QStringLiteral("111"));
    auto screen = openScreen();
    // Cancel drops the typed 999 from the table and leaves the stored row alone.
    TypeUserValue(0, QStringLiteral("999"));
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=999")});
    Click(screen->DBNavigator1, nbCancel);
    QCOMPARE(Customers().State(), dsBrowse);
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=111")});
    QCOMPARE(StoredValues(1), QStringList {QStringLiteral("Phone=111")});
}

// The database refuses the post (a duplicate key); after the cancel the table must again
// follow the customer the user moves to.
void TestCustomer::refusedPostThenCancelKeepsTheTableHonest()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    InsertCustomer(2, QStringLiteral("Birch"), QStringLiteral("Amy"));
    DefineField(QStringLiteral("Phone"));
    StoreValue(1, QStringLiteral("Phone"), QStringLiteral("111"));
    StoreValue(2, QStringLiteral("Phone"), QStringLiteral("222"));
    // The counter hands out a number already taken.
    Run(QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES ('CUSTOMER', 2)"));
    auto screen = openScreen();
    postNew(*screen, QStringLiteral("Cedar"), QStringLiteral("Bea"));
    QVERIFY(!m_dialogs->shown().isEmpty());
    QCOMPARE(Customers().State(), dsInsert);
    Click(screen->DBNavigator1, nbCancel);
    QCOMPARE(Current(QStringLiteral("CUSTOMER_KEY")), QStringLiteral("1"));
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=111")});
    Customers().Next();
    QCOMPARE(ShownLines(), QStringList {QStringLiteral("Phone=222")});
}

// The row and its user fields commit together: the database refuses a user-field row
// after the customer's row was written, and neither is changed. The post stays pending
// with what was typed; the cancel shows the stored values again.
void TestCustomer::refusedWriteBackKeepsTheOldValues()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    DefineField(QStringLiteral("Phone"));
    DefineField(QStringLiteral("Email"));
    StoreValue(1, QStringLiteral("Phone"), QStringLiteral("111"));
    StoreValue(1, QStringLiteral("Email"), QStringLiteral("old@example.com"));
    auto screen = openScreen();
    TypeUserValue(0, QStringLiteral("new@example.com"));
    QCOMPARE(Customers().State(), dsEdit);
    Customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Aspen"));
    // A second line of the same name: the database refuses that row.
    TDataSet &table = UserLines();
    // The appended line repeats Phone, so the database refuses its row after the customer row was
    // written.
    table.Append();
    table.Fields(0)->SetAsString(QStringLiteral("Phone"));
    table.Fields(1)->SetAsString(QStringLiteral("333"));
    table.Post();
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(
        m_dialogs->shownEndingWith(QStringLiteral("Duplicate key value")), qPrintable(m_dialogs->texts().join(u'|')));
    // Neither the customer's name nor its values changed in the database, while the screen keeps
    // Aspen, the edit mode and all three typed lines; no write transaction is left open.
    QCOMPARE(StoredCustomer(1, QStringLiteral("CUSTOMER_LAST_NAME_KEY")), QVariantList {QStringLiteral("Alder")});
    QCOMPARE(StoredValues(1), QStringList({QStringLiteral("Email=old@example.com"), QStringLiteral("Phone=111")}));
    QCOMPARE(Customers().State(), dsEdit);
    QCOMPARE(Current(QStringLiteral("CUSTOMER_LAST_NAME_KEY")), QStringLiteral("Aspen"));
    QCOMPARE(ShownLines().size(), 3);
    QCOMPARE(WriteTransaction::openOn(PLD_Data_Database), 0);
    Click(screen->DBNavigator1, nbCancel);
    QCOMPARE(Current(QStringLiteral("CUSTOMER_LAST_NAME_KEY")), QStringLiteral("Alder"));
    QCOMPARE(ShownLines(), QStringList({QStringLiteral("Email=old@example.com"), QStringLiteral("Phone=111")}));
}

void TestCustomer::closingWithAPendingChangeAsks()
{
    InsertCustomer(1, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    auto screen = openScreen();
    Click(screen->DBNavigator1, nbEdit);
    // Cancel at the close question keeps the screen open; Ok lets reject close it.
    m_dialogs->planAnswer(DialogService::Answer::Cancel);
    screen->reject();
    QVERIFY(screen->isVisible());
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Are you sure you want to close without posting data entry?"));
    m_dialogs->planAnswer(DialogService::Answer::Ok);
    screen->reject();
    QVERIFY(!screen->isVisible());
}

QTEST_MAIN(TestCustomer)
#include "tst_customer.moc"
