/*
 * Supplies the key captions and dataset handlers for the graphic and text screens. Both caption
 * lists come from Captions, so they name the same three documents and differ only in the word
 * after each. Each BeforePost handler requires a non-blank key and, on refusal, focuses the first
 * column of the open screen, if there is one. The graphic dataset also reloads its picture after a
 * scroll or a cancel.
 */
#include "control/GraphicTextRules.h"

#include "control/ControlGraphic.h"
#include "control/ControlText.h"
#include "data/DataModule.h"
#include "screens/RequireText.h"

namespace {

QList<QPair<QString, QString>> Captions(const QString &kind)
{
    // For "Text": ("Invoice Text", "INVOICE"), ("Receipt Text", "RECEIPT"), ("Deposit Request
    // Text", "DEPREQUEST").
    return {{QStringLiteral("Invoice ") + kind, QStringLiteral("INVOICE")},
        {QStringLiteral("Receipt ") + kind, QStringLiteral("RECEIPT")},
        {QStringLiteral("Deposit Request ") + kind, QStringLiteral("DEPREQUEST")}};
}

void wwQuery_CONTROL_GRAPHICBeforePost(TDataSet &dataSet)
{
    RequireText(dataSet.FieldByName(QStringLiteral("GRAPHIC_KEY")), QStringLiteral("Graphic Identity"), [] {
        // With no graphic screen open the key is still refused, only no focus moves.
        if (Form_ControlGraphic)
            Form_ControlGraphic->FocusFirstColumn();
    });
}

void wwQuery_CONTROL_TEXTBeforePost(TDataSet &dataSet)
{
    RequireText(dataSet.FieldByName(QStringLiteral("TEXT_KEY")), QStringLiteral("Text Identity"), [] {
        if (Form_ControlText)
            Form_ControlText->FocusFirstColumn();
    });
}

// Scrolling to a row, or cancelling an edit, shows the picture of the stored path.
void ShowStoredPicture(TDataSet &dataSet)
{
    // Does nothing while the graphic screen is closed.
    if (Form_ControlGraphic)
        Form_ControlGraphic->LoadImageFromFileName(
            dataSet.FieldByName(QStringLiteral("GRAPHIC_FILENAME")).AsString().trimmed());
}

} // namespace

QList<QPair<QString, QString>> GraphicKeyCaptions()
{
    return Captions(QStringLiteral("Graphic"));
}

QList<QPair<QString, QString>> TextKeyCaptions()
{
    return Captions(QStringLiteral("Text"));
}

void AttachControlGraphicRules(TDataModule_PLD &module)
{
    // One rules record per dataset; assigning its fields replaces any earlier handlers.
    TTableRules &rules = module.Rules(*module.wwQuery_CONTROL_GRAPHIC);
    rules.BeforePost = wwQuery_CONTROL_GRAPHICBeforePost;
    rules.AfterScroll = ShowStoredPicture;
    rules.AfterCancel = ShowStoredPicture;
}

void AttachControlTextRules(TDataModule_PLD &module)
{
    module.Rules(*module.wwQuery_CONTROL_TEXT).BeforePost = wwQuery_CONTROL_TEXTBeforePost;
}
