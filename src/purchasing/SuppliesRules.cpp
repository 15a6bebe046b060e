/*
 * Keeps the rules for wwQuery_SUPPLIES: before a post, a new row takes the current vendor's key,
 * and the item key must have text. CopyCurrentVendor is shared and takes the refusal message as a
 * parameter, so each caller can word its own.
 */
#include "purchasing/SuppliesRules.h"

#include "data/DataModule.h"
#include "purchasing/SuppliesOnHand.h"
#include "screens/RequireText.h"
#include "trace/Exceptions.h"

const QString NoVendorForSuppliesMessage
    = QStringLiteral("Add entries to the Vendor screen before attempting to insert supplies.");

void CopyCurrentVendor(TDataSet &dataSet, const QString &message)
{
    // Only an inserted row is given a vendor; an edited row keeps the one it has.
    if (dataSet.State() != dsInsert)
        return;
    const TDataSet &vendors = *DataModule_PLD->wwQuery_VENDOR;
    // A closed or empty vendor list counts as no vendor, the same as a null VENDOR_KEY.
    const QVariant vendor = vendors.Active() && !vendors.IsEmpty()
        ? vendors.FieldByName(QStringLiteral("VENDOR_KEY")).Value()
        : QVariant();
    // The exception stops the rule here, so the item check never runs for a row without a vendor.
    if (vendor.isNull())
        throw EPelidor(message);
    dataSet.FieldByName(QStringLiteral("VENDOR_KEY")).SetValue(vendor);
}

namespace {

void wwQuery_SUPPLIESBeforePost(TDataSet &supplies)
{
    CopyCurrentVendor(supplies, NoVendorForSuppliesMessage);
    // When the item is empty, the callback puts focus on the item column, but only while the
    // supplies dialog exists.
    RequireText(supplies.FieldByName(QStringLiteral("PART_KEY")), QStringLiteral("Item"), [] {
        if (Form_SuppliesOnHand)
            Form_SuppliesOnHand->FocusSuppliesColumn(0);
    });
}

} // namespace

void AttachSuppliesRules(TDataModule_PLD &module)
{
    // Re-reading and re-finding the row by vendor and item, the navigator, the status
    // bar and the grid focus are the module's common steps.
    module.Rules(*module.wwQuery_SUPPLIES).BeforePost = wwQuery_SUPPLIESBeforePost;
}
