/*
 * Each list page records itself in a file-wide map from its list dataset to the page, so the rules
 * attached to that list can reach the page's grid through ProjectListPageOf. The constructor
 * attaches the rules, builds the grid on the list's data source and registers the page; the
 * destructor unregisters it, clears its screen controls and closes the list. Entering opens the
 * list with its statement between the description's two hooks, then registers the screen's
 * navigator and status line, fits the grid, and pre-fills when the list asks for it. Leaving asks
 * the module first and keeps the page when refused.
 */
#include "records/ProjectListPage.h"

#include "data/DataModule.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "records/ProjectDetailLists.h"
#include "records/ProjectDetailRules.h"
#include "records/ProjectPreFill.h"
#include "trace/DebugModule.h"
#include "trace/widgets/TqivStatus.h"

#include <QHash>

namespace {

// Gap in pixels above and below the grid; the grid starts at this offset from the top left and is
// later centred horizontally.
constexpr int GridMargin = 8;

// A function-local static, so the map exists before the first page registers; insert() with a
// dataset already present replaces the earlier page.
QHash<const TDataSet *, TProjectListPage *> &PagesByList()
{
    static QHash<const TDataSet *, TProjectListPage *> pages;
    return pages;
}

} // namespace

TProjectListPage *ProjectListPageOf(const TDataSet &dataSet)
{
    // Returns null for a dataset no live page has registered, and the rules then skip the
    // page-only key and unit checks.
    return PagesByList().value(&dataSet, nullptr);
}

TProjectListPage::TProjectListPage(const TProjectListPageDescription &description, QWidget *parent)
    : TProjectDetailPage(parent), m_description(description), m_list(ProjectListOf(description.page))
{
    setObjectName(QStringLiteral("TabSheet_") + m_list.Suffix());
    // Attached before the grid is built, so the rules are in place before the page is ever
    // entered.
    AttachProjectDetailRules(*DataModule_PLD);
    m_grid = new TDataGrid(this);
    m_grid->setObjectName(QString::fromLatin1(description.gridName));
    m_grid->SetDataSource(&m_list.DataSource());
    m_grid->SetShowIndicator(true);
    m_grid->SetInfoTipBackground(true);
    m_grid->move(GridMargin, GridMargin);
    // The address is kept so the destructor removes exactly the key inserted here.
    m_registryKey = &m_list.DataSet();
    PagesByList().insert(m_registryKey, this);
}

TProjectListPage::~TProjectListPage()
{
    PagesByList().remove(m_registryKey);
    // Once the data module is gone, only the registry entry is dropped and the list is not closed.
    if (!DataModule_PLD)
        return;
    // Cleared only when this page registered them since it was last left.
    if (m_registered)
        DataModule_PLD->ClearScreenControls(m_list.DataSet());
    DataModule_PLD->wwQueryClose(m_list.DataSet());
}

void TProjectListPage::EnteringTabSheet()
{
    const TraceScope trace(QStringLiteral("TForm_Project.EnteringTabSheet_") + m_list.Suffix());
    TDataModule_PLD &module = *DataModule_PLD;
    // Order matters: the before hook runs ahead of the open, and the after hook only once the list
    // is open.
    if (m_description.beforeStatement)
        m_description.beforeStatement(*this);
    module.wwQueryOpen(m_list.DataSet(), m_list.Statement());
    if (m_description.afterStatement)
        m_description.afterStatement(*this);
    registerScreenControls();
    FitToPage();
    m_grid->AlterGridFocus(-1);
    if (m_list.preFill != TPreFill::None)
        PreFillDataset(m_list);
    // The navigator buttons follow the list's state as it stands after opening and any pre-fill.
    const TScreenControls controls = module.ScreenControls(m_list.DataSet());
    module.CommonSetNavigatorButtons(controls.navigator, m_list.DataSet().State());
}

bool TProjectListPage::LeavingTabSheet()
{
    const TraceScope trace(QStringLiteral("TForm_Project.LeavingTabSheet_") + m_list.Suffix());
    TDataModule_PLD &module = *DataModule_PLD;
    // When the module refuses, nothing is closed and the page stays.
    if (!module.wwQueryQuestion(m_list.DataSet()))
        return false;
    module.wwQueryClose(m_list.DataSet());
    // The Commission page also closes the agents' list that PrepareCommission opened when the page
    // was entered.
    if (m_list.page == TProjectPage::Commission)
        module.wwQueryClose(*module.wwQuery_COMMISSION);
    if (m_registered)
        module.ClearScreenControls(m_list.DataSet());
    // Reset so the destructor does not clear the controls a second time.
    m_registered = false;
    return true;
}

TDataSource *TProjectListPage::PageDataSource() const
{
    return &m_list.DataSource();
}

void TProjectListPage::PostPending()
{
    DataModule_PLD->wwQueryForce(m_list.DataSet());
}

// Sized to its columns on the first entry, then kept in the middle of the page and as
// tall as the page allows.
void TProjectListPage::FitToPage()
{
    if (m_grid->Tag() == 0 && m_list.DataSet().Active())
        AlterGridWidth(m_grid, true, width());
    // x is half the spare width, clamped to 0 when the grid is wider than the page: a 600-wide
    // page with a 400-wide grid puts it at 100. The height is the page less 8 above and below, so
    // 400 gives 384.
    m_grid->setGeometry(
        qMax(0, (width() - m_grid->width()) / 2), GridMargin, m_grid->width(), qMax(0, height() - 2 * GridMargin));
}

void TProjectListPage::resizeEvent(QResizeEvent *event)
{
    TProjectDetailPage::resizeEvent(event);
    FitToPage();
}

// The screen's navigator and status line follow the list while it is shown; the module
// reaches them, and this grid, through its screen controls.
void TProjectListPage::registerScreenControls()
{
    QWidget *screen = window();
    auto *navigator = screen->findChild<DBNavigator *>(QStringLiteral("DBNavigator1"));
    auto *status = screen->findChild<TqivStatus *>(QStringLiteral("qivStatus1"));
    DataModule_PLD->SetScreenControls(m_list.DataSet(), navigator, status, m_grid);
    m_registered = true;
    // Only pages other than Commission connect the navigator's clicks.
    if (m_list.page != TProjectPage::Commission)
        followNavigator(navigator);
}

void TProjectListPage::followNavigator(DBNavigator *navigator)
{
    // The earlier connection is dropped first so a second entry does not run DBNavigator1Click
    // twice per click; disconnecting an empty connection does nothing.
    QObject::disconnect(m_navigatorClicks);
    if (navigator)
        m_navigatorClicks
            = connect(navigator, &DBNavigator::Click, this, [this](TNavigateBtn button) { DBNavigator1Click(button); });
}

// Back in the grid after any button of the navigator; after Insert on its first column.
void TProjectListPage::DBNavigator1Click(int button)
{
    // The navigator belongs to the screen, so a click while another page is shown or the list is
    // closed leaves this grid's focus alone.
    if (!isVisible() || !m_list.DataSet().Active())
        return;
    PLD_TRACE("TForm_Project.DBNavigator1Click");
    m_grid->AlterGridFocus(button == nbInsert ? 0 : -1);
}
