// The Project screen on a real database: its choosers, the checks of a post in their
// order, a new project's defaults and number, the pages that follow the project, and the
// customer's balance it leaves behind.

#include "../data/DataModuleTestSupport.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "ScriptedDialogs.h"
#include "data/UserFieldTable.h"
#include "platform/DBComboBox.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBRadioGroup.h"
#include "platform/DataGrid.h"
#include "records/Customer.h"
#include "records/CustomerBalance.h"
#include "records/Project.h"
#include "screens/HandleExcepts.h"
#include "trace/ProgramClock.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace data_module_test;

namespace {

// Drives the project screen against a seeded database and checks what the project dataset, the
// stored rows and the scripted dialogs show after each user step. Each test starts from init's
// fresh fixture, with one business row that applies no sales tax and a small species, pose and
// action catalogue, and then seeds its own customers and projects through the helpers below.
// Screens open the way the customer screen opens them, with the customer dataset positioned first.
// User actions go through Pick and Click, so choosers fire activated and refusals reach the
// scripted dialogs instead of escaping as exceptions. Column reads the screen's current row and
// Stored reads the committed table, which lets a test tell a pending change from a posted one.
const QString Mallard = QStringLiteral("Mallard");
const QString Deer = QStringLiteral("White-tail Deer");
const QString Bear = QStringLiteral("Black Bear");

// QVERIFY inside a void helper records the failure and returns from the helper only, so the
// calling test goes on and fails later on the missing data rather than stopping here.
void Run(const QString &sql, const QVariantList &values = {})
{
    QVERIFY(test_sql::Exec(sql, values));
}

// Deletes first so the table always holds exactly one business row; the option string is one of
// the values the tests pass in: "NONE", "STATE" or "ALL".
void SeedBusiness(const QString &option, const QString &state, double rate)
{
    Run(QStringLiteral("DELETE FROM CONTROL_BUSINESS"));
    Run(QStringLiteral("INSERT INTO CONTROL_BUSINESS (BUSINESS_NAME, BUSINESS_STATE, BUSINESS_SALESTAX, "
                       "BUSINESS_OPTION_SALESTAX) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("Prairie Taxidermy"), state, rate, option});
}

// Mallard (a migratory bird, flat 325.00), deer (per unit 12.50) and bear (flat, two poses).
void SeedCatalogue()
{
    // Only CONTROL_SPECIES is cleared here; the pose and action rows rely on the fixture starting
    // from empty tables.
    Run(QStringLiteral("DELETE FROM CONTROL_SPECIES"));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {Mallard, 1}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {Deer, 0}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {Bear, 0}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {Mallard, QStringLiteral("Flying"), 325.0, 0}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {Deer, QStringLiteral("Life Size"), 12.5, 1}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {Bear, QStringLiteral("Rug"), 900.0, 0}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {Bear, QStringLiteral("Standing"), 2400.0, 0}));
    // Flying Mallard gets two actions and every other pose gets one, and the chooser lists that
    // the tests compare depend on exactly these rows.
    for (const auto &[species, pose, action] :
        QList<std::tuple<QString, QString, QString>> {{Mallard, QStringLiteral("Flying"), QStringLiteral("Landing")},
            {Mallard, QStringLiteral("Flying"), QStringLiteral("Taking Off")},
            {Deer, QStringLiteral("Life Size"), QStringLiteral("Alert")},
            {Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth")},
            {Bear, QStringLiteral("Standing"), QStringLiteral("Roaring")}})
        QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_ACTION"), {species, pose, action}));
}

// The first name is always "Ann", so the screen title the tests expect reads "<last>, Ann".
void SeedCustomer(int key, const QString &last, const QString &state = QStringLiteral("MT"), double balance = 0)
{
    Run(QStringLiteral(
            "INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
            "CUSTOMER_P_STATE, CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_S_USE_FLAG) VALUES (?, ?, ?, ?, ?, '0')"),
        {key, last, QStringLiteral("Ann"), state, balance});
}

// The pay, tax and line-item balances start at 0 and both type columns at '%', the same defaults a
// new project gets; the sales tax and the deposit request stay null.
void SeedProject(int customer, int key, const QString &species, const QString &pose, const QString &action,
    double base = 0, double outstanding = 0)
{
    Run(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                       "PROJECT_BASE_RATE, PROJECT_BALANCE_OUTSTANDING, PROJECT_BALANCE_PAY, "
                       "PROJECT_BALANCE_TAX_LINEITEM, PROJECT_BALANCE_LINEITEM, EXPAND_CHAR10, EXPAND_CHAR16, "
                       "EXPAND_INT1) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, '%', '%', 0)"),
        {customer, key, species, pose, action, base, outstanding});
}

// The data module's project dataset, which is the one the screen edits, so its current row is the
// screen's current project.
TDataSet &Projects()
{
    return *DataModule_PLD->wwQuery_PROJECT;
}

// Reads the field on the current row, pending edits included; Stored is the one to use for what is
// committed.
TField &Column(const char *name)
{
    return Projects().FieldByName(QString::fromLatin1(name));
}

// The chooser's texts in display order, so a comparison also checks the order.
QStringList Items(const QComboBox *chooser)
{
    QStringList items;
    for (int i = 0; i < chooser->count(); ++i)
        items << chooser->itemText(i);
    return items;
}

// A pick in a chooser as the user makes it.
void Pick(DBComboBox *chooser, const QString &item)
{
    // findText matches exactly; when the item is missing the failure message lists what the
    // chooser did hold.
    const int index = chooser->findText(item);
    QVERIFY2(index >= 0, qPrintable(item + QStringLiteral(" not in ") + Items(chooser).join(u',')));
    chooser->setCurrentIndex(index);
    // setCurrentIndex alone never emits activated, because Qt emits it only for user interaction,
    // so it is emitted here to reach the screen's handlers the way a real pick does.
    emit chooser->activated(index);
}

// A navigator click as the program runs it: a refusal reaches the program-wide handler.
void Click(DBNavigator *navigator, TNavigateBtn button)
{
    // Only exceptions derived from std::exception are caught; HandleExcepts shows them through the
    // dialog service, which is where the tests look for refusal messages.
    try {
        navigator->BtnClick(button);
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
}

// The column name is spliced into the SQL text because a placeholder cannot name a column, while
// the project key is bound; an absent row gives an invalid QVariant.
QVariant Stored(int project, const char *column)
{
    return test_sql::Scalar(
        QStringLiteral("SELECT %1 FROM PROJECT WHERE PROJECT_KEY = ?").arg(QString::fromLatin1(column)), {project});
}

} // namespace

// Each slot runs between init and cleanup, so no test sees another test's rows, dialogs or screen
// factory.
class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheCustomersFirstProject();
    void choosersHoldOneItemInBrowseAndFullListsInEdit();
    void speciesChangeEmptiesPoseAndAction();
    void poseChangeRepricesAndEmptiesTheAction_data();
    void poseChangeRepricesAndEmptiesTheAction();
    void postChecksRunInOrder_data();
    void postChecksRunInOrder();
    void insertWithoutACustomerIsRefused();
    void newProjectGetsDefaultsCounterNumberAndDates_data();
    void newProjectGetsDefaultsCounterNumberAndDates();
    void fixedDepositAboveTheBalanceIsRefusedOnMain();
    void customerBalanceFollowsTheProjectsAfterClosing();
    void detailPagesWaitForSpeciesPoseAndAction();
    void migratoryPageOnlyForAMigratorySpecies();
    void measurePageInTheScreenPricesTheProject();
    void leavingMainWithAPendingChangeAsks_data();
    void leavingMainWithAPendingChangeAsks();
    void deleteAsksAndTakesTheUserFields_data();
    void deleteAsksAndTakesTheUserFields();
    void userFieldsAreWrittenWithTheProject();
    void customersProjectButtonOpensItAndStoresTheBalance();
    void twoProjectsAndAPaymentLeaveTheCustomerAtTheirSum();
    void menuOpensTheCatalogueInPlainMode_data();
    void menuOpensTheCatalogueInPlainMode();
    void aSpeciesChosenWhileBrowsingStartsTheProjectWithIt();
    void anAmountBeyondItsRangeIsRefused_data();
    void anAmountBeyondItsRangeIsRefused();
    void theScreenClosesOnThePaymentPage();
    void everyListPageShowsItsOwnRowsMode_data();
    void everyListPageShowsItsOwnRowsMode();

private:
    // Returns the screen already shown; destroying it is what closes it and gives back the
    // customer screen code.
    std::unique_ptr<TForm_Project> openScreen(int customer);
    // An empty species, pose or action is skipped, which is how the post checks leave those fields
    // blank.
    void startNewProject(TForm_Project &screen, const QString &species, const QString &pose, const QString &action);

