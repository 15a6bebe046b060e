// The central data module: its catalogue opens on both dialects and is updatable only
// under its screen codes, details follow their masters, the table rules run around the
// common steps, and the dataset routines (opening with bound parameters, closing, forced
// post, the close question, calculated fields, temporary queries) with their trace lines.
#include "TestDatabase.h"

#include "DataModuleTestSupport.h"
#include "ScriptedDialogs.h"
#include "data/DatabaseError.h"

#include <QtTest>

using namespace dataset_test;
using namespace data_module_test;

namespace {

// Drives TDataModule_PLD through Qt Test slots, each against a fresh ModuleFixture built in init
// and dropped in cleanup, so no dataset state, screen code or trace carries over from one test to
// the next. Tests seed rows with run and its helpers, then set the global CurrentScreenCode,
// either directly or by handing a code to openUnder, before opening. They then check CanModify,
// field labels and visibility, dataset state, the fixture's trace lines and the dialogs recorded
// by ScriptedDialogs. Hooks go onto the module's own datasets through module().Rules, and through
// Events() only on sources and dynamic queries the test creates itself.
const QString CustomersByKey = QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY");
// The detail tests rely on :CUSTOMER_KEY being filled from the current customer row: wwQueryOpen
// is given this text with no parameter values at all.
const QString ProjectsOfCustomer
    = QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY PROJECT_KEY");
// Both keys are named markers, so the payments track the current project row and its customer, and
// ordering by DATETIME_KEY returns them in date order, e.g. 6 before 7 for project 11.
const QString PaymentsOfProject = QStringLiteral("SELECT * FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = :CUSTOMER_KEY "
                                                 "AND PROJECT_KEY = :PROJECT_KEY ORDER BY DATETIME_KEY");

// Returns run's success flag so that every caller can wrap the call in QVERIFY.
bool addPayment(int customer, int project, const QString &when, double amount)
{
    // The ISO text is parsed into a QDateTime and printed back as ISO, so the key is always bound
    // in one normalized text form.
    return run(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                              "PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?)"),
        {customer, project, QDateTime::fromString(when, Qt::ISODate).toString(Qt::ISODate), amount});
}

// Reads one field from every row by row index through valueAt rather than by stepping the cursor,
// so a master-detail check can read a detail without moving its master. A closed dataset yields an
// empty list, and amounts such as 5.0 convert to 5, which is why payment amounts compare as Keys.
QList<qlonglong> column(TDataSet &dataSet, const QString &name)
{
    QList<qlonglong> values;
    if (!dataSet.Active())
        return values;
    const int rows = dataSet.RecordCount();
    for (int row = 0; row < rows; ++row)
        values << dataSet.valueAt(row, dataSet.FieldByName(name)).toLongLong();
    return values;
}

using Keys = QList<qlonglong>;

} // namespace

// Each private slot is a Qt Test case, and init and cleanup run around every one of them,
// including each row of a data-driven case.
class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<ModuleFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void everyCatalogueDataSetOpensUpdatableOnlyUnderItsCodes();
    void reportCodeOpensReadOnly_data();
    void reportCodeOpensReadOnly();
    void tempCustomerIsLiveWhenItsUserSaysSo();
    void detailsFollowTheirMasters();
    void tableRulesRunAroundTheCommonSteps();
    void theModulesDataSetsTakeHandlersOnlyThroughRules();
    void screenControlsFollowTheState();
    void paramOpenBindsTrickyValues_data();
    void paramOpenBindsTrickyValues();
    void paramOpenRefusesUnknownParameters();
    void openTracesNameAndSql();
    void failingOpenRaisesAndKeepsItsName();
    void closeCancelsAndForcePosts();
    void questionAsksOnlyWithPendingChange_data();
    void questionAsksOnlyWithPendingChange();
    void addCalcFieldAddsOnce();
    void temporaryQueriesAreFreed();

private:
    // Valid only between init and cleanup, and not after temporaryQueriesAreFreed has reset the
    // fixture's module.
    TDataModule_PLD &module() { return *m_fixture->module; }
    std::unique_ptr<ModuleFixture> m_fixture;
};

