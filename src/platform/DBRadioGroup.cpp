/*
 * A group box of radio buttons bound to a field, where the control, not Qt, decides which button
 * is checked. The button group is non-exclusive, each button has auto-exclusive off, and
 * SetItemIndex checks only the chosen one. showValue finds the button whose value matches the
 * field, writeValue stores the chosen value, and a click is committed through the link at once.
 */
#include "platform/DBRadioGroup.h"

#include "data/DataSource.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

DBRadioGroup::DBRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    m_link = new BoundFieldLink(
        this, {[this] { showValue(); }, [this] { writeValue(); }, [this](bool readOnly) { applyReadOnly(readOnly); }});
    m_group = new QButtonGroup(this);
    m_group->setExclusive(false); // lets a value that matches no button show none chosen
    m_layout = new QGridLayout(this);
    connect(m_group, &QButtonGroup::idClicked, this, &DBRadioGroup::onClicked);
}

DBRadioGroup::DBRadioGroup(const QString &caption, TDataSource *source, const QString &fieldName, QWidget *parent)
    : DBRadioGroup(parent)
{
    setTitle(caption);
    m_link->Bind(source, fieldName);
}

void DBRadioGroup::SetItems(const QStringList &captions, const QStringList &values)
{
    // Old buttons are removed and deleted before the new ones get ids equal to their index, which
    // SetItemIndex and Button rely on.
    for (QAbstractButton *button : m_group->buttons()) {
        m_group->removeButton(button);
        delete button;
    }
    m_captions = captions;
    m_values = values;
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i), this);
        button->setAutoExclusive(false);
        m_group->addButton(button, i);
    }
    layOutButtons();
    m_chosen = -1;
    // Nothing is chosen until Reset has the link show the field against the new values. The saved
    // read-only state is then applied to the new buttons.
    m_link->Reset();
    applyReadOnly(m_readOnly);
}

void DBRadioGroup::SetColumns(int columns)
{
    m_columns = std::max(1, columns);
    layOutButtons();
}

void DBRadioGroup::layOutButtons()
{
    const int count = int(m_captions.size());
    // Rows are the item count divided by the columns, rounded up, and buttons fill each column top
    // to bottom. Five items in two columns give three rows: items 0 to 2 in column 0, and items 3
    // and 4 in column 1.
    const int rows = (count + m_columns - 1) / m_columns;
    for (int i = 0; i < count; ++i)
        m_layout->addWidget(Button(i), i % std::max(rows, 1), i / std::max(rows, 1));
}

QRadioButton *DBRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

QString DBRadioGroup::valueAt(int index) const
{
    if (index < 0 || index >= m_captions.size())
        return QString();
    // When the value list is shorter than the captions, the remaining buttons store their
    // captions.
    return index < m_values.size() ? m_values.at(index) : m_captions.at(index);
}

int DBRadioGroup::ItemIndex() const
{
    return m_chosen;
}

void DBRadioGroup::SetItemIndex(int index)
{
    m_chosen = index >= 0 && index < m_captions.size() ? index : -1;
    for (int i = 0; i < m_captions.size(); ++i)
        Button(i)->setChecked(i == m_chosen);
}

QString DBRadioGroup::Value() const
{
    return valueAt(m_chosen);
}

void DBRadioGroup::showValue()
{
    const TField *field = m_link->Field();
    const QString value = field ? field->AsString() : QString();
    int index = -1;
    // An empty field value chooses no button, even one that stores an empty value.
    for (int i = 0; i < m_captions.size() && index < 0 && !value.isEmpty(); ++i) {
        if (valueAt(i) == value)
            index = i;
    }
    SetItemIndex(index);
}

void DBRadioGroup::writeValue()
{
    m_link->Field()->SetAsString(Value());
}

void DBRadioGroup::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Read-only lets mouse clicks pass through rather than disabling the buttons; a key can still
    // click one, and onClicked undoes it.
    for (QAbstractButton *button : m_group->buttons())
        button->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
}

// The button has already toggled itself; the group decides what stays chosen.
void DBRadioGroup::onClicked(int index)
{
    const int before = m_chosen;
    if (m_readOnly || !m_link->BeginUserChange()) {
        SetItemIndex(before);
        return;
    }
    SetItemIndex(index);
    // If the field refuses the value, Reset shows the field's value again.
    if (!m_link->CommitChange())
        m_link->Reset();
    emit changed();
}
