/*
 * Builds and runs the screen where purchase invoices are entered per vendor. It shows a vendor
 * grid with a name search, that vendor's invoices, a Main tab with the invoice's fields, and a
 * Detail tab with its lines. The constructor builds the widgets, registers invoices and lines with
 * one navigator and status bar, and opens the vendor, invoice, line and tax-category queries. The
 * invoice rules call back in to move focus, follow line states and show the Detail tab, which is
 * visible only for an invoice with a stored key. PageControlChanged asks about pending edits
 * before a tab is left and rebinds the navigator to the entered tab's data set.
 */
#include "purchasing/SuppliesAcquire.h"

#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/InvoiceReceiving.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBText.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "platform/WindowPositionKeeper.h"
#include "purchasing/InvoiceRules.h"
#include "purchasing/SuppliesRules.h"
#include "purchasing/VendorList.h"
#include "screens/FieldRows.h"
#include "screens/HandleExcepts.h"
#include "screens/SortMark.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Heights are in pixels. SearchBoxRoom leaves space under the vendor grid for the name box, which
// placeGrids puts 3 pixels below the grid at 24 high.
const int GridHeight = 170;
const int SearchBoxRoom = 32;

// There is no ORDER BY and a trailing space, because ByIdentification or ByDate is appended at
// opening and on every sort change.
const QString InvoiceSelect = QStringLiteral(
    "SELECT VENDOR_KEY, INVOICE_KEY, INVOICE_ID, INVOICE_DATE, INVOICE_TAX_AMT, INVOICE_SHIPPING_AMT, "
    "INVOICE_OTHER_POS_AMT, INVOICE_DISCOUNT_AMT, INVOICE_OTHER_NEG_AMT, INVOICE_TOTAL, INVOICE_POOL_APPLIED, "
    "INVOICE_ENTRY_DATE, INVOICE_MODIFY_DATE, INVOICE_BLOB FROM INVOICE WHERE VENDOR_KEY = :VENDOR_KEY ");
const QString ByIdentification = QStringLiteral("ORDER BY INVOICE_ID, INVOICE_DATE");
// Each order uses the other column as a tie-breaker.
const QString ByDate = QStringLiteral("ORDER BY INVOICE_DATE, INVOICE_ID");
// Ordered by item, so the lines keep one order after every post.
const QString PartSql
    = QStringLiteral("SELECT VENDOR_KEY, INVOICE_KEY, PART_KEY, INVOICE_PART_DESCRIPTION, INVOICE_PART_UNITS, "
                     "INVOICE_PART_QUANTITY, INVOICE_PART_PRICE, INVOICE_TAX_CATEGORY FROM INVOICE_PART "
                     "WHERE VENDOR_KEY = :VENDOR_KEY AND INVOICE_KEY = :INVOICE_KEY ORDER BY PART_KEY");
const QString TaxCategorySql
    = QStringLiteral("SELECT TAX_CATEGORY_KEY FROM CONTROL_TAX_CATEGORY ORDER BY TAX_CATEGORY_KEY");
// The columns that pick out one line, used to place the cursor when the Detail tab is entered.
const QString PartRefind = QStringLiteral("VENDOR_KEY;INVOICE_KEY;PART_KEY");
// A column's index in this list is its sort flag: 0 for identification and 1 for date, matching
// the ByDate choice in the title-click handler.
const QStringList SortColumns = {QStringLiteral("INVOICE_ID"), QStringLiteral("INVOICE_DATE")};

const TScreenDescription &SuppliesAcquire()
{
    // Built once on first use; its rules entry attaches the invoice rules for this screen.
    static const TScreenDescription d {.code = ScreenCode_SuppliesAcquire,
        .name = QStringLiteral("TForm_SuppliesAcquire"),
        .title = QStringLiteral("Supplies Acquire"),
        .helpContext = 182,
        .helpPage = QStringLiteral("suppliesacquire"),
        .rules = AttachInvoiceRules};
    return d;
}

TDataSet &Invoices()
{
    return *DataModule_PLD->wwQuery_INVOICE;
}

TDataSet &Parts()
{
    return *DataModule_PLD->wwQuery_INVOICE_PART;
}

