/*
 * Defines the vendor screen: two descriptions built once as function-local statics are handed to
 * TAddressRecordScreen, which builds the list, user-field grid and notes. The constructor then
 * copies the base's widgets into vendor-named members before it opens the datasets. The screen
 * description attaches AttachVendorRules and carries the vendor refusal text.
 */
#include "records/Vendor.h"

#include "data/DataModule.h"
#include "platform/DataGrid.h"
#include "records/VendorRules.h"
#include "screens/HandleExcepts.h"
#include "trace/DebugModule.h"
#include "trace/ScreenCodes.h"

namespace {

const TScreenDescription &VendorScreen()
{
    // A static, so the reference the base keeps stays valid for the whole program;
    // DependentRecordsText is computed once, on the first call.
    static const TScreenDescription d {.code = ScreenCode_Vendor,
        .name = QStringLiteral("TForm_Vendor"),
        .title = QStringLiteral("Vendor Information"),
        .helpContext = 30,
        .helpPage = QStringLiteral("vendor"),
        .rules = AttachVendorRules,
        .dependentRecordsText = TForm_Vendor::DependentRecordsText()};
    return d;
}

const TAddressRecordDescription &VendorRecord()
{
    // Member pointers into the data module that the base resolves against DataModule_PLD.
    static const TAddressRecordDescription d {.prefix = QStringLiteral("VENDOR"),
        .kind = QStringLiteral("Vendor"),
        .nameEdit = "VendorName",
        .records = &TDataModule_PLD::wwQuery_VENDOR,
        .source = &TDataModule_PLD::wwDataSource_VENDOR,
        .definitions = &TDataModule_PLD::wwQuery_CONTROL_USER_VENDOR,
        .userValues = &TDataModule_PLD::wwQuery_VENDOR_USER,
        .userTable = &TDataModule_PLD::wwTable_ASCII_VENDOR_USER,
        .userSource = &TDataModule_PLD::wwDataSource_ASCII_VENDOR_USER,
        .sort = &TDataModule_PLD::wwQueryVendorSort,
        .userFields = TUserFieldKind::Vendor};
    return d;
}

} // namespace

// The general line, then why: the vendor still has supplies on hand or invoices.
QString TForm_Vendor::DependentRecordsText()
{
    // The general refusal line and the vendor's reason are joined by a newline.
    return GeneralDependentRecordsText() + QLatin1Char('\n')
        + QStringLiteral("Cannot delete because there are supplies or invoices for this vendor.");
}

TForm_Vendor::TForm_Vendor(QWidget *parent)
    : TAddressRecordScreen(VendorScreen(), VendorRecord(), parent), m_pointer(Form_Vendor, this)
{
    PLD_TRACE("TForm_Vendor.FormCreate");
    VendorName = NameEdit;
    wwDBGrid_VENDOR = ListGrid();
    // The base must have built at least two type-ahead boxes, the name box first and the number
    // box second.
    wwIncrementalSearch_Name = m_list.boxes.at(0);
    wwIncrementalSearch_Number = m_list.boxes.at(1);
    wwDBGrid_ASCII_VENDOR_USER = UserFieldGrid();
    wwDBRichEdit1 = m_notes;
    // Runs last, once every alias member is set.
    OpenDataSets();
}
