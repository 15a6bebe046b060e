#pragma once

#include <QString>

class TDataModule_PLD;
class TDataSet;

// Attaches the handlers of one list of user-defined field names (customer, project,
// vendor or commission agent), whose only column is keyColumn; attaching again is harmless.
void AttachUserDefinitionRules(TDataModule_PLD &module, TDataSet &definitions, const QString &keyColumn);
