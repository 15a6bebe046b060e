// The data module keeps the cursor on its row when a dataset is read again (after a
// post or delete, and when a list is sorted another way), counts the rows behind a
// screen's dataset, and sets the navigator's buttons from mode and count.
#include "TestDatabase.h"
#include "TestSql.h"

#include "DataModuleTestSupport.h"

#include <QtTest>

using namespace dataset_test;
using namespace data_module_test;

namespace {

// Poses of one name under several species, the later species first.
const QString PosesSql = QStringLiteral("SELECT * FROM CONTROL_POSE ORDER BY POSE_KEY, SPECIES_KEY DESC");

// Inserts the species only when it is missing, so several poses of one species can be added in a
// row without a key clash, then the pose with a rate of 1. The suffix picks the table pair:
// "_TEMPLATE" writes CONTROL_SPECIES_TEMPLATE and CONTROL_POSE_TEMPLATE. The && skips the pose
// when the species insert fails, and the result is false if either insert fails. Passing another
// connection as db writes as a second workstation would.
bool addPose(
    const QString &species, const QString &pose, const QString &suffix = QString(), QSqlDatabase db = PldDatabase())
{
    // The species is bound twice because the statement has two placeholders: one for the inserted
    // value and one for the NOT EXISTS check.
    return run(QStringLiteral("INSERT INTO CONTROL_SPECIES%1 (SPECIES_KEY) SELECT ? WHERE NOT EXISTS "
                              "(SELECT 1 FROM CONTROL_SPECIES%1 WHERE SPECIES_KEY = ?)")
                   .arg(suffix),
               {species, species}, db)
        && run(QStringLiteral("INSERT INTO CONTROL_POSE%1 (SPECIES_KEY, POSE_KEY, POSE_RATE) VALUES (?, ?, 1)")
                   .arg(suffix),
            {species, pose}, db);
}

bool addInvoice(int vendor, int invoice, const QString &id)
{
    return run(QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID) VALUES (?, ?, ?)"),
        {vendor, invoice, id});
}

// Reads the named columns of the current row, given as in the test data with ';' between them, and
// joins their text with '/'. On the Deer/Mid pose row, "SPECIES_KEY;POSE_KEY" gives "Deer/Mid".
// Names are not trimmed, so they must come without spaces.
QString current(const TDataSet &dataSet, const QString &columns)
{
    QStringList values;
    for (const QString &column : columns.split(QLatin1Char(';')))
        values << dataSet.FieldByName(column).AsString();
    return values.join(QLatin1Char('/'));
}

} // namespace

// Every test function gets a new ModuleFixture: init builds it before each function and each data
// row, and cleanup destroys it afterwards. Rows written and trace lines therefore start afresh in
// every test.
class TestDataModuleCursor : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<ModuleFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void postReturnsToThePostedRow_data();
    void postReturnsToThePostedRow();
    void placementBySeveralColumns();
    void placementFailureResumesControls();
    void deleteRereadsTheList();
    void sortKeepsTheCurrentRow_data();
    void sortKeepsTheCurrentRow();
    void failedSortResumesControls();
    void countsTheCurrentCustomersProjects();
    void countsTemplatePosesOfTheCurrentSpecies();
    void countsWholeTableWithoutCondition();
    void navigatorFollowsModeAndCount_data();
    void navigatorFollowsModeAndCount();

private:
    // Valid only between init and cleanup, while the fixture exists.
    TDataModule_PLD &module() { return *m_fixture->module; }
    std::unique_ptr<ModuleFixture> m_fixture;
};

// Columns are the module's dataset name, the screen code handed to openUnder, the SQL, the key
// columns separated by ';' and their values separated by '/'. Keys and values pair up by position.
void TestDataModuleCursor::postReturnsToThePostedRow_data()
{
    QTest::addColumn<QString>("dataSet");
    QTest::addColumn<int>("screenCode");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("values");
    QTest::newRow("one key") << "wwQuery_CONTROL_TAX_CATEGORY" << 1520
                             << "SELECT * FROM CONTROL_TAX_CATEGORY ORDER BY TAX_CATEGORY_KEY"
                             << "TAX_CATEGORY_KEY"
                             << "Hides";
    // Deer already has poses, so SPECIES_KEY alone does not single out the posted row. Under
    // PosesSql (POSE_KEY, then SPECIES_KEY descending) the rows are Alert/Deer, Mid/Elk,
    // Standing/Deer. Deer/Mid has to land between Mid/Elk and Standing/Deer.
    QTest::newRow("two keys, first not unique") << "wwQuery_CONTROL_POSE" << 1050 << PosesSql << "SPECIES_KEY;POSE_KEY"
                                                << "Deer/Mid";
}

