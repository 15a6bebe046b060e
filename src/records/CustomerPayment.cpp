/*
 * Runs the "Customer Payment" screen for the customer on the customer query's current row. The
 * customer's projects appear in a text table, each with an apply flag and an apply amount; the
 * quick buttons set these across the rows, and the footer shows the sums. OK checks the typed
 * amount against the lines (kept in m_lines), then ProcessPayment applies those lines; Print does
 * the same and then prints a receipt. m_tally carries the apply total and the count of flagged
 * projects between these steps, and closing the screen tallies PendingCustomerBalance for the
 * Customer screen.
 */
#include "records/CustomerPayment.h"

#include "reports/CommonRoutines.h"

#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "data/Money.h"
#include "platform/DBComboBox.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/PictureMask.h"
#include "records/Customer.h"
#include "records/CustomerBalance.h"
#include "records/PaymentFields.h"
#include "reports/ReportCodes.h"
#include "reports/ReportModule.h"
#include "reports/ReportState.h"
#include "screens/HandleExcepts.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The width is fixed, and the grid is widened to it once its columns exist.
constexpr int FormWidth = 560;

const QString ProjectSql = QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY "
                                          "ORDER BY CUSTOMER_KEY, PROJECT_KEY");
// Selects the payments of one project of one customer, oldest first by DATETIME_KEY.
const QString PaymentSql
    = QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, "
                     "PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND   "
                     "PROJECT_KEY = :PROJECT_KEY ORDER BY DATETIME_KEY");
// These are the text table's field names for the amount and the flag; the flag column stores "1"
// or "0".
const QString ApplyAmountField = QStringLiteral("ProjectApplyAmt");
const QString ApplyFlagField = QStringLiteral("ProjectApplyFlag");

const TScreenDescription &CustomerPaymentScreen()
{
    static const TScreenDescription d {.code = ScreenCode_CustomerPayment,
        .name = QStringLiteral("TForm_CustomerPayment"),
        .title = QStringLiteral("Customer Payment"),
        .helpContext = 94,
        .helpPage = QStringLiteral("customerpayment")};
    return d;
}

// Turning autoDefault off stops these buttons from becoming the dialog's default, so Enter in the
// amount box does not press one of them.
QPushButton *AddQuickButton(QHBoxLayout *row, QWidget *screen, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, screen);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

TForm_CustomerPayment::TForm_CustomerPayment(QWidget *parent)
    : TScreenDialog(CustomerPaymentScreen(), *DataModule_PLD->wwTable_ASCII_CUSTOMER_PAYMENT, parent),
      m_pointer(Form_CustomerPayment, this)
{
    PLD_TRACE("TForm_CustomerPayment.FormCreate");
    CurrentReportCode = ReportCode_CustomerReceipt;
    auto *page = new QVBoxLayout(this);
    buildGrid(page);
    buildQuickButtons(page);
    buildPaymentFields(page);
    buildButtons(page);
    setFixedWidth(FormWidth);
    // The grid is widened to FormWidth only after openDataSets has given it its columns.
    openDataSets();
    AlterGridWidth(wwDBGrid_CustomerPayment, true, FormWidth);
}

TForm_CustomerPayment::~TForm_CustomerPayment()
{
    try {
        // The value is left for the Customer screen, which reads it after this destructor has run.
        // A failure is shown instead of thrown, because a destructor must not throw.
        PendingCustomerBalance = TallyProjectBalanceOutstanding();
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
    CustomerPaymentTable().SetEnabled(false);
}

void InstallCustomerPaymentScreen()
{
    // Until this runs, PaymentScreen is empty and the Customer screen's Payment button opens
    // nothing.
    TForm_Customer::PaymentScreen = [](QWidget *parent) { return new TForm_CustomerPayment(parent); };
}

void TForm_CustomerPayment::buildGrid(QBoxLayout *page)
{
    wwDBGrid_CustomerPayment = new TDataGrid(this);
    wwDBGrid_CustomerPayment->setObjectName(QStringLiteral("wwDBGrid_CustomerPayment"));
    wwDBGrid_CustomerPayment->SetShowFooter(true);
    // The footer shows the project totals, the outstanding total and the apply total in red.
    wwDBGrid_CustomerPayment->SetFooterColor(Qt::red);
    wwDBGrid_CustomerPayment->setMinimumHeight(220);
    page->addWidget(wwDBGrid_CustomerPayment, 1, Qt::AlignHCenter);
    connect(wwDBGrid_CustomerPayment, &TDataGrid::FieldChanged, this,
        &TForm_CustomerPayment::wwDBGrid_CustomerPaymentFieldChanged);
}

void TForm_CustomerPayment::buildQuickButtons(QBoxLayout *page)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    Button_ApplyAll = AddQuickButton(row, this, "Button_ApplyAll", QStringLiteral("Apply All"));
    Button_50All = AddQuickButton(row, this, "Button_50All", QStringLiteral("50% All"));
    Button_ClearAll = AddQuickButton(row, this, "Button_ClearAll", QStringLiteral("Clear All"));
    Button_Refresh = AddQuickButton(row, this, "Button_Refresh", QStringLiteral("Refresh"));
    row->addStretch();
    page->addLayout(row);
    connect(Button_ApplyAll, &QPushButton::clicked, this, &TForm_CustomerPayment::Button_ApplyAllClick);
    connect(Button_50All, &QPushButton::clicked, this, &TForm_CustomerPayment::Button_50AllClick);
    connect(Button_ClearAll, &QPushButton::clicked, this, &TForm_CustomerPayment::Button_ClearAllClick);
    connect(Button_Refresh, &QPushButton::clicked, this, &TForm_CustomerPayment::Button_RefreshClick);
}