DBEdit *moneyEdit(QWidget *parent, const char *name, const QString &column)
{
    // Bound to the invoice source. The 7x2 picture mask and right alignment are shared by all five
    // amount edits.
    auto *edit = new DBEdit(DataModule_PLD->wwDataSource_INVOICE, column, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetPictureMask(PictureMask7x2);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(120);
    return edit;
}

QGroupBox *amountGroup(QWidget *parent, const QString &title, const QList<QPair<QString, DBEdit *>> &rows)
{
    auto *group = new QGroupBox(title, parent);
    auto *grid = new QGridLayout(group);
    int row = 0;
    for (const auto &[caption, edit] : rows) {
        auto *label = new QLabel(caption, group);
        // The buddy lets the caption's shortcut move focus to its edit.
        label->setBuddy(edit);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(edit, row++, 1);
    }
    return group;
}

} // namespace

TForm_SuppliesAcquire::TForm_SuppliesAcquire(QWidget *parent)
    : TScreenDialog(SuppliesAcquire(), *DataModule_PLD->wwQuery_INVOICE, parent), m_pointer(Form_SuppliesAcquire, this)
{
    PLD_TRACE("TForm_SuppliesAcquire.FormCreate");
    // The widgets are built first because buildBottomPanel creates DBNavigator1 and qivStatus1,
    // which RegisterControls needs.
    auto *page = new QVBoxLayout(this);
    buildLists(page);
    buildPages(page);
    buildBottomPanel(page);

    // Both data sets share one navigator and status bar; bindNavigator later points them at
    // whichever one the visible tab edits.
    RegisterControls(Invoices(), DBNavigator1, qivStatus1, nullptr);
    // The part grid's focus follows the line's mode by the screen's own rule (FollowPartState).
    RegisterControls(Parts(), DBNavigator1, qivStatus1, nullptr);
    OpenQuery(*DataModule_PLD->wwQuery_VENDOR, VendorListSql());
    OpenQuery(*DataModule_PLD->wwQuery_INVOICE, InvoiceSelect + ByIdentification);
    OpenQuery(*DataModule_PLD->wwQuery_INVOICE_PART, PartSql);
    OpenQuery(*DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY, TaxCategorySql);
    // The Detail tab is hidden from the start when the first invoice has no stored key.
    ShowDetailTabForCurrentInvoice();
    setMinimumSize(760, 600);
    // The size and place the shop gave the screen last, kept in the settings file.
    WindowPositionKeeper::Restore(this, QStringLiteral("Form_SuppliesAcquire"));
    WhenDestroyed([this] { WindowPositionKeeper::Save(this, QStringLiteral("Form_SuppliesAcquire")); });
}

void TForm_SuppliesAcquire::buildLists(QBoxLayout *page)
{
    auto *row = new QHBoxLayout;
    // Both columns are built in one loop over the two area pointers. Each gets a caption, an area
    // at least GridHeight plus SearchBoxRoom high, and an equal share of the width.
    for (QWidget **area : {&m_vendorArea, &m_invoiceArea}) {
        auto *column = new QVBoxLayout;
        auto *label = new QLabel(area == &m_vendorArea ? QStringLiteral("Vendor") : QStringLiteral("Invoice"), this);
        column->addWidget(label);
        *area = new QWidget(this);
        (*area)->setMinimumHeight(GridHeight + SearchBoxRoom);
        column->addWidget(*area, 1);
        row->addLayout(column, 1);
        // Only the invoice caption is kept, so placeGrids can indent it to line up with its grid.
        if (area == &m_invoiceArea)
            m_invoiceLabel = label;
    }
    page->addLayout(row);

    // The vendor grid gets one incremental search box on VENDOR_NAME_KEY, which is the first of
    // the boxes returned.
    m_vendors = AddSearchGrid(m_vendorArea, DataModule_PLD->wwDataSource_VENDOR, "wwDBGrid_Vendor",
        {{"wwIncrementalSearch_Name", QStringLiteral("VENDOR_NAME_KEY"), QStringLiteral("Vendor name lookup")}});
    wwDBGrid_Vendor = m_vendors.grid;
    wwIncrementalSearch_Name = m_vendors.boxes.first();
    // Both lists are read-only and select whole rows; changes are made in the tabs below.
    wwDBGrid_Vendor->SetReadOnly(true);
    wwDBGrid_Vendor->setSelectionBehavior(QAbstractItemView::SelectRows);

    wwDBGrid_Invoice = AddSearchGrid(m_invoiceArea, DataModule_PLD->wwDataSource_INVOICE, "wwDBGrid_Invoice", {}).grid;
    wwDBGrid_Invoice->SetReadOnly(true);
    wwDBGrid_Invoice->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Title buttons sort the invoices. Images 0 and 1 are the black and grey sort marks that
    // wwDBGrid_InvoiceCalcTitleImage chooses between.
    wwDBGrid_Invoice->SetTitleButtons(true);
    wwDBGrid_Invoice->SetDisableWhileEditing(true);
    wwDBGrid_Invoice->SetTitleImages({SortMark(Qt::black), SortMark(QColor(128, 128, 128))});
    wwDBGrid_Invoice->SetOnCalcTitleImage(
        [this](const TField &field) { return wwDBGrid_InvoiceCalcTitleImage(field); });
    wwDBGrid_Invoice->SetOnCalcTitleAttributes([this](const TField &field, TTitleAttributes &attributes) {
        wwDBGrid_InvoiceCalcTitleAttributes(field, attributes);
    });
    connect(
        wwDBGrid_Invoice, &TDataGrid::TitleButtonClick, this, &TForm_SuppliesAcquire::wwDBGrid_InvoiceTitleButtonClick);
}

