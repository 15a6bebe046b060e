#include "data/Connection.h"
#include "data/CustomerPayment.h"
#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/Money.h"
#include "data/ProjectPricing.h"
#include "data/ValueRoutines.h"
#include "records/ProjectPaymentPage.h"
#include "trace/Abort.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"

#include <QDateTime>

#include <utility>

namespace {

TDataSet &Projects()
{
    return *DataModule_PLD->wwQuery_PROJECT;
}

void wwQuery_PROJECT_PAYMENTAfterInsert(TDataSet &payments)
{
    if (!ProjectPaymentPage)
        return;
    payments.FieldByName(QStringLiteral("PROJECT_PAYMENT_ITEM")).SetAsString(QStringLiteral("Payment"));
    payments.FieldByName(QStringLiteral("DATETIME_KEY")).SetAsDateTime(ProgramNow());
}

// The totals stored by the last payment write, shown once it is committed.
bool projectRowWritten = false;

double Amount(const TDataSet &rows, const char *column)
{
    return rows.FieldByName(QString::fromLatin1(column)).AsFloat();
}

// A payment that takes the project below zero leaves a credit: the shop may keep it, but
// is asked first.
void ConfirmCreditLeft(TDataSet &payments)
{
    const TField &amount = payments.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT"));
    const double before = payments.OldValue(amount).toDouble();
    const double left
        = TMoneySum {Amount(Projects(), "PROJECT_BALANCE_OUTSTANDING"), before}.subtract(amount.AsFloat()).value();
    // Only a payment raised past the balance asks; one lowered or kept does not.
    if (left >= 0 || CentsOf(amount.AsFloat()) <= CentsOf(before))
        return;
    const QString credit = CreditLeftFormat.arg(Projects().FieldByName(QStringLiteral("PROJECT_KEY")).AsString())
                               .arg(FormatMoney(-left));
    if (!ConfirmYesNo(CreditQuestionFormat.arg(credit)))
        throw EAbort();
}

void wwQuery_PROJECT_PAYMENTBeforePost(TDataSet &payments)
{
    projectRowWritten = false;
    // An amount of 0 is a payment; no amount at all is not.
    if (ProjectPaymentPage
        && TrimToWidth(payments.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).AsString(), 20).isEmpty()) {
        ProjectPaymentPage->FocusFirstColumn();
        throw EPelidor(QStringLiteral("%1 cannot be blank.").arg(QStringLiteral("Amount")));
    }
    if (payments.State() == dsInsert) {
        for (const char *key : {"CUSTOMER_KEY", "PROJECT_KEY"})
            payments.FieldByName(QString::fromLatin1(key))
                .SetValue(Projects().FieldByName(QString::fromLatin1(key)).Value());
    }
    if (ProjectPaymentPage && Projects().Active() && !Projects().IsEmpty())
        ConfirmCreditLeft(payments);
}

void wwQuery_PROJECT_PAYMENTBeforeDelete(TDataSet &)
{
    projectRowWritten = false;
}

// The project's payment total, written with the payment in its unit of work.
void WriteProjectPaymentTotals(TDataSet &payments)
{
    const int projectKey = int(payments.FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger());
    projectRowWritten = UpdateProjectPaymentAccumulationAmounts(PldDatabase(), projectKey).posted;
}

// The project row read again when the total moved it, the payment list back on its row.
void ShowStoredProject(TDataSet &payments)
{
    if (!std::exchange(projectRowWritten, false) || !ProjectPaymentPage || !Projects().Active()
        || Projects().State() != dsBrowse)
        return;
    const QStringList keys {
        QStringLiteral("CUSTOMER_KEY"), QStringLiteral("PROJECT_KEY"), QStringLiteral("DATETIME_KEY")};
    QVariantList current;
    if (!payments.IsEmpty()) {
        for (const QString &key : keys)
            current << payments.FieldByName(key).Value();
    }
    DataModule_PLD->CommonCursorPlacement(Projects(), QStringLiteral("CUSTOMER_KEY;PROJECT_KEY"));
    if (!current.isEmpty())
        payments.Locate(keys.join(QLatin1Char(';')), current);
}

void wwDataSource_PROJECT_PAYMENTStateChange(TDataSource &)
{
    if (!ProjectPaymentPage)
        return;
    ProjectPaymentPage->ShowPrintState();
}

} // namespace

void AttachProjectPaymentRules(TDataModule_PLD &module)
{
    TTableRules &rules = module.Rules(*module.wwQuery_PROJECT_PAYMENT);
    rules.AfterInsert = wwQuery_PROJECT_PAYMENTAfterInsert;
    rules.BeforePost = wwQuery_PROJECT_PAYMENTBeforePost;
    rules.BeforeDelete = wwQuery_PROJECT_PAYMENTBeforeDelete;
    rules.OnWriteDetails = WriteProjectPaymentTotals;
    rules.OnDeleteDetails = WriteProjectPaymentTotals;
    rules.AfterPost = ShowStoredProject;
    rules.AfterDelete = ShowStoredProject;
    rules.OnStateChange = wwDataSource_PROJECT_PAYMENTStateChange;
}
