/*
 * Builds the vendor's rule description once and hands it to AttachRecordRules. Because it is a
 * static, it outlives the data module, as the rules require. It has one required name, no extra
 * new-record values, and it refreshes the vendor screen's buttons.
 */
#include "records/VendorRules.h"

#include "records/RecordRules.h"
#include "records/Vendor.h"
#include "trace/ScreenCodes.h"

namespace {

const TRecordRulesDescription &VendorRules()
{
    static const TRecordRulesDescription d {.screenCode = ScreenCode_Vendor,
        .records = &TDataModule_PLD::wwQuery_VENDOR,
        .userValues = &TDataModule_PLD::wwQuery_VENDOR_USER,
        .userTable = &TDataModule_PLD::wwTable_ASCII_VENDOR_USER,
        .userFields = TUserFieldKind::Vendor,
        .keyFieldFill = &TDataModule_PLD::CommonVendorKeyFieldFill,
        .sortKeys = TSortKeys::Vendor,
        .keyColumn = QStringLiteral("VENDOR_KEY"),
        .counterKey = QStringLiteral("VENDOR"),
        .entryDateColumn = QStringLiteral("VENDOR_ENTRY_DATE"),
        .modifyDateColumn = QStringLiteral("VENDOR_MODIFY_DATE"),
        .names = {{QStringLiteral("VENDOR_NAME_KEY"), QStringLiteral("Name")}},
        .screen = [] { return Form_Vendor; },
        .fillNew = {},
        .showButtons =
            [] {
                // Guarded so a change with no vendor screen shown does nothing.
                if (Form_Vendor)
                    Form_Vendor->ShowButtons();
            }};
    return d;
}

} // namespace

void AttachVendorRules(TDataModule_PLD &module)
{
    AttachRecordRules(module, VendorRules());
}
