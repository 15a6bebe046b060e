#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TDataModule_PLD;

// The documents that carry a stored picture and text, as (caption, stored key) pairs of
// each screen's key list.
QList<QPair<QString, QString>> GraphicKeyCaptions();
QList<QPair<QString, QString>> TextKeyCaptions();

// The handlers of wwQuery_CONTROL_GRAPHIC and wwQuery_CONTROL_TEXT; attaching again
// replaces them.
void AttachControlGraphicRules(TDataModule_PLD &module);
void AttachControlTextRules(TDataModule_PLD &module);
