/*
 * Builds and runs the "Customer Information" screen on the module's customer query. Name edits and
 * the primary and secondary address tabs sit on the left, with user fields and notes below them;
 * the customer list and its three type-ahead boxes sit on the right; dates, balance, navigator and
 * buttons run along the bottom. Widgets sit at fixed design coordinates inside m_upper, and
 * FormResize gives any height above the minimum to the lists and notes. Project and Payment open
 * screens through installed factories, and when one closes the row is read again if its balance
 * differs from PendingCustomerBalance.
 */
#include "records/Customer.h"

#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/UserFieldTable.h"
#include "platform/DBCheckBox.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBRichEdit.h"
#include "platform/DBText.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "platform/WindowPositionKeeper.h"
#include "records/CustomerBalance.h"
#include "records/CustomerRules.h"
#include "screens/HandleExcepts.h"
#include "trace/DebugBox.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The width is fixed and only the height changes, so FormResize works from the height alone.
constexpr int FormWidth = 796;
constexpr int FormMinimumHeight = 590;
// WindowPositionKeeper restores the geometry under this key in the constructor and saves it under
// the same key in the destructor.
const QString PositionName = QStringLiteral("Form_Customer");

// Design geometry of the upper area at the minimum height.
constexpr int Margin = 8;
constexpr int EditTop = 18;
constexpr int LeftWidth = 340;
constexpr int PagesTop = 48;
constexpr int PagesHeight = 226;
// This top leaves room for the grid's label at 294 - 16 = 278, just below the address tabs, which
// end at 48 + 226 = 274.
constexpr int UserGridTop = 294;
constexpr int UserGridHeight = 92;
constexpr int CustomerGridHeight = 330;
constexpr int NotesHeight = 60;
constexpr int SearchGap = 6;
constexpr int NotesGap = 26;

const QString CustomerSelect = QStringLiteral(
    "SELECT CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_KEY, CUSTOMER_P_ADDRESS1, CUSTOMER_P_ADDRESS2, "
    "CUSTOMER_P_CITY, CUSTOMER_P_STATE, CUSTOMER_P_ZIP, CUSTOMER_P_COUNTRY, CUSTOMER_S_ADDRESS1, CUSTOMER_S_ADDRESS2, "
    "CUSTOMER_S_CITY, CUSTOMER_S_STATE, CUSTOMER_S_ZIP, CUSTOMER_S_COUNTRY, CUSTOMER_S_USE_FLAG, CUSTOMER_ENTRY_DATE, "
    "CUSTOMER_MODIFY_DATE, CUSTOMER_BLOB, CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_LAST_NAME_SORT, "
    "CUSTOMER_FIRST_NAME_SORT FROM CUSTOMER ");
const QString DefinitionSql = QStringLiteral("SELECT USER_CUSTOMER_DEFINE_KEY FROM CONTROL_USER_CUSTOMER ")
    + ListOrderBy(QStringLiteral("CONTROL_USER_CUSTOMER"));
// Holds the user values of a single customer, chosen by the :CUSTOMER_KEY parameter and ordered by
// field id.
const QString UserValueSql
    = QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY FROM CUSTOMER_USER "
                     "WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY CUSTOMER_USER_ID_KEY");

// The name orders are the table's list orders (by the names' sort keys, so the list
// selects the keys too: a row far down is then found by position).
const TRecordListDescription &CustomerList()
{
    // The sort columns and the order clauses pair up by index: 0 is last name, 1 is first name and
    // 2 is number. SortedSql picks its clause by that index.
    static const TRecordListDescription d {.select = CustomerSelect,
        .sortColumns = {QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("CUSTOMER_FIRST_NAME_KEY"),
            QStringLiteral("CUSTOMER_KEY")},
        .orderClauses = {ListOrderBy(QStringLiteral("CUSTOMER"), 0), ListOrderBy(QStringLiteral("CUSTOMER"), 1),
            QStringLiteral("ORDER BY CUSTOMER_KEY")},
        .sort = [](TSqlDataSet &query, const QString &sql) { return DataModule_PLD->wwQueryCustomerSort(query, sql); },
        .userFields = TUserFieldKind::Customer};
    return d;
}

