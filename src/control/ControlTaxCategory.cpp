#include "control/ControlTaxCategory.h"

#include "control/TaxCategoryRules.h"
#include "data/DataModule.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"
#include "utility/ScreenPopup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int TaxCategoryScreenCode = 1520;
const int TaxCategoryHelpContext = 139;
const int GridHeight = 260;
const int SearchBoxRoom = 40;

const QString TaxCategorySql
    = QStringLiteral("SELECT TAX_CATEGORY_KEY FROM CONTROL_TAX_CATEGORY ORDER BY TAX_CATEGORY_KEY");

} // namespace

TForm_ControlTaxCategory::TForm_ControlTaxCategory(QWidget *parent)
    : TScreenDialog(TaxCategoryScreenCode, *DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY, parent),
      m_dataSet(*DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY)
{
    PLD_TRACE("TForm_ControlTaxCategory.FormCreate");
    Form_ControlTaxCategory = this;
    setObjectName(QStringLiteral("Form_ControlTaxCategory"));
    setWindowTitle(QStringLiteral("Tax Category"));
    setProperty("helpContext", TaxCategoryHelpContext);
    AttachTaxCategoryRules(*DataModule_PLD);

    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, this, DataModule_PLD->wwDataSource_CONTROL_TAX_CATEGORY);

    // The grid is centred and the type-ahead box sits under its column, so both are
    // placed by hand inside this area.
    m_gridArea = new QWidget(this);
    m_gridArea->setMinimumSize(320, GridHeight + SearchBoxRoom);
    wwDBGrid_TaxCategory = new TDataGrid(m_gridArea);
    wwDBGrid_TaxCategory->setObjectName(QStringLiteral("wwDBGrid_TaxCategory"));
    wwDBGrid_TaxCategory->SetDataSource(DataModule_PLD->wwDataSource_CONTROL_TAX_CATEGORY);
    wwIncrementalSearch_TaxCategory = new IncrementalSearchBox(
        DataModule_PLD->wwDataSource_CONTROL_TAX_CATEGORY, QStringLiteral("TAX_CATEGORY_KEY"), m_gridArea);
    wwIncrementalSearch_TaxCategory->setObjectName(QStringLiteral("wwIncrementalSearch_TaxCategory"));
    wwIncrementalSearch_TaxCategory->setToolTip(QStringLiteral("Tax Category lookup"));
    page->addWidget(m_gridArea, 1);

    Buttons = BuildControlScreenButtons(this, QStringLiteral("taxcategory"));
    connect(Buttons.BitBtn_OK, &QPushButton::clicked, this, &TForm_ControlTaxCategory::BitBtn_OKClick);
    page->addLayout(Buttons.layout);
    qivStatus1 = AddScreenStatusBar(page, this);

    AddNotesAndCalendarMenu(this);
    DataModule_PLD->SetScreenControls(m_dataSet, DBNavigator1, qivStatus1, wwDBGrid_TaxCategory);
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY, TaxCategorySql);
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, m_dataSet.State());
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, m_dataSet.State());
}

TForm_ControlTaxCategory::~TForm_ControlTaxCategory()
{
    PLD_TRACE("TForm_ControlTaxCategory.FormDestroy");
    if (DataModule_PLD) {
        DataModule_PLD->ClearScreenControls(m_dataSet);
        DataModule_PLD->wwQueryClose(m_dataSet);
    }
    if (Form_ControlTaxCategory == this)
        Form_ControlTaxCategory = nullptr;
}

void TForm_ControlTaxCategory::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (Activated())
        placeGrid();
}

void TForm_ControlTaxCategory::FormActivate()
{
    PLD_TRACE("TForm_ControlTaxCategory.FormActivate");
    ShowClearDebugButton(Buttons);
    placeGrid();
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, m_dataSet.State());
    wwDBGrid_TaxCategory->setFocus();
}

void TForm_ControlTaxCategory::placeGrid()
{
    wwDBGrid_TaxCategory->resize(wwDBGrid_TaxCategory->width(), GridHeight);
    AlterGridWidth(wwDBGrid_TaxCategory, true, m_gridArea->width());
    wwDBGrid_TaxCategory->move((m_gridArea->width() - wwDBGrid_TaxCategory->width()) / 2, 0);
    SetIncrementalLookupPositions(wwIncrementalSearch_TaxCategory, wwDBGrid_TaxCategory, 0);
}

void TForm_ControlTaxCategory::FocusFirstColumn()
{
    wwDBGrid_TaxCategory->AlterGridFocus(0);
}

void TForm_ControlTaxCategory::BitBtn_OKClick()
{
    PLD_TRACE("TForm_ControlTaxCategory.BitBtn_OKClick");
    PostAndClose();
}