// Each dataset opens its own "select * from" text (so the catalogue names real tables
// and views on both dialects) and can be modified exactly under its screen codes.
void TestDataModule::everyCatalogueDataSetOpensUpdatableOnlyUnderItsCodes()
{
    // Only direct children of the module are walked, so nested objects are never counted.
    const QList<TSqlDataSet *> queries = module().findChildren<TSqlDataSet *>(Qt::FindDirectChildrenOnly);
    int catalogued = 0;
    for (TSqlDataSet *query : queries) {
        const TCatalogueDataSet *entry = module().CatalogueEntry(*query);
        // Queries with no catalogue entry, and those whose entry says the user sets their
        // liveness, are skipped and do not count toward the total.
        if (!entry || entry->liveSetByUser)
            continue;
        ++catalogued;
        // startsWith lets a longer text, for example one with a trailing ORDER BY, still pass, as
        // long as it begins with "select * from " followed by entry->reads.
        QVERIFY2(query->SQL().startsWith(QStringLiteral("select * from ") + entry->reads), qPrintable(query->Name()));
        for (int code : entry->liveOn) {
            // The code is set globally before Open, because the test expects updatability to be
            // decided when the query opens, from whatever CurrentScreenCode holds at that moment.
            CurrentScreenCode = code;
            query->Open();
            QVERIFY2(query->CanModify(), qPrintable(query->Name()));
            query->Close();
        }
        // This check relies on 9999 appearing in no entry's liveOn; every catalogued query must
        // then open read-only.
        CurrentScreenCode = 9999;
        query->Open();
        QVERIFY2(!query->CanModify(), qPrintable(query->Name()));
        query->Close();
    }
    // Pins the catalogue size, so adding or removing an entry, or flagging one liveSetByUser,
    // means this number must change.
    QCOMPARE(catalogued, 33);

    // The text tables are read from the data folder, editable on any screen.
    TTextTableDataSet &userFields = *module().wwTable_ASCII_CUSTOMER_USER;
    // The layout gives the text table two char columns, 20 and 30 characters wide, before it is
    // opened.
    TextTableSchema layout;
    layout.add(QStringLiteral("fieldnamekey"), TextTableField::Char, 20)
        .add(QStringLiteral("fieldvalue"), TextTableField::Char, 30);
    userFields.CreateTable(layout);
    // The expected path is a plain concatenation of ProgramDataPath and the file name, with no
    // separator inserted between them.
    QCOMPARE(userFields.DataPath(), ProgramDataPath + QStringLiteral("CUSTUSERTABLE.TXT"));
    CurrentScreenCode = 2000;
    QVERIFY(module().wwTableOpen(userFields));
    QVERIFY(userFields.CanModify());
    // The label "Value" has to come from the open itself, because the layout only names the field
    // fieldvalue.
    QCOMPARE(userFields.FieldByName(QStringLiteral("fieldvalue")).DisplayLabel(), QStringLiteral("Value"));
    QVERIFY(module().wwTableClose(userFields));
    QVERIFY(!userFields.Active());
}

void TestDataModule::reportCodeOpensReadOnly_data()
{
    // Each row pairs a screen code with whether the project query should be updatable (live) and
    // whether it gets its screen's field setup (dressed). The 2100 row shows that live does not
    // imply dressed: that screen may edit projects yet still sees the raw columns.
    QTest::addColumn<int>("screenCode");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("dressed");
    QTest::newRow("project screen") << 3100 << true << true;
    QTest::newRow("customer payment screen") << 2100 << true << false;
    QTest::newRow("report selection") << 8101 << false << false;
    QTest::newRow("no screen") << 0 << false << false;
}