// A new row is read back in its sorted place (with rows others wrote meanwhile), and the
// cursor is on it.
void TestDataModuleCursor::postReturnsToThePostedRow()
{
    QFETCH(QString, dataSet);
    QFETCH(int, screenCode);
    QFETCH(QString, sql);
    QFETCH(QString, keys);
    QFETCH(QString, values);
    // 'Hides' sorts between 'Antlers' and 'Skins', so the posted row lands inside the list rather
    // than at an end where the cursor might sit anyway.
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES ('Antlers'), ('Skins')")));
    QVERIFY(addPose(QStringLiteral("Deer"), QStringLiteral("Alert")));
    QVERIFY(addPose(QStringLiteral("Elk"), QStringLiteral("Mid")));
    QVERIFY(addPose(QStringLiteral("Deer"), QStringLiteral("Standing")));
    // qobject_cast gives null if the named dataset is missing or is not a TSqlDataSet; the QVERIFY
    // stops the test there.
    auto *query = qobject_cast<TSqlDataSet *>(module().FindDataSet(dataSet));
    QVERIFY(query);
    openUnder(screenCode, *query, sql);
    // These rows are written after the open, through a second connection, so the dataset holds
    // them only if Post reads the list again. 'Aaa' sorts first in both orders.
    QSqlDatabase other = m_fixture->db->openSecondConnection(QStringLiteral("other"));
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES ('Aaa')"), {}, other));
    QVERIFY(addPose(QStringLiteral("Aaa"), QStringLiteral("Aaa"), QString(), other));

    // Append, then each key column gets the value in the same place of the '/' list. A row whose
    // key and value counts differ would index past the end of parts.
    query->Append();
    const QStringList columns = keys.split(QLatin1Char(';'));
    const QStringList parts = values.split(QLatin1Char('/'));
    for (int i = 0; i < columns.size(); ++i)
        query->FieldByName(columns.at(i)).SetAsString(parts.at(i));
    query->Post();

    // The cursor must be on the posted row, and the dataset back in browse.
    QCOMPARE(current(*query, keys), values);
    QCOMPARE(query->State(), dsBrowse);
    // Read again: the row the other connection wrote is there, before ours.
    QVERIFY(query->Locate(columns.first(), QStringLiteral("Aaa")));
}

// Placement by all named columns, not just the first.
void TestDataModuleCursor::placementBySeveralColumns()
{
    // Under the descending order used below, the rows are Elk/Shoulder, Elk/Head, Deer/Head. That
    // puts Elk/Head at row 2, with another Elk row before it.
    QVERIFY(addPose(QStringLiteral("Deer"), QStringLiteral("Head")));
    QVERIFY(addPose(QStringLiteral("Elk"), QStringLiteral("Head")));
    QVERIFY(addPose(QStringLiteral("Elk"), QStringLiteral("Shoulder")));
    TSqlDataSet &poses = *module().wwQuery_CONTROL_POSE;
    openUnder(1050, poses, QStringLiteral("SELECT * FROM CONTROL_POSE ORDER BY POSE_KEY DESC, SPECIES_KEY DESC"));
    QVERIFY(poses.Locate(
        QStringLiteral("SPECIES_KEY;POSE_KEY"), QVariantList {QStringLiteral("Elk"), QStringLiteral("Head")}));
    // Row 2 is the starting point the placement below must keep.
    QCOMPARE(poses.RecNo(), 2);

    // The column list may carry a space after ';'. Placement by both columns has to stay on
    // Elk/Head, whereas the first Elk row would be Elk/Shoulder.
    QVERIFY(module().CommonCursorPlacement(poses, QStringLiteral("SPECIES_KEY; POSE_KEY")));
    QCOMPARE(current(poses, QStringLiteral("SPECIES_KEY;POSE_KEY")), QStringLiteral("Elk/Head"));
    // By the species alone the first Elk row is found instead.
    QVERIFY(module().CommonCursorPlacement(poses, QStringLiteral("SPECIES_KEY")));
    QCOMPARE(current(poses, QStringLiteral("SPECIES_KEY;POSE_KEY")), QStringLiteral("Elk/Shoulder"));
}