    // Owns the database and data module for one test; it is replaced in init and dropped in
    // cleanup.
    std::unique_ptr<ModuleFixture> m_fixture;
    // Records every message shown and hands out the answers that tests plan in advance, in order.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// The business row has option NONE at a 0 rate, so a new project gets no default sales tax unless
// a test seeds another business.
void TestProject::init()
{
    m_fixture = std::make_unique<ModuleFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    SeedBusiness(QStringLiteral("NONE"), QStringLiteral("MT"), 0);
    SeedCatalogue();
}

void TestProject::cleanup()
{
    // Two tests install a project-screen factory on the customer screen, so it is cleared here in
    // case one failed before its own reset; the dialogs are dropped before the fixture, the
    // reverse of the order init made them.
    TForm_Customer::ProjectScreen = nullptr;
    m_dialogs.reset();
    m_fixture.reset();
}

// The customer screen's dataset on the customer, as the customer screen leaves it when
// it opens the project screen.
std::unique_ptr<TForm_Project> TestProject::openScreen(int customer)
{
    // Sort order 2 of the customer list is the one the customer screen opens with, and the screen
    // code is pushed the same way.
    openUnder(ScreenCode_Customer, *DataModule_PLD->wwQuery_CUSTOMER, TForm_Customer::SortedSql(2));
    // Key 0 skips the locate; with no customers seeded the customer dataset is then empty, the
    // case the insert refusal needs.
    if (customer)
        DataModule_PLD->wwQuery_CUSTOMER->Locate(QStringLiteral("CUSTOMER_KEY"), customer);
    auto screen = std::make_unique<TForm_Project>();
    // Shown so that page, button and widget visibility can be asserted.
    screen->show();
    return screen;
}

void TestProject::startNewProject(
    TForm_Project &screen, const QString &species, const QString &pose, const QString &action)
{
    // The insert goes through Click, so a refused insert surfaces as a dialog and not as an
    // exception.
    Click(screen.DBNavigator1, nbInsert);
    if (!species.isEmpty())
        Pick(screen.wwDBComboBox_Species, species);
    if (!pose.isEmpty())
        Pick(screen.wwDBComboBox_Pose, pose);
    if (!action.isEmpty())
        Pick(screen.wwDBComboBox_Action, action);
}

void TestProject::opensOnTheCustomersFirstProject()
{
    // Customer 5 and its project 3 must not appear, since the screen is limited to the located
    // customer.
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedCustomer(5, QStringLiteral("Other"));
    SeedProject(4, 12, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"));
    // Project 9 is inserted after 12 yet is the one shown first, so the rows come ordered by key
    // and not by insertion.
    SeedProject(4, 9, Mallard, QStringLiteral("Flying"), QStringLiteral("Landing"));
    SeedProject(5, 3, Deer, QStringLiteral("Life Size"), QStringLiteral("Alert"));
    auto screen = openScreen(4);
    // 3100 is the screen code the project screen sets while it is open.
    QCOMPARE(CurrentScreenCode, 3100);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Project Information for Moose, Ann"));
    QCOMPARE(Column("PROJECT_KEY").AsInteger(), 9);
    QCOMPARE(Projects().RecordCount(), 2);
    // The project grid shows one column, the project key.
    QCOMPARE(screen->wwDBGrid_Project->ColumnCount(), 1);
    QCOMPARE(screen->wwDBGrid_Project->ColumnField(0)->FieldName(), QStringLiteral("PROJECT_KEY"));
    QStringList pages;
    for (int i = 0; i < screen->PageControl1->count(); ++i)
        pages << screen->PageControl1->tabText(i);
    QCOMPARE(pages,
        QStringList({"Main", "Material", "Measure", "Line Item", "Payment", "Retained", "Commission", "Migratory"}));
    QCOMPARE(screen->ShownPage(), TProjectPage::Main);
    QVERIFY(!screen->PrintBtn->isVisible());
    QVERIFY(screen->DBRadioGroup_Gender->isVisible());
    // Destroying the screen puts the customer code back and closes the project dataset.
    screen.reset();
    QCOMPARE(CurrentScreenCode, int(ScreenCode_Customer));
    QVERIFY(!Projects().Active());
}

void TestProject::choosersHoldOneItemInBrowseAndFullListsInEdit()
{
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"));
    auto screen = openScreen(4);
    // While browsing, each chooser holds only the current row's value.
    QCOMPARE(Items(screen->wwDBComboBox_Species), QStringList {Bear});
    QCOMPARE(Items(screen->wwDBComboBox_Pose), QStringList {QStringLiteral("Rug")});
    QCOMPARE(Items(screen->wwDBComboBox_Action), QStringList {QStringLiteral("Open Mouth")});
    QCOMPARE(screen->wwDBComboBox_Species->currentText(), Bear);
    Click(screen->DBNavigator1, nbEdit);
    // In edit the species list holds every species in key order, which is alphabetical here (Black
    // Bear, Mallard, White-tail Deer) and not the order they were inserted.
    QCOMPARE(Items(screen->wwDBComboBox_Species), QStringList({Bear, Mallard, Deer}));
    QCOMPARE(Items(screen->wwDBComboBox_Pose), QStringList({QStringLiteral("Rug"), QStringLiteral("Standing")}));
    QCOMPARE(Items(screen->wwDBComboBox_Action), QStringList {QStringLiteral("Open Mouth")});
    QCOMPARE(screen->wwDBComboBox_Pose->currentText(), QStringLiteral("Rug"));
    // The grid and the first catalogue menu entry are disabled for the whole edit, so the user
    // cannot move away or reopen the catalogue mid-change.
    QVERIFY(!screen->wwDBGrid_Project->isEnabled());
    QVERIFY(!screen->CatalogueEntries.at(0)->isEnabled());
    Click(screen->DBNavigator1, nbCancel);
    // Cancelling shrinks the choosers back to one item and enables the grid and the catalogue
    // entries again.
    QCOMPARE(Items(screen->wwDBComboBox_Species), QStringList {Bear});
    QVERIFY(screen->wwDBGrid_Project->isEnabled());
    QVERIFY(screen->CatalogueEntries.at(4)->isEnabled());
}

void TestProject::speciesChangeEmptiesPoseAndAction()
{
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900);
    auto screen = openScreen(4);
    Click(screen->DBNavigator1, nbEdit);
    Pick(screen->wwDBComboBox_Species, Mallard);
    // The species is written to the row straight away, and the pose and action are emptied because
    // they belonged to the old species.
    QCOMPARE(Column("SPECIES_KEY").AsString(), Mallard);
    QCOMPARE(Column("POSE_KEY").AsString(), QString());
    QCOMPARE(Column("ACTION_KEY").AsString(), QString());
    // Mallard has a single pose, and the action list stays empty until a pose is chosen.
    QCOMPARE(Items(screen->wwDBComboBox_Pose), QStringList {QStringLiteral("Flying")});
    QCOMPARE(Items(screen->wwDBComboBox_Action), QStringList());
    // The price stays until a pose is chosen.
    QCOMPARE(Column("PROJECT_BASE_RATE").AsFloat(), 900.0);
}

void TestProject::poseChangeRepricesAndEmptiesTheAction_data()
{
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("pose");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("perUnit");
    QTest::addColumn<QStringList>("actions");
    // Bear Standing is priced flat at 2400 with no per-unit rate; Deer Life Size is per unit, so
    // 12.5 lands in both the base rate and the calculation rate.
    QTest::newRow("flat") << Bear << QStringLiteral("Standing") << 2400.0 << 0.0 << QStringList {"Roaring"};
    QTest::newRow("per unit") << Deer << QStringLiteral("Life Size") << 12.5 << 12.5 << QStringList {"Alert"};
}

void TestProject::poseChangeRepricesAndEmptiesTheAction()
{
    QFETCH(QString, species);
    QFETCH(QString, pose);
    QFETCH(double, base);
    QFETCH(double, perUnit);
    QFETCH(QStringList, actions);
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900);
    auto screen = openScreen(4);
    Click(screen->DBNavigator1, nbEdit);
    // The seeded project is already a Bear, so that row changes only the pose.
    if (species != Bear)
        Pick(screen->wwDBComboBox_Species, species);
    Pick(screen->wwDBComboBox_Pose, pose);
    QCOMPARE(Column("POSE_KEY").AsString(), pose);
    QCOMPARE(Column("PROJECT_BASE_RATE").AsFloat(), base);
    // The calculation rate holds the per-unit price and is 0 for a flat pose.
    QCOMPARE(Column("PROJECT_CALCULATION_RATE").AsFloat(), perUnit);
    QCOMPARE(Column("ACTION_KEY").AsString(), QString());
    QCOMPARE(Items(screen->wwDBComboBox_Action), actions);
    const QColor base_colour = screen->wwDBEdit_BaseRate->palette().color(QPalette::Base);
    // The base-rate box turns the pale yellow (255, 255, 225) exactly when the pose is priced per
    // unit.
    QCOMPARE(base_colour == QColor(255, 255, 225), perUnit != 0);
}

