#pragma once

#include "data/Dialogs.h"

// The real message boxes and file dialogs, parented to the active window.
class WidgetDialogs : public DialogService
{
public:
    Answer message(Kind kind, const QString &title, const QString &text, Buttons buttons) override;
    QString openFile(const QString &title, const QString &startFolder, const QString &filter) override;
    QString saveFile(const QString &title, const QString &startFile, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;
};
