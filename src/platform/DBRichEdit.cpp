/*
 * A rich-text edit bound to a field. showValue loads the field's stored text into the document,
 * writeValue stores the document back with empty text as null, and the user's first edit starts a
 * change on the link. m_loading marks loads made by the code, so they are not taken as user edits.
 * The context menu adds font, bullet, alignment, find and replace actions. Both a menu item and a
 * double-click open a separate editor window, and its result is loaded back and committed.
 */
#include "platform/DBRichEdit.h"

#include "platform/RichEditWindow.h"
#include "platform/RichTextEditing.h"
#include "platform/RichTextFindDialog.h"
#include "platform/RichTextFormat.h"

#include <QContextMenuEvent>
#include <QFontDialog>
#include <QMenu>
#include <QTimer>

DBRichEdit::DBRichEdit(QWidget *parent) : QTextEdit(parent)
{
    m_link = new BoundFieldLink(
        this, {[this] { showValue(); }, [this] { writeValue(); }, [this](bool readOnly) { setReadOnly(readOnly); }});
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTextEdit::textChanged, this, &DBRichEdit::onTextChanged);
}

DBRichEdit::DBRichEdit(TDataSource *source, const QString &fieldName, QWidget *parent) : DBRichEdit(parent)
{
    m_link->Bind(source, fieldName);
}

void DBRichEdit::showValue()
{
    const TField *field = m_link->Field();
    m_loading = true;
    LoadStoredText(*document(), field ? field->AsString() : QString());
    m_loading = false;
}

void DBRichEdit::writeValue()
{
    const QString stored = StoredTextOf(*document());
    // An empty document is stored as a null value rather than an empty string.
    m_link->Field()->SetValue(stored.isEmpty() ? QVariant() : QVariant(stored));
}

// A change starts only on the first user edit after the link was last unmodified; loads under
// m_loading never start one.
void DBRichEdit::onTextChanged()
{
    // A refused edit has already put the field's text back.
    if (!m_loading && !m_link->Modified())
        m_link->BeginUserChange();
}

bool DBRichEdit::OpenEditor()
{
    RichEditWindow window(this);
    window.setWindowTitle(m_editorCaption);
    window.SetPrintJobName(m_printJobName);
    window.SetStoredText(StoredTextOf(*document()));
    window.SetReadOnly(isReadOnly());
    // Nothing changes when the window is cancelled, the control is read-only or the window's text
    // was not modified.
    if (window.exec() != QDialog::Accepted || isReadOnly() || !window.Modified())
        return false;
    if (!m_link->BeginUserChange())
        return false;
    // Loaded under m_loading so onTextChanged does not start a second change, then committed
    // straight away.
    m_loading = true;
    LoadStoredText(*document(), window.Html());
    m_loading = false;
    m_link->CommitChange();
    return true;
}

void DBRichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The unique_ptr deletes the menu when the handler returns, after exec has finished.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // Formatting and Replace are disabled when read-only; Find stays on, and the editor window
    // opens read-only.
    const bool editable = !isReadOnly();
    menu->addSeparator();
    menu->addAction(tr("&Font..."), this,
            [this] {
                bool ok = false;
                const QFont font = QFontDialog::getFont(&ok, currentFont(), this);
                if (ok)
                    ApplyFont(this, font);
            })
        ->setEnabled(editable);
    QAction *bullets = menu->addAction(tr("&Bullet Style"), this, [this](bool on) { SetBullets(this, on); });
    bullets->setCheckable(true);
    bullets->setChecked(HasBullets(this));
    bullets->setEnabled(editable);
    QMenu *paragraph = menu->addMenu(tr("&Paragraph"));
    paragraph->setEnabled(editable);
    paragraph->addAction(tr("Align &Left"), this, [this] { SetParagraphAlignment(this, Qt::AlignLeft); });
    paragraph->addAction(tr("&Center"), this, [this] { SetParagraphAlignment(this, Qt::AlignHCenter); });
    paragraph->addAction(tr("Align &Right"), this, [this] { SetParagraphAlignment(this, Qt::AlignRight); });
    menu->addSeparator();
    menu->addAction(tr("Fi&nd..."), this, [this] { RichTextFindDialog(this, false, this).exec(); });
    menu->addAction(tr("R&eplace..."), this, [this] { RichTextFindDialog(this, true, this).exec(); })
        ->setEnabled(editable);
    menu->addSeparator();
    menu->addAction(tr("Edit in &Window..."), this, &DBRichEdit::OpenEditor);
    menu->exec(event->globalPos());
}

void DBRichEdit::mouseDoubleClickEvent(QMouseEvent *)
{
    // Queued: the window's own event loop should not run inside the mouse handler.
    QTimer::singleShot(0, this, &DBRichEdit::OpenEditor);
}

void DBRichEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    WriteOnLeaving(this, *m_link, event);
}
