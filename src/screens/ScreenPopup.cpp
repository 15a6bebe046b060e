/*
 * Gives screens a right-click menu whose "Note Pad..." and "Calendar..." entries call through a
 * single table of tools. The program fills that table with SetScreenTools; until then, or for an
 * empty function, an entry only writes its trace line.
 */
#include "screens/ScreenPopup.h"

#include "trace/DebugModule.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

TScreenTools &tools()
{
    // As a function-local static, the table exists on first use whatever the order of static
    // initialisation.
    static TScreenTools installed;
    return installed;
}

void AddCalendarEntry(QMenu *menu)
{
    QAction *calendar = menu->addAction(QStringLiteral("Calendar..."));
    calendar->setObjectName(QStringLiteral("Calendar1"));
    // With the menu as the context object, the connection ends when the menu is destroyed.
    QObject::connect(calendar, &QAction::triggered, menu, [] { OpenCalendar(); });
}

QMenu *AddPopupMenu(QWidget *screen)
{
    auto *menu = new QMenu(screen);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    screen->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right clicks report a point in the screen widget's coordinates; mapToGlobal converts it to
    // the desktop position that popup needs.
    QObject::connect(screen, &QWidget::customContextMenuRequested, menu,
        [screen, menu](const QPoint &at) { menu->popup(screen->mapToGlobal(at)); });
    return menu;
}

} // namespace

void SetScreenTools(TScreenTools installed)
{
    // Replaces both tools at once; an empty function turns that entry into a no-op.
    tools() = std::move(installed);
}

void OpenNotePad()
{
    PLD_TRACE("COMMONROUTINES.OpenNotePad");
    if (tools().openNotePad)
        tools().openNotePad();
}

void OpenCalendar()
{
    PLD_TRACE("COMMONROUTINES.OpenCalendar");
    if (tools().openCalendar)
        tools().openCalendar();
}

void AddNotesAndCalendarEntries(QMenu *menu)
{
    QAction *notePad = menu->addAction(QStringLiteral("Note Pad..."));
    notePad->setObjectName(QStringLiteral("NotePad1"));
    QObject::connect(notePad, &QAction::triggered, menu, [] { OpenNotePad(); });
    AddCalendarEntry(menu);
}

QMenu *AddNotesAndCalendarMenu(QWidget *screen)
{
    QMenu *menu = AddPopupMenu(screen);
    AddNotesAndCalendarEntries(menu);
    return menu;
}

QMenu *AddCalendarMenu(QWidget *screen)
{
    QMenu *menu = AddPopupMenu(screen);
    AddCalendarEntry(menu);
    return menu;
}
