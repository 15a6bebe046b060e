#pragma once

#include <functional>

class QMenu;
class QWidget;

// The two tools every screen reaches from its pop-up menu. They live above the kit, so
// the program installs them once (InstallScreenTools in utility/); until then the entries
// are there and do nothing.
struct TScreenTools
{
    std::function<void()> openNotePad;
    std::function<void()> openCalendar;
};
void SetScreenTools(TScreenTools tools);
void OpenNotePad();
void OpenCalendar();

// Gives a screen the pop-up menu "Note Pad...", "Calendar..." (right click anywhere on
// it that has no menu of its own) and returns the menu for further entries.
QMenu *AddNotesAndCalendarMenu(QWidget *screen);
// The note pad's own menu: "Calendar..." alone.
QMenu *AddCalendarMenu(QWidget *screen);
// The same two entries added to a menu the screen already has.
void AddNotesAndCalendarEntries(QMenu *menu);