// The same project dataset serves the project screen and the reports: only its own
// screen edits it and sees it dressed.
void TestDataModule::reportCodeOpensReadOnly()
{
    QFETCH(int, screenCode);
    QFETCH(bool, live);
    QFETCH(bool, dressed);
    // One customer and one project give the edit below exactly one row to change.
    QVERIFY(seedCustomers(1));
    QVERIFY(addProject(1, 10));

    TSqlDataSet &projects = *module().wwQuery_PROJECT;
    openUnder(screenCode, projects, QStringLiteral("SELECT * FROM PROJECT"));
    QCOMPARE(projects.CanModify(), live);
    if (dressed) {
        // Dressed means only PROJECT_KEY stays visible and columns carry readable labels, while
        // undressed leaves every field visible, labelled with its own column name.
        QCOMPARE(projects.VisibleFields(), QList<TField *> {&projects.FieldByName(QStringLiteral("PROJECT_KEY"))});
        QCOMPARE(
            projects.FieldByName(QStringLiteral("PROJECT_HUNTING_TAG")).DisplayLabel(), QStringLiteral("Hunting Tag"));
    } else {
        QCOMPARE(projects.VisibleFields().size(), projects.FieldCount());
        QCOMPARE(projects.FieldByName(QStringLiteral("PROJECT_HUNTING_TAG")).DisplayLabel(),
            QStringLiteral("PROJECT_HUNTING_TAG"));
    }
    // The test expects an empty message when nothing is thrown. On a read-only open, a throw at
    // any of the three steps ends the lambda at that step.
    const QString refusal = thrownMessage([&] {
        module().wwQuery_PROJECT->Edit();
        module().wwQuery_PROJECT->FieldByName(QStringLiteral("PROJECT_HUNTING_TAG")).SetAsString(QStringLiteral("T-9"));
        module().wwQuery_PROJECT->Post();
    });
    QCOMPARE(refusal.isEmpty(), live);
    // The table is read directly, so a live post must actually have written T-9 and a refused one
    // must have left it out.
    QCOMPARE(
        scalar(QStringLiteral("SELECT PROJECT_HUNTING_TAG FROM PROJECT")).toString() == QLatin1String("T-9"), live);
    // Both kinds of row must end in browse, so whichever step refused, the dataset is never left
    // in edit.
    QCOMPARE(module().wwQuery_PROJECT->State(), dsBrowse);
}

void TestDataModule::tempCustomerIsLiveWhenItsUserSaysSo()
{
    // 8101 is the code under which the project query opens read-only, yet here the RequestLive
    // flag alone decides, and reopening with the flag flipped shows it is applied afresh on each
    // open.
    TSqlDataSet &temp = *module().wwQuery_TEMP_CUSTOMER;
    CurrentScreenCode = 8101;
    temp.SetRequestLive(true);
    module().wwQueryOpen(temp, QStringLiteral("SELECT * FROM TEMP_CUSTOMER"));
    QVERIFY(temp.CanModify());
    temp.SetRequestLive(false);
    module().wwQueryOpen(temp, QStringLiteral("SELECT * FROM TEMP_CUSTOMER"));
    QVERIFY(!temp.CanModify());
}

// Customer -> project -> payment, as the catalogue links them.
void TestDataModule::detailsFollowTheirMasters()
{
    // Customer 1 owns projects 10 and 11 and customer 2 owns project 20. The payment amounts are 5
    // on project 10, 6 and 7 on project 11, and 8 on project 20.
    QVERIFY(seedCustomers(2));
    QVERIFY(addProject(1, 10));
    QVERIFY(addProject(1, 11));
    QVERIFY(addProject(2, 20));
    QVERIFY(addPayment(1, 10, QStringLiteral("2024-01-02T10:00:00"), 5));
    QVERIFY(addPayment(1, 11, QStringLiteral("2024-01-03T10:00:00"), 6));
    QVERIFY(addPayment(1, 11, QStringLiteral("2024-01-04T10:00:00"), 7));
    QVERIFY(addPayment(2, 20, QStringLiteral("2024-01-05T10:00:00"), 8));
    TDataModule_PLD &m = module();
    // The master opens first under 3100, then the details through wwQueryOpen with no values
    // bound, so the expected rows show the details taking their keys from the current master row.
    openUnder(3100, *m.wwQuery_CUSTOMER, CustomersByKey);
    m.wwQueryOpen(*m.wwQuery_PROJECT, ProjectsOfCustomer);
    m.wwQueryOpen(*m.wwQuery_PROJECT_PAYMENT, PaymentsOfProject);
    QCOMPARE(column(*m.wwQuery_PROJECT, QStringLiteral("PROJECT_KEY")), Keys({10, 11}));
    QCOMPARE(column(*m.wwQuery_PROJECT_PAYMENT, QStringLiteral("PROJECT_PAYMENT_AMOUNT")), Keys({5}));

    // Moving projects from 10 to 11 re-reads the payments, giving 6 and 7.
    m.wwQuery_PROJECT->Next();
    QCOMPARE(column(*m.wwQuery_PROJECT_PAYMENT, QStringLiteral("PROJECT_PAYMENT_AMOUNT")), Keys({6, 7}));

    // Moving to customer 2 cascades twice: the projects become {20}, and that first project row
    // selects payment 8.
    m.wwQuery_CUSTOMER->Next();
    QCOMPARE(column(*m.wwQuery_PROJECT, QStringLiteral("PROJECT_KEY")), Keys({20}));
    QCOMPARE(column(*m.wwQuery_PROJECT_PAYMENT, QStringLiteral("PROJECT_PAYMENT_AMOUNT")), Keys({8}));
    // Re-read under the project screen's code, the details are still updatable.
    QVERIFY(m.wwQuery_PROJECT_PAYMENT->CanModify());
}

