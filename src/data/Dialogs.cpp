/*
 * Routes every message box and file dialog through one current DialogService pointer. It starts at
 * a console implementation and is replaced by SetDialogs. The Show and Confirm helpers title each
 * box with the application name, and the Confirm helpers reduce the answer to a bool.
 */
#include "data/Dialogs.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Until the widget service is installed (command-line runs, tools), boxes go to stderr
// and every question is answered with the safe choice.
class ConsoleDialogs : public DialogService
{
public:
    // The kind is ignored. Each button set gets its declining answer, so ConfirmOkCancel and
    // ConfirmYesNo both return false here.
    Answer message(Kind, const QString &title, const QString &text, Buttons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::OkCancel: return Answer::Cancel;
        case Buttons::YesNo: return Answer::No;
        case Buttons::YesNoCancel: return Answer::Cancel;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        }
        // Reached only for a Buttons value outside the listed ones.
        return Answer::Cancel;
    }
    // An empty path is what a cancelled dialog returns, so callers behave as if the user
    // cancelled.
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
};

ConsoleDialogs consoleDialogs;
// SetDialogs(nullptr) falls back to the console object, so this pointer is never null.
DialogService *current = &consoleDialogs;

QString title()
{
    const QString name = QCoreApplication::applicationName();
    // Used when no application name has been set.
    return name.isEmpty() ? QStringLiteral("Pelidor") : name;
}

} // namespace

DialogService &Dialogs()
{
    return *current;
}

DialogService *SetDialogs(DialogService *service)
{
    // The old service is handed back so a caller such as a test can reinstall it afterwards.
    DialogService *old = current;
    current = service ? service : &consoleDialogs;
    return old;
}

void ShowError(const QString &text)
{
    Dialogs().message(DialogService::Kind::Error, title(), text, DialogService::Buttons::Ok);
}

void ShowWarning(const QString &text)
{
    Dialogs().message(DialogService::Kind::Warning, title(), text, DialogService::Buttons::Ok);
}

void ShowInformation(const QString &text)
{
    Dialogs().message(DialogService::Kind::Information, title(), text, DialogService::Buttons::Ok);
}

bool ConfirmOkCancel(const QString &text)
{
    // Any answer other than Ok, including one that does not fit the buttons, counts as refusal.
    return Dialogs().message(DialogService::Kind::Confirmation, title(), text,
                             DialogService::Buttons::OkCancel) == DialogService::Answer::Ok;
}

bool ConfirmYesNo(const QString &text)
{
    return Dialogs().message(DialogService::Kind::Confirmation, title(), text,
                             DialogService::Buttons::YesNo) == DialogService::Answer::Yes;
}
