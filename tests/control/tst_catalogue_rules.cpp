// The rules of the species, pose, action, material and measure tables, driven through
// their screens as the user drives them.
#include "CatalogueTestSupport.h"
#include "RefusingTrigger.h"
#include "ScriptedDialogs.h"

#include "platform/DBLookupCombo.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "screens/HandleExcepts.h"
#include "trace/Abort.h"

#include <QCheckBox>

using namespace catalogue_test;
using namespace test_sql;

namespace {

QString keyColumn(TCatalogueLevel level)
{
    // The entries follow the order of TCatalogueLevel's values, because the level is cast to the
    // index. Keep both in step.
    static const char *keys[] = {"SPECIES_KEY", "POSE_KEY", "ACTION_KEY", "MATERIAL_KEY", "MEASURE_KEY"};
    return QString::fromLatin1(keys[int(level)]);
}

QString plainTable(TCatalogueLevel level)
{
    // Same indexing as keyColumn, so the order must match it.
    static const char *tables[]
        = {"CONTROL_SPECIES", "CONTROL_POSE", "CONTROL_ACTION", "CONTROL_MATERIAL", "CONTROL_MEASURE"};
    return QString::fromLatin1(tables[int(level)]);
}

// A template duck with a row in every detail table.
void seedMallardTemplate()
{
    // This seeds six detail rows: two poses, one action, one material and two measures. That is
    // the count the copy test expects. The species row's 1 is the flag the copy must carry. The mm
    // unit on Bill Length lets the test see a measure copied with its own unit.
    const QString t = QStringLiteral("_TEMPLATE"), s = QStringLiteral("Mallard"), p = QStringLiteral("Full Body");
    InsertRow(QStringLiteral("CONTROL_SPECIES") + t, {s, 1});
    InsertRow(QStringLiteral("CONTROL_POSE") + t, {s, p, 0.0, 0});
    InsertRow(QStringLiteral("CONTROL_POSE") + t, {s, QStringLiteral("Wall Mount"), 0.0, 0});
    InsertRow(QStringLiteral("CONTROL_ACTION") + t, {s, p, QStringLiteral("Flying")});
    InsertRow(QStringLiteral("CONTROL_MATERIAL") + t,
        {s, p, QStringLiteral("Bird Body Form"), QStringLiteral("1"), QVariant()});
    InsertRow(QStringLiteral("CONTROL_MEASURE") + t, {s, p, QStringLiteral("Wing Span"), 0, QStringLiteral("inch")});
    InsertRow(QStringLiteral("CONTROL_MEASURE") + t, {s, p, QStringLiteral("Bill Length"), 0, QStringLiteral("mm")});
}

int copiedRowsOf(const QString &species)
{
    // Counts the species' rows in the four plain detail tables, leaving out the species table
    // itself. A species with nothing copied gives 0.
    int total = 0;
    for (const char *table : {"CONTROL_POSE", "CONTROL_ACTION", "CONTROL_MATERIAL", "CONTROL_MEASURE"})
        total += Count(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SPECIES_KEY = ?").arg(QString::fromLatin1(table)), {species});
    return total;
}

void chooseTemplate(TForm_ControlSpecies &screen, const QString &name)
{
    // Ticking the box must enable the list. The list is dropped and closed once so that it reads
    // its rows before findText. setCurrentIndex does not emit activated, so the signal is emitted
    // here as a user's pick would emit it.
    screen.CheckBox_UseTemplate->click();
    DBLookupCombo *list = screen.wwDBLookupCombo_Template;
    QVERIFY(list->isEnabled());
    list->showPopup(); // the list reads its rows when it drops down
    list->hidePopup();
    const int index = list->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

void setField(TDataSet &dataSet, const char *name, const QVariant &value)
{
    // Sets the value through the field, as the screen's edit boxes would, so the dataset's own
    // handling runs.
    dataSet.FieldByName(QString::fromLatin1(name)).SetValue(value);
}

} // namespace

class TestCatalogueRules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void blankKeyOrMissingMasterIsRefused_data();
    void blankKeyOrMissingMasterIsRefused();
    void keyIsStoredTrimmedAndTheRowStaysCurrent();
    void aZeroRateIsAllowed();

    void secondItemRateIsRefused();
    void clearThenSetItemRateIsAccepted();
    void renamingTheFlaggedMeasureIsRefused();
    void templateModeReadsOnlyTheTemplateMeasures();

    void deleteAsksFirst_data();
    void deleteAsksFirst();

    void useTemplateCopiesEveryRowAndTheFlag();
    void useTemplateWithoutChoicePostsTheSpeciesAlone();
    void cancelClearsTheTemplateChoice();
    void cancelAfterARefusedPostClearsTheChoice();
    void aFailedCopyKeepsTheSpeciesAndNoCopiedRows();
    void templateScreenEditsTheTemplateTable();

private:
    // Made fresh for each test and each data row. cleanup drops them in the reverse order of
    // creation.
    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestCatalogueRules::init()
{
    m_shop = std::make_unique<ShopFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestCatalogueRules::cleanup()
{
    m_dialogs.reset();
    m_shop.reset();
}

void TestCatalogueRules::blankKeyOrMissingMasterIsRefused_data()
{
    QTest::addColumn<TCatalogueLevel>("level");
    // The message columns must match exactly. A missing master gives a shared head followed by the
    // level's article and name, for example noPose + "an Action.". The "neither" text keeps its
    // "\n\r" as written.
    QTest::addColumn<int>("masters"); // 0 none, 1 a species, 2 a species with a pose
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("withRate");
    QTest::addColumn<QString>("message");
    const QString noSpecies = QStringLiteral("Add entries to the Species control screen before attempting to insert ");
    const QString noPose = QStringLiteral("Add entries to the Pose control screen before attempting to insert ");
    const QString neither = QStringLiteral("Add entries in the Species control and Pose control screens\n\r"
                                           "before attempting to insert ");
    using L = TCatalogueLevel;
    // Species has no master, so its only case is a blank key.
    QTest::newRow("species blank") << L::Species << 0 << QStringLiteral("   ") << true << "Species cannot be blank";
    QTest::newRow("pose, no species") << L::Pose << 0 << QStringLiteral("Rug") << true << noSpecies + "a Pose.";
    QTest::newRow("pose blank") << L::Pose << 1 << QStringLiteral(" \t") << true << "Pose cannot be blank";
    // withRate false leaves POSE_RATE unset, so a good key with no rate is refused.
    QTest::newRow("pose, no rate") << L::Pose << 1 << QStringLiteral("Rug") << false << "Rate cannot be blank";
    QTest::newRow("action, neither") << L::Action << 0 << QStringLiteral("Alert") << true << neither + "an Action.";
    QTest::newRow("action, no pose") << L::Action << 1 << QStringLiteral("Alert") << true << noPose + "an Action.";
    // A null QString must be refused like whitespace.
    QTest::newRow("action blank") << L::Action << 2 << QString() << true << "Action cannot be blank";
    QTest::newRow("material, neither") << L::Material << 0 << QStringLiteral("Form") << true
                                       << neither + "a Material item.";
    QTest::newRow("material, no pose") << L::Material << 1 << QStringLiteral("Form") << true
                                       << noPose + "a Material item.";
    QTest::newRow("material blank") << L::Material << 2 << QStringLiteral("  ") << true << "Material cannot be blank";
    QTest::newRow("measure, neither") << L::Measure << 0 << QStringLiteral("Girth") << true
                                      << neither + "a Measure item.";
    QTest::newRow("measure, no pose") << L::Measure << 1 << QStringLiteral("Girth") << true
                                      << noPose + "a Measure item.";
    QTest::newRow("measure blank") << L::Measure << 2 << QStringLiteral(" ") << true
                                   << "Item to Measure cannot be blank";
}

void TestCatalogueRules::blankKeyOrMissingMasterIsRefused()
{
    QFETCH(TCatalogueLevel, level);
    QFETCH(int, masters);
    QFETCH(QString, key);
    QFETCH(bool, withRate);
    QFETCH(QString, message);
    // Seeds Elk, then Elk/Shoulder, up to the masters count. The row's own key is then set
    // straight on the field.
    if (masters >= 1)
        InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Elk"), 0});
    if (masters >= 2)
        InsertRow(QStringLiteral("CONTROL_POSE"), {QStringLiteral("Elk"), QStringLiteral("Shoulder"), 0.0, 0});
    const int before = RowsIn(plainTable(level));
    auto screen = OpenLevel(level);
    screen->DBNavigator1->BtnClick(nbInsert);
    TDataSet &rows = DataSet(level);
    QCOMPARE(rows.State(), dsInsert);
    rows.FieldByName(keyColumn(level)).SetAsString(key);
    // Only the pose level has a rate, so the other levels ignore withRate.
    if (level == TCatalogueLevel::Pose && withRate)
        setField(rows, "POSE_RATE", 250.0);
    // Post must throw with exactly the message, leave the row in insert state, and leave the
    // table's count unchanged.
    QCOMPARE(Refusal([&] { rows.Post(); }), message);
    QCOMPARE(rows.State(), dsInsert);
    QCOMPARE(RowsIn(plainTable(level)), before);
}

void TestCatalogueRules::keyIsStoredTrimmedAndTheRowStaysCurrent()
{
    // Antelope and Zebra sit on either side of Elk in key order. RecNo 2 therefore shows that the
    // cursor stays on the new row and is not at the first or last row.
    InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Antelope"), 0});
    InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Zebra"), 0});
    auto screen = OpenScreen<TForm_ControlSpecies>();
    TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
    screen->DBNavigator1->BtnClick(nbInsert);
    // Leading spaces and the tab and space after the key must all be stripped before storing.
    setField(species, "SPECIES_KEY", QStringLiteral("  Elk\t "));
    species.Post();
    QCOMPARE(
        Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_SPECIES WHERE SPECIES_KEY = ?"), {QStringLiteral("Elk")}),
        1);
    QCOMPARE(species.FieldByName(QStringLiteral("SPECIES_KEY")).AsString(), QStringLiteral("Elk"));
    QCOMPARE(species.RecNo(), 2);
}

void TestCatalogueRules::aZeroRateIsAllowed()
{
    // Elk is the only species, and the pose takes it as master without SPECIES_KEY being set. A
    // rate of 0 is accepted, unlike an unset rate.
    InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Elk"), 0});
    auto screen = OpenScreen<TForm_ControlPose>();
    TDataSet &pose = *DataModule_PLD->wwQuery_CONTROL_POSE;
    screen->DBNavigator1->BtnClick(nbInsert);
    setField(pose, "POSE_KEY", QStringLiteral("Shoulder"));
    setField(pose, "POSE_RATE", 0.0);
    pose.Post();
    QCOMPARE(
        Scalar(QStringLiteral("SELECT SPECIES_KEY FROM CONTROL_POSE WHERE POSE_KEY = ?"), {QStringLiteral("Shoulder")})
            .toString(),
        QStringLiteral("Elk"));
    // After the post the navigator offers Insert, Delete and Edit.
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert | nbDelete | nbEdit));
}

namespace {

// Post's exception reaches the caller, and the refused row is left in insert state. Species and
// pose come from the current masters, as the test never sets them.
void postMeasure(TCatalogueScreen &screen, const QString &key, int flag)
{
    screen.DBNavigator1->BtnClick(nbInsert);
    TDataSet &measure = *DataModule_PLD->wwQuery_CONTROL_MEASURE;
    setField(measure, "MEASURE_KEY", key);
    setField(measure, "MEASURE_PER_RATE_FLAG", flag);
    setField(measure, "MEASURE_UNIT", QStringLiteral("inch"));
    measure.Post();
}

// A failed Locate makes QVERIFY return from this helper only. The calling test goes on unless it
// checks the failure itself.
void editMeasure(const QString &key, const char *field, const QVariant &value)
{
    TDataSet &measure = *DataModule_PLD->wwQuery_CONTROL_MEASURE;
    QVERIFY(measure.Locate(QStringLiteral("MEASURE_KEY"), key));
    measure.Edit();
    setField(measure, field, value);
    measure.Post();
}

// The message for every refusal of the per-rate flag, shared by the tests below.
const QString OneItemRate = QStringLiteral("Only one Item/Rate can be checked to base the payment rate on.");

int flaggedIn(const QString &table)
{
    // Counts the rows with the flag set in either the plain or the template measure table.
    return Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MEASURE_PER_RATE_FLAG = 1").arg(table));
}

} // namespace

void TestCatalogueRules::secondItemRateIsRefused()
{
    SeedSpeciesAndPose(QStringLiteral("Walleye"), QStringLiteral("Skin Mount"));
    auto screen = OpenScreen<TForm_ControlMeasure>();
    postMeasure(*screen, QStringLiteral("Length"), 1);
    // A second flagged row is refused and stays in insert state, with the grid's selected column
    // at 1. The table still holds one flagged row.
    QCOMPARE(Refusal([&] { postMeasure(*screen, QStringLiteral("Girth"), 1); }), OneItemRate);
    QCOMPARE(DataModule_PLD->wwQuery_CONTROL_MEASURE->State(), dsInsert);
    QCOMPARE(screen->wwDBGrid_Measure->SelectedColumn(), 1);
    QCOMPARE(flaggedIn(QStringLiteral("CONTROL_MEASURE")), 1);
    // A row without the flag is never checked; editing the flagged row itself passes.
    DataModule_PLD->wwQuery_CONTROL_MEASURE->Cancel();
    postMeasure(*screen, QStringLiteral("Girth"), 0);
    editMeasure(QStringLiteral("Length"), "MEASURE_UNIT", QStringLiteral("cm"));
    QCOMPARE(RowsIn(QStringLiteral("CONTROL_MEASURE")), 2);
}

void TestCatalogueRules::clearThenSetItemRateIsAccepted()
{
    // The order of steps matters. Length is cleared first, so no other row is flagged by the time
    // Girth is flagged.
    SeedSpeciesAndPose(QStringLiteral("Walleye"), QStringLiteral("Skin Mount"));
    auto screen = OpenScreen<TForm_ControlMeasure>();
    postMeasure(*screen, QStringLiteral("Length"), 1);
    postMeasure(*screen, QStringLiteral("Girth"), 0);
    editMeasure(QStringLiteral("Length"), "MEASURE_PER_RATE_FLAG", 0);
    editMeasure(QStringLiteral("Girth"), "MEASURE_PER_RATE_FLAG", 1);
    QCOMPARE(
        Scalar(QStringLiteral("SELECT MEASURE_KEY FROM CONTROL_MEASURE WHERE MEASURE_PER_RATE_FLAG = 1")).toString(),
        QStringLiteral("Girth"));
}

void TestCatalogueRules::renamingTheFlaggedMeasureIsRefused()
{
    SeedSpeciesAndPose(QStringLiteral("Walleye"), QStringLiteral("Skin Mount"));
    auto screen = OpenScreen<TForm_ControlMeasure>();
    postMeasure(*screen, QStringLiteral("Length"), 1);
    // Renaming the flagged row is refused even though it is the only flagged row. The stored key
    // stays Length.
    QCOMPARE(Refusal([] { editMeasure(QStringLiteral("Length"), "MEASURE_KEY", QStringLiteral("Total Length")); }),
        OneItemRate);
    QCOMPARE(Scalar(QStringLiteral("SELECT MEASURE_KEY FROM CONTROL_MEASURE")).toString(), QStringLiteral("Length"));
}

void TestCatalogueRules::templateModeReadsOnlyTheTemplateMeasures()
{
    // Plain and template tables are counted apart. A flagged Length is seeded in the plain table.
    const QString species = QStringLiteral("Walleye"), pose = QStringLiteral("Skin Mount");
    SeedSpeciesAndPose(species, pose);
    SeedSpeciesAndPose(species, pose, QStringLiteral("_TEMPLATE"));
    InsertRow(QStringLiteral("CONTROL_MEASURE"), {species, pose, QStringLiteral("Length"), 1, QStringLiteral("inch")});
    {
        auto screen = OpenScreen<TForm_ControlMeasure>(1);
        postMeasure(*screen, QStringLiteral("Girth"), 1); // the plain flag does not count here
        QCOMPARE(Refusal([&] { postMeasure(*screen, QStringLiteral("Width"), 1); }), OneItemRate);
        DataModule_PLD->wwQuery_CONTROL_MEASURE->Cancel();
    }
    QCOMPARE(flaggedIn(QStringLiteral("CONTROL_MEASURE_TEMPLATE")), 1);
    // Back in mode 0, the plain flag on Length refuses flagging Weight, and the template's flag
    // plays no part.
    auto plain = OpenScreen<TForm_ControlMeasure>(0);
    postMeasure(*plain, QStringLiteral("Weight"), 0);
    QCOMPARE(Refusal([&] { editMeasure(QStringLiteral("Weight"), "MEASURE_PER_RATE_FLAG", 1); }), OneItemRate);
    QCOMPARE(flaggedIn(QStringLiteral("CONTROL_MEASURE")), 1);
}

void TestCatalogueRules::deleteAsksFirst_data()
{
    QTest::addColumn<TCatalogueLevel>("level");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("question");
    // The species question is the species line, then "\r\n", then the pose line.
    const QString poses = QStringLiteral("Delete will remove all Action, Material, and Measure records for each Pose!");
    const QString species = QStringLiteral("Delete will remove all Pose records for this Species!\r\n") + poses;
    QTest::newRow("species, cancelled") << TCatalogueLevel::Species << false << species;
    QTest::newRow("species, confirmed") << TCatalogueLevel::Species << true << species;
    QTest::newRow("pose, cancelled") << TCatalogueLevel::Pose << false << poses;
    QTest::newRow("pose, confirmed") << TCatalogueLevel::Pose << true << poses;
}

void TestCatalogueRules::deleteAsksFirst()
{
    QFETCH(TCatalogueLevel, level);
    QFETCH(bool, confirmed);
    QFETCH(QString, question);
    // Three detail rows are seeded under Elk/Shoulder: the pose, one action and one measure. That
    // is why 3 remain when the delete is cancelled.
    SeedSpeciesAndPose(QStringLiteral("Elk"), QStringLiteral("Shoulder"));
    InsertRow(
        QStringLiteral("CONTROL_ACTION"), {QStringLiteral("Elk"), QStringLiteral("Shoulder"), QStringLiteral("Alert")});
    InsertRow(QStringLiteral("CONTROL_MEASURE"),
        {QStringLiteral("Elk"), QStringLiteral("Shoulder"), QStringLiteral("Neck"), 0, QStringLiteral("inch")});
    auto screen = OpenLevel(level);
    m_dialogs->planAnswer(confirmed ? DialogService::Answer::Ok : DialogService::Answer::Cancel);
    // Delete is called on the dataset directly. A cancelled question comes back as an exception,
    // so Refusal returns a message only for the cancelled rows.
    const QString refusal = Refusal([&] { DataSet(level).Delete(); });
    QCOMPARE(m_dialogs->lastText(), question);
    const int left = RowsIn(QStringLiteral("CONTROL_POSE")) + RowsIn(QStringLiteral("CONTROL_ACTION"))
        + RowsIn(QStringLiteral("CONTROL_MEASURE"));
    QCOMPARE(left, confirmed ? 0 : 3); // the details go with their pose through the schema
    QCOMPARE(RowsIn(QStringLiteral("CONTROL_SPECIES")), confirmed && level == TCatalogueLevel::Species ? 0 : 1);
    QCOMPARE(refusal.isEmpty(), confirmed);
    // A delete not confirmed is abandoned without an error box.
    m_dialogs->clear();
    HandleExcepts(EAbort());
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestCatalogueRules::useTemplateCopiesEveryRowAndTheFlag()
{
    seedMallardTemplate();
    auto screen = OpenScreen<TForm_ControlSpecies>();
    // The box is disabled while browsing and enabled by Insert. The list stays disabled until the
    // box is ticked.
    QVERIFY(!screen->CheckBox_UseTemplate->isEnabled());
    screen->DBNavigator1->BtnClick(nbInsert);
    QVERIFY(screen->CheckBox_UseTemplate->isEnabled());
    QVERIFY(!screen->wwDBLookupCombo_Template->isEnabled());
    chooseTemplate(*screen, QStringLiteral("Mallard"));
    TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
    // Choosing the template sets the new row's flag to 1 before the key is typed.
    QCOMPARE(species.FieldByName(QStringLiteral("MIGRATORY_BIRD_FLAG")).AsInteger(), 1);
    setField(species, "SPECIES_KEY", QStringLiteral("Gadwall"));
    species.Post();
    QCOMPARE(Scalar(QStringLiteral("SELECT MIGRATORY_BIRD_FLAG FROM CONTROL_SPECIES WHERE SPECIES_KEY = ?"),
                 {QStringLiteral("Gadwall")})
                 .toInt(),
        1);
    // The post copies all six detail rows. The mm check confirms that the measures keep their own
    // units.
    QCOMPARE(copiedRowsOf(QStringLiteral("Gadwall")), 6);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_MEASURE WHERE SPECIES_KEY = ? AND MEASURE_UNIT = ?"),
                 {QStringLiteral("Gadwall"), QStringLiteral("mm")}),
        1);
    // The choice is consumed by the post.
    QVERIFY(!screen->CheckBox_UseTemplate->isChecked());
    QVERIFY(!screen->CheckBox_UseTemplate->isEnabled());
    QVERIFY(screen->ChosenTemplate().isEmpty());
}