void TForm_SuppliesAcquire::buildPages(QBoxLayout *page)
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet_Main = buildMainPage();
    TabSheet_Detail = new QWidget(PageControl1);
    TabSheet_Detail->setObjectName(QStringLiteral("TabSheet_Detail"));
    auto *detail = new QVBoxLayout(TabSheet_Detail);
    wwDBGrid_InvoicePart = new TDataGrid(TabSheet_Detail);
    wwDBGrid_InvoicePart->setObjectName(QStringLiteral("wwDBGrid_InvoicePart"));
    wwDBGrid_InvoicePart->SetDataSource(DataModule_PLD->wwDataSource_INVOICE_PART);
    // Quantity and price use the same 7x2 picture mask as the invoice amounts.
    wwDBGrid_InvoicePart->SetColumnPicture(QStringLiteral("INVOICE_PART_QUANTITY"), PictureMask7x2);
    wwDBGrid_InvoicePart->SetColumnPicture(QStringLiteral("INVOICE_PART_PRICE"), PictureMask7x2);
    detail->addWidget(wwDBGrid_InvoicePart);
    // Main is added first and Detail second; MainPage and DetailPage are used as these tab
    // indexes.
    PageControl1->addTab(TabSheet_Main, QStringLiteral("Main          "));
    PageControl1->addTab(TabSheet_Detail, QStringLiteral("Detail          "));
    // Every tab change goes through PageControlChanged, which can put the old tab back.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm_SuppliesAcquire::PageControlChanged);
    page->addWidget(PageControl1, 1);
}