void TestProject::postChecksRunInOrder_data()
{
    QTest::addColumn<QString>("userDate");
    QTest::addColumn<QString>("species");
    QTest::addColumn<QString>("pose");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("discountType");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("deposit");
    // Rows list the checks in the order they run: user date, species, pose, action, discount, then
    // deposit.
    QTest::addColumn<QString>("message"); // empty: posted
    const QString M = Mallard, F = QStringLiteral("Flying"), L = QStringLiteral("Landing");
    // Species is blank and the discount over 100 as well, yet only the date message is expected,
    // so the date check comes first.
    QTest::newRow("bad date before blank species") << "31/31/2020" << QString() << QString() << QString() << "%"
                                                   << 101.0 << 0.0 << "31/31/2020 is not a valid date.";
    QTest::newRow("empty date field is fine") << "" << M << F << L << "%" << 0.0 << 0.0 << "";
    QTest::newRow("good date is fine") << "02/29/2024" << M << F << L << "%" << 0.0 << 0.0 << "";
    QTest::newRow("blank species before discount")
        << "" << QString() << QString() << QString() << "%" << 101.0 << 0.0 << "Species cannot be blank.";
    QTest::newRow("blank pose") << "" << M << QString() << QString() << "%" << 0.0 << 0.0 << "Pose cannot be blank.";
    QTest::newRow("blank action") << "" << M << F << QString() << "%" << 0.0 << 0.0 << "Action cannot be blank.";
    QTest::newRow("discount 100%") << "" << M << F << L << "%" << 100.0 << 0.0 << "";
    QTest::newRow("discount 100.01%") << "" << M << F << L << "%" << 100.01 << 0.0
                                      << "Discount cannot be greater than 100%.";
    // 100.009 is accepted, so the discount is cut to two places before it is compared with 100.
    QTest::newRow("discount 100.009% cut to 100") << "" << M << F << L << "%" << 100.009 << 0.0 << "";
    // With the amount symbol "$" the discount is an amount, and 150 is not held to the 100% limit.
    QTest::newRow("amount discount 150") << "" << M << F << L << "$" << 150.0 << 0.0 << "";
    // Both values are too high, and the discount message wins.
    QTest::newRow("discount before deposit")
        << "" << M << F << L << "%" << 100.5 << 100.5 << "Discount cannot be greater than 100%.";
    QTest::newRow("deposit 100%") << "" << M << F << L << "%" << 0.0 << 100.0 << "";
    QTest::newRow("deposit 100.01%") << "" << M << F << L << "%" << 0.0 << 100.01
                                     << "Deposit Request cannot be greater than 100%.";
}

