#include "records/ProjectPaymentPage.h"

#include "reports/CommonRoutines.h"

#include "data/DataModule.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "records/PaymentFields.h"
#include "reports/ReportCodes.h"
#include "reports/ReportModule.h"
#include "reports/ReportState.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString PaymentSql
    = QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, "
                     "PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND   "
                     "PROJECT_KEY = :PROJECT_KEY ORDER BY DATETIME_KEY");
const QString PrintCaption = QStringLiteral("&Print");

// The screen's "&Print" button: the page knows it only by its caption.
QPushButton *PrintButtonOf(QWidget *page)
{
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
    if (DataModule_PLD)
        AttachProjectPaymentRules(*DataModule_PLD);
}

TDataSource *TProjectPaymentPage::PageDataSource() const
{
    return DataModule_PLD->wwDataSource_PROJECT_PAYMENT;
}

void TProjectPaymentPage::EnteringTabSheet()
{
    wwDBGrid_Payment->SetDataSource(DataModule_PLD->wwDataSource_PROJECT_PAYMENT);
    wwDBGrid_Payment->SetColumnPicture(QStringLiteral("PROJECT_PAYMENT_AMOUNT"), PictureMask7x2);
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT_PAYMENT, PaymentSql);
    wwDBGrid_Payment->SetPickListColumn(QStringLiteral("EXPAND_CHAR10"), PaymentMethods(), false, true);
    wwDBGrid_Payment->SetDateTimeColumn(QStringLiteral("DATETIME_KEY"));
    if (!m_fitted) {
        FitToPage();
        m_fitted = true;
    }
    FocusFirstColumn();
    if (QPushButton *print = PrintButtonOf(this))
        print->setToolTip(QStringLiteral("Print receipt"));
    ShowPrintState();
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
    PostPending();
    CurrentReportCode = ReportCode_ProjectReceipt;
    BuildCustomerAddress();
    if (ReportModule_PLD)
        ReportModule_PLD->Execute();
    return true;
}