// A throwing CommonCursorPlacement must not leave the dataset's controls disabled, whether the
// column name is bad or the re-read itself fails.
void TestDataModuleCursor::placementFailureResumesControls()
{
    QVERIFY(addPose(QStringLiteral("Deer"), QStringLiteral("Head")));
    TSqlDataSet &poses = *module().wwQuery_CONTROL_POSE;
    openUnder(1050, poses, PosesSql);
    // An unknown column makes the placement throw EPelidor.
    QVERIFY_THROWS_EXCEPTION(EPelidor, module().CommonCursorPlacement(poses, QStringLiteral("NO_SUCH_COLUMN")));
    QVERIFY(!poses.ControlsDisabled());

    // The re-read itself fails: the table is gone.
    poses.Close();
    // Reopened on the template table, so that dropping that table breaks the placement's next read
    // while the rows already read stay in the dataset.
    poses.SetSQL(QStringLiteral("SELECT * FROM CONTROL_POSE_TEMPLATE"));
    poses.Open();
    // The other three template tables are dropped before CONTROL_POSE_TEMPLATE, in this order.
    test_sql::Exec(QStringLiteral("DROP TABLE CONTROL_ACTION_TEMPLATE"));
    test_sql::Exec(QStringLiteral("DROP TABLE CONTROL_MATERIAL_TEMPLATE"));
    test_sql::Exec(QStringLiteral("DROP TABLE CONTROL_MEASURE_TEMPLATE"));
    test_sql::Exec(QStringLiteral("DROP TABLE CONTROL_POSE_TEMPLATE"));
    QVERIFY_THROWS_EXCEPTION(EPelidor, module().CommonCursorPlacement(poses, QStringLiteral("SPECIES_KEY")));
    // Controls must be enabled again even though the failure came from the database, not from a
    // field name.
    QVERIFY(!poses.ControlsDisabled());
}

// After a delete the list is read again and the cursor is on the row that followed.
void TestDataModuleCursor::deleteRereadsTheList()
{
    // Rows A, B and C. Next puts the cursor on B, so after the delete the row that followed is C.
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES ('A'), ('B'), ('C')")));
    TSqlDataSet &tax = *module().wwQuery_CONTROL_TAX_CATEGORY;
    openUnder(1520, tax, QStringLiteral("SELECT * FROM CONTROL_TAX_CATEGORY ORDER BY TAX_CATEGORY_KEY"));
    int opens = 0;
    // The hook is set after openUnder, so only opens caused by Delete are counted. A count of
    // exactly one means the list was read once, not once per step.
    module().Rules(tax).AfterOpen = [&](TDataSet &) { ++opens; };
    tax.Next();
    tax.Delete();
    QCOMPARE(opens, 1);
    QCOMPARE(tax.FieldByName(QStringLiteral("TAX_CATEGORY_KEY")).AsString(), QStringLiteral("C"));
    // Two rows are left, and the count comes from the list read again.
    QCOMPARE(tax.RecordCount(), 2);
}

// keys holds a TSortKeys value as an int. Each row gives the two orders, the column to locate by,
// and the value that must stay current.
void TestDataModuleCursor::sortKeepsTheCurrentRow_data()
{
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("firstOrder");
    QTest::addColumn<QString>("secondOrder");
    QTest::addColumn<QString>("locateBy");
    QTest::addColumn<QString>("value");
    // Customer 3 is an Adams, so ordered by name it is among the first two rows, while ordered by
    // key it is row 3. Its place therefore changes with the order.
    QTest::newRow("customer")
        << int(TSortKeys::Customer)
        << "SELECT * FROM CUSTOMER ORDER BY CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_KEY"
        << "SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY"
        << "CUSTOMER_KEY"
        << "3";
    // With vendor 2 current, the invoices are 11 (B-2), 12 (C-3) and 13 (A-4). By INVOICE_ID,
    // invoice 12 is row 3; by INVOICE_KEY DESC, it is row 2. Invoice 10 belongs to vendor 1 and
    // stays out.
    QTest::newRow("invoice of the current vendor")
        << int(TSortKeys::Invoice) << "SELECT * FROM INVOICE WHERE VENDOR_KEY = :VENDOR_KEY ORDER BY INVOICE_ID"
        << "SELECT * FROM INVOICE WHERE VENDOR_KEY = :VENDOR_KEY ORDER BY INVOICE_KEY DESC"
        << "INVOICE_KEY"
        << "12";
}