void TForm_CustomerPayment::buildPaymentFields(QBoxLayout *page)
{
    auto *form = new QFormLayout;
    wwDBEdit_Amt = new QLineEdit(this);
    wwDBEdit_Amt->setObjectName(QStringLiteral("wwDBEdit_Amt"));
    wwDBEdit_Amt->setValidator(new TPictureMaskValidator(PictureMask7x2, wwDBEdit_Amt));
    SignalRefusedKeys(wwDBEdit_Amt);
    wwDBEdit_Amt->setAlignment(Qt::AlignRight);
    wwDBComboBox_Method = new DBComboBox(this);
    wwDBComboBox_Method->setObjectName(QStringLiteral("wwDBComboBox_Method"));
    DressPaymentMethodList(wwDBComboBox_Method);
    wwDBEdit_Description = new QLineEdit(this);
    wwDBEdit_Description->setObjectName(QStringLiteral("wwDBEdit_Description"));
    wwDBEdit_Description->setMaxLength(40);
    wwDBDateTimePicker_Payment = new DBDateTimePicker(this);
    wwDBDateTimePicker_Payment->setObjectName(QStringLiteral("wwDBDateTimePicker_Payment"));
    DressPaymentDateTimePicker(wwDBDateTimePicker_Payment);
    form->addRow(QStringLiteral("Amount"), wwDBEdit_Amt);
    form->addRow(QStringLiteral("Method"), wwDBComboBox_Method);
    form->addRow(QStringLiteral("Description"), wwDBEdit_Description);
    form->addRow(QStringLiteral("Date Time"), wwDBDateTimePicker_Payment);
    page->addLayout(form);
    // Leaving the amount box rewrites its text in money format. Text that is not a number raises
    // an error, which is shown, and the text stays as typed.
    connect(wwDBEdit_Amt, &QLineEdit::editingFinished, this, [this] {
        try {
            wwDBEdit_AmtExit();
        } catch (const std::exception &error) {
            HandleExcepts(error);
        }
    });
}

void TForm_CustomerPayment::buildButtons(QBoxLayout *page)
{
    AddButtonRow(page, {.beforeOk = {{"PrintBtn", QStringLiteral("&Print"), QStringLiteral("Print receipt")}}});
    PrintBtn = Buttons.Extra("PrintBtn");
    Buttons.BitBtn_Ok->setText(QStringLiteral("&Ok"));
    Buttons.BitBtn_Ok->setToolTip(QStringLiteral("Accept payment information"));
    // OK here applies the payment instead of posting a row.
    disconnect(Buttons.BitBtn_Ok, &QPushButton::clicked, this, &TScreenDialog::BitBtn_OkClick);
    connect(Buttons.BitBtn_Ok, &QPushButton::clicked, this, &TForm_CustomerPayment::BitBtn_OkClick);
    connect(PrintBtn, &QPushButton::clicked, this, &TForm_CustomerPayment::PrintBtnClick);
}

