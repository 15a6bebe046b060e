#pragma once

#include <QList>
#include <QString>

class TDataModule_PLD;
class TDataSet;

// The rules the five price-catalogue tables share. The screens' own rules are in
// SpeciesRules.cpp (species, pose, action) and MaterialMeasureRules.cpp.

// A detail row being inserted takes its species and pose keys from the current species
// and pose rows; with either missing it is refused with the message naming what to add
// first ("an Action.", "a Material item.", ...).
void CopyMasterKeys(TDataSet &detail, const QString &rowName);

// Sets the navigator of whichever of these datasets' screens is open, so the buttons
// follow the row count under a master row that has just become current.
void SetDetailNavigators(TDataModule_PLD &module, const QList<TDataSet *> &details);
