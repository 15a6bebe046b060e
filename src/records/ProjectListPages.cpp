/*
 * Describes the five list pages and builds them; each description names a page's grid and the
 * hooks TProjectListPage runs before and after opening its list. Measure and Commission get
 * subclasses that add a hidden editor bound to the list's data source, and their hooks rely on it.
 * The other three use TProjectListPage unchanged. CreateProjectListPage chooses the class by page
 * and returns null for Main, Payment and Migratory.
 */
#include "records/ProjectListPages.h"

#include "control/ControlMaterialMeasure.h"
#include "data/DataModule.h"
#include "platform/DBComboBox.h"
#include "platform/DBLookupCombo.h"
#include "platform/DataGrid.h"
#include "records/ProjectDetailLists.h"
#include "records/ProjectDetailRules.h"
#include "trace/ProgramValues.h"

namespace {

// Every agent row is read; the agents' list is looked up and not filtered by project.
const QString AgentList = QStringLiteral("select * from commission");

void PrepareMeasure(TProjectListPage &page)
{
    // The remembered rate measure is emptied on each entry of the Measure page, so the unit check
    // passes every row until a key is set again.
    ProjectRateMeasure() = {};
    // Only the Measure description carries this hook, and CreateProjectListPage builds that page
    // only as a TProjectMeasurePage, which is what makes the downcast hold.
    auto &measures = static_cast<TProjectMeasurePage &>(page);
    QStringList units;
    // The combo box's items, filled once by PopulateComboBox in the constructor, become the grid's
    // pick list for the unit column.
    for (int i = 0; i < measures.wwDBComboBox_Unit->count(); ++i)
        units << measures.wwDBComboBox_Unit->itemText(i);
    page.Grid()->SetPickListColumn(QStringLiteral("PROJECT_MEASURE_UNIT"), units, true, false);
}

void PrepareLineItem(TProjectListPage &page)
{
    // An amount takes no more decimals than it shows.
    page.Grid()->SetColumnPicture(QStringLiteral("PROJECT_LINE_ITEM_RATE"), PictureMask7x2);
    page.Grid()->SetCheckBoxColumn(
        QStringLiteral("PROJECT_LINE_ITEM_OPTION_TAX"), QStringLiteral("1"), QStringLiteral("0"));
}

// The agents' list opens with the lookup, read-only under this screen.
void PrepareCommission(TProjectListPage &page)
{
    page.Grid()->SetColumnPicture(QStringLiteral("PROJECT_COMMISSION_PERCENT"), PictureMask3x2);
    page.Grid()->SetColumnPicture(QStringLiteral("PROJECT_COMMISSION_RATE"), PictureMask7x2);
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_COMMISSION, AgentList);
}

void LookUpAgents(TProjectListPage &page)
{
    // COMMISSION_NAME is the lookup field AddAgentName adds to the commission list. It is shown
    // from the agents' list that the before hook has already opened, matched on COMMISSION_KEY.
    page.Grid()->SetLookupColumn(QStringLiteral("COMMISSION_NAME"), DataModule_PLD->wwQuery_COMMISSION,
        QStringLiteral("COMMISSION_KEY"), QStringLiteral("COMMISSION_NAME_KEY"));
}

const TProjectListPageDescription &DescriptionOf(TProjectPage page)
{
    // Built once as a function-local static, so the reference each page keeps in m_description
    // stays valid for as long as the page exists.
    static const TProjectListPageDescription descriptions[] = {
        {TProjectPage::Material, "wwDBGrid_Material", {}, {}},
        {TProjectPage::Measure, "wwDBGrid_Measure", PrepareMeasure, {}},
        {TProjectPage::LineItem, "wwDBGrid_LineItem", PrepareLineItem, {}},
        {TProjectPage::Retained, "wwDBGrid_Retained", {}, {}},
        {TProjectPage::Commission, "wwDBGrid_Commission", PrepareCommission, LookUpAgents},
    };
    for (const TProjectListPageDescription &description : descriptions) {
        if (description.page == page)
            return description;
    }
    // An unlisted page falls back to the Material description; no caller in this file asks for
    // one.
    return descriptions[0];
}

} // namespace

TProjectMeasurePage::TProjectMeasurePage(QWidget *parent)
    : TProjectListPage(DescriptionOf(TProjectPage::Measure), parent)
{
    // Kept hidden and used only as the source of the unit pick list that PrepareMeasure copies
    // into the grid.
    wwDBComboBox_Unit = new DBComboBox(&List().DataSource(), QStringLiteral("PROJECT_MEASURE_UNIT"), this);
    wwDBComboBox_Unit->setObjectName(QStringLiteral("wwDBComboBox_Unit"));
    wwDBComboBox_Unit->hide();
    PopulateComboBox(wwDBComboBox_Unit);
}

TProjectCommissionPage::TProjectCommissionPage(QWidget *parent)
    : TProjectListPage(DescriptionOf(TProjectPage::Commission), parent)
{
    // Hidden; it is bound to COMMISSION_KEY and looks agents up in the same list and columns the
    // grid's lookup column uses.
    wwDBLookupCombo_Commission = new DBLookupCombo(&List().DataSource(), QStringLiteral("COMMISSION_KEY"), this);
    wwDBLookupCombo_Commission->setObjectName(QStringLiteral("wwDBLookupCombo_Commission"));
    wwDBLookupCombo_Commission->hide();
    wwDBLookupCombo_Commission->SetLookup(
        DataModule_PLD->wwQuery_COMMISSION, QStringLiteral("COMMISSION_KEY"), QStringLiteral("COMMISSION_NAME_KEY"));
}

TProjectDetailPage *CreateProjectListPage(TProjectPage page, QWidget *parent)
{
    switch (page) {
    case TProjectPage::Measure:
        return new TProjectMeasurePage(parent);
    case TProjectPage::Commission:
        return new TProjectCommissionPage(parent);
    case TProjectPage::Material:
    case TProjectPage::LineItem:
    case TProjectPage::Retained:
        return new TProjectListPage(DescriptionOf(page), parent);
    // These pages are not list pages and get null.
    case TProjectPage::Main:
    case TProjectPage::Payment:
    case TProjectPage::Migratory:
        break;
    }
    return nullptr;
}
