/*
 * Builds the "Supplies On Hand" dialog: a vendor grid with a name search box on the left and the
 * supplies grid on the right, each in its own labelled area. Both queries are opened in the
 * constructor. The supplies query selects one vendor's rows through its :VENDOR_KEY parameter. The
 * navigator, status bar and focus follow wwQuery_SUPPLIES, the main dataset. placeGrids fits and
 * centres both grids. It runs on activation and on every later resize, and the dialog's size and
 * place are restored when it is built and saved when it is destroyed.
 */
#include "purchasing/SuppliesOnHand.h"

#include "data/DataModule.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "platform/WindowPositionKeeper.h"
#include "purchasing/SuppliesRules.h"
#include "purchasing/VendorList.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Each grid is given this height in placeGrids. SearchBoxRoom adds space under it for the name
// box, which sits 3 pixels below and is 24 high (27 of the 34), so an area is at least 334 high.
const int GridHeight = 300;
const int SearchBoxRoom = 34;

// Only the rows of the vendor in the :VENDOR_KEY parameter are selected, sorted by item key.
const QString SuppliesSql
    = QStringLiteral("SELECT VENDOR_KEY, PART_KEY, SUPPLY_PART_DESCRIPTION, SUPPLY_UNIT, SUPPLY_QUANTITY FROM SUPPLIES "
                     "WHERE VENDOR_KEY = :VENDOR_KEY ORDER BY PART_KEY");

// Built once, on the first call, and handed to TScreenDialog; its rules hook attaches the supplies
// BeforePost rule.
const TScreenDescription &SuppliesOnHand()
{
    static const TScreenDescription d {.code = ScreenCode_SuppliesOnHand,
        .name = QStringLiteral("TForm_SuppliesOnHand"),
        .title = QStringLiteral("Supplies On Hand"),
        .helpContext = 181,
        .helpPage = QStringLiteral("suppliesonhand"),
        .rules = AttachSuppliesRules};
    return d;
}

// Puts a caption over an empty widget and adds the column to row with stretch 1. The returned area
// becomes the grid's parent, and placeGrids centres the grid within its width.
QWidget *labelledArea(QWidget *parent, const QString &caption, QBoxLayout *row)
{
    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(caption, parent));
    auto *area = new QWidget(parent);
    area->setMinimumHeight(GridHeight + SearchBoxRoom);
    column->addWidget(area, 1);
    row->addLayout(column, 1);
    return area;
}

} // namespace

