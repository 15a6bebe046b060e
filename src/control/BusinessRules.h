#pragma once

class INavigator;
class TDataSet;
class TDataModule_PLD;

// Navigator of the one-row business table while browsing: Insert alone when the table
// is empty, Delete and Edit when it has its row; while editing, Post and Cancel.
// judgeByRecordCount: emptiness by the record count, else by being at both ends.
void SpecialSetNavigatorButtons(INavigator *navigator, TDataSet &dataSet, bool judgeByRecordCount);

// Attaches the handlers of wwQuery_CONTROL_BUSINESS; attaching again is harmless.
void AttachBusinessRules(TDataModule_PLD &module);
