#pragma once

#include <QString>

class TDataModule_PLD;
class TDataSet;

extern const QString NoVendorForSuppliesMessage;

// A new supply row or invoice belongs to the current vendor of the screen's vendor list;
// with no vendor there the insert is refused with message.
void CopyCurrentVendor(TDataSet &dataSet, const QString &message);

// The rules of the supplies on hand (wwQuery_SUPPLIES).
void AttachSuppliesRules(TDataModule_PLD &module);