QWidget *TForm_SuppliesAcquire::buildMainPage()
{
    auto *sheet = new QWidget(this);
    sheet->setObjectName(QStringLiteral("TabSheet_Main"));
    auto *layout = new QVBoxLayout(sheet);
    TFieldRows head(sheet, DataModule_PLD->wwDataSource_INVOICE);
    wwDBEdit_InvoiceIdentification = head.AddEdit(
        {"wwDBEdit_InvoiceIdentification", QStringLiteral("INVOICE_ID"), QStringLiteral("Identification"), {}, 0},
        Qt::AlignLeft);
    wwDBEdit_InvoiceIdentification->setMinimumWidth(200);
    wwDBDateTimePicker_InvoiceDate
        = new DBDateTimePicker(DataModule_PLD->wwDataSource_INVOICE, QStringLiteral("INVOICE_DATE"), sheet);
    wwDBDateTimePicker_InvoiceDate->setObjectName(QStringLiteral("wwDBDateTimePicker_InvoiceDate"));
    // The popup's years start ten years before today.
    wwDBDateTimePicker_InvoiceDate->SetCenturyStart(1950);
    wwDBDateTimePicker_InvoiceDate->SetPopupYearStart(ProgramToday().year() - 10);
    wwDBDateTimePicker_InvoiceDate->setMaximumWidth(140);
    head.AddRow(QStringLiteral("Date"), wwDBDateTimePicker_InvoiceDate, nullptr, Qt::AlignLeft);
    layout->addLayout(head.layout());

    wwDBEdit_TaxAmount = moneyEdit(sheet, "wwDBEdit_TaxAmount", QStringLiteral("INVOICE_TAX_AMT"));
    wwDBEdit_ShippingAmount = moneyEdit(sheet, "wwDBEdit_ShippingAmount", QStringLiteral("INVOICE_SHIPPING_AMT"));
    wwDBEdit_OtherExpenseAmount
        = moneyEdit(sheet, "wwDBEdit_OtherExpenseAmount", QStringLiteral("INVOICE_OTHER_NEG_AMT"));
    wwDBEdit_DiscountAmount = moneyEdit(sheet, "wwDBEdit_DiscountAmount", QStringLiteral("INVOICE_DISCOUNT_AMT"));
    wwDBEdit_OtherCreditAmount
        = moneyEdit(sheet, "wwDBEdit_OtherCreditAmount", QStringLiteral("INVOICE_OTHER_POS_AMT"));
    // Charges and credits sit side by side in two groups, and the stretch keeps them at the left.
    auto *groups = new QHBoxLayout;
    groups->addWidget(amountGroup(sheet, QStringLiteral("Charges"),
        {{QStringLiteral("Tax Amt."), wwDBEdit_TaxAmount}, {QStringLiteral("Shipping Amt"), wwDBEdit_ShippingAmount},
            {QStringLiteral("Other Expense Amt."), wwDBEdit_OtherExpenseAmount}}));
    groups->addWidget(amountGroup(sheet, QStringLiteral("Credits"),
        {{QStringLiteral("Discount Amt."), wwDBEdit_DiscountAmount},
            {QStringLiteral("Other Credit Amt."), wwDBEdit_OtherCreditAmount}}));
    groups->addStretch();
    layout->addLayout(groups);
    layout->addStretch();
    return sheet;
}

void TForm_SuppliesAcquire::buildBottomPanel(QBoxLayout *page)
{
    auto *facts = new QHBoxLayout;
    const auto addFact = [&](const QString &caption, const char *name, const QString &column) {
        auto *text = new DBText(DataModule_PLD->wwDataSource_INVOICE, column, this);
        text->setObjectName(QString::fromLatin1(name));
        text->setMinimumWidth(90);
        facts->addWidget(new QLabel(caption, this));
        facts->addWidget(text);
        facts->addSpacing(16);
        return text;
    };
    // Entry date, modify date and total are display-only; SetKeysAndDates and the invoice's
    // BeforePost fill them.
    DBText_EntryDate = addFact(QStringLiteral("Entry Date"), "DBText_EntryDate", QStringLiteral("INVOICE_ENTRY_DATE"));
    DBText_ModifyDate
        = addFact(QStringLiteral("Modify Date"), "DBText_ModifyDate", QStringLiteral("INVOICE_MODIFY_DATE"));
    DBText_Total = addFact(QStringLiteral("Total"), "DBText_Total", QStringLiteral("INVOICE_TOTAL"));
    facts->addStretch();
    page->addLayout(facts);
    // The navigator starts on the invoice source; bindNavigator moves it when the tab changes.
    DBNavigator1 = AddNavigatorRow(page, DataModule_PLD->wwDataSource_INVOICE);
    TButtonRowOptions buttons;
    buttons.beforeOk = {{"BitBtn_AddToSupplies", QStringLiteral("Add to Supplies On Hand"),
        QStringLiteral("Add the lines of this invoice to the vendor's supplies on hand")}};
    AddButtonRow(page, buttons);
    // The extra button is found by the name it was given in buttons.beforeOk.
    connect(Buttons.Extra("BitBtn_AddToSupplies"), &QPushButton::clicked, this,
        &TForm_SuppliesAcquire::BitBtn_AddToSuppliesClick);
    qivStatus1 = AddStatusBar(page);
}

void TForm_SuppliesAcquire::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Fitted once shown, when the grids have their columns.
    if (Activated())
        placeGrids();
}