void TestCatalogueRules::useTemplateWithoutChoicePostsTheSpeciesAlone()
{
    seedMallardTemplate();
    auto screen = OpenScreen<TForm_ControlSpecies>();
    screen->DBNavigator1->BtnClick(nbInsert);
    // The box is ticked but no template is picked. The post writes the species alone and shows no
    // box.
    screen->CheckBox_UseTemplate->click();
    TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
    setField(species, "SPECIES_KEY", QStringLiteral("Gadwall"));
    species.Post();
    QCOMPARE(RowsIn(QStringLiteral("CONTROL_SPECIES")), 1);
    QCOMPARE(copiedRowsOf(QStringLiteral("Gadwall")), 0);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestCatalogueRules::cancelClearsTheTemplateChoice()
{
    seedMallardTemplate();
    auto screen = OpenScreen<TForm_ControlSpecies>();
    screen->DBNavigator1->BtnClick(nbInsert);
    chooseTemplate(*screen, QStringLiteral("Mallard"));
    // Cancel resets the box, the list and its text. The navigator is back to Insert alone, because
    // the plain species table is empty: the seed went to the template table only.
    screen->DBNavigator1->BtnClick(nbCancel);
    QVERIFY(!screen->CheckBox_UseTemplate->isChecked());
    QVERIFY(!screen->CheckBox_UseTemplate->isEnabled());
    QVERIFY(!screen->wwDBLookupCombo_Template->isEnabled());
    QVERIFY(screen->wwDBLookupCombo_Template->currentText().isEmpty());
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert));
}

