/*
 * Builds one screen for each of the five catalogue levels, species, pose, action, material and
 * measure, from a single level table. That table gives each level its screen code, names, titles,
 * help, dataset, data source and rule attacher. The editable grid holds the level's own rows.
 * Screens below species add a read-only species grid, and those below pose also add a pose grid
 * beside it; these grids only choose the master rows. OpenDataSets opens the queries in
 * master-to-detail order, and the level's template mode picks the plain or template table and
 * title.
 */
#include "control/CatalogueScreen.h"

#include "control/MaterialMeasureRules.h"
#include "control/SpeciesRules.h"
#include "data/DataModule.h"
#include "data/DataSource.h"
#include "data/Schema.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Sizes in pixels: master grids are 150 high and the editable grid 190, each area reserves 34 more
// for its type-ahead boxes, and the master pair keeps 30 from the edges.
const int MasterGridHeight = 150;
const int EditGridHeight = 190;
const int SearchBoxRoom = 34;
const int MasterMargin = 30;

// dataSet and dataSource are member pointers into the data module and are applied to whichever
// module DataModule_PLD points at.
struct LevelInfo
{
    int code;
    const char *name;
    const char *plainTitle, *templateTitle;
    int plainHelp, templateHelp;
    const char *helpPage;
    const char *editGridName;
    TSqlDataSet *TDataModule_PLD::*dataSet;
    TDataSource *TDataModule_PLD::*dataSource;
    void (*rules)(TDataModule_PLD &);
};

const LevelInfo &infoOf(TCatalogueLevel level)
{
    using M = TDataModule_PLD;
    // The entries are indexed by the level's value, so their order must match TCatalogueLevel's.
    static const LevelInfo infos[] = {
        {ScreenCode_Species, "TForm_ControlSpecies", "Species", "Species Template", 95, 99, "species",
            "wwDBGrid_Species", &M::wwQuery_CONTROL_SPECIES, &M::wwDataSource_CONTROL_SPECIES, AttachSpeciesRules},
        {ScreenCode_Pose, "TForm_ControlPose", "Pose", "Pose Template", 96, 100, "pose", "wwDBGrid_Pose",
            &M::wwQuery_CONTROL_POSE, &M::wwDataSource_CONTROL_POSE, AttachSpeciesRules},
        {ScreenCode_Action, "TForm_ControlAction", "Action", "Action Template", 163, 101, "action", "wwDBGrid_Action",
            &M::wwQuery_CONTROL_ACTION, &M::wwDataSource_CONTROL_ACTION, AttachSpeciesRules},
        {ScreenCode_Material, "TForm_ControlMaterial", "Material", "Material Template", 97, 102, "material",
            "wwDBGrid_Material", &M::wwQuery_CONTROL_MATERIAL, &M::wwDataSource_CONTROL_MATERIAL,
            AttachMaterialMeasureRules},
        {ScreenCode_Measure, "TForm_ControlMeasure", "Measure", "Measure Template", 98, 103, "measure",
            "wwDBGrid_Measure", &M::wwQuery_CONTROL_MEASURE, &M::wwDataSource_CONTROL_MEASURE,
            AttachMaterialMeasureRules},
    };
    return infos[int(level)];
}

TScreenDescription descriptionOf(TCatalogueLevel level)
{
    const LevelInfo &info = infoOf(level);
    // Template mode 1 picks the template title and help context; any other mode picks the plain
    // ones.
    const bool templated = TemplateMode(TTemplateScreen(int(level))) == 1;
    return {.code = info.code,
        .name = QString::fromLatin1(info.name),
        .title = QString::fromLatin1(templated ? info.templateTitle : info.plainTitle),
        .helpContext = templated ? info.templateHelp : info.plainHelp,
        .helpPage = QString::fromLatin1(info.helpPage),
        .rules = info.rules};
}

// Where a grid sits in its area: the master pair keeps the same margin from the two
// edges, everything else is centred.
enum class Place { Left, Right, Centre };