void TForm_CustomerPayment::openDataSets()
{
    TCustomerPaymentTable &table = CustomerPaymentTable();
    // The table is disabled while its scheme is made and the project and payment queries open,
    // then enabled again before GenerateTextData fills the rows from them.
    table.SetEnabled(false);
    table.GenerateTextScheme();
    OpenQuery(*DataModule_PLD->wwQuery_PROJECT, ProjectSql);
    OpenQuery(*DataModule_PLD->wwQuery_PROJECT_PAYMENT, PaymentSql);
    CloseWhenDestroyed(*DataModule_PLD->wwTable_ASCII_CUSTOMER_PAYMENT);
    table.SetEnabled(true);
    table.GenerateTextData();
    wwDBGrid_CustomerPayment->SetDataSource(DataModule_PLD->wwDataSource_ASCII_CUSTOMER_PAYMENT);
    // Three columns stay fixed, and project key, total and outstanding are read-only.
    wwDBGrid_CustomerPayment->SetFixedCols(3);
    for (const char *column : {"ProjectKey", "ProjectTotal", "ProjectOutstanding"})
        wwDBGrid_CustomerPayment->SetColumnReadOnly(QString::fromLatin1(column), true);
    // The flag shows as a check box storing "1" when checked and "0" when not; these are the
    // values FieldChanged counts.
    wwDBGrid_CustomerPayment->SetCheckBoxColumn(ApplyFlagField, QStringLiteral("1"), QStringLiteral("0"));
    // An amount takes no more decimals than it shows.
    wwDBGrid_CustomerPayment->SetColumnPicture(ApplyAmountField, PictureMask7x2);
}

void TForm_CustomerPayment::FormActivate()
{
    // Each activation starts a new entry: amount 0, no method, the default description and the
    // current time, with Print off until a project is flagged.
    AlterGridFocus(wwDBGrid_CustomerPayment, 0);
    wwDBGrid_CustomerPaymentUpdateFooter();
    SetAmountText(0);
    wwDBComboBox_Method->setCurrentIndex(-1);
    wwDBEdit_Description->setText(QStringLiteral("Customer Payment"));
    wwDBDateTimePicker_Payment->SetDateTime(ProgramNow());
    PrintBtn->setEnabled(false);
}

// ---- the apply column ----------------------------------------------------------------------

void TForm_CustomerPayment::QuickSet(TQuickSetMode mode)
{
    try {
        // The table returns the new tally. On an error m_tally stays as it was, and the print
        // state and footer are refreshed either way.
        m_tally = CustomerPaymentTable().QuickSet(mode, m_tally);
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
    showPrintState();
    wwDBGrid_CustomerPaymentUpdateFooter();
}

void TForm_CustomerPayment::Button_RefreshClick()
{
    PLD_TRACE("TForm_CustomerPayment.Button_RefreshClick");
    TDataSet &table = MainDataSet();
    if (!table.Active() || table.IsEmpty())
        return;
    // The refresh walks the table, so the current row is remembered and restored: on row 4, the
    // cursor comes back to row 4.
    const int row = table.RecNo();
    QuickSet(TQuickSetMode::Refresh);
    table.SetRecNo(row);
}

void TForm_CustomerPayment::wwDBGrid_CustomerPaymentFieldChanged(TField *field)
{
    PLD_TRACE("TForm_CustomerPayment.wwDBGrid_CustomerPaymentFieldChanged");
    if (!field)
        return;
    if (field->FieldName() == ApplyFlagField) {
        if (field->AsString() == QLatin1String("0")) {
            // Unflagging never takes the count below 0, and values other than "0" and "1" change
            // nothing; this count is what enables Print.
            if (m_tally.receiptCount > 0)
                --m_tally.receiptCount;
        } else if (field->AsString() == QLatin1String("1")) {
            ++m_tally.receiptCount;
        }
        showPrintState();
    } else if (field->FieldName() == ApplyAmountField) {
        // After the grid has finished with the cell: the refresh posts the row and walks
        // the table.
        QMetaObject::invokeMethod(this, &TForm_CustomerPayment::Button_RefreshClick, Qt::QueuedConnection);
    }
}

void TForm_CustomerPayment::wwDBGrid_CustomerPaymentUpdateFooter()
{
    const TCustomerPaymentTable &table = CustomerPaymentTable();
    // The project sums come from the table; the apply sum comes from m_tally as the last quick set
    // or check left it.
    wwDBGrid_CustomerPayment->SetFooterText(QStringLiteral("ProjectTotal"), FormatMoney(table.ProjectTotalSum()));
    wwDBGrid_CustomerPayment->SetFooterText(QStringLiteral("ProjectOutstanding"), FormatMoney(table.OutstandingSum()));
    wwDBGrid_CustomerPayment->SetFooterText(ApplyAmountField, FormatMoney(m_tally.applyTotal));
}

void TForm_CustomerPayment::showPrintState()
{
    PrintBtn->setEnabled(m_tally.receiptCount > 0);
}

// ---- the payment -------------------------------------------------------------------------------

double TForm_CustomerPayment::AmountValue() const
{
    const QString text = wwDBEdit_Amt->text().trimmed();
    bool ok = false;
    // The decimal character is turned into '.' first, so with DecimalCharacter ',' the text
    // "12,50" reads as 12.5. Empty or other text fails and throws EPelidor with the text in its
    // message.
    const double amount = QString(text).replace(DecimalCharacter, QStringLiteral(".")).toDouble(&ok);
    if (!ok)
        throw EPelidor(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return amount;
}

void TForm_CustomerPayment::SetAmountText(double amount)
{
    wwDBEdit_Amt->setText(FormatMoney(amount));
}

void TForm_CustomerPayment::wwDBEdit_AmtExit()
{
    PLD_TRACE("TForm_CustomerPayment.wwDBEdit_AmtExit");
    SetAmountText(AmountValue());
}

// Checked against the lines as they will be written: a cell still being typed is posted
// first, and the same lines are applied.
bool TForm_CustomerPayment::ValidateAmount()
{
    try {
        DataModule_PLD->wwQueryForce(MainDataSet());
        m_lines = CustomerPaymentTable().Lines();
        // ::ValidateAmount gets a callback that focuses the amount box, and only
        // TAmountCheck::Accepted lets OK or Print go on.
        const bool accepted = ::ValidateAmount(AmountValue(), m_lines, m_tally.applyTotal, [this] {
            wwDBEdit_Amt->setFocus();
        }) == TAmountCheck::Accepted;
        wwDBGrid_CustomerPaymentUpdateFooter();
        return accepted;
    } catch (const std::exception &error) {
        // Any error, including an amount that does not parse, counts as not accepted.
        HandleExcepts(error);
        return false;
    }
}

// The projects read again with their balances as stored now, and the spread started over.
void TForm_CustomerPayment::ReadBalancesAgain()
{
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT, ProjectSql);
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT_PAYMENT, PaymentSql);
    CustomerPaymentTable().GenerateTextData();
    // A new tally has no apply total and no flagged project, so Print is off.
    m_tally = {};
    showPrintState();
    wwDBGrid_CustomerPaymentUpdateFooter();
}