const TScreenDescription &CustomerScreen()
{
    static const TScreenDescription d {.code = ScreenCode_Customer,
        .name = QStringLiteral("TForm_Customer"),
        .title = QStringLiteral("Customer Information"),
        .helpContext = 4,
        .helpPage = QStringLiteral("customer"),
        .rules = AttachCustomerRules,
        .dependentRecordsText = TForm_Customer::DependentRecordsText};
    return d;
}

} // namespace

const QString TForm_Customer::DependentRecordsText
    = QStringLiteral("Cannot delete because there are projects for this customer.");

QString TForm_Customer::SortedSql(int sortOrder)
{
    const QStringList &orders = CustomerList().orderClauses;
    // Any order outside 0..2 falls back to the first one, the last-name order, so SortedSql(5) and
    // SortedSql(-1) both return the select plus the last-name clause.
    return CustomerList().select + orders.value(sortOrder, orders.first());
}

TForm_Customer::TForm_Customer(QWidget *parent)
    : TRecordScreen(CustomerScreen(), CustomerList(), *DataModule_PLD->wwQuery_CUSTOMER, parent),
      m_pointer(Form_Customer, this),
      m_customer(*DataModule_PLD->wwQuery_CUSTOMER)
{
    PLD_TRACE("TForm_Customer.FormCreate");
    // Every part is built before openDataSets, because the FormResize it calls moves the grids and
    // labels these steps create. m_upper takes all spare height (stretch 1), and the bottom rows
    // keep their own height.
    auto *page = new QVBoxLayout(this);
    m_upper = new QWidget(this);
    page->addWidget(m_upper, 1);
    buildNameEdits();
    buildAddressPages();
    buildUserFieldGrid();
    buildCustomerGrid();
    buildBottomPanel(page);
    qivStatus1 = AddStatusBar(page);

    // The screen is first sized to the minimum, then WindowPositionKeeper may apply the geometry
    // saved under PositionName.
    setFixedWidth(FormWidth);
    setMinimumHeight(FormMinimumHeight);
    resize(FormWidth, FormMinimumHeight);
    WindowPositionKeeper::Restore(this, PositionName);
    openDataSets();
}

TForm_Customer::~TForm_Customer()
{
    WindowPositionKeeper::Save(this, PositionName);
}

// ---- building ----------------------------------------------------------------------------

DBEdit *TForm_Customer::addEdit(const QString &column, const QString &hint, QWidget *parent)
{
    auto *edit = new DBEdit(DataModule_PLD->wwDataSource_CUSTOMER, column, parent);
    edit->setToolTip(hint);
    return edit;
}