void TestDataModule::tableRulesRunAroundTheCommonSteps()
{
    // The single existing row, Food, sorts after the Beverage appended below, so Beverage lands at
    // RecNo 1.
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES ('Food')")));
    TSqlDataSet &tax = *module().wwQuery_CONTROL_TAX_CATEGORY;
    QStringList log;
    TTableRules &rules = module().Rules(tax);
    // Rules are assigned before the open, so BeforeOpen is logged on the first open as well.
    rules.BeforeOpen = [&](TDataSet &dataSet) {
        log << QStringLiteral("BeforeOpen live=%1").arg(int(static_cast<TSqlDataSet &>(dataSet).RequestLive()));
    };
    // AfterPostBeforeReread sees the posted row before the query is re-read. The second
    // "BeforeOpen live=1" in the expected log is that re-read, and AfterPost only runs after it,
    // still positioned on Beverage.
    rules.AfterPostBeforeReread = [&](TDataSet &dataSet) {
        log << QStringLiteral("BeforeReread ") + dataSet.FieldByName(QStringLiteral("TAX_CATEGORY_KEY")).AsString();
    };
    rules.AfterPost = [&](TDataSet &dataSet) {
        log << QStringLiteral("AfterPost ") + dataSet.FieldByName(QStringLiteral("TAX_CATEGORY_KEY")).AsString();
    };
    rules.BeforePost = [&](TDataSet &) { log << QStringLiteral("BeforePost"); };

    openUnder(1520, tax, QStringLiteral("SELECT * FROM CONTROL_TAX_CATEGORY ORDER BY TAX_CATEGORY_KEY"));
    tax.Append();
    tax.FieldByName(QStringLiteral("TAX_CATEGORY_KEY")).SetAsString(QStringLiteral("Beverage"));
    tax.Post();
    QCOMPARE(log,
        (QStringList {QStringLiteral("BeforeOpen live=1"), QStringLiteral("BeforePost"),
            QStringLiteral("BeforeReread Beverage"), QStringLiteral("BeforeOpen live=1"),
            QStringLiteral("AfterPost Beverage")}));
    // The re-read put the new row in its sorted place, and the cursor on it.
    QCOMPARE(tax.RecNo(), 1);
    // The trace line joins the query name and the event name with no separator between them.
    QVERIFY(m_fixture->traceLines().contains(
        QStringLiteral("BEGIN  TDataModule_PLD.wwQuery_CONTROL_TAX_CATEGORYAfterPost")));

    // A rule that refuses the post leaves the row being edited.
    rules.BeforePost = [](TDataSet &) { throw EPelidor(QStringLiteral("Tax Category cannot be blank")); };
    // A throwing BeforePost stops the post, its message comes through unchanged, and the dataset
    // stays in dsEdit.
    tax.Edit();
    QCOMPARE(thrownMessage([&] { tax.Post(); }), QStringLiteral("Tax Category cannot be blank"));
    QCOMPARE(tax.State(), dsEdit);
    // Asking Rules for wwQuery_Utility throws EPelidor, so that query cannot take rules.
    QVERIFY_THROWS_EXCEPTION(EPelidor, module().Rules(*module().wwQuery_Utility));
}

