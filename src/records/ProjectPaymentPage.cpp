/*
 * Shows the current project's payments in a grid and prints the project receipt from them. The
 * payment rules reach the page through the global ProjectPaymentPage pointer, which the destructor
 * clears, and several of those rules act only while it is set. Entering binds the grid, opens the
 * payments, registers the screen's navigator, status line and grid with the module, and sets up
 * the amount, method and date columns. Leaving asks the module first, then closes the payments and
 * unregisters. The screen's Print button is found by its caption and follows the payments' state.
 */
#include "records/ProjectPaymentPage.h"

#include "reports/CommonRoutines.h"

#include "data/DataModule.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "records/PaymentFields.h"
#include "reports/ReportCodes.h"
#include "reports/ReportModule.h"
#include "reports/ReportState.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Filtered by the :CUSTOMER_KEY and :PROJECT_KEY parameters and listed oldest first by
// DATETIME_KEY.
const QString PaymentSql
    = QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, "
                     "PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND   "
                     "PROJECT_KEY = :PROJECT_KEY ORDER BY DATETIME_KEY");
// The ampersand is part of the compared text, so a button captioned "Print" without it is not
// found.
const QString PrintCaption = QStringLiteral("&Print");

// The screen's "&Print" button: the page knows it only by its caption.
QPushButton *PrintButtonOf(QWidget *page)
{
    // Searches the whole window and returns the first exact match, or null when there is none.
    for (QPushButton *button : page->window()->findChildren<QPushButton *>()) {
        if (button->text() == PrintCaption)
            return button;
    }
    return nullptr;
}

} // namespace

TProjectPaymentPage::TProjectPaymentPage(QWidget *parent)
    : TProjectDetailPage(parent), m_pointer(ProjectPaymentPage, this)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    wwDBGrid_Payment = new TDataGrid(this);
    wwDBGrid_Payment->setObjectName(QStringLiteral("wwDBGrid_Payment"));
    layout->addWidget(wwDBGrid_Payment);
    // Without a data module, the grid is built but no payment rules are attached.
    if (DataModule_PLD)
        AttachProjectPaymentRules(*DataModule_PLD);
}

TDataSource *TProjectPaymentPage::PageDataSource() const
{
    return DataModule_PLD->wwDataSource_PROJECT_PAYMENT;
}

// The payments close with the page; the rules, which reach the page through its
// pointer, no longer see it meanwhile (the screen around it is half gone).
TProjectPaymentPage::~TProjectPaymentPage()
{
    // Cleared only while it still points to this page, so a pointer that now names another page is
    // kept.
    if (ProjectPaymentPage == this)
        ProjectPaymentPage = nullptr;
    if (!DataModule_PLD)
        return;
    clearScreenControls();
    DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_PROJECT_PAYMENT);
}

void TProjectPaymentPage::EnteringTabSheet()
{
    const TraceScope trace(QStringLiteral("TForm_Project.EnteringTabSheet_Payment"));
    wwDBGrid_Payment->SetDataSource(DataModule_PLD->wwDataSource_PROJECT_PAYMENT);
    wwDBGrid_Payment->SetColumnPicture(QStringLiteral("PROJECT_PAYMENT_AMOUNT"), PictureMask7x2);
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT_PAYMENT, PaymentSql);
    registerScreenControls();
    wwDBGrid_Payment->SetPickListColumn(QStringLiteral("EXPAND_CHAR10"), PaymentMethods(), false, true);
    wwDBGrid_Payment->SetDateTimeColumn(QStringLiteral("DATETIME_KEY"));
    // The grid is sized only on the first entry; later entries keep that width.
    if (!m_fitted) {
        FitToPage();
        m_fitted = true;
    }
    FocusFirstColumn();
    // The tooltip is set only when the window has a Print button.
    if (QPushButton *print = PrintButtonOf(this))
        print->setToolTip(QStringLiteral("Print receipt"));
    ShowPrintState();
}

bool TProjectPaymentPage::LeavingTabSheet()
{
    const TraceScope trace(QStringLiteral("TForm_Project.LeavingTabSheet_Payment"));
    TDataSet &payments = *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
    // When the module refuses, the payments stay open and the page is kept.
    if (!DataModule_PLD->wwQueryQuestion(payments))
        return false;
    DataModule_PLD->wwQueryClose(payments);
    clearScreenControls();
    return true;
}

// While the page is shown the screen's status line, navigator and this grid follow the
// payments, so a payment being typed shows its mode and a saved one can be edited or
// deleted at once.
void TProjectPaymentPage::registerScreenControls()
{
    QWidget *screen = window();
    auto *navigator = screen->findChild<DBNavigator *>(QStringLiteral("DBNavigator1"));
    auto *status = screen->findChild<TqivStatus *>(QStringLiteral("qivStatus1"));
    DataModule_PLD->SetScreenControls(*DataModule_PLD->wwQuery_PROJECT_PAYMENT, navigator, status, wwDBGrid_Payment);
    m_registered = true;
}

void TProjectPaymentPage::clearScreenControls()
{
    // Clears only what this page registered, then resets the flag so a second call does nothing.
    if (m_registered)
        DataModule_PLD->ClearScreenControls(*DataModule_PLD->wwQuery_PROJECT_PAYMENT);
    m_registered = false;
}

void TProjectPaymentPage::FitToPage()
{
    AlterGridWidth(wwDBGrid_Payment, false, width());
}

void TProjectPaymentPage::FocusFirstColumn()
{
    AlterGridFocus(wwDBGrid_Payment, 0);
}

void TProjectPaymentPage::ShowPrintState()
{
    QPushButton *print = PrintButtonOf(this);
    // A hidden button is left alone. A visible one is disabled while a payment is being inserted
    // or edited, so a half-typed payment cannot be printed.
    if (print && print->isVisible())
        print->setEnabled(DataModule_PLD->wwQuery_PROJECT_PAYMENT->State() == dsBrowse);
}

void TProjectPaymentPage::PostPending()
{
    DataModule_PLD->wwQueryForce(*DataModule_PLD->wwQuery_PROJECT_PAYMENT);
}

bool TProjectPaymentPage::PaymentOutput()
{
    PLD_TRACE("TForm_Project.PaymentOutput");
    // Posts a pending payment first, so the receipt is built from stored rows.
    PostPending();
    CurrentReportCode = ReportCode_ProjectReceipt;
    BuildCustomerAddress();
    // Without a report module nothing prints, yet true is still returned.
    if (ReportModule_PLD)
        ReportModule_PLD->Execute();
    return true;
}
