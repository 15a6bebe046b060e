/*
 * Runs one suite against the four user-defined field screens that share
 * TForm_ControlUserDefinition, each described by a row of Kinds. Data-driven tests carry a
 * kindIndex column, and kind() fetches it, so openScreen, key, storedNames and insertName all act
 * on the current kind's table without per-kind code. Screens come from ScreenFactoryFor by
 * component name, and the data module's dataset is looked up as "wwQuery_" plus the table.
 * ScriptedDialogs records message texts and supplies answers queued before a click. storedNames
 * reads the table directly to prove what was posted.
 */
#include "../data/DataModuleTestSupport.h"
#include "TestDatabase.h"

#include "ScriptedDialogs.h"
#include "app/Screens.h"
#include "control/ControlUserDefinition.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "trace/widgets/TqivStatus.h"

#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace data_module_test;

namespace {

// One screen kind: data row name, factory component name, screen code, window caption, help
// context, grid column label, table, and the key column holding the name.
struct DefinitionKind
{
    const char *row;
    const char *component;
    int screenCode;
    const char *caption;
    int helpContext;
    const char *label;
    const char *table;
    const char *keyColumn;
};

// Order matters: data rows refer to index 0 (customer) and 3 (commission) directly.
const DefinitionKind Kinds[] = {
    {"customer", "UserDefinedCustomerfields1", 1425, "User Defined Customer fields", 15, "Customer Field",
        "CONTROL_USER_CUSTOMER", "USER_CUSTOMER_DEFINE_KEY"},
    {"project", "UserDefinedProjectfields1", 1450, "User Defined Project fields", 7, "Project Field",
        "CONTROL_USER_PROJECT", "USER_PROJECT_DEFINE_KEY"},
    {"vendor", "UserDefinedVendorfields1", 1475, "User Defined Vendor fields", 25, "Vendor Field",
        "CONTROL_USER_VENDOR", "USER_VENDOR_DEFINE_KEY"},
    {"commission", "UserDefinedCommissionfields1", 1480, "User Defined Commission fields", 19, "Commission Field",
        "CONTROL_USER_COMMISSION", "USER_COMMISSION_DEFINE_KEY"},
};

} // namespace

class TestUserDefinitions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensSortedWithTheNameAsOnlyColumn_data() { addKinds(); }
    void opensSortedWithTheNameAsOnlyColumn();
    void blankNameIsRefused_data();
    void blankNameIsRefused();
    void postedNameIsTrimmedAndFoundAgain_data();
    void postedNameIsTrimmedAndFoundAgain();
    void duplicateNameIsRefused_data() { addKinds(); }
    void duplicateNameIsRefused();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void navigatorFollowsTheRowCount_data() { addKinds(); }
    void navigatorFollowsTheRowCount();
    void okPostsThePendingNameAndCloses_data() { addKinds(); }
    void okPostsThePendingNameAndCloses();
    void closingWithAnUnpostedNameAsksFirst_data();
    void closingWithAnUnpostedNameAsksFirst();
    void screenshot();