void TestDataModuleCursor::sortKeepsTheCurrentRow()
{
    QFETCH(int, keys);
    QFETCH(QString, firstOrder);
    QFETCH(QString, secondOrder);
    QFETCH(QString, locateBy);
    QFETCH(QString, value);
    QVERIFY(addCustomer(1, QStringLiteral("Zorn")));
    QVERIFY(addCustomer(2, QStringLiteral("Mayer")));
    QVERIFY(addCustomer(3, QStringLiteral("Adams")));
    QVERIFY(addCustomer(4, QStringLiteral("Adams"), QStringLiteral("Zoe")));
    QVERIFY(run(QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (1, 'Acme'), (2, 'Best')")));
    QVERIFY(addInvoice(1, 10, QStringLiteral("Z-1")));
    QVERIFY(addInvoice(2, 11, QStringLiteral("B-2")));
    QVERIFY(addInvoice(2, 12, QStringLiteral("C-3")));
    QVERIFY(addInvoice(2, 13, QStringLiteral("A-4")));
    TDataModule_PLD &m = module();
    // Last() makes vendor 2 current, and the test expects :VENDOR_KEY in the invoice SQL to take
    // its key.
    openUnder(6666, *m.wwQuery_VENDOR, QStringLiteral("SELECT * FROM VENDOR ORDER BY VENDOR_KEY"));
    m.wwQuery_VENDOR->Last();
    const auto sortKeys = TSortKeys(keys);
    // The TSortKeys value picks both the dataset here and the sort method below.
    TSqlDataSet &query = sortKeys == TSortKeys::Customer ? *m.wwQuery_CUSTOMER : *m.wwQuery_INVOICE;
    m.wwQueryOpen(query, firstOrder);
    QVERIFY(query.Locate(locateBy, value));
    // Kept to show, below, that the row changed place while the cursor went with it.
    const int rowBefore = query.RecNo();

    // The test expects the sort method to report that the row current before the sort was found
    // again under the new SQL.
    const bool found = sortKeys == TSortKeys::Customer ? m.wwQueryCustomerSort(query, secondOrder)
                                                       : m.wwQueryInvoiceSort(query, secondOrder);
    QVERIFY(found);
    // The dataset must now carry the new SQL exactly as given.
    QCOMPARE(query.SQL(), secondOrder);
    QCOMPARE(query.FieldByName(locateBy).AsString(), value);
    QVERIFY(query.RecNo() != rowBefore); // the row moved in the new order; the cursor went with it
    // The remembered keys start with the located key: here 3 or 12.
    QCOMPARE(m.RememberedSortKeys(sortKeys).first().toString(), value);
    QVERIFY(!query.ControlsDisabled());
}

void TestDataModuleCursor::failedSortResumesControls()
{
    // Three customers ordered by key; Next puts the cursor on customer 2.
    QVERIFY(seedCustomers(3));
    TSqlDataSet &customers = *module().wwQuery_CUSTOMER;
    openUnder(2000, customers, QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY"));
    customers.Next();
    // The new SQL names a missing column, so the sort throws EPelidor.
    QVERIFY_THROWS_EXCEPTION(EPelidor,
        module().wwQueryCustomerSort(customers, QStringLiteral("SELECT * FROM CUSTOMER ORDER BY NO_SUCH_COLUMN")));
    QVERIFY(!customers.ControlsDisabled());
    // Customer 2's key, last name and first name stay remembered although the sort failed, with
    // the names as the test expects seedCustomers to write them.
    QCOMPARE(module().RememberedSortKeys(TSortKeys::Customer),
        (QVariantList {2, QStringLiteral("Last2"), QStringLiteral("First")}));
}

// The project count follows the current customer; the SQL binds the key.
void TestDataModuleCursor::countsTheCurrentCustomersProjects()
{
    // Customer 1 has projects 10 and 11, customer 2 none, and customer 3 project 30. The counts
    // below follow the cursor: 2, then 0, then 1.
    QVERIFY(seedCustomers(3));
    QVERIFY(addProject(1, 10));
    QVERIFY(addProject(1, 11));
    QVERIFY(addProject(3, 30));
    TDataModule_PLD &m = module();
    openUnder(2000, *m.wwQuery_CUSTOMER, QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY"));
    // Cleared so that the trace holds only this call, with its BEGIN and END lines first and last.
    m_fixture->clearTrace();
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_PROJECT), 2);
    const QStringList lines = m_fixture->traceLines();
    // The text must match exactly, including the space before "(*)" and the one at the end, as
    // must the two spaces after "Count" below.
    QVERIFY(lines.contains(QStringLiteral("SELECT COUNT (*) FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ")));
    QVERIFY(lines.contains(QStringLiteral("Evaluated Record Count  = 2")));
    QCOMPARE(lines.first(), QStringLiteral("BEGIN  TDataModule_PLD.CommonEmptyEvaluation"));
    QCOMPARE(lines.last(), QStringLiteral("END    TDataModule_PLD.CommonEmptyEvaluation"));
    // The helper query used for counting must be closed again after the count.
    QVERIFY(!m.wwQuery_CreatedDynamicEvaluateRecordCount->Active());

    m.wwQuery_CUSTOMER->Next();
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_PROJECT), 0);
    m.wwQuery_CUSTOMER->Next();
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_PROJECT), 1);
    // With no current customer nothing is counted.
    m.wwQuery_CUSTOMER->Close();
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_PROJECT), 0);
}

