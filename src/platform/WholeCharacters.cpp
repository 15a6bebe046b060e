/*
 * Strips broken surrogate halves from a line edit's text and puts the cursor back, clamped to the
 * shorter text.
 */
#include "platform/WholeCharacters.h"

#include "data/ValueRoutines.h"

#include <QLineEdit>

#include <algorithm>

void KeepWholeCharacters(QLineEdit &edit)
{
    const QString whole = WithoutBrokenSurrogates(edit.text());
    if (whole == edit.text())
        return;
    const int cursor = edit.cursorPosition();
    edit.setText(whole);
    edit.setCursorPosition(std::min(cursor, int(whole.size())));
}