// The vendor grid at the left edge, the invoice grid as far from the right edge; the
// name box spans the vendor grid, the "Invoice" label starts over its grid.
void TForm_SuppliesAcquire::placeGrids()
{
    // The invoice columns are sized again whenever another vendor's invoices are read.
    wwDBGrid_Invoice->SetTag(0);
    // Each grid is held at GridHeight, and AlterGridWidth fits its width to its area.
    for (TDataGrid *grid : {wwDBGrid_Vendor, wwDBGrid_Invoice}) {
        QWidget *area = grid->parentWidget();
        grid->resize(grid->width(), GridHeight);
        AlterGridWidth(grid, false, area->width());
    }
    wwDBGrid_Vendor->move(0, 0);
    // The invoice grid is pushed to the right edge but never past the left one. An area 400 wide
    // and a grid 320 wide give x = 80; a grid wider than its area stays at 0.
    wwDBGrid_Invoice->move(qMax(0, m_invoiceArea->width() - wwDBGrid_Invoice->width()), 0);
    // The name box sits 3 pixels below the vendor grid and is as wide as it.
    wwIncrementalSearch_Name->setGeometry(0, GridHeight + 3, wwDBGrid_Vendor->width(), 24);
    // The caption's left margin equals the grid's x, so with x = 80 the caption starts above the
    // grid.
    m_invoiceLabel->setContentsMargins(wwDBGrid_Invoice->x(), 0, 0, 0);
}

void TForm_SuppliesAcquire::FormActivate()
{
    placeGrids();
    // Focus starts on the vendor list, and the status and navigator buttons follow the invoice's
    // state.
    wwDBGrid_Vendor->setFocus();
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, Invoices().State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, Invoices().State());
    ShowDetailTabForCurrentInvoice();
}

// ---- for the rules ---------------------------------------------------------------------

bool TForm_SuppliesAcquire::MainPageActive() const
{
    return PageControl1->currentIndex() == MainPage;
}

void TForm_SuppliesAcquire::FocusIdentification()
{
    wwDBEdit_InvoiceIdentification->setFocus();
}

void TForm_SuppliesAcquire::FocusDate()
{
    wwDBDateTimePicker_InvoiceDate->setFocus();
}

void TForm_SuppliesAcquire::FocusPartColumn(int column)
{
    wwDBGrid_InvoicePart->AlterGridFocus(column);
}

void TForm_SuppliesAcquire::FollowPartState(TDataSetState state)
{
    // While the tax list has focus, the grid's focus is left alone.
    if (TaxCategoryListHasFocus())
        return;
    // A new line puts focus on column 0; for an edited line AlterGridFocus is called with -1.
    if (state == dsInsert)
        wwDBGrid_InvoicePart->AlterGridFocus(0);
    else if (state == dsEdit)
        wwDBGrid_InvoicePart->AlterGridFocus(-1);
}

// The list is the tax column's cell editor; its drop-down is a window of its own, so the
// focus is followed up through every parent, not only within one window.
bool TForm_SuppliesAcquire::TaxCategoryListHasFocus() const
{
    const QModelIndex current = wwDBGrid_InvoicePart->currentIndex();
    // Only the tax column's cell can hold the list, so any other cell returns false at once.
    if (!current.isValid()
        || current.column() != wwDBGrid_InvoicePart->FieldColumn(QStringLiteral("INVOICE_TAX_CATEGORY")))
        return false;
    const QWidget *list = wwDBGrid_InvoicePart->indexWidget(current);
    // Walks up from the focused widget through its parents. Reaching the cell's widget means the
    // focus is inside the list or its drop-down; a cell with no widget returns false.
    for (const QWidget *at = QApplication::focusWidget(); list && at; at = at->parentWidget()) {
        if (at == list)
            return true;
    }
    return false;
}

void TForm_SuppliesAcquire::EnableVendorGrid(bool enabled)
{
    wwDBGrid_Vendor->setEnabled(enabled);
    // Besides being disabled, the grid's text is greyed, and the name search box follows the grid.
    QPalette palette = wwDBGrid_Vendor->palette();
    palette.setColor(QPalette::Text, enabled ? QColor(Qt::black) : QColor(Qt::gray));
    wwDBGrid_Vendor->setPalette(palette);
    wwIncrementalSearch_Name->setEnabled(enabled);
    // The invoice titles are redrawn because their sort mark and colour depend on the invoice's
    // state.
    wwDBGrid_Invoice->RefreshTitles();
}

bool TForm_SuppliesAcquire::currentInvoiceHasKey() const
{
    const TDataSet &invoice = Invoices();
    // A row being inserted has no stored key yet; SetKeysAndDates gives it one only at post.
    return invoice.Active() && !invoice.IsEmpty() && invoice.State() != dsInsert
        && !invoice.FieldByName(QStringLiteral("INVOICE_KEY")).IsNull();
}

