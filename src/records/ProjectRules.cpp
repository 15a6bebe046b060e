/*
 * Attaches handlers to the project dataset, its user-field value query and the user-field text
 * table, and shares three file-level flags among them. A post runs BeforePost (checks, keys and
 * dates, balance and deposit, user table switched off), WriteDetails in the same unit,
 * AfterPostBeforeReread which sets postRunning so the re-read's scrolls are ignored, then
 * AfterPost which clears it, reports a paid-off deposit and switches the user table back on.
 * Cancel clears both post flags and rolls the user text back. closing silences state changes from
 * BeforeClose until the next BeforeOpen, and most handlers return early when Form_Project is null.
 */
#include "records/ProjectRules.h"

#include "data/AutomaticIncrement.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DataModuleProject.h"
#include "data/Dialogs.h"
#include "data/ProjectMoney.h"
#include "data/ProjectPricing.h"
#include "data/UserFieldTable.h"
#include "data/ValueRoutines.h"
#include "platform/DBComboBox.h"
#include "platform/DBDateText.h"
#include "platform/DBEdit.h"
#include "platform/DataGrid.h"
#include "records/Project.h"
#include "trace/Abort.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"

#include <QDate>
#include <QWidget>

#include <utility>

namespace {

// While the dataset closes its state changes are not the user's.
bool closing = false;
// While the post re-reads the list, the scrolls it makes are not the user's either.
bool postRunning = false;
// A paid-off project's deposit was cleared by this post: the user is told once it is
// stored.
bool tellPaidOff = false;

QString Text(const TDataSet &project, const char *column)
{
    return project.FieldByName(QString::fromLatin1(column)).AsString();
}

double Amount(const TDataSet &project, const char *column)
{
    return project.FieldByName(QString::fromLatin1(column)).AsFloat();
}

// A hidden widget is skipped, so a check that fails while its page is not shown still throws but
// leaves the focus where it was.
void Focus(QWidget *widget)
{
    if (widget && widget->isVisible())
        widget->setFocus();
}

// The screen after the current project changed: choosers, base-rate colour and pages.
void RefreshScreen(TDataSet &project)
{
    TForm_Project *screen = Form_Project;
    // The project chooser is refilled only in browse; during edit or insert it keeps its current
    // list.
    if (project.State() == dsBrowse)
        screen->ProjectComboBoxSingleFill();
    screen->EvaluateBaseRateColor(Amount(project, "PROJECT_CALCULATION_RATE"));
    screen->EvaluatePages();
}

// ---- checks before a post ----------------------------------------------------------------

// A user field named like a date must hold a date (or nothing).
void CheckUserFieldDates()
{
    // The text table is read by position: column 0 holds the field name, column 1 its value. An
    // inactive table passes every check.
    TDataSet &table = *DataModule_PLD->wwTable_ASCII_PROJECT_USER;
    if (!table.Active())
        return;
    const int width = UserFieldLayout(TUserFieldKind::Project).valueWidth;
    for (int row = 0; row < table.RecordCount(); ++row) {
        const QString name = table.valueAt(row, *table.Fields(0)).toString();
        if (!name.toUpper().contains(QLatin1String("DATE")))
            continue;
        const QString stored = table.valueAt(row, *table.Fields(1)).toString();
        // The value is cut to the user-field value width before parsing; an empty result passes as
        // no date.
        const QString value = TrimToWidth(stored, width);
        if (value.isEmpty() || ParseShortDate(value).isValid())
            continue;
        Focus(Form_Project->wwDBGrid_ASCII_PROJECT_USER);
        // The message quotes the stored text as it is, before trimming.
        throw EPelidor(QStringLiteral("%1 is not a valid date.").arg(stored));
    }
}

void RequireChoice(TDataSet &project, const char *column, const QString &label, QWidget *chooser)
{
    TField &field = project.FieldByName(QString::fromLatin1(column));
    const QString trimmed = TrimToWidth(field.AsString(), field.Size());
    // The field is written back only when trimming changed it, so an unchanged field is not
    // assigned.
    if (trimmed != field.AsString())
        field.SetAsString(trimmed);
    if (!trimmed.isEmpty())
        return;
    // Focus moves to the chooser before the throw, so the user lands on the blank field.
    Focus(chooser);
    throw EPelidor(QStringLiteral("%1 cannot be blank.").arg(label));
}

void CheckPercent(
    TDataSet &project, const char *typeColumn, const char *valueColumn, const QString &label, QWidget *edit)
{
    if (!PercentAboveHundred(Text(project, typeColumn), Amount(project, valueColumn)))
        return;
    Focus(edit);
    throw EPelidor(QStringLiteral("%1 cannot be greater than 100%.").arg(label));
}

void FillNewProjectKeys(TDataSet &project)
{
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    // Throws before any field is set when no customer is current, for example an empty customer
    // list.
    if (!customer.Active() || customer.IsEmpty() || customer.FieldByName(QStringLiteral("CUSTOMER_KEY")).IsNull())
        throw EPelidor(QString::fromLatin1(ProjectMessages::NoCustomer));
    project.FieldByName(QStringLiteral("CUSTOMER_KEY"))
        .SetValue(customer.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value());
    // The key comes from AutoIncrement on the PROJECT counter over the module's connection.
    project.FieldByName(QStringLiteral("PROJECT_KEY"))
        .SetAsInteger(AutoIncrement(1, DataModule_PLD->ConnectionName(), QStringLiteral("PROJECT")));
    // A new row gets today as both entry and modify date.
    project.FieldByName(QStringLiteral("PROJECT_ENTRY_DATE")).SetAsDate(ProgramToday());
    project.FieldByName(QStringLiteral("PROJECT_MODIFY_DATE")).SetAsDate(ProgramToday());
}

ProjectMoney MoneyOf(const TDataSet &project)
{
    ProjectMoney money;
    money.baseRate = Amount(project, "PROJECT_BASE_RATE");
    money.discount = Amount(project, "PROJECT_DISCOUNT");
    // EXPAND_CHAR10 holds the discount kind, which AfterInsert starts at "%".
    money.discountIsAmount = DiscountIsAmount(Text(project, "EXPAND_CHAR10"));
    money.salesTax = Amount(project, "PROJECT_SALES_TAX");
    money.taxableItems = Amount(project, "PROJECT_BALANCE_TAX_LINEITEM");
    money.otherItems = Amount(project, "PROJECT_BALANCE_LINEITEM");
    money.payments = Amount(project, "PROJECT_BALANCE_PAY");
    return money;
}

// The balance is stored before the deposit rules run, so a refused deposit leaves it in
// the row as the user sees it.
void SettleBalanceAndDeposit(TDataSet &project)
{
    PLD_TRACE("TDataModule_PLD.wwQuery_PROJECTBeforePost.DetermineOutstandingBalance");
    const ProjectBalance balance = DetermineOutstandingBalance(MoneyOf(project));
    project.FieldByName(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")).SetAsFloat(balance.outstanding);
    TField &deposit = project.FieldByName(QStringLiteral("PROJECT_DEPOSIT_REQUEST"));
    // The decision takes the current deposit, whether EXPAND_CHAR16 marks it as an amount, the
    // balance just stored and whether the main page is shown.
    const DepositDecision decision = ApplyDepositRules(deposit.AsFloat(),
        DepositRequestIsAmount(Text(project, "EXPAND_CHAR16")), balance.outstanding, Form_Project->MainPageShown());
    switch (decision.outcome) {
    case DepositDecision::Outcome::Kept:
        return;
    case DepositDecision::Outcome::ZeroedPaidOff:
        deposit.SetAsFloat(0);
        // The message waits for AfterPost, so it is shown only once the row is stored.
        tellPaidOff = true;
        return;
    case DepositDecision::Outcome::Refused:
        Focus(Form_Project->wwDBEdit_DepositRequest);
        // The deposit field keeps the user's value so it can be corrected in place.
        throw EPelidor(FixedDepositTooLargeMessage);
    case DepositDecision::Outcome::CutToBalance:
        // The deposit is replaced with the amount the rules return.
        deposit.SetAsFloat(decision.deposit);
        return;
    }
}

// ---- handlers ----------------------------------------------------------------------------

void wwQuery_PROJECTBeforeOpen(TDataSet &)
{
    closing = false;
}

void wwQuery_PROJECTBeforeClose(TDataSet &)
{
    // Set before the close so the state changes it causes reach wwDataSource_PROJECTStateChange
    // and are ignored there.
    closing = true;
}

void wwQuery_PROJECTAfterInsert(TDataSet &project)
{
    TForm_Project *screen = Form_Project;
    // Without the project screen a new row gets none of these defaults.
    if (!screen)
        return;
    // CUSTOMER_KEY starts at 0 and PROJECT_KEY empty; BeforePost fills both from the current
    // customer and the counter.
    project.FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(0);
    project.FieldByName(QStringLiteral("PROJECT_KEY")).Clear();
    for (const char *key : {"SPECIES_KEY", "POSE_KEY", "ACTION_KEY"})
        project.FieldByName(QString::fromLatin1(key)).SetAsString(QString());
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    // With no current customer the state is empty and the tax lookup gets an empty state.
    const QString state = customer.Active() && !customer.IsEmpty()
        ? customer.FieldByName(QStringLiteral("CUSTOMER_P_STATE")).AsString()
        : QString();
    const double salesTax = dmFillProjectSalesTax(QSqlDatabase::database(DataModule_PLD->ConnectionName()), state);
    // A zero tax result leaves the column as the insert left it.
    if (salesTax != 0)
        project.FieldByName(QStringLiteral("PROJECT_SALES_TAX")).SetAsFloat(salesTax);
    for (const char *total : {"PROJECT_BALANCE_PAY", "PROJECT_BALANCE_TAX_LINEITEM", "PROJECT_BALANCE_LINEITEM",
             "PROJECT_BALANCE_OUTSTANDING"})
        project.FieldByName(QString::fromLatin1(total)).SetAsFloat(0);
    // Discount and deposit kinds both start as "%".
    project.FieldByName(QStringLiteral("EXPAND_CHAR10")).SetAsString(QStringLiteral("%"));
    project.FieldByName(QStringLiteral("EXPAND_CHAR16")).SetAsString(QStringLiteral("%"));
    project.FieldByName(QStringLiteral("EXPAND_INT1")).SetAsInteger(0);
    screen->FillSpeciesComboBox();
    screen->FillPoseComboBox();
    screen->FillActionComboBox();
    screen->EvaluatewwDBGrid_Project();
    screen->EvaluatePages();
    // The user text table is rebuilt for the new row.
    ProjectUserTable().GenerateTextData();
}

void wwQuery_PROJECTAfterEdit(TDataSet &)
{
    TForm_Project *screen = Form_Project;
    if (!screen)
        return;
    screen->FillSpeciesComboBox();
    screen->FillPoseComboBox();
    screen->FillActionComboBox();
    screen->EvaluatewwDBGrid_Project();
}

void wwQuery_PROJECTBeforePost(TDataSet &project)
{
    TForm_Project *screen = Form_Project;
    // Cleared before the screen check, so a message owed by an earlier post never leaks into this
    // one.
    tellPaidOff = false;
    if (!screen)
        return;
    // Every check runs before keys and dates are filled, so a new row refused here takes no
    // counter value.
    CheckUserFieldDates();
    RequireChoice(project, "SPECIES_KEY", QStringLiteral("Species"), screen->wwDBComboBox_Species);
    RequireChoice(project, "POSE_KEY", QStringLiteral("Pose"), screen->wwDBComboBox_Pose);
    RequireChoice(project, "ACTION_KEY", QStringLiteral("Action"), screen->wwDBComboBox_Action);
    CheckPercent(project, "EXPAND_CHAR10", "PROJECT_DISCOUNT", QStringLiteral("Discount"), screen->wwDBEdit_Discount);
    CheckPercent(project, "EXPAND_CHAR16", "PROJECT_DEPOSIT_REQUEST", QStringLiteral("Deposit Request"),
        screen->wwDBEdit_DepositRequest);
    if (project.State() == dsInsert)
        FillNewProjectKeys(project);
    else
        project.FieldByName(QStringLiteral("PROJECT_MODIFY_DATE")).SetAsDate(ProgramToday());
    // The balance and deposit run last, on a row whose keys and dates are already set.
    SettleBalanceAndDeposit(project);
    // Re-reading the user-field detail during the post must not overwrite the edits.
    ProjectUserTable().SetEnabled(false);
}

int CustomerKeyOf(const TDataSet &project)
{
    return int(project.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger());
}

// The user fields and the customer's balance are written with the row, in its unit of
// work.
void wwQuery_PROJECTWriteDetails(TDataSet &project)
{
    // The user fields are written only with the screen open; the customer's balance is tallied
    // either way, after them.
    if (Form_Project)
        ProjectUserTable().WriteFromTextData();
    TallyProjectBalanceOutstanding(PldDatabase(), CustomerKeyOf(project));
}

// The customer's balance loses the deleted project's balance in the delete's unit.
void wwQuery_PROJECTDeleteDetails(TDataSet &project)
{
    TallyProjectBalanceOutstanding(PldDatabase(), CustomerKeyOf(project));
}

void wwQuery_PROJECTAfterPostBeforeReread(TDataSet &)
{
    // Set only with the screen open; AfterPost clears it in every case.
    if (Form_Project)
        postRunning = true;
}

void wwQuery_PROJECTAfterPost(TDataSet &project)
{
    postRunning = false;
    // std::exchange reads and clears the flag in one step, so the message is shown at most once
    // per post even without the screen.
    if (std::exchange(tellPaidOff, false))
        ShowInformation(PaidOffDepositMessage);
    TForm_Project *screen = Form_Project;
    if (!screen)
        return;
    TUserFieldTable &userFields = ProjectUserTable();
    // The table is switched on before it is regenerated, since BeforePost turned it off.
    userFields.SetEnabled(true);
    userFields.GenerateTextData();
    screen->EvaluatewwDBGrid_ASCII_PROJECT_USER();
    screen->EvaluatewwDBGrid_Project();
    RefreshScreen(project);
}

// A post the database refused leaves the switch off; the cancel turns it on again so
// that the table returns to the stored values.
void wwQuery_PROJECTBeforeCancel(TDataSet &)
{
    // Both post flags are cleared here because a refused post never reaches AfterPost.
    postRunning = false;
    tellPaidOff = false;
    if (!Form_Project)
        return;
    ProjectUserTable().SetEnabled(true);
    ProjectUserTable().RollBackTextData();
}

void wwQuery_PROJECTAfterCancel(TDataSet &project)
{
    TForm_Project *screen = Form_Project;
    if (!screen)
        return;
    screen->EvaluatewwDBGrid_Project();
    screen->EvaluatewwDBGrid_ASCII_PROJECT_USER();
    RefreshScreen(project);
}

// The stored user-field rows go with the project through the schema's cascade, like its
// other detail rows: values of a project that no longer exists are of no use.
void wwQuery_PROJECTBeforeDelete(TDataSet &)
{
    // Cancel throws EAbort out of the before-delete step, so the delete does not run; OK lets it
    // go on.
    if (!ConfirmOkCancel(QString::fromLatin1(ProjectMessages::DeleteWarning)))
        throw EAbort();
}

void wwQuery_PROJECTAfterDelete(TDataSet &project)
{
    TForm_Project *screen = Form_Project;
    if (!screen)
        return;
    ProjectUserTable().GenerateTextData();
    screen->EvaluatewwDBGrid_Project();
    RefreshScreen(project);
}

void wwQuery_PROJECTAfterScroll(TDataSet &project)
{
    // Skipped during the post's re-read and while the dataset's controls are disabled, so neither
    // rebuilds the user text for each row passed.
    if (!Form_Project || postRunning || project.ControlsDisabled())
        return;
    ProjectUserTable().GenerateTextData();
    RefreshScreen(project);
    Form_Project->EvaluatewwDBGrid_ASCII_PROJECT_USER();
}

void wwDataSource_PROJECTStateChange(TDataSource &source)
{
    TDataSet *project = source.DataSet();
    // Ignored from BeforeClose on, and for a dataset that is missing or not active.
    if (!Form_Project || closing || !project || !project->Active())
        return;
    if (project->State() == dsBrowse) {
        Form_Project->ProjectComboBoxSingleFill();
        Form_Project->EvaluatewwDBGrid_Project();
    }
}

void wwQuery_PROJECT_USERAfterOpen(TDataSet &)
{
    if (Form_Project && !postRunning)
        ProjectUserTable().GenerateTextData();
}

// Typing in the user-field grid makes the project's change pending, so the values are
// posted and cancelled with the project.
void wwTable_ASCII_PROJECT_USERAfterEdit(TDataSet &)
{
    TDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    // Only a browse row is switched to edit; in edit or insert the change is already pending.
    if (!Form_Project || project.State() != dsBrowse)
        return;
    TUserFieldTable &userFields = ProjectUserTable();
    const bool enabled = userFields.Enabled();
    // The table is switched off while project.Edit() runs, and its earlier state is restored on
    // both paths, so a failing Edit leaves it as it was.
    userFields.SetEnabled(false);
    userFields.SetEditStarted(true);
    try {
        project.Edit();
    } catch (...) {
        userFields.SetEnabled(enabled);
        throw;
    }
    userFields.SetEnabled(enabled);
}

} // namespace

void AttachProjectRules(TDataModule_PLD &module)
{
    TTableRules &project = module.Rules(*module.wwQuery_PROJECT);
    project.BeforeOpen = wwQuery_PROJECTBeforeOpen;
    project.BeforeClose = wwQuery_PROJECTBeforeClose;
    project.AfterInsert = wwQuery_PROJECTAfterInsert;
    project.AfterEdit = wwQuery_PROJECTAfterEdit;
    project.BeforePost = wwQuery_PROJECTBeforePost;
    project.OnWriteDetails = wwQuery_PROJECTWriteDetails;
    project.OnDeleteDetails = wwQuery_PROJECTDeleteDetails;
    project.AfterPostBeforeReread = wwQuery_PROJECTAfterPostBeforeReread;
    project.AfterPost = wwQuery_PROJECTAfterPost;
    project.BeforeCancel = wwQuery_PROJECTBeforeCancel;
    project.AfterCancel = wwQuery_PROJECTAfterCancel;
    project.BeforeDelete = wwQuery_PROJECTBeforeDelete;
    project.AfterDelete = wwQuery_PROJECTAfterDelete;
    project.AfterScroll = wwQuery_PROJECTAfterScroll;
    project.OnStateChange = wwDataSource_PROJECTStateChange;
    // The user-field value query needs only AfterOpen, to rebuild the text table.
    module.Rules(*module.wwQuery_PROJECT_USER).AfterOpen = wwQuery_PROJECT_USERAfterOpen;
    TTableRules &text = module.Rules(*module.wwTable_ASCII_PROJECT_USER);
    text.AfterEdit = wwTable_ASCII_PROJECT_USERAfterEdit;
    // Adding a line to the text table is handled like editing one, so either makes the project's
    // change pending.
    text.AfterInsert = wwTable_ASCII_PROJECT_USERAfterEdit;
}