// One grid with its type-ahead boxes, fitted to its columns and placed on every resize.
class TGridArea : public QWidget
{
public:
    TGridArea(Place place, int gridHeight, QWidget *parent) : QWidget(parent), m_place(place), m_gridHeight(gridHeight)
    {
        setMinimumHeight(gridHeight + SearchBoxRoom);
    }
    void SetGrid(const TSearchGrid &grid) { m_grid = grid; }
    void SetPlace(Place place) { m_place = place; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        TDataGrid *grid = m_grid.grid;
        // The height is fixed, and the width is recomputed by AlterGridWidth against the area's
        // width before the grid is placed.
        grid->resize(grid->width(), m_gridHeight);
        AlterGridWidth(grid, false, width());
        // Example: in an area 600 wide holding a grid 250 wide, Left puts the grid at 30, Right at
        // 600-30-250 = 320 and Centre at (600-250)/2 = 175; a negative result is clamped to 0.
        const int x = m_place == Place::Left ? MasterMargin
            : m_place == Place::Right        ? width() - MasterMargin - grid->width()
                                             : (width() - grid->width()) / 2;
        grid->move(qMax(0, x), 0);
        // The boxes are placed once the grid has its final size and position.
        m_grid.PlaceBoxes();
    }

private:
    Place m_place;
    int m_gridHeight;
    TSearchGrid m_grid;
};

// The statement on the plain or template table, in the order people read its names.
QString withTable(const char *sql, const char *table, int mode)
{
    // The template or plain table name replaces %1, and the ordering text ListOrderBy gives for
    // that same name is appended after a space.
    const QString name = ControlTableForMode(QString::fromLatin1(table), mode);
    return QString::fromLatin1(sql).arg(name) + QLatin1Char(' ') + ListOrderBy(name);
}

// Flags are check boxes storing 1 and 0; a rate takes the money picture.
void setColumnEditors(TDataGrid *grid, TCatalogueLevel level)
{
    const QString checked = QStringLiteral("1"), unchecked = QStringLiteral("0");
    if (level == TCatalogueLevel::Species)
        grid->SetCheckBoxColumn(QStringLiteral("MIGRATORY_BIRD_FLAG"), checked, unchecked);
    if (level == TCatalogueLevel::Pose) {
        grid->SetColumnPicture(QStringLiteral("POSE_RATE"), PictureMask7x2);
        grid->SetCheckBoxColumn(QStringLiteral("POSE_PER_UNIT_FLAG"), checked, unchecked);
    }
    if (level == TCatalogueLevel::Measure)
        grid->SetCheckBoxColumn(QStringLiteral("MEASURE_PER_RATE_FLAG"), checked, unchecked);
}

} // namespace

QString CatalogueSql(TCatalogueLevel level, int mode)
{
    // The detail statements take the current master keys through the named parameters :SPECIES_KEY
    // and :POSE_KEY, while species lists all of its rows.
    switch (level) {
    case TCatalogueLevel::Species:
        return withTable("SELECT SPECIES_KEY, MIGRATORY_BIRD_FLAG FROM %1", "CONTROL_SPECIES", mode);
    case TCatalogueLevel::Pose:
        return withTable("SELECT SPECIES_KEY, POSE_KEY, POSE_RATE, POSE_PER_UNIT_FLAG FROM %1 "
                         "WHERE SPECIES_KEY = :SPECIES_KEY",
            "CONTROL_POSE", mode);
    case TCatalogueLevel::Action:
        return withTable("SELECT SPECIES_KEY, POSE_KEY, ACTION_KEY FROM %1 "
                         "WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY",
            "CONTROL_ACTION", mode);
    case TCatalogueLevel::Material:
        return withTable("SELECT SPECIES_KEY, POSE_KEY, MATERIAL_KEY, MATERIAL_QUANTITY, MATERIAL_PART FROM %1 "
                         "WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY",
            "CONTROL_MATERIAL", mode);
    case TCatalogueLevel::Measure:
        return withTable("SELECT SPECIES_KEY, POSE_KEY, MEASURE_KEY, MEASURE_PER_RATE_FLAG, MEASURE_UNIT FROM %1 "
                         "WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY",
            "CONTROL_MEASURE", mode);
    }
    // Reached only for a value outside the five levels, and gives an empty statement.
    return {};
}

TCatalogueScreen::TCatalogueScreen(TCatalogueLevel level, QWidget *parent)
    : TScreenDialog(descriptionOf(level), *(DataModule_PLD->*infoOf(level).dataSet), parent),
      m_mode(TemplateMode(TTemplateScreen(int(level)))),
      m_level(level)
{
    const TraceScope trace(TraceName(QStringLiteral("FormCreate")));
    TDataSource *own = DataModule_PLD->*infoOf(level).dataSource;
    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, own);
    buildMasters(page);

    m_editRow = new QHBoxLayout;
    // Only the plain species screen puts its editable grid at the left margin; the template
    // species screen and every other level centre it.
    const bool speciesLeft = level == TCatalogueLevel::Species && m_mode == 0;
    auto *editArea = new TGridArea(speciesLeft ? Place::Left : Place::Centre, EditGridHeight, this);
    editArea->setMinimumWidth(280);
    m_edit = addGrid(editArea, level, true);
    editArea->SetGrid(m_edit);
    m_editRow->addWidget(editArea, 1);
    page->addLayout(m_editRow, 1);

    TButtonRowOptions buttons;
    buttons.okIsDefault = true;
    AddButtonRow(page, buttons);
    qivStatus1 = AddStatusBar(page);
    RegisterControls(MainDataSet(), DBNavigator1, qivStatus1, m_edit.grid);
    setMinimumWidth(560);
}