// While the screen has registered its controls, state changes show in them; once it
// clears them, nothing touches them.
void TestDataModule::screenControlsFollowTheState()
{
    TDataModule_PLD &m = module();
    TSqlDataSet &tax = *m.wwQuery_CONTROL_TAX_CATEGORY;
    // The navigator is bound to the tax data source, while the status and grid doubles are fed
    // only through SetScreenControls.
    TestNavigator navigator(m.wwDataSource_CONTROL_TAX_CATEGORY);
    TestStatus status;
    TestGrid grid;
    m.SetScreenControls(tax, &navigator, &status, &grid);

    openUnder(1520, tax, QStringLiteral("SELECT * FROM CONTROL_TAX_CATEGORY ORDER BY TAX_CATEGORY_KEY"));
    QCOMPARE(status.Caption(), QStringLiteral("Database BROWSE mode"));
    // On an empty table only Insert is offered. Once a row exists, Delete and Edit join it.
    QCOMPARE(navigator.VisibleButtons(), TButtonSet(nbInsert));

    tax.Insert();
    QCOMPARE(status.Caption(), QStringLiteral("Database INSERT mode"));
    QCOMPARE(navigator.VisibleButtons(), nbPost | nbCancel);
    // Insert focuses column 0 of the grid exactly once.
    QCOMPARE(grid.focusedColumns, QList<int> {0});

    tax.FieldByName(QStringLiteral("TAX_CATEGORY_KEY")).SetAsString(QStringLiteral("Food"));
    tax.Post();
    QCOMPARE(status.Caption(), QStringLiteral("Database BROWSE mode"));
    QCOMPARE(navigator.VisibleButtons(), nbInsert | nbDelete | nbEdit);

    tax.Edit();
    QCOMPARE(status.Caption(), QStringLiteral("Database EDIT mode"));
    QCOMPARE(grid.focusedColumns, QList<int> {0}); // the grid keeps its focus and column on edit
    tax.Cancel();

    tax.Delete();
    // Deleting the only row brings the navigator back to Insert alone.
    QCOMPARE(navigator.VisibleButtons(), TButtonSet(nbInsert));

    m.ClearScreenControls(tax);
    // The change count is taken as a snapshot so the insert below can be shown to touch nothing.
    // The caption also stays on BROWSE even though the dataset enters insert.
    const int changes = navigator.changes();
    tax.Insert();
    QCOMPARE(status.Caption(), QStringLiteral("Database BROWSE mode"));
    QCOMPARE(navigator.changes(), changes);
    tax.Cancel();
}

// Each value is built to break naive pasting of text into SQL: a quote, a wildcard character, a
// statement terminator, and text that looks like the parameter marker itself.
void TestDataModule::paramOpenBindsTrickyValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("quote") << "O'Brien";
    QTest::newRow("percent") << "50%";
    QTest::newRow("injection") << "a'; DROP TABLE CUSTOMER; --";
    QTest::newRow("marker") << ":CUSTOMER_KEY";
}

// Each value finds exactly its own row, is never pasted into the SQL, and never reaches
// the trace.
void TestDataModule::paramOpenBindsTrickyValues()
{
    QFETCH(QString, value);
    // Keys 1 to 4 get the tricky value plus three near-misses, so a match on a prefix or on text
    // with the quote stripped would return extra keys. Only key 1 may come back.
    const QStringList countries = {value, QStringLiteral("OBrien"), QStringLiteral("50"), QStringLiteral("a")};
    for (int key = 1; key <= countries.size(); ++key) {
        QVERIFY(run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_P_COUNTRY) VALUES (?, ?)"),
            {key, countries.at(key - 1)}));
    }
    TSqlDataSet &utility = *module().wwQuery_Utility;
    // The same :COUNTRY marker appears twice, so a single binding must fill both places. The
    // inserts never set CUSTOMER_P_CITY.
    const QString sql = QStringLiteral("SELECT CUSTOMER_KEY FROM CUSTOMER WHERE CUSTOMER_P_COUNTRY = :COUNTRY "
                                       "OR CUSTOMER_P_CITY = :COUNTRY");
    m_fixture->clearTrace();

    // Each parameter is one string, its name and value separated by a tab character.
    QVERIFY(module().wwQueryParamOpen(utility, sql, {QStringLiteral("COUNTRY\t") + value}));
    QCOMPARE(column(utility, QStringLiteral("CUSTOMER_KEY")), Keys({1}));
    const QStringList lines = m_fixture->traceLines();
    QCOMPARE(lines.value(0), QStringLiteral("BEGIN  TDataModule_PLD.wwQueryParamOpen --- wwQuery_Utility"));
    QCOMPARE(lines.value(1), sql);
    for (const QString &line : lines)
        QVERIFY2(!line.contains(value), qPrintable(line));
    // The unchanged count of 4 shows the injection row neither dropped nor altered the table.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 4);

    // A number given as text finds an integer key on both dialects.
    QVERIFY(module().wwQueryParamOpen(utility,
        QStringLiteral("SELECT CUSTOMER_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = :K"), {QStringLiteral("K\t3")}));
    // The text "3" matches the integer key 3.
    QCOMPARE(column(utility, QStringLiteral("CUSTOMER_KEY")), Keys({3}));
}