bool TForm_CustomerPayment::ProcessPayment(QStringList &selectedProjectKeys)
{
    TDataSet &table = MainDataSet();
    try {
        DataModule_PLD->wwQueryForce(table);
        // An empty table applies nothing and still counts as success, so OK closes the screen.
        if (table.IsEmpty())
            return true;
        const TPaymentEntry entry {
            wwDBComboBox_Method->currentText(), wwDBEdit_Description->text(), wwDBDateTimePicker_Payment->DateTime()};
        // The payment is booked to the customer on the customer query's current row.
        const int customerKey
            = int(DataModule_PLD->wwQuery_CUSTOMER->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger());
        // Applies m_lines as ValidateAmount left them, so ValidateAmount has to run first.
        selectedProjectKeys = ::ProcessPayment(PldDatabase(), customerKey, entry, m_lines).selectedProjectKeys;
        // The projects are read again with their new balances, and the spread starts over.
        DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT, ProjectSql);
        DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT_PAYMENT, PaymentSql);
        CustomerPaymentTable().GenerateTextData();
        ProjectPrimingRead(*DataModule_PLD->wwQuery_PROJECT, selectedProjectKeys);
    } catch (const EWriteConflict &conflict) {
        // Nothing was applied; the user sees the balances as they are now.
        HandleExcepts(conflict);
        // A write conflict is caught before the general handler, so only a conflict gets the
        // reread.
        try {
            ReadBalancesAgain();
        } catch (const std::exception &error) {
            HandleExcepts(error);
        }
        return false;
    } catch (const std::exception &error) {
        HandleExcepts(error);
        return false;
    }
    return true;
}

void TForm_CustomerPayment::BitBtn_OkClick()
{
    PLD_TRACE("TForm_CustomerPayment.BitBtn_OkClick");
    if (!ValidateAmount())
        return;
    QStringList selected;
    // The screen stays open when the payment fails.
    if (ProcessPayment(selected))
        accept();
}

void TForm_CustomerPayment::PrintBtnClick()
{
    PLD_TRACE("TForm_CustomerPayment.PrintBtnClick");
    if (!ValidateAmount())
        return;
    QStringList selected;
    // Printing follows only a payment that was applied, and the report gets the keys of the
    // projects the payment reached.
    if (!ProcessPayment(selected))
        return;
    try {
        CurrentReportCode = ReportCode_CustomerReceipt;
        BuildCustomerAddress();
        // Without a report module the payment still stands, but nothing prints.
        if (ReportModule_PLD) {
            ReportModule_PLD->SelectedProjectKeys = selected;
            ReportModule_PLD->Execute();
        }
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
    // The entry is cleared after the attempt even when printing failed, because the payment has
    // already been applied.
    SetAmountText(0);
    m_tally = {};
    PrintBtn->setEnabled(false);
    wwDBGrid_CustomerPaymentUpdateFooter();
}
