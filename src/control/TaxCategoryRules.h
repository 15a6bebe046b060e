#pragma once

class TDataModule_PLD;

// Attaches the handlers of wwQuery_CONTROL_TAX_CATEGORY; attaching again is harmless.
void AttachTaxCategoryRules(TDataModule_PLD &module);