void TestDataModule::paramOpenRefusesUnknownParameters()
{
    TSqlDataSet &utility = *module().wwQuery_Utility;
    const QString sql = QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY = :CUSTOMER_KEY");
    // A misspelled name and a space in place of the tab both throw EPelidor, and neither leaves
    // the query open.
    QVERIFY_THROWS_EXCEPTION(EPelidor, module().wwQueryParamOpen(utility, sql, {QStringLiteral("CUSTOMR_KEY\t1")}));
    QVERIFY_THROWS_EXCEPTION(EPelidor, module().wwQueryParamOpen(utility, sql, {QStringLiteral("CUSTOMER_KEY 1")}));
    QVERIFY(!utility.Active());
}

void TestDataModule::openTracesNameAndSql()
{
    QVERIFY(seedCustomers(3));
    TSqlDataSet &customers = *module().wwQuery_CUSTOMER;
    m_fixture->clearTrace();
    // BEGIN and END are padded to the same width, "BEGIN" plus 2 spaces and "END" plus 4, so that
    // the names line up. The SQL is always the second line.
    QVERIFY(module().wwQueryOpen(customers, CustomersByKey));
    QStringList lines = m_fixture->traceLines();
    QCOMPARE(lines.value(0), QStringLiteral("BEGIN  TDataModule_PLD.wwQueryOpen --- wwQuery_CUSTOMER"));
    QCOMPARE(lines.value(1), CustomersByKey);
    QCOMPARE(lines.last(), QStringLiteral("END    TDataModule_PLD.wwQueryOpen --- wwQuery_CUSTOMER"));

    m_fixture->clearTrace();
    module().wwQueryClose(customers);
    QVERIFY(!customers.Active());
    lines = m_fixture->traceLines();
    QCOMPARE(lines.value(0), QStringLiteral("BEGIN  TDataModule_PLD.wwQueryClose --- wwQuery_CUSTOMER"));
    QCOMPARE(lines.last(), QStringLiteral("END    TDataModule_PLD.wwQueryClose --- wwQuery_CUSTOMER"));
}

void TestDataModule::failingOpenRaisesAndKeepsItsName()
{
    TSqlDataSet &customers = *module().wwQuery_CUSTOMER;
    // The failed open leaves the trace name set to this routine and writes no END line, so the
    // trace shows where the failure happened.
    QVERIFY_THROWS_EXCEPTION(
        EDatabaseError, module().wwQueryOpen(customers, QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
    QVERIFY(!customers.Active());
    QCOMPARE(CurrentTraceName(), QStringLiteral("TDataModule_PLD.wwQueryOpen --- wwQuery_CUSTOMER"));
    QVERIFY(
        !m_fixture->traceLines().contains(QStringLiteral("END    TDataModule_PLD.wwQueryOpen --- wwQuery_CUSTOMER")));
}

void TestDataModule::closeCancelsAndForcePosts()
{
    QVERIFY(seedCustomers(2));
    TSqlDataSet &customers = *module().wwQuery_CUSTOMER;
    // The edits below rely on code 2000 opening customers updatable.
    openUnder(2000, customers, CustomersByKey);
    int cancels = 0;
    module().Rules(customers).AfterCancel = [&](TDataSet &) { ++cancels; };

    customers.Edit();
    customers.FieldByName(QStringLiteral("CUSTOMER_P_CITY")).SetAsString(QStringLiteral("Dayton"));
    // wwQueryForce posts the pending edit: the state returns to browse, and Dayton is read back
    // from the table itself.
    module().wwQueryForce(customers);
    QCOMPARE(customers.State(), dsBrowse);
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_P_CITY FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).toString(),
        QStringLiteral("Dayton"));

    customers.Append();
    customers.FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(3);
    // Closing over an unposted append cancels it, so AfterCancel fires once and the row count
    // stays at 2.
    module().wwQueryClose(customers);
    QVERIFY(!customers.Active());
    QCOMPARE(cancels, 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 2);
    module().wwQueryClose(customers); // closing a closed dataset does nothing
}

