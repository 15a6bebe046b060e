#pragma once

class TDataModule_PLD;

// Attaches the handlers of wwQuery_VENDOR, its user-field detail and text table;
// attaching again is harmless.
void AttachVendorRules(TDataModule_PLD &module);
