/*
 * Ties a drop-down list to a field through a BoundFieldLink, whose hooks call showValue,
 * writeValue and applyReadOnly. Each item keeps its caption as text and its stored value as item
 * data. Value and SetValue translate between the field's value and the shown item, calling
 * ensureItems first so a subclass can fill the list late. A pick starts the edit and commits at
 * once; typing only starts the edit, and the text is written on leaving or when the dataset asks.
 * While read-only the popup, the wheel and every key but Tab and Backtab are blocked.
 */
#include "platform/DBComboBox.h"

#include "data/DataSource.h"
#include "platform/WholeCharacters.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent)
{
    m_link = new BoundFieldLink(
        this, {[this] { showValue(); }, [this] { writeValue(); }, [this](bool readOnly) { applyReadOnly(readOnly); }});
    // Typed text is never added as an item, so text that names no item stays a free value.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, &DBComboBox::onActivated);
}

DBComboBox::DBComboBox(TDataSource *source, const QString &fieldName, QWidget *parent) : DBComboBox(parent)
{
    m_link->Bind(source, fieldName);
}

void DBComboBox::SetStyle(ListStyle style)
{
    if (m_style == style)
        return;
    m_style = style;
    // Read under the old style, because setEditable changes how Value resolves; it is put back
    // under the new style.
    const QString value = Value();
    setEditable(style == ListStyle::Typed);
    if (QLineEdit *edit = lineEdit()) {
        edit->setReadOnly(m_readOnly);
        // The line edit that becomes editable here needs the current read-only state and the edit
        // signal, since it starts without either.
        connect(edit, &QLineEdit::textEdited, this, &DBComboBox::onTextEdited);
    }
    SetValue(value);
}

void DBComboBox::SetSorted(bool sorted)
{
    if (m_sorted == sorted)
        return;
    m_sorted = sorted;
    // Turning sorting off keeps the current order; turning it on re-inserts every item through
    // AddItem so each lands at its sorted place.
    if (!sorted)
        return;
    QList<std::pair<QString, QString>> items;
    for (int i = 0; i < count(); ++i)
        items.append({itemText(i), itemData(i).toString()});
    const QString value = Value();
    ClearItems();
    for (const auto &[caption, itemValue] : std::as_const(items))
        AddItem(caption, itemValue);
    SetValue(value);
}

void DBComboBox::SetItems(const QStringList &items)
{
    ClearItems();
    for (const QString &item : items) {
        const qsizetype tab = item.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            AddItem(item);
        else
            AddItem(item.left(tab), item.mid(tab + 1));
    }
    m_link->Reset();
}

void DBComboBox::AddItem(const QString &caption, const QString &value)
{
    // Only a null value, the default, falls back to the caption.
    const QString stored = value.isNull() ? caption : value;
    insertItem(m_sorted ? sortedPosition(caption) : count(), caption, stored);
}

void DBComboBox::ClearItems()
{
    // clear() would also wipe an editable list's text, so the text is saved and restored.
    const QString typed = isEditable() ? currentText() : QString();
    clear();
    if (isEditable())
        setEditText(typed);
}

int DBComboBox::sortedPosition(const QString &caption) const
{
    int at = 0;
    // Goes past every caption that is equal or lower, letter case ignored, so equal captions keep
    // their order: with "apple" and "Banana", adding "banana" lands at index 2.
    while (at < count() && itemText(at).compare(caption, Qt::CaseInsensitive) <= 0)
        ++at;
    return at;
}

int DBComboBox::indexOfValue(const QString &value) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toString() == value)
            return i;
    }
    return -1;
}

int DBComboBox::indexOfCaption(const QString &caption) const
{
    // An exact match wins over a case-insensitive one, even when the latter comes first in the
    // list.
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == caption)
            return i;
    }
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString DBComboBox::CaptionOf(const QString &value) const
{
    // ensureItems may fill the list, so it is not const; hence the cast.
    const_cast<DBComboBox *>(this)->ensureItems();
    const int index = indexOfValue(value);
    return index < 0 ? QString() : itemText(index);
}