void TestCatalogueRules::cancelAfterARefusedPostClearsTheChoice()
{
    seedMallardTemplate();
    // Gadwall already exists in the plain table, so the post is refused for the taken key.
    InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Gadwall"), 1});
    auto screen = OpenScreen<TForm_ControlSpecies>();
    screen->DBNavigator1->BtnClick(nbInsert);
    chooseTemplate(*screen, QStringLiteral("Mallard"));
    TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
    setField(species, "SPECIES_KEY", QStringLiteral("Gadwall"));
    QVERIFY(!Refusal([&] { species.Post(); }).isEmpty()); // the key is taken
    QCOMPARE(species.State(), dsInsert);
    // The choice survives a refused post, with the box still ticked, and only Cancel clears it.
    // Nothing is copied.
    QVERIFY(screen->CheckBox_UseTemplate->isChecked());
    species.Cancel();
    QVERIFY(!screen->CheckBox_UseTemplate->isChecked());
    QVERIFY(screen->ChosenTemplate().isEmpty());
    QCOMPARE(copiedRowsOf(QStringLiteral("Gadwall")), 0);
}

void TestCatalogueRules::aFailedCopyKeepsTheSpeciesAndNoCopiedRows()
{
    seedMallardTemplate();
    // The trigger refuses only the Wing Span measure row, so the copy fails partway through the
    // detail rows.
    RefuseInsertsOf(
        *m_shop->db, QStringLiteral("CONTROL_MEASURE"), QStringLiteral("MEASURE_KEY"), QStringLiteral("Wing Span"));
    auto screen = OpenScreen<TForm_ControlSpecies>();
    screen->DBNavigator1->BtnClick(nbInsert);
    chooseTemplate(*screen, QStringLiteral("Mallard"));
    TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
    setField(species, "SPECIES_KEY", QStringLiteral("Gadwall"));
    const QString message = Refusal([&] { species.Post(); });
    // The species is kept, but none of the copied rows are, not even those copied before Wing
    // Span. The dataset returns to browse and the box is cleared.
    QVERIFY2(message.startsWith(QStringLiteral("Species Gadwall is saved, but nothing of template Mallard was copied")),
        qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("row refused")), qPrintable(message));
    QCOMPARE(RowsIn(QStringLiteral("CONTROL_SPECIES")), 1);
    QCOMPARE(copiedRowsOf(QStringLiteral("Gadwall")), 0);
    QCOMPARE(species.State(), dsBrowse);
    QVERIFY(!screen->CheckBox_UseTemplate->isChecked());
}

void TestCatalogueRules::templateScreenEditsTheTemplateTable()
{
    auto screen = OpenScreen<TForm_ControlSpecies>(1);
    // In template mode the screen creates neither the box nor the list, so both pointers are null.
    QVERIFY(!screen->CheckBox_UseTemplate);
    QVERIFY(!screen->wwDBLookupCombo_Template);
    screen->DBNavigator1->BtnClick(nbInsert);
    TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
    setField(species, "SPECIES_KEY", QStringLiteral("Teal"));
    species.Post();
    // The row goes to the template table only, and the plain table stays empty.
    QCOMPARE(RowsIn(QStringLiteral("CONTROL_SPECIES_TEMPLATE")), 1);
    QCOMPARE(RowsIn(QStringLiteral("CONTROL_SPECIES")), 0);
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert | nbDelete | nbEdit));
}

QTEST_MAIN(TestCatalogueRules)
#include "tst_catalogue_rules.moc"
