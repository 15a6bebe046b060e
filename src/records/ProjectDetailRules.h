#pragma once

#include <QString>

class TDataModule_PLD;

// The rate measure of the current project's species and pose while its "Measure" page is
// shown: the measure whose unit the project must keep. Both empty when there is none.
struct TRateMeasure
{
    QString RateMeasureKey;
    QString RateMeasureUnit;
};
TRateMeasure &ProjectRateMeasure();

// The message for a rate measure given another unit than the defined one.
QString RateMeasureUnitMessage(const QString &unit);

// Attaches the handlers of the five project lists (materials, measures, line items,
// retained items, commissions) and adds the commission list's agent-name lookup field;
// attaching again is harmless.
void AttachProjectDetailRules(TDataModule_PLD &module);
