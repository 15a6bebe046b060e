#pragma once

class TDataModule_PLD;

// Attaches the handlers of wwQuery_COMMISSION, its user-field detail and text table;
// attaching again is harmless.
void AttachCommissionRules(TDataModule_PLD &module);
