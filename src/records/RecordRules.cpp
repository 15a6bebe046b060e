#include "records/RecordRules.h"

#include "data/AutomaticIncrement.h"
#include "data/ValueRoutines.h"
#include "platform/DataGrid.h"
#include "records/RecordScreen.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QDate>

namespace {

using Rules = TRecordRulesDescription;

bool OnScreen(const Rules &rules)
{
    return CurrentScreenCode == rules.screenCode;
}

TRecordScreen *OpenScreen(const Rules &rules)
{
    return OnScreen(rules) && rules.screen ? rules.screen() : nullptr;
}

TDataSet &Records(const Rules &rules)
{
    return *(DataModule_PLD->*rules.records);
}

// Trims a name to its column; a blank one is refused with the focus on its edit.
void CheckName(const Rules &rules, TDataSet &records, int index)
{
    const TRecordName &check = rules.names.at(index);
    TField &name = records.FieldByName(check.column);
    const QString trimmed = TrimToWidth(name.AsString(), name.Size());
    if (trimmed != name.AsString())
        name.SetAsString(trimmed);
    if (!trimmed.isEmpty())
        return;
    if (TRecordScreen *screen = OpenScreen(rules))
        screen->FocusName(index);
    throw EPelidor(QStringLiteral("%1 cannot be blank").arg(check.label));
}

void BeforeInsert(const Rules &rules)
{
    if (TRecordScreen *screen = OpenScreen(rules))
        screen->FocusName(0);
}

void BeforePost(const Rules &rules, TDataSet &records)
{
    if (!OnScreen(rules))
        return;
    for (int i = 0; i < rules.names.size(); ++i)
        CheckName(rules, records, i);
    const QDate today = ProgramToday();
    if (records.State() == dsInsert) {
        records.FieldByName(rules.keyColumn)
            .SetAsInteger(AutoIncrement(1, DataModule_PLD->ConnectionName(), rules.counterKey));
        records.FieldByName(rules.entryDateColumn).SetAsDate(today);
        if (rules.fillNew)
            rules.fillNew(records);
        (DataModule_PLD->*rules.keyFieldFill)(records);
    }
    records.FieldByName(rules.modifyDateColumn).SetAsDate(today);
    // Re-reading the user-field detail during the post must not overwrite the edits.
    UserFieldTable(rules.userFields).SetEnabled(false);
}

// The user fields are written with the row, in its unit of work: a refused write-back
// leaves the row unwritten too, and the post stays pending with what the user typed.
void WriteDetails(const Rules &rules)
{
    if (OnScreen(rules))
        UserFieldTable(rules.userFields).WriteFromTextData();
}

void ReopenAndRefind(const Rules &rules, TDataSet &records)
{
    WithControlsHeld(records, [&] {
        if (records.FieldByName(rules.keyColumn).AsInteger() != 0)
            (DataModule_PLD->*rules.keyFieldFill)(records);
        records.Close();
        records.Open();
        return records.Locate(SortKeyColumns(rules.sortKeys), DataModule_PLD->RememberedSortKeys(rules.sortKeys));
    });
    if (TRecordScreen *screen = OpenScreen(rules))
        screen->ListGrid()->AlterGridFocus(1);
}

void AfterPost(const Rules &rules, TDataSet &records)
{
    if (!OnScreen(rules))
        return;
    TUserFieldTable &userFields = UserFieldTable(rules.userFields);
    try {
        ReopenAndRefind(rules, records);
    } catch (...) {
        userFields.SetEnabled(true);
        throw;
    }
    userFields.SetEnabled(true);
    userFields.GenerateTextData();
    if (TRecordScreen *screen = OpenScreen(rules))
        screen->EvaluateUserFieldGrid();
}

// A post the database refused leaves the switch off; the cancel turns it on again so
// that the table returns to the stored values and follows the next record.
void BeforeCancel(const Rules &rules)
{
    if (!OnScreen(rules))
        return;
    UserFieldTable(rules.userFields).SetEnabled(true);
    UserFieldTable(rules.userFields).RollBackTextData();
}

void AfterCancel(const Rules &rules)
{
    if (TRecordScreen *screen = OpenScreen(rules))
        screen->EvaluateUserFieldGrid();
}

void ShowButtons(const Rules &rules)
{
    if (OnScreen(rules) && rules.showButtons)
        rules.showButtons();
}

void AfterScroll(const Rules &rules)
{
    TRecordScreen *screen = OpenScreen(rules);
    if (!screen)
        return;
    if (screen->ListGrid()->hasFocus())
        screen->ClearSearches();
    screen->EvaluateUserFieldGrid();
}

void StateChange(const Rules &rules, TDataSource &source)
{
    TRecordScreen *screen = OpenScreen(rules);
    if (!screen || !source.DataSet() || !source.DataSet()->Active())
        return;
    ShowButtons(rules);
    screen->ShowMode(source.DataSet()->State() == dsBrowse);
}

void UserValuesAfterOpen(const Rules &rules)
{
    if (OnScreen(rules))
        UserFieldTable(rules.userFields).GenerateTextData();
}

// Typing in the user-field grid makes the record's change pending, so the values are
// posted and cancelled with the record. With no record yet that change is a new record;
// the table must not be regenerated under the line being typed.
void UserTableAfterEdit(const Rules &rules)
{
    TDataSet &records = Records(rules);
    if (!OnScreen(rules) || records.State() != dsBrowse)
        return;
    TUserFieldTable &userFields = UserFieldTable(rules.userFields);
    const bool enabled = userFields.Enabled();
    userFields.SetEnabled(false);
    try {
        records.Edit();
    } catch (...) {
        userFields.SetEnabled(enabled);
        throw;
    }
    userFields.SetEnabled(enabled);
}

} // namespace

