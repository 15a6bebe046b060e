/*
 * Hands SetScreenTools two callbacks. Each one builds its dialog locally and runs it with exec,
 * which frees the dialog when it closes.
 */
#include "utility/ScreenTools.h"

#include "screens/ScreenPopup.h"
#include "utility/ApplicationNotes.h"
#include "utility/CalendarDlg.h"

void InstallScreenTools()
{
    SetScreenTools({.openNotePad =
                        [] {
                            TForm_ApplicationNotes form;
                            form.exec();
                        },
        .openCalendar =
            [] {
                TCalendarDlg dialog;
                dialog.exec();
            }});
}