void TestProject::postChecksRunInOrder()
{
    QFETCH(QString, userDate);
    QFETCH(QString, species);
    QFETCH(QString, pose);
    QFETCH(QString, action);
    QFETCH(QString, discountType);
    QFETCH(double, discount);
    QFETCH(double, deposit);
    QFETCH(QString, message);
    // Month-first format: 31/31/2020 fails on month 31, and 02/29/2024 passes because 2024 is a
    // leap year.
    ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    // Matches the "$" type used by the amount-discount row, so that row is read as an amount.
    DiscountAmountSymbol = QStringLiteral("$");
    // One user-defined project field with a mixed-case name; the bad-date row expects a value
    // typed into it to be checked as a date.
    Run(QStringLiteral("INSERT INTO CONTROL_USER_PROJECT (USER_PROJECT_DEFINE_KEY) VALUES (?)"),
        {QStringLiteral("Shipping dAtE")});
    SeedCustomer(4, QStringLiteral("Moose"));
    auto screen = openScreen(4);
    startNewProject(*screen, species, pose, action);
    TDataSet &lines = *DataModule_PLD->wwTable_ASCII_PROJECT_USER;
    // The user-field lines hold one row per defined field, here the single one seeded above.
    QCOMPARE(lines.RecordCount(), 1);
    if (!userDate.isEmpty()) {
        lines.First();
        lines.Edit();
        // Field 1 is the value column of the line.
        lines.Fields(1)->SetAsString(userDate);
        lines.Post();
    }
    // Written straight to the fields, so the checks run on the values as stored in the row and not
    // as a box would format them.
    Column("EXPAND_CHAR10").SetAsString(discountType);
    Column("PROJECT_DISCOUNT").SetAsFloat(discount);
    Column("PROJECT_DEPOSIT_REQUEST").SetAsFloat(deposit);
    Click(screen->DBNavigator1, nbPost);
    if (message.isEmpty()) {
        // On success no dialog of any kind was shown and exactly one project exists for the
        // customer.
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        QCOMPARE(Projects().State(), dsBrowse);
        QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE CUSTOMER_KEY = 4")), 1);
        return;
    }
    QVERIFY2(m_dialogs->shownEndingWith(message), qPrintable(m_dialogs->texts().join(u'|')));
    // The first check that fails is the one told (the trace window adds its own line).
    QVERIFY2(m_dialogs->shown().first().text.endsWith(QLatin1Char('\n') + message),
        qPrintable(m_dialogs->texts().join(u'|')));
    // A refused post leaves the row in insert mode and writes nothing at all.
    QCOMPARE(Projects().State(), dsInsert);
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT")), 0);
}

void TestProject::insertWithoutACustomerIsRefused()
{
    // No customer is seeded, so the customer dataset is empty when the screen opens.
    auto screen = openScreen(0);
    startNewProject(*screen, Mallard, QStringLiteral("Flying"), QStringLiteral("Landing"));
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shownEndingWith(
                 QStringLiteral("Add entries to the Customer screen before attempting to insert a Project.")),
        qPrintable(m_dialogs->texts().join(u'|')));
    // The refusal comes at post time, after the choosers were filled, and the pending insert stays
    // open.
    QCOMPARE(Projects().State(), dsInsert);
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT")), 0);
}

void TestProject::newProjectGetsDefaultsCounterNumberAndDates_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("customerState");
    QTest::addColumn<QVariant>("salesTax");
    // STATE applies the business rate only when the customer's state equals the business state MT
    // exactly; "mt" gets no tax, so the comparison is case-sensitive.
    QTest::newRow("STATE, same state") << "STATE"
                                       << "MT" << QVariant(6.5);
    QTest::newRow("STATE, other state") << "STATE"
                                        << "WY" << QVariant();
    QTest::newRow("STATE, letter case differs") << "STATE"
                                                << "mt" << QVariant();
    // ALL applies the rate whatever the customer's state; NONE never does.
    QTest::newRow("ALL") << "ALL"
                         << "WY" << QVariant(6.5);
    QTest::newRow("NONE") << "NONE"
                          << "MT" << QVariant();
}

void TestProject::newProjectGetsDefaultsCounterNumberAndDates()
{
    QFETCH(QString, option);
    QFETCH(QString, customerState);
    QFETCH(QVariant, salesTax);
    SeedBusiness(option, QStringLiteral("MT"), 6.5);
    SeedCustomer(4, QStringLiteral("Moose"), customerState);
    SeedCustomer(5, QStringLiteral("Other"));
    SeedProject(5, 40, Deer, QStringLiteral("Life Size"), QStringLiteral("Alert"));
    // Project 40 already exists for another customer, so key 41 can only come from the counter
    // row.
    Run(QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES ('PROJECT', 41)"));
    auto screen = openScreen(4);
    Click(screen->DBNavigator1, nbInsert);
    // Before any pick the new row already holds the '%' types and a 0 in EXPAND_INT1.
    QCOMPARE(Column("EXPAND_CHAR10").AsString(), QStringLiteral("%"));
    QCOMPARE(Column("EXPAND_CHAR16").AsString(), QStringLiteral("%"));
    QCOMPARE(Column("EXPAND_INT1").AsInteger(), 0);
    // The default tax is filled in at insert, before species, pose and action are chosen.
    QCOMPARE(Column("PROJECT_SALES_TAX").IsNull(), !salesTax.isValid());
    QCOMPARE(Items(screen->wwDBComboBox_Species), QStringList({Bear, Mallard, Deer}));
    Pick(screen->wwDBComboBox_Species, Bear);
    Pick(screen->wwDBComboBox_Pose, QStringLiteral("Rug"));
    Pick(screen->wwDBComboBox_Action, QStringLiteral("Open Mouth"));
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    // After the post the row carries the counter's number and belongs to the located customer 4.
    QCOMPARE(Column("PROJECT_KEY").AsInteger(), 41);
    QCOMPARE(Stored(41, "CUSTOMER_KEY").toInt(), 4);
    // Both dates come from ProgramToday, the program's clock.
    QCOMPARE(Column("PROJECT_ENTRY_DATE").AsDate(), ProgramToday());
    QCOMPARE(Column("PROJECT_MODIFY_DATE").AsDate(), ProgramToday());
    const QVariant storedTax = Stored(41, "PROJECT_SALES_TAX");
    QCOMPARE(storedTax.isNull(), !salesTax.isValid());
    // 900.00 with the default tax on it when there is one.
    const double expected = salesTax.isValid() ? 958.5 : 900.0;
    // For example, 900 × (1 + 6.5 / 100) = 958.5; without a tax the balance is the Rug price, 900.
    QCOMPARE(Stored(41, "PROJECT_BALANCE_OUTSTANDING").toDouble(), expected);
    // After the post the species chooser is back to the single browse item.
    QCOMPARE(Items(screen->wwDBComboBox_Species), QStringList {Bear});
}

void TestProject::fixedDepositAboveTheBalanceIsRefusedOnMain()
{
    // With this symbol "$", the "$" written to EXPAND_CHAR16 below marks the deposit request as a
    // fixed amount.
    DepositRequestAmountSymbol = QStringLiteral("$");
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 80, 80);
    auto screen = openScreen(4);
    Click(screen->DBNavigator1, nbEdit);
    Column("EXPAND_CHAR16").SetAsString(QStringLiteral("$"));
    Column("PROJECT_DEPOSIT_REQUEST").SetAsFloat(100);
    // 100 is above the outstanding 80, so the post is refused and the row stays in edit.
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shownEndingWith(QStringLiteral(
                 "The fixed rate Deposit Request cannot be larger than the outstanding balance for the project.")),
        qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(Projects().State(), dsEdit);
    QCOMPARE(Column("PROJECT_BALANCE_OUTSTANDING").AsFloat(), 80.0);
    // The refused value never reached the table.
    QVERIFY(Stored(1, "PROJECT_DEPOSIT_REQUEST").isNull());
    // Cleared so the next check sees only what the second post shows.
    m_dialogs->clear();
    // 80 equals the balance and is accepted, so the limit includes the balance itself.
    Column("PROJECT_DEPOSIT_REQUEST").SetAsFloat(80);
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(Stored(1, "PROJECT_DEPOSIT_REQUEST").toDouble(), 80.0);
}

