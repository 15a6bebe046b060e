/*
 * Implements the formatting and search commands on a QTextEdit. Each character command builds a
 * format holding only its one property and merges it through mergeCharFormat. Bullets create or
 * remove lists over the selected paragraphs inside one edit block. Search tries from the caret and
 * then once from the other end of the document; ReplaceNext builds on FindNext, and ReplaceAll
 * walks forward from the start.
 */
#include "platform/RichTextEditing.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace {

// The change is merged into both the range and the edit's current format, so it shows on the
// existing text and on what is typed next at the caret. The cursor is a copy, so the word selected
// here is not left selected in the editor.
void mergeCharFormat(QTextEdit *edit, const QTextCharFormat &format)
{
    QTextCursor cursor = edit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    edit->mergeCurrentCharFormat(format);
}

// Compares the whole selection with the search text under the same case rule as the search.
// Whole-word matching plays no part here.
bool matchesSelection(const QTextCursor &cursor, const QString &text, QTextDocument::FindFlags flags)
{
    const Qt::CaseSensitivity sensitivity
        = flags.testFlag(QTextDocument::FindCaseSensitively) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return cursor.hasSelection() && cursor.selectedText().compare(text, sensitivity) == 0;
}

} // namespace

void SetBold(QTextEdit *edit, bool on)
{
    QTextCharFormat format;
    // Turning bold off sets Normal, so a run with any other weight also ends up Normal.
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCharFormat(edit, format);
}

void SetItalic(QTextEdit *edit, bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeCharFormat(edit, format);
}

void SetUnderline(QTextEdit *edit, bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeCharFormat(edit, format);
}

void ApplyFont(QTextEdit *edit, const QFont &font)
{
    QTextCharFormat format;
    // FontPropertiesSpecifiedOnly writes only what was set on the font, so a font carrying just a
    // family leaves the text's size alone.
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    mergeCharFormat(edit, format);
}

void SetParagraphAlignment(QTextEdit *edit, Qt::Alignment alignment)
{
    edit->setAlignment(alignment);
}

bool HasBullets(const QTextEdit *edit)
{
    return edit->textCursor().currentList() != nullptr;
}

void SetBullets(QTextEdit *edit, bool on)
{
    QTextCursor cursor = edit->textCursor();
    // The edit block makes the whole list change a single undo step.
    cursor.beginEditBlock();
    if (on) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        // The list sits one step deeper than the paragraph, e.g. a paragraph at indent 0 gets a
        // list at indent 1.
        list.setIndent(cursor.blockFormat().indent() + 1);
        cursor.createList(list);
    } else {
        QTextDocument *document = edit->document();
        // Taking the min and max of position and anchor covers a selection made backwards too. The
        // walk runs from the paragraph holding the selection's start to the one holding its end.
        const QTextBlock last = document->findBlock(std::max(cursor.position(), cursor.anchor()));
        for (QTextBlock block = document->findBlock(std::min(cursor.position(), cursor.anchor())); block.isValid();
             block = block.next()) {
            if (QTextList *list = block.textList()) {
                // Resetting the indent to 0 puts the paragraph back at the margin, whatever indent
                // it kept after leaving the list.
                list->remove(block);
                QTextCursor at(block);
                QTextBlockFormat format = at.blockFormat();
                format.setIndent(0);
                at.setBlockFormat(format);
            }
            // Without this break the walk would go on to the end of the document.
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
}

// Empty text finds nothing. The first search runs from the caret.
bool FindNext(QTextEdit *edit, const QString &text, QTextDocument::FindFlags flags)
{
    if (text.isEmpty())
        return false;
    if (edit->find(text, flags))
        return true;
    // On a miss, a copy of the caret is moved to the start (the end when searching backwards) and
    // searched once more. With the caret just after the only "x", the search finds that "x" again.
    QTextCursor restart = edit->textCursor();
    restart.movePosition(flags.testFlag(QTextDocument::FindBackward) ? QTextCursor::End : QTextCursor::Start);
    const QTextCursor found = edit->document()->find(text, restart, flags);
    if (found.isNull())
        return false;
    edit->setTextCursor(found);
    return true;
}

// Replaces only when the selection already equals the text, so the first press merely finds.
// insertText leaves the caret after the replacement, so the following search starts past it.
// Read-only editors are not checked here.
bool ReplaceNext(QTextEdit *edit, const QString &text, const QString &replacement, QTextDocument::FindFlags flags)
{
    QTextCursor cursor = edit->textCursor();
    if (matchesSelection(cursor, text, flags)) {
        cursor.insertText(replacement);
        edit->setTextCursor(cursor);
    }
    return FindNext(edit, text, flags);
}

int ReplaceAll(QTextEdit *edit, const QString &text, const QString &replacement, QTextDocument::FindFlags flags)
{
    // Empty text replaces nothing and returns 0.
    if (text.isEmpty())
        return 0;
    QTextDocument *document = edit->document();
    // A separate cursor brackets all the inserts made through found, so they undo together.
    QTextCursor edits(document);
    edits.beginEditBlock();
    int count = 0;
    // The backward flag is stripped, so the walk always runs forward from position 0. After
    // insertText, found sits at the end of the replacement and the next search starts there.
    // Replacing "a" with "aa" therefore does not find the new "a" again and cannot loop.
    QTextCursor found = document->find(text, 0, flags & ~QTextDocument::FindBackward);
    while (!found.isNull()) {
        found.insertText(replacement);
        ++count;
        found = document->find(text, found, flags & ~QTextDocument::FindBackward);
    }
    edits.endEditBlock();
    return count;
}
