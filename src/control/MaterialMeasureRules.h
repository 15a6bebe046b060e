#pragma once

class TDataModule_PLD;

// The handlers of the material and measure datasets, with those of species, pose and
// action (the master rows' scrolling moves these screens' navigators).
void AttachMaterialMeasureRules(TDataModule_PLD &module);