QString DBComboBox::Value() const
{
    const_cast<DBComboBox *>(this)->ensureItems();
    // A pick-only list stands on its current item's value, or on empty when no item is current.
    if (!isEditable())
        return currentIndex() < 0 ? QString() : itemData(currentIndex()).toString();
    const QString typed = currentText();
    // A typed list stands on the current item while its caption still matches the text, then on
    // any item with that caption, and otherwise on the typed text itself.
    if (currentIndex() >= 0 && itemText(currentIndex()) == typed)
        return itemData(currentIndex()).toString();
    const int named = indexOfCaption(typed);
    return named < 0 ? typed : itemData(named).toString();
}

void DBComboBox::SetValue(const QString &value)
{
    ensureItems();
    // An empty value selects no item, even one that stores an empty value; a typed list then shows
    // the value as its text.
    const int index = value.isEmpty() ? -1 : indexOfValue(value);
    setCurrentIndex(index);
    if (isEditable() && index < 0)
        setEditText(value);
}

void DBComboBox::showValue()
{
    const TField *field = m_link->Field();
    if (QLineEdit *edit = lineEdit())
        edit->setMaxLength(field && field->Kind() == TFieldKind::Text && field->Size() > 0 ? field->Size() : 32767);
    // Kept so that writeValue leaves the field untouched while the list still stands on what was
    // shown.
    m_shownValue = field ? field->AsString() : QString();
    SetValue(m_shownValue);
}

void DBComboBox::writeValue()
{
    const QString value = Value();
    if (value == m_shownValue)
        return;
    m_link->Field()->SetAsString(value);
}

void DBComboBox::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(readOnly);
}

void DBComboBox::onActivated()
{
    // Starting the edit may start a new row whose defaults fill this list afresh; the
    // user's pick is what the row gets.
    const QString picked = Value();
    if (!m_link->BeginUserChange())
        return;
    if (Value() != picked)
        SetValue(picked);
    // A refused write shows the field's value again; changed is still emitted.
    if (!m_link->CommitChange())
        m_link->Reset();
    emit changed();
}

void DBComboBox::onTextEdited()
{
    QLineEdit *edit = lineEdit();
    if (edit)
        KeepWholeCharacters(*edit);
    // Captured before starting the edit, because a new row's defaults may reset the text; the
    // user's typing and cursor are then restored over them.
    const QString typed = currentText();
    const int cursor = edit ? edit->cursorPosition() : 0;
    if (!m_link->BeginUserChange())
        return;
    if (edit && currentText() != typed) {
        setEditText(typed);
        edit->setCursorPosition(cursor);
    }
    emit changed();
}

void DBComboBox::showPopup()
{
    if (m_readOnly)
        return;
    ensureItems();
    QComboBox::showPopup();
}

void DBComboBox::keyPressEvent(QKeyEvent *event)
{
    // Tab and Backtab still pass, so the user can leave a read-only list by keyboard.
    const bool navigation = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (m_readOnly && !navigation) {
        event->ignore();
        return;
    }
    // Escape with a pending change on a bound list shows the field's value again and is consumed;
    // otherwise it reaches the base class.
    if (event->key() == Qt::Key_Escape && m_link->Modified() && m_link->Bound()) {
        m_link->Reset();
        return;
    }
    ensureItems();
    // Checked before the base class handles the key; the list drops down only when pick-only and
    // closed.
    const bool typing = !event->text().isEmpty() && event->text().at(0).isPrint();
    QComboBox::keyPressEvent(event);
    if (m_autoDropDown && typing && !isEditable() && !view()->isVisible())
        showPopup();
}

void DBComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // The base class handles the focus loss first; then a pending change is written or the user is
    // brought back.
    WriteOnLeaving(this, *m_link, event);
}
