#pragma once

#include <QFont>
#include <QString>
#include <QTextDocument>

class QTextEdit;

// Formatting and searching commands shared by the in-place rich-text editor and its full
// editor window. Character formats apply to the selection, or to the word under the
// cursor when nothing is selected; paragraph formats to every paragraph the selection
// touches.
void SetBold(QTextEdit *edit, bool on);
void SetItalic(QTextEdit *edit, bool on);
void SetUnderline(QTextEdit *edit, bool on);
void ApplyFont(QTextEdit *edit, const QFont &font);
void SetParagraphAlignment(QTextEdit *edit, Qt::Alignment alignment);
// Bulleted paragraphs become plain ones and plain ones bulleted.
void SetBullets(QTextEdit *edit, bool on);
bool HasBullets(const QTextEdit *edit);

// Selects the next occurrence after the cursor (before it, searching backwards),
// starting over from the other end once; false when there is none.
bool FindNext(QTextEdit *edit, const QString &text, QTextDocument::FindFlags flags = {});
// Replaces the selection when it is an occurrence of text, then finds the next one;
// false when no further occurrence exists.
bool ReplaceNext(QTextEdit *edit, const QString &text, const QString &replacement, QTextDocument::FindFlags flags = {});
// Replaces every occurrence as one undo step; returns how many.
int ReplaceAll(QTextEdit *edit, const QString &text, const QString &replacement, QTextDocument::FindFlags flags = {});
