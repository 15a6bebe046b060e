// The five price-catalogue screens opened offscreen in plain and template mode.
#include "CatalogueTestSupport.h"
#include "ScriptedDialogs.h"

#include "app/MainCommands.h"
#include "app/Screens.h"
#include "data/MeasureUnits.h"
#include "platform/DBComboBox.h"
#include "platform/DBLookupCombo.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/IncrementalSearchBox.h"
#include "trace/widgets/TqivStatus.h"

#include <QCheckBox>
#include <QPushButton>

using namespace catalogue_test;

// QtTest suite for the catalogue screens. Every test function runs against a ShopFixture and
// ScriptedDialogs built anew in init and dropped in cleanup, so screens opened by one test see
// none of another's rows or dialog plans.
class TestCatalogueScreens : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_shop = std::make_unique<ShopFixture>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    // Releases the dialogs before the shop, the reverse of the order init builds them in.
    void cleanup()
    {
        m_dialogs.reset();
        m_shop.reset();
    }

    void opensWithCaptionHelpAndControls_data();
    void opensWithCaptionHelpAndControls();
    void everyEntryOfTheMainWindowOpensItsScreen();
    void poseNavigatorFollowsTheSpeciesCursor();
    void detailNavigatorsFollowThePoseCursor_data();
    void detailNavigatorsFollowThePoseCursor();
    void unitListIsTheEightUnitsPickOnly();
    void flagsAreCheckBoxColumns();

private:
    // Both are owned here only between init and cleanup, and are null outside a test function.
    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// Ten rows give each level in mode 0 and mode 1. The screen code and edit grid name are the same
// for both modes of a level, while the caption and help context differ.
void TestCatalogueScreens::opensWithCaptionHelpAndControls_data()
{
    QTest::addColumn<TCatalogueLevel>("level");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("help");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("editGrid");
    using L = TCatalogueLevel;
    QTest::newRow("species") << L::Species << 0 << "Species" << 95 << 1025 << "wwDBGrid_Species";
    QTest::newRow("species template") << L::Species << 1 << "Species Template" << 99 << 1025 << "wwDBGrid_Species";
    QTest::newRow("pose") << L::Pose << 0 << "Pose" << 96 << 1050 << "wwDBGrid_Pose";
    QTest::newRow("pose template") << L::Pose << 1 << "Pose Template" << 100 << 1050 << "wwDBGrid_Pose";
    QTest::newRow("action") << L::Action << 0 << "Action" << 163 << 1075 << "wwDBGrid_Action";
    QTest::newRow("action template") << L::Action << 1 << "Action Template" << 101 << 1075 << "wwDBGrid_Action";
    QTest::newRow("material") << L::Material << 0 << "Material" << 97 << 1100 << "wwDBGrid_Material";
    QTest::newRow("material template") << L::Material << 1 << "Material Template" << 102 << 1100 << "wwDBGrid_Material";
    QTest::newRow("measure") << L::Measure << 0 << "Measure" << 98 << 1200 << "wwDBGrid_Measure";
    QTest::newRow("measure template") << L::Measure << 1 << "Measure Template" << 103 << 1200 << "wwDBGrid_Measure";
}

