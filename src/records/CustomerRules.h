#pragma once

class TDataModule_PLD;

// Attaches the handlers of wwQuery_CUSTOMER, its user-field detail and text table;
// attaching again is harmless.
void AttachCustomerRules(TDataModule_PLD &module);

// The Customer screen's mode display: "&Project" and "Pa&yment" usable only in browse
// mode with at least one customer (and while their screens exist), the status line, and
// the navigator's buttons.
void CommonCustomerSenderNavigatorButtonSet();