private:
    // Adds a kindIndex column and one row per entry of Kinds, named by its row text, for tests
    // that need nothing else.
    static void addKinds();
    const DefinitionKind &kind() const;
    std::unique_ptr<TForm_ControlUserDefinition> openScreen();
    TField &key() const;
    QStringList storedNames() const;
    void insertName(const QString &name) const { insertName(kind(), name); }
    static void insertName(const DefinitionKind &kind, const QString &name);
    void typeNewName(TForm_ControlUserDefinition &screen, const QString &name);

    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestUserDefinitions::init()
{
    m_fixture = std::make_unique<ModuleFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestUserDefinitions::cleanup()
{
    m_dialogs.reset();
    m_fixture.reset();
}

void TestUserDefinitions::addKinds()
{
    QTest::addColumn<int>("kindIndex");
    for (int i = 0; i < int(std::size(Kinds)); ++i)
        QTest::newRow(Kinds[i].row) << i;
}

// QFETCH only works inside a test function running a data row with a kindIndex column, so every
// caller must be such a test.
const DefinitionKind &TestUserDefinitions::kind() const
{
    QFETCH(int, kindIndex);
    return Kinds[kindIndex];
}

// Opened the way the main window opens it.
std::unique_ptr<TForm_ControlUserDefinition> TestUserDefinitions::openScreen()
{
    // Returns null when no factory is registered for the component, or when the factory's object
    // is not a TForm_ControlUserDefinition; tests then fail on QVERIFY(screen).
    const ScreenFactory factory = ScreenFactoryFor(QString::fromLatin1(kind().component));
    if (!factory)
        return nullptr;
    auto screen
        = std::unique_ptr<TForm_ControlUserDefinition>(qobject_cast<TForm_ControlUserDefinition *>(factory(nullptr)));
    if (screen)
        screen->show();
    return screen;
}

TField &TestUserDefinitions::key() const
{
    // For the vendor row this looks up wwQuery_CONTROL_USER_VENDOR and its USER_VENDOR_DEFINE_KEY
    // field.
    TDataSet *dataSet = DataModule_PLD->FindDataSet(QStringLiteral("wwQuery_") + QString::fromLatin1(kind().table));
    return dataSet->FieldByName(QString::fromLatin1(kind().keyColumn));
}

QStringList TestUserDefinitions::storedNames() const
{
    QSqlQuery query(QSqlDatabase::database(PLD_Data_Database));
    // The two-string arg replaces both %1 with the key column and %2 with the table, e.g. SELECT
    // USER_CUSTOMER_DEFINE_KEY FROM CONTROL_USER_CUSTOMER ORDER BY USER_CUSTOMER_DEFINE_KEY.
    query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(kind().keyColumn, kind().table));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// The static overload takes an explicit kind for screenshot, which has no data row; table and
// column are substituted into the text and only the value is bound.
void TestUserDefinitions::insertName(const DefinitionKind &kind, const QString &name)
{
    QSqlQuery query(QSqlDatabase::database(PLD_Data_Database));
    query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(kind.table, kind.keyColumn));
    query.addBindValue(name);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// Leaves the row unposted so each test chooses how it ends: OK, navigator Post, Close or Delete.
void TestUserDefinitions::typeNewName(TForm_ControlUserDefinition &screen, const QString &name)
{
    screen.DBNavigator1->BtnClick(nbInsert);
    key().SetAsString(name);
}

void TestUserDefinitions::opensSortedWithTheNameAsOnlyColumn()
{
    insertName(QStringLiteral("Tannery"));
    insertName(QStringLiteral("Antler size"));
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(CurrentScreenCode, kind().screenCode);
    QCOMPARE(screen->windowTitle(), QString::fromLatin1(kind().caption));
    QCOMPARE(screen->property("helpContext").toInt(), kind().helpContext);
    // The screen must work on the very dataset object the data module holds, compared by address.
    QCOMPARE(&screen->DataSet(), &key().DataSet());

    TDataGrid *grid = screen->wwDBGrid1;
    QCOMPARE(grid->ColumnCount(), 1);
    QCOMPARE(grid->ColumnField(0)->DisplayLabel(), QString::fromLatin1(kind().label));
    // Antler size is current although inserted second, because the query orders by the key.
    QCOMPARE(key().AsString(), QStringLiteral("Antler size"));
    QVERIFY(key().DataSet().CanModify());
    // First activation: the grid has the focus on its column, status and navigator follow.
    QCOMPARE(screen->focusWidget(), grid);
    QCOMPARE(grid->currentIndex().column(), 0);
    QVERIFY(screen->qivStatus1->Caption().contains(QStringLiteral("BROWSE")));
    QVERIFY(screen->DBNavigator1->VisibleButtons() & nbDelete);

    // The dataset reference is kept across the reset to show that destroying the screen closes it.
    TDataSet &dataSet = key().DataSet();
    screen.reset();
    QCOMPARE(CurrentScreenCode, 0);
    QCOMPARE(dataSet.State(), dsInactive);
}

void TestUserDefinitions::blankNameIsRefused_data()
{
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<QString>("typed");
    for (int i = 0; i < int(std::size(Kinds)); ++i) {
        // Two blank variants per kind, a null string and four spaces, giving eight rows.
        QTest::addRow("%s, nothing", Kinds[i].row) << i << QString();
        QTest::addRow("%s, blanks only", Kinds[i].row) << i << QStringLiteral("    ");
    }
}

void TestUserDefinitions::blankNameIsRefused()
{
    QFETCH(QString, typed);
    auto screen = openScreen();
    QVERIFY(screen);
    typeNewName(*screen, typed);
    screen->Buttons.CloseBtn->setFocus(); // the refusal must bring the user back to the grid
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);

    // The message ends with the kind's label, e.g. "Vendor Field cannot be blank".
    QVERIFY2(m_dialogs->shownEndingWith(QString::fromLatin1(kind().label) + QStringLiteral(" cannot be blank")),
        qPrintable(m_dialogs->texts().join(u'|')));
    QVERIFY(screen->isVisible());
    QCOMPARE(key().DataSet().State(), dsInsert);
    QCOMPARE(storedNames(), QStringList());
    // Focus must move back to the grid column even though the Close button held it before OK.
    QCOMPARE(screen->focusWidget(), screen->wwDBGrid1);
    QCOMPARE(screen->wwDBGrid1->currentIndex().column(), 0);
}