void TestProject::customerBalanceFollowsTheProjectsAfterClosing()
{
    SeedCustomer(4, QStringLiteral("Moose"), QStringLiteral("MT"), 0);
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900, 900);
    Run(QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES ('PROJECT', 2)"));
    // -1 is a value the screen would never leave, so the comparison below proves the screen set
    // it.
    PendingCustomerBalance = -1;
    {
        auto screen = openScreen(4);
        Click(screen->DBNavigator1, nbEdit);
        Column("PROJECT_BASE_RATE").SetAsFloat(1000.25);
        Click(screen->DBNavigator1, nbPost);
        startNewProject(*screen, Mallard, QStringLiteral("Flying"), QStringLiteral("Landing"));
        Click(screen->DBNavigator1, nbPost);
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    }
    // 1000.25 from the edited bear plus 325 from the new flat Mallard, with no tax under NONE:
    // 1325.25.
    QCOMPARE(PendingCustomerBalance, 1325.25);
    // The pending balance is applied under the customer screen code, as the customer screen does
    // after the project screen closes.
    CurrentScreenCode = ScreenCode_Customer;
    QVERIFY(TestProjectBalanceChange());
    QCOMPARE(
        test_sql::Scalar(QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = 4"))
            .toDouble(),
        1325.25);
}

void TestProject::detailPagesWaitForSpeciesPoseAndAction()
{
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"));
    auto screen = openScreen(4);
    // On an existing bear project these pages show, but Migratory does not, because Black Bear is
    // not flagged migratory.
    for (auto page : {TProjectPage::Material, TProjectPage::Commission})
        QVERIFY(screen->PageVisible(page));
    QVERIFY(!screen->PageVisible(TProjectPage::Migratory));
    Click(screen->DBNavigator1, nbInsert);
    QVERIFY(screen->PageVisible(TProjectPage::Main));
    // On insert every page after Main is hidden until species, pose and action are all chosen.
    for (int page = 1; page < 8; ++page)
        QVERIFY2(!screen->PageVisible(TProjectPage(page)), qPrintable(QString::number(page)));
    Pick(screen->wwDBComboBox_Species, Bear);
    Pick(screen->wwDBComboBox_Pose, QStringLiteral("Standing"));
    // A species and a pose are not enough; the action is the pick that opens the pages.
    QVERIFY(!screen->PageVisible(TProjectPage::Material));
    Pick(screen->wwDBComboBox_Action, QStringLiteral("Roaring"));
    QVERIFY(screen->PageVisible(TProjectPage::Material));
    QVERIFY(screen->PageVisible(TProjectPage::Retained));
    QVERIFY(!screen->PageVisible(TProjectPage::Migratory));
}

void TestProject::migratoryPageOnlyForAMigratorySpecies()
{
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"));
    SeedProject(4, 2, Mallard, QStringLiteral("Flying"), QStringLiteral("Landing"));
    auto screen = openScreen(4);
    QVERIFY(!screen->PageVisible(TProjectPage::Migratory));
    // Moves to project 2, the Mallard, whose migratory flag brings the page in.
    Projects().Next();
    QCOMPARE(Column("PROJECT_KEY").AsInteger(), 2);
    QVERIFY(screen->PageVisible(TProjectPage::Migratory));
    screen->ShowPage(TProjectPage::Migratory);
    QCOMPARE(screen->ShownPage(), TProjectPage::Migratory);
    QVERIFY(screen->PrintBtn->isVisible());
    QCOMPARE(screen->PrintBtn->toolTip(), QStringLiteral("Print migratory bird tag"));
    // On the Migratory page the gender group and the navigator are hidden and the print button
    // shows; going back to Main reverses both.
    QVERIFY(!screen->DBRadioGroup_Gender->isVisible());
    QVERIFY(!screen->DBNavigator1->isVisible());
    screen->ShowPage(TProjectPage::Main);
    QVERIFY(!screen->PrintBtn->isVisible());
    QVERIFY(screen->DBNavigator1->isVisible());
}

// The list pages inside the screen: the pre-fill on entry, a measured value that prices
// the project, and the screen's project row showing the stored price.
void TestProject::measurePageInTheScreenPricesTheProject()
{
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Deer, QStringLiteral("Life Size"), QStringLiteral("Alert"));
    // Priced per inch when its pose was chosen.
    Run(QStringLiteral("UPDATE PROJECT SET PROJECT_CALCULATION_RATE = 12.5 WHERE PROJECT_KEY = 1"));
    // One measure defined for Deer Life Size, in inches, for the page to pre-fill.
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_MEASURE"),
        {Deer, QStringLiteral("Life Size"), QStringLiteral("Girth"), 1, QStringLiteral("inch")}));
    auto screen = openScreen(4);
    screen->ShowPage(TProjectPage::Measure);
    QCOMPARE(screen->ShownPage(), TProjectPage::Measure);
    TDataSet &measures = *DataModule_PLD->wwQuery_PROJECT_MEASURE;
    QVERIFY(measures.Active());
    // Entering the page has already written a PROJECT_MEASURE row for Girth carrying the
    // catalogue's unit.
    QCOMPARE(test_sql::Scalar(QStringLiteral("SELECT PROJECT_MEASURE_UNIT FROM PROJECT_MEASURE WHERE PROJECT_KEY = ? "
                                             "AND MEASURE_KEY = ?"),
                 {1, QStringLiteral("Girth")})
                 .toString(),
        QStringLiteral("inch"));
    QVERIFY(measures.Locate(QStringLiteral("MEASURE_KEY"), QStringLiteral("Girth")));
    measures.Edit();
    measures.FieldByName(QStringLiteral("PROJECT_MEASURE_VALUE")).SetAsFloat(28.5);
    measures.Post();
    // 28.5 × 12.5 = 356.25, stored at once and shown on the screen's row; the outstanding balance
    // is the same because there is no tax and nothing paid.
    QCOMPARE(Stored(1, "PROJECT_BASE_RATE").toDouble(), 356.25);
    QCOMPARE(Column("PROJECT_BASE_RATE").AsFloat(), 356.25);
    QCOMPARE(Column("PROJECT_BALANCE_OUTSTANDING").AsFloat(), 356.25);
    screen->ShowPage(TProjectPage::Main);
    QCOMPARE(screen->ShownPage(), TProjectPage::Main);
    // Leaving the page closes its dataset.
    QVERIFY(!measures.Active());
}