void TestDataModuleCursor::countsTemplatePosesOfTheCurrentSpecies()
{
    // In the template table Deer has 3 poses and Elk 1. The plain table has one Deer pose, so the
    // count shows which table was read.
    QVERIFY(addPose(QStringLiteral("Deer"), QStringLiteral("Head"), QStringLiteral("_TEMPLATE")));
    QVERIFY(addPose(QStringLiteral("Deer"), QStringLiteral("Shoulder"), QStringLiteral("_TEMPLATE")));
    QVERIFY(addPose(QStringLiteral("Deer"), QStringLiteral("Full"), QStringLiteral("_TEMPLATE")));
    QVERIFY(addPose(QStringLiteral("Elk"), QStringLiteral("Head"), QStringLiteral("_TEMPLATE")));
    QVERIFY(addPose(QStringLiteral("Deer"), QStringLiteral("Head"))); // the plain table differs
    TDataModule_PLD &m = module();
    // The pose screen's template flag picks the template tables. The species list opens on the
    // species table for mode 1, with Deer before Elk.
    TemplateMode(TTemplateScreen::Pose) = 1;
    openUnder(1050, *m.wwQuery_CONTROL_SPECIES,
        QStringLiteral("SELECT * FROM %1 ORDER BY SPECIES_KEY")
            .arg(ControlTableForMode(QStringLiteral("CONTROL_SPECIES"), 1)));
    m_fixture->clearTrace();
    // With Deer current, 3 comes from CONTROL_POSE_TEMPLATE, as the traced SQL shows.
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_CONTROL_POSE), 3);
    QVERIFY(m_fixture->traceLines().contains(
        QStringLiteral("SELECT COUNT (*) FROM CONTROL_POSE_TEMPLATE WHERE SPECIES_KEY = :SPECIES_KEY ")));
    m.wwQuery_CONTROL_SPECIES->Next();
    // With Elk current, the template table's single Elk pose.
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_CONTROL_POSE), 1);

    // With the flag off and back on Deer, the count is the plain table's single Deer pose.
    TemplateMode(TTemplateScreen::Pose) = 0;
    m.wwQuery_CONTROL_SPECIES->First();
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_CONTROL_POSE), 1);
    // Poses are counted by the pose screen's own flag, whatever the other screens' are.
    TemplateMode(TTemplateScreen::Species) = 1;
    TemplateMode(TTemplateScreen::Action) = 1;
    // Still 1 from the plain table, since only the pose flag counts for poses.
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_CONTROL_POSE), 1);
}