// The species grid above everything but the species screen, and the pose grid beside it
// on the screens below the pose: both only choose the master rows here.
void TCatalogueScreen::buildMasters(QBoxLayout *page)
{
    // The species screen has no master grids.
    if (m_level == TCatalogueLevel::Species)
        return;
    auto *row = new QHBoxLayout;
    // Pose gets only the species master, centred; action, material and measure get species on the
    // left and pose on the right.
    const bool withPose = m_level != TCatalogueLevel::Pose;
    auto *speciesArea = new TGridArea(withPose ? Place::Left : Place::Centre, MasterGridHeight, this);
    speciesArea->SetGrid(addGrid(speciesArea, TCatalogueLevel::Species, false));
    row->addWidget(speciesArea, 1);
    if (withPose) {
        auto *poseArea = new TGridArea(Place::Right, MasterGridHeight, this);
        poseArea->SetGrid(addGrid(poseArea, TCatalogueLevel::Pose, false));
        row->addWidget(poseArea, 1);
    }
    page->addLayout(row);
}

TSearchGrid TCatalogueScreen::addGrid(QWidget *area, TCatalogueLevel gridLevel, bool editable)
{
    TDataSource *source = DataModule_PLD->*infoOf(gridLevel).dataSource;
    QList<TSearchColumn> boxes;
    // The species grid always gets a lookup box, and the pose grid gets one only as a master, so
    // the editable grids of the other levels and of pose have none.
    if (gridLevel == TCatalogueLevel::Species)
        boxes = {{"wwIncrementalSearch_Species", QStringLiteral("SPECIES_KEY"), QStringLiteral("Species lookup")}};
    else if (gridLevel == TCatalogueLevel::Pose && !editable)
        boxes = {{"wwIncrementalSearch_Pose", QStringLiteral("POSE_KEY"), QStringLiteral("Pose lookup")}};
    TSearchGrid grid = AddSearchGrid(area, source, infoOf(gridLevel).editGridName, boxes);
    // Master grids are read-only; only the level's own grid can be edited, and only it gets column
    // editors.
    grid.grid->SetReadOnly(!editable);
    if (editable)
        setColumnEditors(grid.grid, gridLevel);
    // These members point at the species or pose grid made last: the editable grid on its own
    // screen, the master grid on the screens below it. boxes.value(0) gives a default value when
    // the grid has no box.
    if (gridLevel == TCatalogueLevel::Species) {
        wwDBGrid_Species = grid.grid;
        wwIncrementalSearch_Species = grid.boxes.value(0);
    } else if (gridLevel == TCatalogueLevel::Pose) {
        wwDBGrid_Pose = grid.grid;
        wwIncrementalSearch_Pose = grid.boxes.value(0);
    }
    return grid;
}

void TCatalogueScreen::OpenDataSets()
{
    // Species always opens, pose opens for every level below species, and the level's own query
    // opens only below pose, because species and pose have already been opened by then.
    OpenQuery(*DataModule_PLD->wwQuery_CONTROL_SPECIES, CatalogueSql(TCatalogueLevel::Species, m_mode));
    if (m_level != TCatalogueLevel::Species)
        OpenQuery(*DataModule_PLD->wwQuery_CONTROL_POSE, CatalogueSql(TCatalogueLevel::Pose, m_mode));
    if (m_level != TCatalogueLevel::Species && m_level != TCatalogueLevel::Pose)
        OpenQuery(*(DataModule_PLD->*infoOf(m_level).dataSet), CatalogueSql(m_level, m_mode));
}

void TCatalogueScreen::FormActivate()
{
    // Each activation puts focus on the first column of the editable grid and refreshes the status
    // and navigator from the main dataset's state.
    FocusEditColumn(0);
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, MainDataSet().State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, MainDataSet().State());
}

void TCatalogueScreen::FocusEditColumn(int column)
{
    m_edit.grid->AlterGridFocus(column);
}

void TCatalogueScreen::DBNavigator1Click(int button)
{
    const TraceScope trace(TraceName(QStringLiteral("DBNavigator1Click")));
    // Insert sends focus to the first column of the new row; any other button passes -1 to
    // AlterGridFocus.
    m_edit.grid->AlterGridFocus(button == nbInsert ? 0 : -1);
}