// Opens one level in one mode and checks its caption, help context, screen code, mode, editable
// grid and dataset, then which lookup controls exist. After the screen is gone it checks what
// closing left behind.
void TestCatalogueScreens::opensWithCaptionHelpAndControls()
{
    QFETCH(TCatalogueLevel, level);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(int, help);
    QFETCH(int, code);
    QFETCH(QString, editGrid);
    {
        // The braces bound the screen's lifetime, so the checks after them see the state that the
        // screen's destruction leaves.
        auto screen = OpenLevel(level, mode);
        QCOMPARE(screen->windowTitle(), caption);
        QCOMPARE(screen->property("helpContext").toInt(), help);
        QCOMPARE(CurrentScreenCode, code);
        QCOMPARE(screen->Mode(), mode);
        auto *grid = screen->findChild<TDataGrid *>(editGrid);
        QVERIFY(grid);
        QCOMPARE(grid, screen->EditGrid());
        QVERIFY(!grid->ReadOnly());
        QCOMPARE(screen->Buttons.BitBtn_Ok->toolTip(), QStringLiteral("Accept information and close screen"));
        QVERIFY(screen->Buttons.BitBtn_Ok->isDefault());
        // The screen's own dataset reads the table of its mode and only it is updatable.
        auto &own = static_cast<TSqlDataSet &>(DataSet(level));
        // For example, the pose template row (mode 1) expects _TEMPLATE in the SQL, and the plain
        // pose row (mode 0) expects it to be absent.
        QCOMPARE(own.SQL().contains(QStringLiteral("_TEMPLATE")), mode == 1);
        QVERIFY(own.CanModify());
        QCOMPARE(screen->wwIncrementalSearch_Species->toolTip(), QStringLiteral("Species lookup"));
        // On every level below Species the species grid is only a read-only master: neither the
        // grid nor its query accepts edits.
        if (level != TCatalogueLevel::Species) {
            QVERIFY(screen->wwDBGrid_Species->ReadOnly());
            QVERIFY(!DataModule_PLD->wwQuery_CONTROL_SPECIES->CanModify());
        }
        // Only Action, Material and Measure show the pose lookup and pose grid. The test expects
        // the lookup member to be null on Species and Pose, so bool() of it is false there.
        const bool poseBeside = level == TCatalogueLevel::Action || level == TCatalogueLevel::Material
            || level == TCatalogueLevel::Measure;
        QCOMPARE(bool(screen->wwIncrementalSearch_Pose), poseBeside);
        if (poseBeside) {
            QCOMPARE(screen->wwIncrementalSearch_Pose->toolTip(), QStringLiteral("Pose lookup"));
            QVERIFY(screen->wwDBGrid_Pose->ReadOnly());
        }
        // The use-template check box and the template list, found by object name, exist only on
        // the plain species screen.
        const bool templateControls = level == TCatalogueLevel::Species && mode == 0;
        QCOMPARE(bool(screen->findChild<QCheckBox *>(QStringLiteral("CheckBox_UseTemplate"))), templateControls);
        QCOMPARE(
            bool(screen->findChild<DBLookupCombo *>(QStringLiteral("wwDBLookupCombo_Template"))), templateControls);
    }
    // Closing resets the screen code to 0 and closes the species query. The int cast maps the
    // level to the template screen of equal value.
    QCOMPARE(CurrentScreenCode, 0);
    QCOMPARE(TemplateMode(TTemplateScreen(int(level))), mode); // kept for the next opening
    QVERIFY(!DataModule_PLD->wwQuery_CONTROL_SPECIES->Active());
}

// Each of the ten main-window entries must resolve to a command and a factory, and that factory
// must build a catalogue screen in the command's mode.
void TestCatalogueScreens::everyEntryOfTheMainWindowOpensItsScreen()
{
    for (const char *component : {"Species1", "Pose1", "Action1", "Material1", "Measure1", "SpeciesTemplate1",
             "PoseTemplate1", "ActionTemplate1", "MaterialTemplate1", "MeasureTemplate1"}) {
        const MainCommand *command = FindMainCommand(QString::fromLatin1(component));
        QVERIFY2(command, component);
        const ScreenFactory create = ScreenFactoryFor(command->component);
        QVERIFY2(create, component);
        // The mode is stored before create runs, and the comparison below expects the new screen
        // to report it.
        TemplateMode(command->templateScreen) = command->templateMode;
        // The screen has no parent, so the unique_ptr deletes each one before the next entry is
        // tried.
        std::unique_ptr<QDialog> screen(create(nullptr));
        auto *catalogue = qobject_cast<TCatalogueScreen *>(screen.get());
        QVERIFY2(catalogue, component);
        QCOMPARE(catalogue->Mode(), command->templateMode);
    }
}

// The pose screen's navigator offers insert, delete and edit while the current species has a pose,
// and only insert on a species with none.
void TestCatalogueScreens::poseNavigatorFollowsTheSpeciesCursor()
{
    SeedSpeciesAndPose(QStringLiteral("Bear"), QStringLiteral("Rug"));
    // A second species with no pose row; the test expects Next below to move the species cursor
    // onto it.
    InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Cat"), 0});
    auto screen = OpenScreen<TForm_ControlPose>();
    const TButtonSet full = nbInsert | nbDelete | nbEdit;
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), full);
    DataModule_PLD->wwQuery_CONTROL_SPECIES->Next();
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert));
    DataModule_PLD->wwQuery_CONTROL_SPECIES->Prior();
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), full);
}