void TForm_SuppliesAcquire::ShowDetailTabForCurrentInvoice()
{
    const bool show = currentInvoiceHasKey();
    // The Detail tab is left before it is hidden. The switch goes through PageControlChanged, so
    // leaving Detail asks about pending line changes.
    if (!show && PageControl1->currentIndex() == DetailPage)
        SelectPage(MainPage);
    PageControl1->setTabVisible(DetailPage, show);
}

bool TForm_SuppliesAcquire::DetailTabVisible() const
{
    return PageControl1->isTabVisible(DetailPage);
}

void TForm_SuppliesAcquire::InvoiceScrolled()
{
    // The grids are refitted, since another vendor's invoices can change the invoice grid's
    // columns.
    if (Activated())
        placeGrids();
    // On the Detail tab, an invoice without a key sends the navigator back to the invoices before
    // the tab is hidden.
    if (PageControl1->currentIndex() == DetailPage && !currentInvoiceHasKey())
        bindNavigator(Invoices());
    ShowDetailTabForCurrentInvoice();
}

// ---- pages -----------------------------------------------------------------------------

void TForm_SuppliesAcquire::SelectPage(Page page)
{
    PageControl1->setCurrentIndex(page);
}

// The tab widget has already changed page when it tells: a page that may not be left
// is put back at once.
void TForm_SuppliesAcquire::PageControlChanged(int index)
{
    // m_changingPage stops the put-back below from running the checks again; m_currentPage is the
    // last page that was accepted.
    if (m_changingPage || index == m_currentPage)
        return;
    if (!PageControlLeavingTab(m_currentPage)) {
        m_changingPage = true;
        // When leaving is refused, the widget is sent back to the page it left.
        PageControl1->setCurrentIndex(m_currentPage);
        m_changingPage = false;
        return;
    }
    m_currentPage = index;
    PageControlEnteringTab(index);
}

bool TForm_SuppliesAcquire::PageControlLeavingTab(int page)
{
    PLD_TRACE("TForm_SuppliesAcquire.PageControlLeavingTab");
    return page == MainPage ? LeavingTabSheet_Main() : LeavingTabSheet_Detail();
}

bool TForm_SuppliesAcquire::LeavingTabSheet_Main()
{
    PLD_TRACE("TForm_SuppliesAcquire.LeavingTabSheet_Main");
    // If wwQueryQuestion returns false the page stays; otherwise any change still pending is
    // cancelled before leaving.
    if (!DataModule_PLD->wwQueryQuestion(Invoices()))
        return false;
    Invoices().Cancel();
    return true;
}

bool TForm_SuppliesAcquire::LeavingTabSheet_Detail()
{
    PLD_TRACE("TForm_SuppliesAcquire.LeavingTabSheet_Detail");
    if (!DataModule_PLD->wwQueryQuestion(Parts()))
        return false;
    Parts().Cancel();
    return true;
}

void TForm_SuppliesAcquire::PageControlEnteringTab(int page)
{
    PLD_TRACE("TForm_SuppliesAcquire.PageControlEnteringTab");
    if (page == MainPage)
        EnteringTabSheet_Main();
    else
        EnteringTabSheet_Detail();
}

void TForm_SuppliesAcquire::EnteringTabSheet_Main()
{
    PLD_TRACE("TForm_SuppliesAcquire.EnteringTabSheet_Main");
    bindNavigator(Invoices());
}

void TForm_SuppliesAcquire::EnteringTabSheet_Detail()
{
    PLD_TRACE("TForm_SuppliesAcquire.EnteringTabSheet_Detail");
    // The navigator moves to the lines, and the cursor is placed by the PartRefind columns.
    bindNavigator(Parts());
    DataModule_PLD->CommonCursorPlacement(Parts(), PartRefind);
    // The tax lookup and column widths are set only on the first entry, when the tab already has
    // its width.
    if (!m_detailEntered) {
        m_detailEntered = true;
        wwDBGrid_InvoicePart->SetLookupColumn(QStringLiteral("INVOICE_TAX_CATEGORY"),
            DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY, QStringLiteral("TAX_CATEGORY_KEY"));
        AlterGridWidth(wwDBGrid_InvoicePart, false, TabSheet_Detail->width());
    }
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, Parts().State());
    wwDBGrid_InvoicePart->setFocus();
}