void TestProject::leavingMainWithAPendingChangeAsks_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK leaves and cancels") << true;
    QTest::newRow("Cancel stays") << false;
}

void TestProject::leavingMainWithAPendingChangeAsks()
{
    QFETCH(bool, ok);
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900);
    auto screen = openScreen(4);
    Click(screen->DBNavigator1, nbEdit);
    Column("PROJECT_HUNTING_TAG").SetAsString(QStringLiteral("T-77"));
    // The planned answer is taken by the confirmation that leaving Main raises.
    m_dialogs->planAnswer(ok ? DialogService::Answer::Ok : DialogService::Answer::Cancel);
    screen->ShowPage(TProjectPage::Material);
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Are you sure you want to close without posting data entry?"));
    // OK moves to Material and cancels the edit, so the typed tag is dropped; Cancel stays on Main
    // with the edit and the tag kept.
    QCOMPARE(screen->ShownPage(), ok ? TProjectPage::Material : TProjectPage::Main);
    QCOMPARE(Projects().State(), ok ? dsBrowse : dsEdit);
    QCOMPARE(Column("PROJECT_HUNTING_TAG").AsString(), ok ? QString() : QStringLiteral("T-77"));
    QVERIFY(Projects().Active());
    // In both cases the tag never reached the table.
    QVERIFY(Stored(1, "PROJECT_HUNTING_TAG").isNull());
}

void TestProject::deleteAsksAndTakesTheUserFields_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestProject::deleteAsksAndTakesTheUserFields()
{
    QFETCH(bool, ok);
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900);
    Run(QStringLiteral("INSERT INTO PROJECT_USER (CUSTOMER_KEY, PROJECT_KEY, PROJECT_USER_ID_KEY, "
                       "PROJECT_USER_VALUE_KEY) VALUES (4, 1, 'Caliber', '30-06')"));
    auto screen = openScreen(4);
    // The navigator's own "Delete record?" first, then what the delete takes with it.
    m_dialogs->planAnswer(DialogService::Answer::Ok);
    m_dialogs->planAnswer(ok ? DialogService::Answer::Ok : DialogService::Answer::Cancel);
    Click(screen->DBNavigator1, nbDelete);
    QCOMPARE(m_dialogs->shown().size(), 2);
    QCOMPARE(m_dialogs->lastText(),
        QStringLiteral("Delete will remove all Material, Measure, Line Item, Payment, "
                       "Retained, and Commission records for this Project!"));
    // OK removes the project and its user-field row together; Cancel at the second question keeps
    // both.
    const int left = ok ? 0 : 1;
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT")), left);
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_USER")), left);
}

void TestProject::userFieldsAreWrittenWithTheProject()
{
    Run(QStringLiteral("INSERT INTO CONTROL_USER_PROJECT (USER_PROJECT_DEFINE_KEY) VALUES (?)"),
        {QStringLiteral("Caliber")});
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900);
    auto screen = openScreen(4);
    TDataSet &lines = *DataModule_PLD->wwTable_ASCII_PROJECT_USER;
    // One line for the single defined field, Caliber, shown for the existing project.
    QCOMPARE(lines.RecordCount(), 1);
    lines.First();
    lines.Edit();
    // Starting an edit on a user-field line puts the project into edit as well, so the navigator's
    // post covers it.
    QCOMPARE(Projects().State(), dsEdit);
    lines.Fields(1)->SetAsString(QStringLiteral("30-06"));
    lines.Post();
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    // Compared trimmed so that padding in the stored value does not matter.
    QCOMPARE(test_sql::Scalar(QStringLiteral("SELECT PROJECT_USER_VALUE_KEY FROM PROJECT_USER WHERE PROJECT_KEY = 1 "
                                             "AND PROJECT_USER_ID_KEY = 'Caliber'"))
                 .toString()
                 .trimmed(),
        QStringLiteral("30-06"));
}

void TestProject::customersProjectButtonOpensItAndStoresTheBalance()
{
    SeedCustomer(4, QStringLiteral("Moose"), QStringLiteral("MT"), 0);
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900, 900);
    SeedProject(4, 2, Deer, QStringLiteral("Life Size"), QStringLiteral("Alert"), 100, 75.5);
    // The factory makes the customer screen's button build a real project screen.
    TForm_Customer::ProjectScreen = [](QWidget *parent) { return new TForm_Project(parent); };
    QString opened;
    {
        TForm_Customer customers;
        customers.show();
        // A zero-delay timer fires once the modal screen's event loop runs; it reads the title and
        // rejects the dialog so click returns.
        QTimer::singleShot(0, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = modal->windowTitle();
                static_cast<QDialog *>(modal)->reject();
            }
        });
        // click blocks until the modal project screen is closed.
        customers.BitBtn_Project->click();
        QCOMPARE(CurrentScreenCode, int(ScreenCode_Customer));
    }
    TForm_Customer::ProjectScreen = nullptr;
    QCOMPARE(opened, QStringLiteral("Project Information for Moose, Ann"));
    // 900 + 75.5 = 975.5, the sum of both projects, written when the project screen closes even
    // though nothing was edited.
    QCOMPARE(
        test_sql::Scalar(QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = 4"))
            .toDouble(),
        975.5);
}

