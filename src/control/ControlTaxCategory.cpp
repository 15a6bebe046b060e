/*
 * Builds the tax category screen. It has a navigator row, a grid with one type-ahead box over its
 * key column, a button row and a status bar, all bound to DataModule_PLD's CONTROL_TAX_CATEGORY
 * query and data source. The constructor registers these controls, opens the query and sets the
 * navigator buttons and status text from the dataset's state. After activation, FormActivate and
 * each resize call placeGrid, which sizes and centres the grid by hand inside m_gridArea. The key
 * check on post arrives through the description's rules entry.
 */
#include "control/ControlTaxCategory.h"

#include "control/TaxCategoryRules.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QVBoxLayout>

namespace {

// Fixed grid height; placeGrid forces it again on every placement.
const int GridHeight = 260;
// Room under the grid for the search box, so the area's minimum height is 260 + 40 = 300.
const int SearchBoxRoom = 40;

// Only the key column is read; the text ends with what ListOrderBy gives for this table.
const QString TaxCategorySql = QStringLiteral("SELECT TAX_CATEGORY_KEY FROM CONTROL_TAX_CATEGORY ")
    + ListOrderBy(QStringLiteral("CONTROL_TAX_CATEGORY"));

// Built once on first call and returned by reference; its rules entry attaches the blank-key
// check.
const TScreenDescription &TaxCategory()
{
    static const TScreenDescription d {.code = ScreenCode_TaxCategory,
        .name = QStringLiteral("TForm_ControlTaxCategory"),
        .title = QStringLiteral("Tax Category"),
        .helpContext = 139,
        .helpPage = QStringLiteral("taxcategory"),
        .rules = AttachTaxCategoryRules};
    return d;
}

} // namespace

TForm_ControlTaxCategory::TForm_ControlTaxCategory(QWidget *parent)
    : TScreenDialog(TaxCategory(), *DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY, parent),
      m_pointer(Form_ControlTaxCategory, this)
{
    PLD_TRACE("TForm_ControlTaxCategory.FormCreate");
    TDataSource *source = DataModule_PLD->wwDataSource_CONTROL_TAX_CATEGORY;
    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, source);

    // The grid is centred and the type-ahead box sits under its column, so both are
    // placed by hand inside this area.
    m_gridArea = new QWidget(this);
    // Width 320 and height GridHeight plus SearchBoxRoom keep the fixed-height grid and its box
    // from being clipped.
    m_gridArea->setMinimumSize(320, GridHeight + SearchBoxRoom);
    m_list = AddSearchGrid(m_gridArea, source, "wwDBGrid_TaxCategory",
        {{"wwIncrementalSearch_TaxCategory", QStringLiteral("TAX_CATEGORY_KEY"),
            QStringLiteral("Tax Category lookup")}});
    wwDBGrid_TaxCategory = m_list.grid;
    // The one box declared in the call above, so first() always exists.
    wwIncrementalSearch_TaxCategory = m_list.boxes.first();
    page->addWidget(m_gridArea, 1);
    AddButtonRow(page);
    qivStatus1 = AddStatusBar(page);

    RegisterControls(MainDataSet(), DBNavigator1, qivStatus1, wwDBGrid_TaxCategory);
    OpenQuery(*DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY, TaxCategorySql);
    // Set once from the freshly opened dataset so the buttons match before the first activation.
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, MainDataSet().State());
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, MainDataSet().State());
}

void TForm_ControlTaxCategory::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Before activation nothing is placed here; FormActivate does the first placement.
    if (Activated())
        placeGrid();
}

void TForm_ControlTaxCategory::FormActivate()
{
    placeGrid();
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, MainDataSet().State());
    wwDBGrid_TaxCategory->setFocus();
}

void TForm_ControlTaxCategory::placeGrid()
{
    // Order matters: the height is fixed first, then AlterGridWidth sets the width against the
    // area, and only then can the grid be centred. The boxes come last because they follow the
    // grid's column. Example: area 400 wide, grid 300 wide gives x = (400 - 300) / 2 = 50.
    wwDBGrid_TaxCategory->resize(wwDBGrid_TaxCategory->width(), GridHeight);
    AlterGridWidth(wwDBGrid_TaxCategory, true, m_gridArea->width());
    wwDBGrid_TaxCategory->move((m_gridArea->width() - wwDBGrid_TaxCategory->width()) / 2, 0);
    m_list.PlaceBoxes();
}

void TForm_ControlTaxCategory::FocusFirstColumn()
{
    // Used by the blank-key check to put the user back on the key column.
    wwDBGrid_TaxCategory->AlterGridFocus(0);
}