void TestUserDefinitions::postedNameIsTrimmedAndFoundAgain_data()
{
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    for (int i = 0; i < int(std::size(Kinds)); ++i)
        QTest::addRow("%s, blanks around", Kinds[i].row)
            << i << QStringLiteral("  Hide tag  ") << QStringLiteral("Hide tag");
    // The leading blank is trimmed and the rest is cut to its first 20 characters, giving
    // "Referred by which fr".
    QTest::newRow("customer, longer than the column")
        << 0 << QStringLiteral(" Referred by which friend") << QStringLiteral("Referred by which fr");
}

void TestUserDefinitions::postedNameIsTrimmedAndFoundAgain()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    insertName(QStringLiteral("Antler size"));
    insertName(QStringLiteral("Tannery"));
    auto screen = openScreen();
    QVERIFY(screen);
    typeNewName(*screen, typed);
    screen->DBNavigator1->BtnClick(nbPost);

    QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    // Both expected values sort between the two seeds, so the new name sits in the middle.
    QCOMPARE(storedNames(), (QStringList {QStringLiteral("Antler size"), stored, QStringLiteral("Tannery")}));
    // Read again in order, and the new name is the current row.
    QCOMPARE(key().DataSet().State(), dsBrowse);
    QCOMPARE(key().AsString(), stored);
    // Row 1 is zero-based, the middle of three, showing the dataset was reopened and repositioned
    // on the new key.
    QCOMPARE(screen->wwDBGrid1->currentIndex().row(), 1);
}

void TestUserDefinitions::duplicateNameIsRefused()
{
    insertName(QStringLiteral("Tannery"));
    auto screen = openScreen();
    QVERIFY(screen);
    // "Tannery " matches the stored name only after trimming; the refusal keeps insert mode and
    // stores nothing.
    typeNewName(*screen, QStringLiteral("Tannery "));
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);

    QVERIFY2(
        m_dialogs->shownEndingWith(QStringLiteral("Duplicate key value")), qPrintable(m_dialogs->texts().join(u'|')));
    QVERIFY(screen->isVisible());
    QCOMPARE(key().DataSet().State(), dsInsert);
    QCOMPARE(storedNames(), QStringList {QStringLiteral("Tannery")});
}

void TestUserDefinitions::deleteAsksFirst_data()
{
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<bool>("confirmed");
    for (int i = 0; i < int(std::size(Kinds)); ++i)
        QTest::addRow("%s, OK", Kinds[i].row) << i << true;
    // Cancel is tried for the customer kind only.
    QTest::newRow("customer, Cancel") << 0 << false;
}

void TestUserDefinitions::deleteAsksFirst()
{
    QFETCH(bool, confirmed);
    insertName(QStringLiteral("Antler size"));
    insertName(QStringLiteral("Tannery"));
    auto screen = openScreen();
    QVERIFY(screen);
    m_dialogs->planAnswer(confirmed ? DialogService::Answer::Ok : DialogService::Answer::Cancel);
    screen->DBNavigator1->BtnClick(nbDelete);

    // Exactly one dialog, the confirmation, may appear.
    QCOMPARE(m_dialogs->texts(), QStringList {QStringLiteral("Delete record?")});
    // The current row is the first in key order, Antler size; after a confirmed delete Tannery
    // remains and becomes current, after Cancel both rows stay.
    const QStringList expected = confirmed ? QStringList {QStringLiteral("Tannery")}
                                           : QStringList {QStringLiteral("Antler size"), QStringLiteral("Tannery")};
    QCOMPARE(storedNames(), expected);
    QCOMPARE(key().DataSet().State(), dsBrowse);
    QCOMPARE(key().AsString(), expected.first());
}