void TestDataModuleCursor::countsWholeTableWithoutCondition()
{
    // Three tax categories, but a dataset that shows only 'A'. The count of 3 shows that the whole
    // table is counted, not the dataset's WHERE.
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES ('A'), ('B'), ('C')")));
    QVERIFY(seedCustomers(2));
    QVERIFY(addProject(1, 10));
    TDataModule_PLD &m = module();
    openUnder(1520, *m.wwQuery_CONTROL_TAX_CATEGORY,
        QStringLiteral("SELECT * FROM CONTROL_TAX_CATEGORY WHERE TAX_CATEGORY_KEY = 'A'"));
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_CONTROL_TAX_CATEGORY), 3);
    // One project in the table, counted through the view's dataset; two customers.
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_VIEW_CUSTOMER_PROJECT), 1);
    QCOMPARE(m.CommonEmptyEvaluation(*m.wwQuery_CUSTOMER), 2);

    // A text table has no table in the database: its own rows are counted.
    TTextTableDataSet &userFields = *m.wwTable_ASCII_CUSTOMER_USER;
    // The text table gets one 20-character field before it is opened.
    userFields.CreateTable(TextTableSchema().add(QStringLiteral("fieldnamekey"), TextTableField::Char, 20));
    QVERIFY(m.wwTableOpen(userFields));
    // Three rows are appended and posted one by one; the count is then taken from the text table's
    // own rows.
    for (const char *name : {"Phone", "Email", "Club"}) {
        userFields.Append();
        userFields.FieldByName(QStringLiteral("fieldnamekey")).SetAsString(QString::fromLatin1(name));
        userFields.Post();
    }
    QCOMPARE(m.CommonEmptyEvaluation(userFields), 3);
}

// Each row holds a mask of the buttons expected to be visible. The open cases hold no movement
// buttons, so the call replaces the visible set rather than adding to it. When the dataset is
// closed, the expected set is the four movement buttons, named unchanged here.
void TestDataModuleCursor::navigatorFollowsModeAndCount_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("buttons");
    const int unchanged = int(nbFirst | nbPrior | nbNext | nbLast);
    QTest::newRow("empty, browse") << 0 << "browse" << int(nbInsert);
    QTest::newRow("rows, browse") << 2 << "browse" << int(nbInsert | nbDelete | nbEdit);
    QTest::newRow("edit") << 2 << "edit" << int(nbPost | nbCancel);
    QTest::newRow("insert into empty") << 0 << "insert" << int(nbPost | nbCancel);
    QTest::newRow("closed") << 2 << "closed" << unchanged;
}

void TestDataModuleCursor::navigatorFollowsModeAndCount()
{
    QFETCH(int, rows);
    QFETCH(QString, mode);
    QFETCH(int, buttons);
    // Rows are written before the open, so the browse cases see 0 or 2 of them.
    for (int i = 0; i < rows; ++i)
        QVERIFY(run(
            QStringLiteral("INSERT INTO APPLICATION_NOTES (NOTE_KEY) VALUES (?)"), {QStringLiteral("Note %1").arg(i)}));
    TDataModule_PLD &m = module();
    TSqlDataSet &notes = *m.wwQuery_APPLICATION_NOTES;
    TestNavigator navigator(m.wwDataSource_APPLICATION_NOTES);
    // In the closed case the dataset is never opened, and only the state it has then is passed on.
    if (mode != QLatin1String("closed"))
        openUnder(400, notes, QStringLiteral("SELECT * FROM APPLICATION_NOTES"));
    if (mode == QLatin1String("edit"))
        notes.Edit();
    if (mode == QLatin1String("insert"))
        notes.Insert();

    // Sets the buttons from the state given. In browse the row count decides between insert alone
    // and insert, delete and edit.
    m.CommonSetNavigatorButtons(&navigator, notes.State());
    QCOMPARE(int(navigator.VisibleButtons()), buttons);
}

QTEST_GUILESS_MAIN(TestDataModuleCursor)
#include "tst_data_module_cursor.moc"
