/*
 * Builds the find or find-and-replace dialog around an existing editor. Its buttons call FindNext,
 * ReplaceNext and ReplaceAll with flags read from the two check boxes. The replace field and the
 * two replace buttons are created only when withReplace is true. A miss is reported through
 * ShowInformation.
 */
#include "platform/RichTextFindDialog.h"

#include "data/Dialogs.h"
#include "platform/RichTextEditing.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

RichTextFindDialog::RichTextFindDialog(QTextEdit *editor, bool withReplace, QWidget *parent)
    : QDialog(parent), m_editor(editor)
{
    setWindowTitle(withReplace ? tr("Replace") : tr("Find"));
    m_find = new QLineEdit(this);
    // Starts with the editor's current selection, so Find Next can look for the selected text at
    // once.
    m_find->setText(editor->textCursor().selectedText());
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);

    auto *fields = new QFormLayout;
    fields->addRow(tr("Fi&nd what:"), m_find);
    if (withReplace) {
        m_replace = new QLineEdit(this);
        fields->addRow(tr("Re&place with:"), m_replace);
    }
    fields->addRow(QString(), m_matchCase);
    fields->addRow(QString(), m_wholeWord);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton *findNext = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    // As the default button, Find Next is what Enter presses in either text field.
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, &RichTextFindDialog::FindNextClicked);
    if (withReplace) {
        connect(buttons->addButton(tr("&Replace"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            &RichTextFindDialog::ReplaceClicked);
        connect(buttons->addButton(tr("Replace &All"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
            &RichTextFindDialog::ReplaceAllClicked);
    }
    // Close only rejects the dialog; it changes nothing in the editor.
    connect(buttons->addButton(QDialogButtonBox::Close), &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(buttons);
}

// The flags never include FindBackward, so every search runs forward from the caret and starts
// over from the top.
QTextDocument::FindFlags RichTextFindDialog::Flags() const
{
    QTextDocument::FindFlags flags;
    if (m_matchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (m_wholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

void RichTextFindDialog::reportNotFound() const
{
    ShowInformation(tr("Cannot find \"%1\".").arg(m_find->text()));
}

bool RichTextFindDialog::FindNextClicked()
{
    const bool found = FindNext(m_editor, m_find->text(), Flags());
    if (!found)
        reportNotFound();
    return found;
}

bool RichTextFindDialog::ReplaceClicked()
{
    // In a read-only editor, Replace acts as Find Next, so the button still steps through matches
    // without changing the text.
    if (m_editor->isReadOnly())
        return FindNextClicked();
    const bool found = ReplaceNext(m_editor, m_find->text(), m_replace->text(), Flags());
    if (!found)
        reportNotFound();
    return found;
}

int RichTextFindDialog::ReplaceAllClicked()
{
    // Replace All does nothing in a read-only editor and reports nothing.
    if (m_editor->isReadOnly())
        return 0;
    const int count = ReplaceAll(m_editor, m_find->text(), m_replace->text(), Flags());
    // A count of 0 covers both an empty search text and no match, and both are reported as not
    // found.
    if (count == 0)
        reportNotFound();
    return count;
}
