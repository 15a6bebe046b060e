/*
 * Ties a check box to a field through a BoundFieldLink, whose hooks show the field as ticked or
 * cleared, write back the stored value for the new state, and record the read-only switch.
 * nextCheckState consults that switch before letting a click through.
 */
#include "platform/DBCheckBox.h"

#include "data/DataSource.h"

DBCheckBox::DBCheckBox(QWidget *parent) : QCheckBox(parent)
{
    m_link = new BoundFieldLink(
        this, {[this] { showValue(); }, [this] { writeValue(); }, [this](bool readOnly) { m_readOnly = readOnly; }});
}

DBCheckBox::DBCheckBox(const QString &caption, TDataSource *source, const QString &fieldName, QWidget *parent)
    : DBCheckBox(parent)
{
    setText(caption);
    m_link->Bind(source, fieldName);
}

void DBCheckBox::SetValues(const QString &checked, const QString &unchecked)
{
    m_valueChecked = checked;
    m_valueUnchecked = unchecked;
    m_link->Reset();
}

void DBCheckBox::showValue()
{
    const TField *field = m_link->Field();
    const QString value = field ? field->AsString().trimmed() : QString();
    // The comparison ignores letter case and surrounding spaces, so a field holding " yes " ticks
    // a box whose ValueChecked is "YES"; an empty field never ticks.
    setChecked(!value.isEmpty() && value.compare(m_valueChecked, Qt::CaseInsensitive) == 0);
}

void DBCheckBox::writeValue()
{
    m_link->Field()->SetAsString(isChecked() ? m_valueChecked : m_valueUnchecked);
}

// A click or the space bar: only a box whose field can be written changes.
void DBCheckBox::nextCheckState()
{
    if (m_readOnly || !m_link->BeginUserChange())
        return;
    QCheckBox::nextCheckState();
    // A refused write puts the box back on the field's value.
    if (!m_link->CommitChange())
        m_link->Reset();
}