void SetRecordNavigatorButtons(
    TDataSet &records, int count, IStatusCaption *status, INavigator *navigator, bool screenShown)
{
    const TDataSetState state = records.State();
    DataModule_PLD->CommonSetStatusMessage(status, state);
    if (!navigator || (!navigator->NavigatorVisible() && screenShown))
        return;
    if (state == dsEdit || state == dsInsert)
        navigator->SetVisibleButtons(nbPost | nbCancel);
    else if (state == dsBrowse)
        navigator->SetVisibleButtons(count > 0 ? TButtonSet(nbInsert | nbDelete | nbEdit) : TButtonSet(nbInsert));
}

void AttachRecordRules(TDataModule_PLD &module, const TRecordRulesDescription &rules)
{
    const Rules *r = &rules;
    TTableRules &records = module.Rules(*(module.*rules.records));
    records.BeforeInsert = [r](TDataSet &) { BeforeInsert(*r); };
    records.BeforePost = [r](TDataSet &dataSet) { BeforePost(*r, dataSet); };
    records.OnWriteDetails = [r](TDataSet &) { WriteDetails(*r); };
    records.AfterPost = [r](TDataSet &dataSet) { AfterPost(*r, dataSet); };
    records.BeforeCancel = [r](TDataSet &) { BeforeCancel(*r); };
    records.AfterCancel = [r](TDataSet &) { AfterCancel(*r); };
    records.AfterDelete = [r](TDataSet &) { ShowButtons(*r); };
    records.AfterScroll = [r](TDataSet &) { AfterScroll(*r); };
    records.OnStateChange = [r](TDataSource &source) { StateChange(*r, source); };
    module.Rules(*(module.*rules.userValues)).AfterOpen = [r](TDataSet &) { UserValuesAfterOpen(*r); };
    TTableRules &text = module.Rules(*(module.*rules.userTable));
    text.AfterEdit = [r](TDataSet &) { UserTableAfterEdit(*r); };
    text.AfterInsert = text.AfterEdit;
}