void TestCatalogueScreens::detailNavigatorsFollowThePoseCursor_data()
{
    QTest::addColumn<TCatalogueLevel>("level");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantList>("row");
    QTest::newRow("action") << TCatalogueLevel::Action << "CONTROL_ACTION"
                            << QVariantList {QStringLiteral("Bear"), QStringLiteral("Rug"), QStringLiteral("Snarl")};
    QTest::newRow("material") << TCatalogueLevel::Material << "CONTROL_MATERIAL"
                              << QVariantList {QStringLiteral("Bear"), QStringLiteral("Rug"), QStringLiteral("Felt"),
                                     QStringLiteral("4 yrd"), QVariant()};
    QTest::newRow("measure") << TCatalogueLevel::Measure << "CONTROL_MEASURE"
                             << QVariantList {QStringLiteral("Bear"), QStringLiteral("Rug"), QStringLiteral("Length"),
                                    1, QStringLiteral("foot")};
}

// Works like the pose test one level down. Pose Rug has one row in the level's table, pose
// Shoulder has none, and Locate moves the pose cursor between them.
void TestCatalogueScreens::detailNavigatorsFollowThePoseCursor()
{
    QFETCH(TCatalogueLevel, level);
    QFETCH(QString, table);
    QFETCH(QVariantList, row);
    SeedSpeciesAndPose(QStringLiteral("Bear"), QStringLiteral("Rug"));
    InsertRow(QStringLiteral("CONTROL_POSE"), {QStringLiteral("Bear"), QStringLiteral("Shoulder"), 0.0, 0});
    InsertRow(table, row);
    auto screen = OpenLevel(level);
    const TButtonSet full = nbInsert | nbDelete | nbEdit;
    TDataSet &pose = *DataModule_PLD->wwQuery_CONTROL_POSE;
    QVERIFY(pose.Locate(QStringLiteral("POSE_KEY"), QStringLiteral("Rug")));
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), full);
    QVERIFY(pose.Locate(QStringLiteral("POSE_KEY"), QStringLiteral("Shoulder")));
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert));
}

// The measure unit choices come from MeasureUnits in a fixed order. Both the combo box and the
// grid's MEASURE_UNIT editor must keep that order, refuse typed values and stay unsorted.
void TestCatalogueScreens::unitListIsTheEightUnitsPickOnly()
{
    const QStringList expected
        = {QStringLiteral("yrd"), QStringLiteral("foot"), QStringLiteral("inch"), QStringLiteral("meter"),
            QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("hr"), QStringLiteral("min")};
    QCOMPARE(MeasureUnits(), expected);
    auto screen = OpenScreen<TForm_ControlMeasure>();
    DBComboBox *list = screen->wwDBComboBox1;
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    QCOMPARE(shown, expected);
    QCOMPARE(list->Style(), DBComboBox::ListStyle::PickOnly);
    QVERIFY(!list->Sorted());
    // Eight visible items means the whole list opens without scrolling.
    QCOMPARE(list->maxVisibleItems(), 8);
    const TGridColumnEditor *editor = screen->wwDBGrid_Measure->ColumnEditor(QStringLiteral("MEASURE_UNIT"));
    QVERIFY(editor);
    QCOMPARE(editor->Kind, TColumnEditorKind::PickList);
    QCOMPARE(editor->Items, expected);
    QVERIFY(editor->ItemsOnly);
    QVERIFY(!editor->Sorted);
}

// Each listed flag column is edited as a check box that stores the string 1 when ticked and 0 when
// not.
void TestCatalogueScreens::flagsAreCheckBoxColumns()
{
    const QList<QPair<TCatalogueLevel, QString>> flags
        = {{TCatalogueLevel::Species, QStringLiteral("MIGRATORY_BIRD_FLAG")},
            {TCatalogueLevel::Pose, QStringLiteral("POSE_PER_UNIT_FLAG")},
            {TCatalogueLevel::Measure, QStringLiteral("MEASURE_PER_RATE_FLAG")}};
    // Each screen is destroyed at the end of its iteration, before the next level opens.
    for (const auto &[level, field] : flags) {
        auto screen = OpenLevel(level);
        const TGridColumnEditor *editor = screen->EditGrid()->ColumnEditor(field);
        QVERIFY2(editor, qPrintable(field));
        QCOMPARE(editor->Kind, TColumnEditorKind::CheckBox);
        QCOMPARE(editor->CheckedValue, QStringLiteral("1"));
        QCOMPARE(editor->UncheckedValue, QStringLiteral("0"));
    }
}

QTEST_MAIN(TestCatalogueScreens)
#include "tst_catalogue_screens.moc"
