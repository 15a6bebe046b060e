#pragma once

class QLineEdit;

// A line edit's length limit counts UTF-16 units and may keep half of a character made
// of two; after an edit this drops such a half and keeps the cursor where it was.
void KeepWholeCharacters(QLineEdit &edit);
