/*
 * Describes the commission table to the shared record rules and attaches those rules to the data
 * module. The description gives the key column and counter, the entry and modify date columns, the
 * name column paired with "Name", the user-field datasets and the sort keys. The rules reach the
 * screen only through Form_Commission, read at the moment they run, so they can stay attached
 * whether or not a screen exists.
 */
#include "records/CommissionRules.h"

#include "records/Commission.h"
#include "records/RecordRules.h"
#include "trace/ScreenCodes.h"

namespace {

const TRecordRulesDescription &CommissionRules()
{
    static const TRecordRulesDescription d {.screenCode = ScreenCode_CommissionAgent,
        .records = &TDataModule_PLD::wwQuery_COMMISSION,
        .userValues = &TDataModule_PLD::wwQuery_COMMISSION_USER,
        .userTable = &TDataModule_PLD::wwTable_ASCII_COMMISSION_USER,
        .userFields = TUserFieldKind::Commission,
        .keyFieldFill = &TDataModule_PLD::CommonCommissionKeyFieldFill,
        .sortKeys = TSortKeys::Commission,
        .keyColumn = QStringLiteral("COMMISSION_KEY"),
        .counterKey = QStringLiteral("COMMISSION"),
        .entryDateColumn = QStringLiteral("COMMISSION_ENTRY_DATE"),
        .modifyDateColumn = QStringLiteral("COMMISSION_MODIFY_DATE"),
        .names = {{QStringLiteral("COMMISSION_NAME_KEY"), QStringLiteral("Name")}},
        .screen = [] { return Form_Commission; },
        .fillNew = {},
        .showButtons =
            [] {
                // While no commission screen exists there is nothing to refresh.
                if (Form_Commission)
                    Form_Commission->ShowButtons();
            }};
    return d;
}

} // namespace

void AttachCommissionRules(TDataModule_PLD &module)
{
    AttachRecordRules(module, CommissionRules());
}