// A new shop, one workstation: project 1 (697.12), 50.00 paid on its Payment page,
// project 2 (697.12), OK. The customer is left at the sum of the two balances, stored and
// shown, and the program's own writes are never taken for another user's.
void TestProject::twoProjectsAndAPaymentLeaveTheCustomerAtTheirSum()
{
    SeedCustomer(4, QStringLiteral("Moose"), QStringLiteral("MT"), 0);
    // A flat pose at 697.12 with one action, so each new project costs exactly that with no tax.
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {Bear, QStringLiteral("Pedestal"), 697.12, 0}));
    QVERIFY(test_sql::InsertRow(
        QStringLiteral("CONTROL_ACTION"), {Bear, QStringLiteral("Pedestal"), QStringLiteral("Calm")}));
    TForm_Customer::ProjectScreen = [](QWidget *parent) { return new TForm_Project(parent); };
    bool walked = false;
    {
        TForm_Customer customers;
        customers.show();
        QVERIFY(customers.BitBtn_Project->isEnabled());
        QTimer::singleShot(0, this, [&] {
            // The project screen publishes itself through Form_Project while it is open.
            TForm_Project *screen = Form_Project;
            QVERIFY(screen);
            startNewProject(*screen, Bear, QStringLiteral("Pedestal"), QStringLiteral("Calm"));
            Click(screen->DBNavigator1, nbPost);
            QCOMPARE(Column("PROJECT_BALANCE_OUTSTANDING").AsFloat(), 697.12);
            screen->ShowPage(TProjectPage::Payment);
            TDataSet &payments = *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
            // On the Payment page the navigator drives the payments and not the project.
            Click(screen->DBNavigator1, nbInsert);
            payments.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(50.00);
            Click(screen->DBNavigator1, nbPost);
            QCOMPARE(payments.State(), dsBrowse);
            screen->ShowPage(TProjectPage::Main);
            startNewProject(*screen, Bear, QStringLiteral("Pedestal"), QStringLiteral("Calm"));
            Click(screen->DBNavigator1, nbPost);
            // OK closes the modal screen, which releases the click below.
            QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);
            walked = true;
        });
        customers.BitBtn_Project->click();
        QVERIFY(walked);
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        // 697.12 × 2 − 50 = 1344.24, shown in the customer dataset and stored, and equal to the
        // sum of the project balances.
        QCOMPARE(
            DataModule_PLD->wwQuery_CUSTOMER->FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).AsFloat(),
            1344.24);
    }
    TForm_Customer::ProjectScreen = nullptr;
    QCOMPARE(
        test_sql::Scalar(QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = 4"))
            .toDouble(),
        1344.24);
    QCOMPARE(
        test_sql::Scalar(QStringLiteral("SELECT SUM(PROJECT_BALANCE_OUTSTANDING) FROM PROJECT WHERE CUSTOMER_KEY = 4"))
            .toDouble(),
        1344.24);
}

void TestProject::menuOpensTheCatalogueInPlainMode_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<int>("code");
    QTest::newRow("species") << 0 << "Form_ControlSpecies" << int(ScreenCode_Species);
    QTest::newRow("pose") << 1 << "Form_ControlPose" << int(ScreenCode_Pose);
    QTest::newRow("measure") << 4 << "Form_ControlMeasure" << int(ScreenCode_Measure);
}

void TestProject::menuOpensTheCatalogueInPlainMode()
{
    QFETCH(int, entry);
    QFETCH(QString, screenName);
    QFETCH(int, code);
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"));
    auto screen = openScreen(4);
    // Every mode is set to 1 so that the 0 seen while the catalogue is open proves the menu put
    // its screen in plain mode.
    TemplateModes.fill(1);
    QString opened;
    int codeWhileOpen = 0;
    int modeWhileOpen = -1;
    // The catalogue screen is modal: look at it once it is up, then close it.
    QTimer::singleShot(0, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        opened = modal->objectName();
        codeWhileOpen = CurrentScreenCode;
        // The menu entry index is cast to the catalogue-screen enum, so entries 0, 1 and 4 map to
        // species, pose and measure.
        modeWhileOpen = TemplateMode(TTemplateScreen(entry));
        static_cast<QDialog *>(modal)->reject();
    });
    screen->CatalogueEntries.at(size_t(entry))->trigger();
    QCOMPARE(opened, screenName);
    QCOMPARE(codeWhileOpen, code);
    QCOMPARE(modeWhileOpen, 0);
    // After the catalogue closes, the project code is back and the project dataset is still open
    // on project 1.
    QCOMPARE(CurrentScreenCode, 3100);
    QVERIFY(Projects().Active());
    QCOMPARE(Column("PROJECT_KEY").AsInteger(), 1);
}

void TestProject::everyListPageShowsItsOwnRowsMode_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("material") << int(TProjectPage::Material) << "MATERIAL_KEY" << QVariant(QStringLiteral("Foam"));
    QTest::newRow("measure") << int(TProjectPage::Measure) << "MEASURE_KEY" << QVariant(QStringLiteral("Ear"));
    QTest::newRow("line item") << int(TProjectPage::LineItem) << "LINE_ITEM_KEY" << QVariant(QStringLiteral("Crate"));
    QTest::newRow("payment") << int(TProjectPage::Payment) << "PROJECT_PAYMENT_AMOUNT" << QVariant(25.0);
    QTest::newRow("retained") << int(TProjectPage::Retained) << "RETAINED_KEY" << QVariant(QStringLiteral("Skull"));
    QTest::newRow("commission") << int(TProjectPage::Commission) << "COMMISSION_KEY" << QVariant(3);
}