void TestDataModule::questionAsksOnlyWithPendingChange_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("result");
    // Only edit and insert hold a pending change, so only they ask. The result then follows the
    // answer, and without a question the result is true.
    QTest::newRow("edit, OK") << "edit" << int(DialogService::Answer::Ok) << true << true;
    QTest::newRow("edit, Cancel") << "edit" << int(DialogService::Answer::Cancel) << true << false;
    QTest::newRow("insert, Cancel") << "insert" << int(DialogService::Answer::Cancel) << true << false;
    QTest::newRow("browse") << "browse" << int(DialogService::Answer::Cancel) << false << true;
    QTest::newRow("closed") << "closed" << int(DialogService::Answer::Cancel) << false << true;
}

void TestDataModule::questionAsksOnlyWithPendingChange()
{
    QFETCH(QString, state);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, result);
    QVERIFY(seedCustomers(1));
    TSqlDataSet &customers = *module().wwQuery_CUSTOMER;
    // For "closed" the dataset is never opened, so the question is put to an inactive query.
    if (state != QLatin1String("closed"))
        openUnder(2000, customers, CustomersByKey);
    if (state == QLatin1String("edit"))
        customers.Edit();
    if (state == QLatin1String("insert"))
        customers.Insert();
    // The answer is planned before the call, and it goes unused when no question is shown.
    ScriptedDialogs dialogs;
    dialogs.planAnswer(DialogService::Answer(answer));

    QCOMPARE(module().wwQueryQuestion(customers), result);
    QCOMPARE(dialogs.texts(),
        asked ? QStringList {QStringLiteral("Are you sure you want to close without posting data entry?")}
              : QStringList());
    if (asked)
        QCOMPARE(dialogs.shown().first().kind, DialogService::Kind::Confirmation);
    // The question itself changes nothing: the screen decides.
    if (state == QLatin1String("edit"))
        QCOMPARE(customers.State(), dsEdit);
}

