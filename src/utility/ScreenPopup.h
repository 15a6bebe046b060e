#pragma once

class QMenu;
class QWidget;

// The two tools every screen reaches from its pop-up menu. Each opens its window
// modally above the active screen and frees it when it closes.
void OpenNotePad();
void OpenCalendar();

// Gives a screen the pop-up menu "Note Pad...", "Calendar..." (right click anywhere on
// it that has no menu of its own) and returns the menu for further entries.
QMenu *AddNotesAndCalendarMenu(QWidget *screen);
// The same two entries added to a menu the screen already has.
void AddNotesAndCalendarEntries(QMenu *menu);
