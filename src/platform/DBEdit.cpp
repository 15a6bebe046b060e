/*
 * A one-line edit bound to a field through a BoundFieldLink. showValue fills the box from the
 * field's display text and sets alignment and length to suit the field. writeValue checks the text
 * against the picture mask and stores it as a string, and each user edit starts a change on the
 * link. m_shownText lets writeValue skip a box the user left untouched.
 */
#include "platform/DBEdit.h"

#include "data/DataSource.h"
#include "platform/PictureMask.h"
#include "platform/WholeCharacters.h"

#include <QFocusEvent>
#include <QKeyEvent>

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent)
{
    m_link = new BoundFieldLink(
        this, {[this] { showValue(); }, [this] { writeValue(); }, [this](bool readOnly) { setReadOnly(readOnly); }});
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
    SignalRefusedKeys(this);
}

DBEdit::DBEdit(TDataSource *source, const QString &fieldName, QWidget *parent) : DBEdit(parent)
{
    m_link->Bind(source, fieldName);
}

void DBEdit::SetPictureMask(const QString &mask)
{
    m_pictureMask = mask;
    // The old validator is deleted only after setValidator has replaced it, so the edit never
    // holds a pointer to a deleted validator.
    QValidator *old = const_cast<QValidator *>(validator());
    // A number longer than the mask is let in, for the field to refuse with its range.
    setValidator(
        mask.isEmpty() ? nullptr : new TPictureMaskValidator(mask, this, TPictureMaskValidator::Length::FieldRange));
    delete old;
}

void DBEdit::showValue()
{
    const TField *field = m_link->Field();
    const bool numeric = field && IsNumericKind(field->Kind());
    setAlignment(numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // A text field with a size limits typing to that size; any other field gets 32767, QLineEdit's
    // default maximum.
    setMaxLength(field && field->Kind() == TFieldKind::Text && field->Size() > 0 ? field->Size() : 32767);
    m_shownText = field ? field->DisplayText() : QString();
    setText(m_shownText);
}

void DBEdit::writeValue()
{
    if (text() == m_shownText)
        return;
    TField &field = *m_link->Field();
    // The mask check runs before SetAsString, so text the mask refuses never reaches the field.
    CheckAgainstPicture(field, m_pictureMask, text());
    field.SetAsString(text());
}

void DBEdit::onTextEdited()
{
    KeepWholeCharacters(*this);
    m_link->BeginUserChange();
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_link->Modified() && m_link->Bound()) {
        m_link->Reset();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    WriteOnLeaving(this, *m_link, event);
}
