/*
 * Gives screens a context menu carrying Note Pad and Calendar entries. Each entry opens its dialog
 * as a local variable and runs it with exec, so the dialog is destroyed as soon as it closes.
 */
#include "utility/ScreenPopup.h"

#include "trace/DebugModule.h"
#include "utility/ApplicationNotes.h"
#include "utility/CalendarDlg.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void OpenNotePad()
{
    PLD_TRACE("COMMONROUTINES.OpenNotePad");
    TForm_ApplicationNotes form;
    form.exec();
}

void OpenCalendar()
{
    PLD_TRACE("COMMONROUTINES.OpenCalendar");
    TCalendarDlg dialog;
    dialog.exec();
}

void AddNotesAndCalendarEntries(QMenu *menu)
{
    QAction *notePad = menu->addAction(QStringLiteral("Note Pad..."));
    notePad->setObjectName(QStringLiteral("NotePad1"));
    // With the menu as the context object, the connection ends when the menu is destroyed.
    QObject::connect(notePad, &QAction::triggered, menu, [] { OpenNotePad(); });
    QAction *calendar = menu->addAction(QStringLiteral("Calendar..."));
    calendar->setObjectName(QStringLiteral("Calendar1"));
    QObject::connect(calendar, &QAction::triggered, menu, [] { OpenCalendar(); });
}

QMenu *AddNotesAndCalendarMenu(QWidget *screen)
{
    // Parented to the screen, the menu is deleted together with it.
    auto *menu = new QMenu(screen);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    AddNotesAndCalendarEntries(menu);
    // The widget now emits customContextMenuRequested on a right click instead of showing a
    // default menu.
    screen->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(screen, &QWidget::customContextMenuRequested, menu,
        [screen, menu](const QPoint &at) { menu->popup(screen->mapToGlobal(at)); });
    return menu;
}