// Each list page: the status line and the navigator follow the page's own rows the moment
// an insert or an edit starts, and the row just saved can be edited or deleted at once.
void TestProject::everyListPageShowsItsOwnRowsMode()
{
    QFETCH(int, page);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    SeedCustomer(4, QStringLiteral("Moose"), QStringLiteral("MT"), 900);
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900, 900);
    // Commission 3 exists, so the commission row can refer to it.
    Run(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (3, 'Ridge Outfitters')"));
    auto screen = openScreen(4);
    screen->ShowPage(TProjectPage(page));
    QCOMPARE(screen->ShownPage(), TProjectPage(page));
    // On a list page the navigator is bound to the page's own dataset and not to the projects.
    TDataSet *rows = screen->DBNavigator1->NavigatorDataSource()->DataSet();
    QVERIFY(rows);
    QVERIFY(rows != &Projects());
    QVERIFY(rows->IsEmpty());
    const auto status = [&] { return screen->qivStatus1->Caption().trimmed(); };
    // An empty page offers only Insert.
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert));

    Click(screen->DBNavigator1, nbInsert);
    QCOMPARE(rows->State(), dsInsert);
    QCOMPARE(status(), QStringLiteral("Database INSERT mode"));
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbPost | nbCancel);
    rows->FieldByName(column).SetValue(value);
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(rows->State(), dsBrowse);
    QCOMPARE(rows->RecordCount(), 1);
    // Compared as strings so that the text and number columns are checked alike.
    QCOMPARE(rows->FieldByName(column).Value().toString(), value.toString());
    QCOMPARE(status(), QStringLiteral("Database BROWSE mode"));
    // Once a row exists the navigator offers Insert, Delete and Edit on it straight away.
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbInsert | nbDelete | nbEdit);

    Click(screen->DBNavigator1, nbEdit);
    QCOMPARE(rows->State(), dsEdit);
    QCOMPARE(status(), QStringLiteral("Database EDIT mode"));
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbPost | nbCancel);
    Click(screen->DBNavigator1, nbCancel);
    QCOMPARE(status(), QStringLiteral("Database BROWSE mode"));
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbInsert | nbDelete | nbEdit);

    // Leaving the page hands the navigator and the status line back to the project.
    screen->ShowPage(TProjectPage::Main);
    // Returning to Main closes the page's dataset, and the next edit goes to the project.
    QVERIFY(!rows->Active());
    Click(screen->DBNavigator1, nbEdit);
    QCOMPARE(Projects().State(), dsEdit);
    QCOMPARE(status(), QStringLiteral("Database EDIT mode"));
    Click(screen->DBNavigator1, nbCancel);
}

// A customer without projects: the species list is full while browsing, and a species
// chosen there starts the new project with that species and its poses.
void TestProject::aSpeciesChosenWhileBrowsingStartsTheProjectWithIt()
{
    SeedCustomer(4, QStringLiteral("Moose"));
    auto screen = openScreen(4);
    QCOMPARE(Projects().State(), dsBrowse);
    QCOMPARE(Items(screen->wwDBComboBox_Species), QStringList({Bear, Mallard, Deer}));
    // Picking a species while browsing starts an insert rather than changing the existing row,
    // since there is none.
    Pick(screen->wwDBComboBox_Species, Mallard);
    QCOMPARE(Projects().State(), dsInsert);
    QCOMPARE(screen->wwDBComboBox_Species->currentText(), Mallard);
    QCOMPARE(Column("SPECIES_KEY").AsString(), Mallard);
    QCOMPARE(Items(screen->wwDBComboBox_Pose), QStringList {QStringLiteral("Flying")});
    // The new row gets the same '%' default as a navigator insert.
    QCOMPARE(Column("EXPAND_CHAR10").AsString(), QStringLiteral("%"));
    Pick(screen->wwDBComboBox_Pose, QStringLiteral("Flying"));
    Pick(screen->wwDBComboBox_Action, QStringLiteral("Landing"));
    Click(screen->DBNavigator1, nbPost);
    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(Projects().State(), dsBrowse);
    QCOMPARE(
        test_sql::Scalar(QStringLiteral("SELECT SPECIES_KEY FROM PROJECT WHERE CUSTOMER_KEY = 4")).toString(), Mallard);
    // 325 is Mallard Flying's flat price, stored under the key the post gave the row.
    QCOMPARE(Stored(int(Column("PROJECT_KEY").AsInteger()), "PROJECT_BASE_RATE").toDouble(), 325.0);
}

void TestProject::anAmountBeyondItsRangeIsRefused_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The messages name the field's full range, and each typed value is one step above its upper
    // bound.
    QTest::newRow("base rate") << "wwDBEdit_BaseRate"
                               << "PROJECT_BASE_RATE"
                               << "10000000"
                               << "Value 10000000 for field 'Base Rate' is out of range (0 to 9999999.99).";
    QTest::newRow("discount") << "wwDBEdit_Discount"
                              << "PROJECT_DISCOUNT"
                              << "100000"
                              << "Value 100000 for field 'Discount' is out of range (0 to 99999.99).";
    QTest::newRow("sales tax") << "wwDBEdit_SalesTaxPercent"
                               << "PROJECT_SALES_TAX"
                               << "1000"
                               << "Value 1000 for field 'Sales Tax' is out of range (0 to 999.999).";
}

// Typed in full, not cut to the mask's places, and refused by the field's range as the
// user leaves the box; the project keeps its value.
void TestProject::anAmountBeyondItsRangeIsRefused()
{
    QFETCH(QString, edit);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    SeedCustomer(4, QStringLiteral("Moose"));
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900, 900);
    Run(QStringLiteral("UPDATE PROJECT SET PROJECT_DISCOUNT = 10, PROJECT_SALES_TAX = 7.25"));
    auto screen = openScreen(4);
    // The window must be active for focus changes to give the box a real focus-out.
    QApplication::setActiveWindow(screen.get());
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    auto *box = screen->findChild<DBEdit *>(edit);
    QVERIFY(box);
    const QVariant before = Stored(1, qPrintable(column));
    const double shownBefore = Projects().FieldByName(column).AsFloat();
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    // Typing into the box puts the project into edit.
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed);
    QCOMPARE(Projects().State(), dsEdit);
    // Moving focus to another box is what triggers the range check on the one just left.
    screen->wwDBEdit_HuntingLicense->setFocus(Qt::MouseFocusReason);
    // QTRY waits because the dialog arrives through events queued by the focus change.
    QTRY_COMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->lastText(), message);
    // Focus returns to the box that was refused.
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(Projects().FieldByName(column).AsFloat(), shownBefore);
    Click(screen->DBNavigator1, nbCancel);
    QCOMPARE(Projects().State(), dsBrowse);
    // After cancelling, the table still holds the value from before the typing.
    QCOMPARE(Stored(1, qPrintable(column)), before);
}

// Closed while a payment is being typed: the payments close with their page, nothing
// is stored, and the screen goes without touching what is already gone.
void TestProject::theScreenClosesOnThePaymentPage()
{
    SeedCustomer(4, QStringLiteral("Moose"), QStringLiteral("MT"), 900);
    SeedProject(4, 1, Bear, QStringLiteral("Rug"), QStringLiteral("Open Mouth"), 900, 900);
    auto screen = openScreen(4);
    screen->ShowPage(TProjectPage::Payment);
    TDataSet &payments = *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
    // On the Payment page this insert starts a payment row and not a project.
    Click(screen->DBNavigator1, nbInsert);
    payments.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(40);
    QCOMPARE(payments.State(), dsInsert);
    // The screen is destroyed with the payment still in insert mode.
    screen.reset();
    QVERIFY(!payments.Active());
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT")), 0);
    // The customer screen code comes back even when the screen closes from a list page.
    QCOMPARE(CurrentScreenCode, int(ScreenCode_Customer));
}

// Builds the QApplication that the screens need and runs every private slot, data rows included.
QTEST_MAIN(TestProject)
#include "tst_project.moc"