void TestUserDefinitions::navigatorFollowsTheRowCount()
{
    auto screen = openScreen();
    QVERIFY(screen);
    DBNavigator *navigator = screen->DBNavigator1;
    const TButtonSet empty = navigator->VisibleButtons();
    QVERIFY(empty & nbInsert);
    QVERIFY(!(empty & nbDelete));
    QVERIFY(!(empty & nbEdit));

    navigator->BtnClick(nbInsert);
    QVERIFY(navigator->VisibleButtons() & nbPost);
    QVERIFY(navigator->VisibleButtons() & nbCancel);
    QVERIFY(screen->qivStatus1->Caption().contains(QStringLiteral("INSERT")));
    key().SetAsString(QStringLiteral("Tannery"));
    navigator->BtnClick(nbPost);
    const TButtonSet withRow = navigator->VisibleButtons();
    QVERIFY(withRow & nbInsert);
    QVERIFY(withRow & nbDelete);
    QVERIFY(withRow & nbEdit);
    // Post disappears once the row is posted and browsing resumes.
    QVERIFY(!(withRow & nbPost));
    QVERIFY(screen->qivStatus1->Caption().contains(QStringLiteral("BROWSE")));

    m_dialogs->planAnswer(DialogService::Answer::Ok);
    navigator->BtnClick(nbDelete);
    QCOMPARE(storedNames(), QStringList());
    // Deleting the only row must return to the button set seen when the screen opened empty.
    QCOMPARE(navigator->VisibleButtons(), empty);
}

void TestUserDefinitions::okPostsThePendingNameAndCloses()
{
    auto screen = openScreen();
    QVERIFY(screen);
    typeNewName(*screen, QStringLiteral("Tannery"));
    // OK posts the pending insert without any dialog, then accepts and hides the screen.
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);
    QVERIFY(m_dialogs->shown().isEmpty());
    QCOMPARE(screen->result(), int(QDialog::Accepted));
    QVERIFY(!screen->isVisible());
    QCOMPARE(storedNames(), QStringList {QStringLiteral("Tannery")});
}

void TestUserDefinitions::closingWithAnUnpostedNameAsksFirst_data()
{
    QTest::addColumn<int>("kindIndex");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("customer, OK closes") << 0 << true;
    // Index 3 is the commission kind.
    QTest::newRow("commission, Cancel stays") << 3 << false;
}

void TestUserDefinitions::closingWithAnUnpostedNameAsksFirst()
{
    QFETCH(bool, confirmed);
    auto screen = openScreen();
    QVERIFY(screen);
    typeNewName(*screen, QStringLiteral("Tannery"));
    m_dialogs->planAnswer(confirmed ? DialogService::Answer::Ok : DialogService::Answer::Cancel);
    // With an unposted insert, Close asks first; OK closes and Cancel keeps the screen open in
    // insert mode with the typed name intact.
    QTest::mouseClick(screen->Buttons.CloseBtn, Qt::LeftButton);

    QCOMPARE(
        m_dialogs->texts(), QStringList {QStringLiteral("Are you sure you want to close without posting data entry?")});
    QCOMPARE(screen->isVisible(), !confirmed);
    if (!confirmed) {
        QCOMPARE(key().DataSet().State(), dsInsert);
        QCOMPARE(key().AsString(), QStringLiteral("Tannery"));
    }
    // In both cases nothing reaches the table, and destroying the screen leaves the dataset
    // inactive.
    TDataSet &dataSet = key().DataSet();
    screen.reset();
    QCOMPARE(dataSet.State(), dsInactive);
    QCOMPARE(storedNames(), QStringList());
}

// Saves a picture of the customer list with a few names when PELIDOR_SCREENSHOT_DIR
// names a folder.
void TestUserDefinitions::screenshot()
{
    const QString folder = qEnvironmentVariable("PELIDOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("PELIDOR_SCREENSHOT_DIR not set");
    // Seeds the customer table through the explicit-kind overload, because this test has no data
    // rows for kind() to read.
    for (const char *name : {"Cell phone", "Referred by", "Second address", "Spouse", "Taxidermy club"})
        insertName(Kinds[0], QString::fromLatin1(name));
    // Built directly as the customer screen rather than through the factory, since openScreen
    // depends on kind().
    auto screen = std::make_unique<TForm_ControlUserCustomer>();
    screen->show();
    QTest::qWait(200);
    QVERIFY(screen->grab().save(folder + QStringLiteral("/userfields.png")));
}

QTEST_MAIN(TestUserDefinitions)
#include "tst_user_definitions.moc"