void TForm_SuppliesAcquire::bindNavigator(TDataSet &dataSet)
{
    TDataSource *source
        = &dataSet == &Parts() ? DataModule_PLD->wwDataSource_INVOICE_PART : DataModule_PLD->wwDataSource_INVOICE;
    DBNavigator1->SetDataSource(source);
    // A navigator without a source is hidden.
    DBNavigator1->setVisible(source != nullptr);
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, dataSet.State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, dataSet.State());
}

// ---- sorting ---------------------------------------------------------------------------

void TForm_SuppliesAcquire::wwDBGrid_InvoiceTitleButtonClick(const QString &fieldName)
{
    PLD_TRACE("TForm_SuppliesAcquire.wwDBGrid_InvoiceTitleButtonClick");
    AddLine(QStringLiteral("Clicked field = ") + fieldName);
    // toUpper makes the match ignore case, and the index found is the sort flag.
    const int flag = int(SortColumns.indexOf(fieldName.toUpper()));
    // The click is ignored for a column not in SortColumns, for the order already in use, or when
    // the invoice isn't browsing.
    if (flag < 0 || flag == m_sortFlag || Invoices().State() != dsBrowse)
        return;
    try {
        DataModule_PLD->wwQueryInvoiceSort(
            *DataModule_PLD->wwQuery_INVOICE, InvoiceSelect + (flag == 1 ? ByDate : ByIdentification));
        // The flag changes only after the re-query succeeds; a failure is reported and the old
        // order stays.
        m_sortFlag = flag;
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
    // The titles are redrawn either way.
    wwDBGrid_Invoice->RefreshTitles();
}

int TForm_SuppliesAcquire::wwDBGrid_InvoiceCalcTitleImage(const TField &field) const
{
    // -1 means no image: the window is inactive or the column isn't the sorted one. In browse the
    // black mark 0 shows, otherwise the grey mark 1.
    if (!isActiveWindow() || SortColumns.indexOf(field.FieldName().toUpper()) != m_sortFlag)
        return -1;
    return Invoices().State() == dsBrowse ? 0 : 1;
}

void TForm_SuppliesAcquire::wwDBGrid_InvoiceCalcTitleAttributes(const TField &, TTitleAttributes &attributes) const
{
    // Title text turns white whenever the invoice isn't browsing.
    attributes.FontColor = Invoices().State() == dsBrowse ? QColor(Qt::black) : QColor(Qt::white);
}

// ---- receiving into stock --------------------------------------------------------------

void TForm_SuppliesAcquire::BitBtn_AddToSuppliesClick()
{
    PLD_TRACE("TForm_SuppliesAcquire.BitBtn_AddToSuppliesClick");
    try {
        // A pending invoice change is posted first, so a new invoice has its key before the
        // receiving.
        DataModule_PLD->wwQueryForce(Invoices());
        // Without a stored key nothing is received and no message is shown.
        if (!currentInvoiceHasKey())
            return;
        const SuppliesReceived received
            = ReceiveInvoiceIntoSupplies(QSqlDatabase::database(DataModule_PLD->ConnectionName(), false),
                int(Invoices().FieldByName(QStringLiteral("VENDOR_KEY")).AsInteger()),
                int(Invoices().FieldByName(QStringLiteral("INVOICE_KEY")).AsInteger()));
        // The invoice row is re-read after the receiving.
        Invoices().RefreshCurrentRow();
        // Reports how many items on hand grew and how many new items were created.
        ShowInformation(QStringLiteral("Added to Supplies On Hand: %1 item(s) on hand increased, %2 new item(s).")
                            .arg(received.added)
                            .arg(received.created));
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
}

// ---- closing ---------------------------------------------------------------------------

void TForm_SuppliesAcquire::PostPendingChange()
{
    // Posts the data set of the page being shown: invoices on Main, lines otherwise.
    DataModule_PLD->wwQueryForce(MainPageActive() ? Invoices() : Parts());
}

bool TForm_SuppliesAcquire::MayDropPendingChange()
{
    // The invoice question comes first, and && skips the lines question when that answer refuses.
    return DataModule_PLD->wwQueryQuestion(Invoices()) && DataModule_PLD->wwQueryQuestion(Parts());
}
