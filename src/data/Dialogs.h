#pragma once

#include <QString>

// Every message box and file dialog of the program goes through this service. The
// interface sits below the widget layer so data-module rules can ask questions; the
// real boxes are in platform/WidgetDialogs, and tests install a scripted double.
class DialogService
{
public:
    enum class Kind { Information, Warning, Error, Confirmation };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

    virtual ~DialogService() = default;
    virtual Answer message(Kind kind, const QString &title, const QString &text, Buttons buttons) = 0;
    // Each returns the chosen path, or an empty text when the user cancels.
    virtual QString openFile(const QString &title, const QString &startFolder, const QString &filter) = 0;
    virtual QString saveFile(const QString &title, const QString &startFile, const QString &filter) = 0;
    virtual QString chooseFolder(const QString &title, const QString &startFolder) = 0;
};

DialogService &Dialogs();
// Installs a service (the widget one at start, a scripted one in tests); returns the old.
DialogService *SetDialogs(DialogService *service);

// The common boxes, titled with the application's name.
void ShowError(const QString &text);
void ShowWarning(const QString &text);
void ShowInformation(const QString &text);
bool ConfirmOkCancel(const QString &text);   // true only for OK
bool ConfirmYesNo(const QString &text);      // true only for Yes