void TestDataModule::addCalcFieldAddsOnce()
{
    // One part with quantity 3 and price 2.5, so the calculated amount should come to 3 * 2.5 =
    // 7.5.
    QVERIFY(run(QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (1, 'Acme')")));
    QVERIFY(run(QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY) VALUES (1, 1)")));
    QVERIFY(run(QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY, INVOICE_PART_QUANTITY, "
                               "INVOICE_PART_PRICE) VALUES (1, 1, 'Eyes', 3, 2.5)")));
    TSqlDataSet &parts = *module().wwQuery_INVOICE_PART;
    // Counts the fields named INVOICE_CALC_AMT so that a duplicate would be caught.
    const auto calcFields = [&] {
        int n = 0;
        for (int i = 0; i < parts.FieldCount(); ++i)
            n += parts.Fields(i)->FieldName() == QLatin1String("INVOICE_CALC_AMT") ? 1 : 0;
        return n;
    };
    openUnder(6666, parts, QStringLiteral("SELECT * FROM INVOICE_PART"));
    // Taken before the calc field is added, as the baseline for the count after the reopen.
    const int columns = parts.FieldCount();

    TField &amount = module().AddCalcField(parts, 7, QStringLiteral("INVOICE_CALC_AMT"));
    QCOMPARE(amount.DisplayLabel(), QStringLiteral("INVOICE_CALC_AMT"));
    // A second call with the same name returns the very same TField instead of adding another.
    QCOMPARE(&module().AddCalcField(parts, 7, QStringLiteral("INVOICE_CALC_AMT")), &amount);
    module().Rules(parts).OnCalcFields = [](TDataSet &dataSet) {
        dataSet.FieldByName(QStringLiteral("INVOICE_CALC_AMT"))
            .SetAsFloat(dataSet.FieldByName(QStringLiteral("INVOICE_PART_QUANTITY")).AsFloat()
                * dataSet.FieldByName(QStringLiteral("INVOICE_PART_PRICE")).AsFloat());
    };
    // The reopen adds the calc field exactly once, labels it Amount and runs OnCalcFields, giving
    // 7.5 for the single row.
    module().wwQueryOpen(parts, QStringLiteral("SELECT * FROM INVOICE_PART"));
    QCOMPARE(calcFields(), 1);
    QCOMPARE(parts.FieldCount(), columns + 1);
    QCOMPARE(amount.DisplayLabel(), QStringLiteral("Amount")); // dressed by its screen on the reopen
    QCOMPARE(amount.Kind(), TFieldKind::Number);
    QVERIFY(amount.Calculated());

    QCOMPARE(amount.AsFloat(), 7.5);
    // Adding a further calc field named OTHER to the same dataset throws EPelidor.
    QVERIFY_THROWS_EXCEPTION(EPelidor, module().AddCalcField(parts, 2, QStringLiteral("OTHER")));
}

// A temporary query lives only while its routine runs, whether it succeeds or fails.
void TestDataModule::temporaryQueriesAreFreed()
{
    QVERIFY(seedCustomers(3));
    // Counts children named wwQuery_CreatedDynamic, searched at any depth, which is how temporary
    // queries are recognized here.
    const auto dynamicQueries
        = [&] { return module().findChildren<TSqlDataSet *>(QStringLiteral("wwQuery_CreatedDynamic")).size(); };
    // Returns the selected columns of the first row, in select order. The test expects customer 2
    // to be seeded with the last name "Last2".
    const QVariantList row = module().ReadFirstRow(
        QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = :K"),
        {QStringLiteral("K\t2")});
    QCOMPARE(row.value(0).toInt(), 2);
    QCOMPARE(row.value(1).toString(), QStringLiteral("Last2"));
    QCOMPARE(dynamicQueries(), 0);
    // No matching row gives an empty list rather than an exception.
    QVERIFY(module().ReadFirstRow(QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY < 0")).isEmpty());

    // A failing read throws and still leaves no temporary query behind.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, module().ReadFirstRow(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
    QCOMPARE(dynamicQueries(), 0);

    // A holder that outlives the module does not free its query twice.
    auto holder = module().CreateDynamicQuery();
    QCOMPARE(dynamicQueries(), 1);
    m_fixture->module.reset();
    holder.reset();
}

// Assigning a catalogue dataset's event directly would drop the module's common steps.
void TestDataModule::theModulesDataSetsTakeHandlersOnlyThroughRules()
{
    TSqlDataSet &customers = *module().wwQuery_CUSTOMER;
    // Calling Events() on a catalogue dataset throws, and on its data source the message names
    // Rules, which is the only way in.
    QVERIFY(!thrownMessage([&] { customers.Events(); }).isEmpty());
    // Its data source's hooks too: the state change carries the status line and navigator.
    QVERIFY(thrownMessage([&] { module().wwDataSource_CUSTOMER->Events(); }).contains(QStringLiteral("Rules")));
    int opens = 0;
    int stateChanges = 0;
    // Hooks set through Rules run alongside the module's own steps: AfterOpen once per open, and
    // OnStateChange at least once.
    module().Rules(customers).AfterOpen = [&](TDataSet &) { ++opens; };
    module().Rules(customers).OnStateChange = [&](TDataSource &) { ++stateChanges; };
    openUnder(2000, customers, QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY"));
    QCOMPARE(opens, 1);
    QVERIFY(stateChanges > 0);
    // A source of one's own takes its hooks.
    TDataSource own(&customers);
    // A TDataSource the test makes itself accepts Events(), and closing the dataset fires its
    // OnStateChange exactly once.
    int ownStateChanges = 0;
    own.Events().OnStateChange = [&](TDataSource &) { ++ownStateChanges; };
    customers.Close();
    QCOMPARE(ownStateChanges, 1);
    // A private query is the caller's own.
    auto dynamic = module().CreateDynamicQuery();
    // A query from CreateDynamicQuery also accepts Events(), and its AfterOpen fires on Open.
    int ownOpens = 0;
    (*dynamic)->Events().AfterOpen = [&](TDataSet &) { ++ownOpens; };
    (*dynamic)->SetSQL(QStringLiteral("SELECT * FROM CUSTOMER"));
    (*dynamic)->Open();
    QCOMPARE(ownOpens, 1);
}

// Builds main around a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_data_module.moc"
