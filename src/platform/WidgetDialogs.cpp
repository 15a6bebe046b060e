/*
 * Implements DialogService with Qt widgets. message builds a modal QMessageBox from the service's
 * kind and button set and turns the pressed button back into an Answer. The file methods call Qt's
 * static file dialogs. Every dialog is parented to QApplication::activeWindow(), which is null
 * when no window of the program is active, and the dialog then has no parent.
 */
#include "platform/WidgetDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconFor(DialogService::Kind kind)
{
    switch (kind) {
    case DialogService::Kind::Information: return QMessageBox::Information;
    case DialogService::Kind::Warning: return QMessageBox::Warning;
    case DialogService::Kind::Error: return QMessageBox::Critical;
    case DialogService::Kind::Confirmation: return QMessageBox::Question;
    }
    // Reached only for a value outside the enumerators; such a message shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(DialogService::Buttons buttons)
{
    switch (buttons) {
    case DialogService::Buttons::Ok: return QMessageBox::Ok;
    case DialogService::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case DialogService::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case DialogService::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case DialogService::Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Likewise, a button set outside the enumerators shows just Ok.
    return QMessageBox::Ok;
}

DialogService::Answer answerFor(int button)
{
    switch (button) {
    case QMessageBox::Ok: return DialogService::Answer::Ok;
    case QMessageBox::Yes: return DialogService::Answer::Yes;
    case QMessageBox::No: return DialogService::Answer::No;
    case QMessageBox::Abort: return DialogService::Answer::Abort;
    case QMessageBox::Retry: return DialogService::Answer::Retry;
    case QMessageBox::Ignore: return DialogService::Answer::Ignore;
    // Cancel, and any button not listed above, reads as Cancel.
    default: return DialogService::Answer::Cancel;
    }
}

} // namespace

DialogService::Answer WidgetDialogs::message(Kind kind, const QString &title, const QString &text, Buttons buttons)
{
    QMessageBox box(iconFor(kind), title, text, buttonsFor(buttons), QApplication::activeWindow());
    // exec returns the standard button that was pressed, which answerFor maps back.
    return answerFor(box.exec());
}

QString WidgetDialogs::openFile(const QString &title, const QString &startFolder, const QString &filter)
{
    // Qt's file dialogs return an empty string when the user cancels.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startFolder, filter);
}

QString WidgetDialogs::saveFile(const QString &title, const QString &startFile, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, startFile, filter);
}

QString WidgetDialogs::chooseFolder(const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startFolder);
}
