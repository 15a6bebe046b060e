#include "data/DataModule.h"
#include "data/ProjectPricing.h"
#include "data/ValueRoutines.h"
#include "records/ProjectPaymentPage.h"
#include "trace/Exceptions.h"

#include <QDateTime>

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
    payments.FieldByName(QStringLiteral("DATETIME_KEY")).SetAsDateTime(QDateTime::currentDateTime());
}

void wwQuery_PROJECT_PAYMENTBeforePost(TDataSet &payments)
{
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
}

// The project's payment total, and the project row read again when the total moved it.
void UpdateProjectPaymentTotals(TDataSet &payments)
{
    if (!ProjectPaymentPage || !Projects().Active() || Projects().IsEmpty())
        return;
    const int projectKey = int(Projects().FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger());
    const ProjectTotalsPost post = UpdateProjectPaymentAccumulationAmounts(PldDatabase(), projectKey);
    if (!post.posted || Projects().State() != dsBrowse)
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
    rules.AfterPost = UpdateProjectPaymentTotals;
    rules.AfterDelete = UpdateProjectPaymentTotals;
    rules.OnStateChange = wwDataSource_PROJECT_PAYMENTStateChange;
}
