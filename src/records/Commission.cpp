/*
 * Builds the "Commission Information" screen from two descriptions: one of the screen (code,
 * title, help, the rules to attach) and one of the address record (column prefix, the module's
 * datasets, sort, user-field kind). Both go to TAddressRecordScreen, which builds the widgets. The
 * constructor then points the screen's own named members at those widgets and opens the datasets
 * as its last step.
 */
#include "records/Commission.h"

#include "data/DataModule.h"
#include "platform/DataGrid.h"
#include "records/CommissionRules.h"
#include "trace/DebugModule.h"
#include "trace/ScreenCodes.h"

namespace {

const TScreenDescription &CommissionScreen()
{
    static const TScreenDescription d {.code = ScreenCode_CommissionAgent,
        .name = QStringLiteral("TForm_Commission"),
        .title = QStringLiteral("Commission Information"),
        .helpContext = 32,
        .helpPage = QStringLiteral("commission"),
        .rules = AttachCommissionRules};
    return d;
}

const TAddressRecordDescription &CommissionRecord()
{
    // Static because TAddressRecordScreen keeps a reference to it (m_record), so it must outlive
    // each screen built from it.
    static const TAddressRecordDescription d {.prefix = QStringLiteral("COMMISSION"),
        .kind = QStringLiteral("Commission"),
        .nameEdit = "CommissionName",
        .records = &TDataModule_PLD::wwQuery_COMMISSION,
        .source = &TDataModule_PLD::wwDataSource_COMMISSION,
        .definitions = &TDataModule_PLD::wwQuery_CONTROL_USER_COMMISSION,
        .userValues = &TDataModule_PLD::wwQuery_COMMISSION_USER,
        .userTable = &TDataModule_PLD::wwTable_ASCII_COMMISSION_USER,
        .userSource = &TDataModule_PLD::wwDataSource_ASCII_COMMISSION_USER,
        .sort = &TDataModule_PLD::wwQueryCommissionSort,
        .userFields = TUserFieldKind::Commission};
    return d;
}

} // namespace

TForm_Commission::TForm_Commission(QWidget *parent)
    : TAddressRecordScreen(CommissionScreen(), CommissionRecord(), parent), m_pointer(Form_Commission, this)
{
    PLD_TRACE("TForm_Commission.FormCreate");
    CommissionName = NameEdit;
    wwDBGrid_COMMISSION = ListGrid();
    wwIncrementalSearch_Name = m_list.boxes.at(0);
    wwIncrementalSearch_Number = m_list.boxes.at(1);
    wwDBGrid_ASCII_COMMISSION_USER = UserFieldGrid();
    wwDBRichEdit1 = m_notes;
    OpenDataSets();
}