TForm_SuppliesOnHand::TForm_SuppliesOnHand(QWidget *parent)
    : TScreenDialog(SuppliesOnHand(), *DataModule_PLD->wwQuery_SUPPLIES, parent), m_pointer(Form_SuppliesOnHand, this)
{
    PLD_TRACE("TForm_SuppliesOnHand.FormCreate");
    auto *page = new QVBoxLayout(this);
    auto *grids = new QHBoxLayout;
    m_vendorArea = labelledArea(this, QStringLiteral("Vendor"), grids);
    m_suppliesArea = labelledArea(this, QStringLiteral("Supplies"), grids);
    // Index 1 is the supplies column, so the two halves share the width 1:2, vendor to supplies.
    grids->setStretch(1, 2);
    page->addLayout(grids, 1);

    // The single search box looks vendors up by VENDOR_NAME_KEY, so boxes.first() is that box.
    m_vendors = AddSearchGrid(m_vendorArea, DataModule_PLD->wwDataSource_VENDOR, "wwDBGrid_Vendor",
        {{"wwIncrementalSearch_Name", QStringLiteral("VENDOR_NAME_KEY"), QStringLiteral("Vendor name lookup")}});
    wwDBGrid_Vendor = m_vendors.grid;
    wwIncrementalSearch_Name = m_vendors.boxes.first();
    // The vendor grid is only for choosing a vendor: it is read-only and selects whole rows.
    wwDBGrid_Vendor->SetReadOnly(true);
    wwDBGrid_Vendor->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_supplies = AddSearchGrid(m_suppliesArea, DataModule_PLD->wwDataSource_SUPPLIES, "wwDBGrid_Supplies", {});
    wwDBGrid_Supplies = m_supplies.grid;
    wwDBGrid_Supplies->SetColumnPicture(QStringLiteral("SUPPLY_QUANTITY"), PictureMask7x4);

    // The navigator drives the supplies data source, and its clicks go to DBNavigator1Click for
    // the grid focus.
    DBNavigator1 = AddNavigatorRow(page, DataModule_PLD->wwDataSource_SUPPLIES);
    connect(DBNavigator1, &DBNavigator::Click, this, [this](TNavigateBtn button) { DBNavigator1Click(button); });
    AddButtonRow(page);
    qivStatus1 = AddStatusBar(page);

    RegisterControls(MainDataSet(), DBNavigator1, qivStatus1, wwDBGrid_Supplies);
    OpenQuery(*DataModule_PLD->wwQuery_VENDOR, VendorListSql());
    OpenQuery(*DataModule_PLD->wwQuery_SUPPLIES, SuppliesSql);
    setMinimumSize(860, 460);
    // The size and place the shop gave the screen last, kept in the settings file.
    WindowPositionKeeper::Restore(this, QStringLiteral("Form_SuppliesOnHand"));
    WhenDestroyed([this] { WindowPositionKeeper::Save(this, QStringLiteral("Form_SuppliesOnHand")); });
}

void TForm_SuppliesOnHand::resizeEvent(QResizeEvent *event)
{
    // Before activation the grids are not fitted, because placeGrids depends on their columns.
    QDialog::resizeEvent(event);
    // Fitted once shown, when the grids have their columns.
    if (Activated())
        placeGrids();
}

void TForm_SuppliesOnHand::FormActivate()
{
    // The grids are fitted before focus moves. The status text and navigator buttons are then set
    // from the supplies dataset's current state.
    placeGrids();
    wwDBGrid_Supplies->setFocus();
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, MainDataSet().State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, MainDataSet().State());
}

void TForm_SuppliesOnHand::DBNavigator1Click(int button)
{
    PLD_TRACE("TForm_SuppliesOnHand.DBNavigator1Click");
    // Insert sends the focus to column 0, the item, and every other button passes -1.
    wwDBGrid_Supplies->AlterGridFocus(button == nbInsert ? 0 : -1);
}

// Both grids fitted to their columns and centred in their halves, the name box under
// the vendor grid as wide as it.
void TForm_SuppliesOnHand::placeGrids()
{
    // Each grid is first set to GridHeight, then its width is fitted against its area. The area's
    // minimum width is raised to the grid's width so the half never gets narrower than it. For
    // example, an area 400 wide with a 300-wide grid puts the grid at x 50; an area 250 wide with
    // the same grid gives -25, which qMax turns into 0.
    for (const TSearchGrid *list : {&m_vendors, &m_supplies}) {
        QWidget *area = list->grid->parentWidget();
        list->grid->resize(list->grid->width(), GridHeight);
        AlterGridWidth(list->grid, false, area->width());
        area->setMinimumWidth(list->grid->width());
        list->grid->move(qMax(0, (area->width() - list->grid->width()) / 2), 0);
    }
    // The name box sits 3 pixels under the vendor grid, with the same left edge and width, so it
    // moves with the centred grid.
    wwIncrementalSearch_Name->setGeometry(
        wwDBGrid_Vendor->x(), wwDBGrid_Vendor->y() + GridHeight + 3, wwDBGrid_Vendor->width(), 24);
}

// Called from the supplies BeforePost rule, which passes 0 when the item is empty.
void TForm_SuppliesOnHand::FocusSuppliesColumn(int column)
{
    wwDBGrid_Supplies->AlterGridFocus(column);
}