QLabel *TForm_Customer::addLabel(const QString &text, QWidget *buddy)
{
    // The label goes into the buddy's own parent so both share coordinates, and the '&' in its
    // text moves focus to the buddy.
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

void TForm_Customer::buildNameEdits()
{
    LastName = addEdit(QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Last name"), m_upper);
    LastName->setObjectName(QStringLiteral("LastName"));
    FirstName = addEdit(QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("First name"), m_upper);
    FirstName->setObjectName(QStringLiteral("FirstName"));
    NameEdits = {LastName, FirstName};
    // Last name sits at x 8 and is 180 wide. First name sits at 8 + 188 = 196 and is 340 - 188 =
    // 152 wide, so it ends at 348, the right edge of the left column.
    LastName->setGeometry(Margin, EditTop, 180, 24);
    FirstName->setGeometry(Margin + 188, EditTop, LeftWidth - 188, 24);
    addLabel(QStringLiteral("&Last Name"), LastName)->move(Margin, EditTop - 16);
    addLabel(QStringLiteral("&First Name"), FirstName)->move(Margin + 188, EditTop - 16);
}

QWidget *TForm_Customer::addressPage(const QString &prefix)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->setContentsMargins(6, 6, 6, 6);
    form->setVerticalSpacing(3);
    // For prefix "P" and part "CITY", the edit binds CUSTOMER_P_CITY and is named P_CITY; prefix
    // "S" gives the secondary columns.
    const QString column = QStringLiteral("CUSTOMER_") + prefix + QLatin1Char('_');
    const auto add = [&](const QString &label, const QString &part, const QString &hint) {
        DBEdit *edit = addEdit(column + part, hint, page);
        edit->setObjectName(prefix + QStringLiteral("_") + part);
        form->addRow(label, edit);
    };
    add(QStringLiteral("Address"), QStringLiteral("ADDRESS1"), QStringLiteral("First address line"));
    add(QString(), QStringLiteral("ADDRESS2"), QStringLiteral("Second address line"));
    add(QStringLiteral("City"), QStringLiteral("CITY"), QStringLiteral("City"));
    add(QStringLiteral("State/Province"), QStringLiteral("STATE"), QStringLiteral("State/Province"));
    add(QStringLiteral("Postal code"), QStringLiteral("ZIP"), QStringLiteral("Postal code"));
    add(QStringLiteral("Country"), QStringLiteral("COUNTRY"), QStringLiteral("Country"));
    return page;
}

void TForm_Customer::buildAddressPages()
{
    AddressPageControl = new QTabWidget(m_upper);
    AddressPageControl->setObjectName(QStringLiteral("AddressPageControl"));
    AddressPageControl->addTab(addressPage(QStringLiteral("P")), QStringLiteral("Primary Address"));
    QWidget *secondary = addressPage(QStringLiteral("S"));
    // The flag lives on the secondary tab and stores "1" when checked and "0" when not.
    UseSecondaryAddress = new DBCheckBox(QStringLiteral("Use Secondary Address"), DataModule_PLD->wwDataSource_CUSTOMER,
        QStringLiteral("CUSTOMER_S_USE_FLAG"), secondary);
    UseSecondaryAddress->setObjectName(QStringLiteral("UseSecondaryAddress"));
    UseSecondaryAddress->SetValues(QStringLiteral("1"), QStringLiteral("0"));
    // The cast holds because addressPage gives its page a QFormLayout.
    static_cast<QFormLayout *>(secondary->layout())->addRow(QString(), UseSecondaryAddress);
    AddressPageControl->addTab(secondary, QStringLiteral("Secondary Address"));
    AddressPageControl->setCurrentIndex(0);
    AddressPageControl->setGeometry(Margin, PagesTop, LeftWidth, PagesHeight);
}

void TForm_Customer::buildUserFieldGrid()
{
    m_userFieldsLabel = BuildUserFieldGrid(m_upper, DataModule_PLD->wwDataSource_ASCII_CUSTOMER_USER,
        "wwDBGrid_ASCII_CUSTOMER_USER", QStringLiteral("Customer User Fields"));
    // BuildUserFieldGrid returns only the caption label, so the grid itself is read back from the
    // base.
    wwDBGrid_ASCII_CUSTOMER_USER = UserFieldGrid();
    m_notesLabel = BuildNotesEditor(
        m_upper, DataModule_PLD->wwDataSource_CUSTOMER, QStringLiteral("CUSTOMER_BLOB"), QStringLiteral("Customer"));
    wwDBRichEdit1 = m_notes;
}

void TForm_Customer::buildCustomerGrid()
{
    BuildSearchGrid(m_upper, DataModule_PLD->wwDataSource_CUSTOMER, "wwDBGrid_CUSTOMER",
        {{"wwIncrementalSearch_LastName", QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Last name lookup")},
            {"wwIncrementalSearch_FirstName", QStringLiteral("CUSTOMER_FIRST_NAME_KEY"),
                QStringLiteral("First name lookup")},
            {"wwIncrementalSearch_Number", QStringLiteral("CUSTOMER_KEY"), QStringLiteral("Customer number lookup")}});
    wwDBGrid_CUSTOMER = m_list.grid;
    // The boxes come back in the order they were given above: 0 last name, 1 first name, 2 number.
    wwIncrementalSearch_LastName = m_list.boxes.at(0);
    wwIncrementalSearch_FirstName = m_list.boxes.at(1);
    wwIncrementalSearch_Number = m_list.boxes.at(2);
    // Enter in the number box looks up a project tag, and a double click on a row opens the
    // Project screen.
    wwIncrementalSearch_Number->SetOnEnter([this](const QString &scanned) { return FindTaggedProject(scanned); });
    connect(wwDBGrid_CUSTOMER, &QAbstractItemView::doubleClicked, this, &TForm_Customer::LaunchSelectedProject);
}

void TForm_Customer::buildBottomPanel(QBoxLayout *page)
{
    auto *facts = new QHBoxLayout;
    const auto addFact = [&](const QString &caption, const char *name, const QString &column) {
        auto *text = new DBText(DataModule_PLD->wwDataSource_CUSTOMER, column, this);
        text->setObjectName(QString::fromLatin1(name));
        text->setFrameShape(QFrame::Panel);
        text->setFrameShadow(QFrame::Sunken);
        // Wide enough for a date such as 00/00/0000, plus 12 pixels for frame and padding.
        text->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
        facts->addWidget(new QLabel(caption, this));
        facts->addWidget(text);
        return text;
    };
    EntryDate = addFact(QStringLiteral("Entry Date"), "EntryDate", QStringLiteral("CUSTOMER_ENTRY_DATE"));
    ModifyDate = addFact(QStringLiteral("Modify Date"), "ModifyDate", QStringLiteral("CUSTOMER_MODIFY_DATE"));
    Outstanding = addFact(QStringLiteral("Outstanding"), "Outstanding", QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING"));
    // The balance is a number, so it is right-aligned; the stretch pushes the navigator to the
    // right end.
    Outstanding->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    facts->addStretch();
    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetDataSource(DataModule_PLD->wwDataSource_CUSTOMER);
    facts->addWidget(DBNavigator1);
    page->addLayout(facts);

    AddButtonRow(page,
        {.afterOk = {{"BitBtn_Project", QStringLiteral("&Project"), QStringLiteral("Project Information")},
             {"BitBtn_Payment", QStringLiteral("Pa&yment"), QStringLiteral("Customer payment information")}}});
    // Extra finds these buttons by the names passed to AddButtonRow.
    BitBtn_Project = Buttons.Extra("BitBtn_Project");
    BitBtn_Payment = Buttons.Extra("BitBtn_Payment");
    connect(BitBtn_Project, &QPushButton::clicked, this, &TForm_Customer::LaunchSelectedProject);
    connect(BitBtn_Payment, &QPushButton::clicked, this, &TForm_Customer::BitBtn_PaymentClick);
}

// ---- opening -----------------------------------------------------------------------------

void TForm_Customer::openDataSets()
{
    OpenRecordDataSets(*DataModule_PLD->wwQuery_CONTROL_USER_CUSTOMER, DefinitionSql,
        *DataModule_PLD->wwQuery_CUSTOMER_USER, UserValueSql, *DataModule_PLD->wwTable_ASCII_CUSTOMER_USER);
    // The layout is redone once the data is open, because placeCustomerGrid fits the list's width
    // only while the customer query is active.
    FormResize();
    EvaluateUserFieldGrid();
}

void TForm_Customer::FormActivate()
{
    FormResize();
    LastName->setFocus();
    CommonCustomerSenderNavigatorButtonSet();
}

void TForm_Customer::TraceTitleClick(const QString &, int sortOrder) const
{
    // Only real sort orders are traced; a negative one adds no line.
    if (sortOrder >= 0)
        AddLine(QStringLiteral("Sort = ") + QString::number(sortOrder));
}

void TForm_Customer::resizeEvent(QResizeEvent *event)
{
    // The base handles the event first, then the lists follow the new height.
    QDialog::resizeEvent(event);
    FormResize();
}

// The three lists share the height above the minimum: half to the customer list, half to
// the user fields and the notes on the left.
void TForm_Customer::FormResize()
{
    // Extra is half the height above the minimum, rounded half away from zero. At 700 high it is
    // (700 - 590) / 2 = 55, and at 591 it is lround(0.5) = 1. Below the minimum the result would
    // be negative, and grown holds it at 0.
    const int extra = int(std::lround((height() - FormMinimumHeight) / 2.0));
    const int grown = std::max(extra, 0);
    wwDBGrid_ASCII_CUSTOMER_USER->setGeometry(Margin, UserGridTop, LeftWidth, UserGridHeight + grown);
    m_userFieldsLabel->move(Margin, UserGridTop - 16);
    // geometry().bottom() is top + height - 1, so adding 1 gives the row under the grid. At
    // minimum height the notes start at 294 + 92 + 26 = 412, with their label at 394.
    const int notesTop = wwDBGrid_ASCII_CUSTOMER_USER->geometry().bottom() + 1 + NotesGap;
    wwDBRichEdit1->setGeometry(Margin, notesTop, m_upper->width() - 2 * Margin, NotesHeight + grown);
    m_notesLabel->move(Margin, notesTop - 18);
    // Only the height is set here; the width stays as it is, and placeCustomerGrid may fit it to
    // the columns.
    wwDBGrid_CUSTOMER->resize(wwDBGrid_CUSTOMER->width(), CustomerGridHeight + grown);
    placeCustomerGrid();
}

void TForm_Customer::placeCustomerGrid()
{
    // Columns are fitted only while the customer query is open. The list is then aligned to the
    // right edge of m_upper at y 18, and m_list places the type-ahead boxes with it.
    if (m_customer.Active())
        AlterGridWidth(wwDBGrid_CUSTOMER, false, 0);
    wwDBGrid_CUSTOMER->move(m_upper->width() - Margin - wwDBGrid_CUSTOMER->width(), EditTop);
    m_list.PlaceBoxes(SearchGap, 2);
}

// ---- buttons -----------------------------------------------------------------------------

// Typing the number has already found the customer of that number; a tag carries the
// project's, so Enter moves on to the project's customer when there is such a project.
bool TForm_Customer::FindTaggedProject(const QString &scanned)
{
    PLD_TRACE("TForm_Customer.FindTaggedProject");
    bool isNumber = false;
    // Text that is not a whole number, or a customer row that is not in browse state (being edited
    // or inserted), gives false and moves nothing.
    const qlonglong project = scanned.toLongLong(&isNumber);
    if (!isNumber || m_customer.State() != dsBrowse)
        return false;
    // The project is looked up in a separate query, so the customer query is left alone until
    // Locate.
    auto query = DataModule_PLD->CreateDynamicQuery();
    DataModule_PLD->wwQueryOpen(**query,
        QStringLiteral("SELECT CUSTOMER_KEY FROM PROJECT WHERE PROJECT_KEY = :PROJECT_KEY"),
        {{QStringLiteral("PROJECT_KEY"), project}});
    // If there is no project with that number, the result is false and the list stays where typing
    // put it.
    if ((*query)->IsEmpty())
        return false;
    // Locate's result is the answer; it is false when the project's customer is not among the rows
    // the list holds.
    return m_customer.Locate(
        QStringLiteral("CUSTOMER_KEY"), (*query)->FieldByName(QStringLiteral("CUSTOMER_KEY")).Value());
}

void TForm_Customer::LaunchSelectedProject()
{
    PLD_TRACE("TForm_Customer.LaunchSelectedProject");
    // The grid's double click also arrives here, so a disabled button blocks the double click as
    // well.
    if (!BitBtn_Project->isEnabled())
        return;
    openChildScreen(ProjectScreen, QStringLiteral("PLD_Project.TXT"));
}

void TForm_Customer::BitBtn_PaymentClick()
{
    PLD_TRACE("TForm_Customer.BitBtn_PaymentClick");
    if (!BitBtn_Payment->isEnabled())
        return;
    openChildScreen(PaymentScreen, QString());
}

// The child screen leaves the tallied balance in PendingCustomerBalance; the customer
// row is posted only when that differs from what it holds.
void TForm_Customer::openChildScreen(const ScreenFactory &factory, const QString &traceFile)
{
    // An empty factory, such as PaymentScreen before InstallCustomerPaymentScreen has run, opens
    // nothing.
    if (!factory)
        return;
    if (DataModule_Debug)
        DataModule_Debug->qivDebugBox1()->ClearLines();
    // Holds the row's balance before the child screen runs; the child may overwrite
    // PendingCustomerBalance, as the payment screen does when it closes.
    PendingCustomerBalance = m_customer.FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).AsFloat();
    {
        // The inner scope deletes the screen before the balance test, so its destructor, where the
        // payment screen tallies the balance, has already run by then.
        std::unique_ptr<QDialog> screen(factory(this));
        screen->exec();
    }
    // Once the child is gone, the code is set back to this screen's.
    CurrentScreenCode = ScreenCode_Customer;
    wwDBGrid_CUSTOMER->viewport()->update();
    try {
        // A failure in the test is shown rather than thrown, and the trace file is still saved.
        TestProjectBalanceChange();
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
    // Only the Project button passes a trace file name.
    if (!traceFile.isEmpty() && DataModule_Debug)
        DataModule_Debug->SaveTraceWindow(traceFile);
}
