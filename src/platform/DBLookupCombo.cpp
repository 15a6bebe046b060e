/*
 * A combo box whose items are rebuilt from another dataset's rows, showing the display field as
 * text and holding the key field as item data. Changes to the list dataset only set m_stale, and
 * the rebuild waits until ensureItems is called. m_filling keeps the rebuild's own changes from
 * marking the list stale again.
 */
#include "platform/DBLookupCombo.h"

#include "data/DataSource.h"

DBLookupCombo::DBLookupCombo(QWidget *parent) : DBComboBox(parent), m_listSource(new TDataSource(this))
{
    connect(m_listSource, &TDataSource::dataSetChanged, this, &DBLookupCombo::markStale);
    connect(m_listSource, &TDataSource::rowsInserted, this, &DBLookupCombo::markStale);
    connect(m_listSource, &TDataSource::rowsRemoved, this, &DBLookupCombo::markStale);
    connect(m_listSource, &TDataSource::dataChanged, this, [this](TField *field) {
        // Only changes that name a field mark the list stale here; changes without a field are
        // left to the other connected signals.
        if (field)
            markStale();
    });
    // A post or cancel changes values without a field of its own being named.
    connect(m_listSource, &TDataSource::stateChanged, this, &DBLookupCombo::markStale);
}

DBLookupCombo::DBLookupCombo(TDataSource *source, const QString &fieldName, QWidget *parent) : DBLookupCombo(parent)
{
    SetDataSource(source);
    SetDataField(fieldName);
}

void DBLookupCombo::SetLookup(TDataSet *listDataSet, const QString &keyField, const QString &displayField)
{
    m_keyField = keyField;
    m_displayField = displayField;
    m_listSource->SetDataSet(listDataSet);
    markStale();
    // Resetting the link shows the bound value again against the new list.
    link()->Reset();
}

TDataSet *DBLookupCombo::LookupDataSet() const
{
    return m_listSource->DataSet();
}

void DBLookupCombo::markStale()
{
    if (!m_filling)
        m_stale = true;
}

void DBLookupCombo::ensureItems()
{
    if (m_stale && !m_filling)
        fillItems();
}

// Reads the list dataset's rows where they are, without moving its current row.
void DBLookupCombo::fillItems()
{
    m_filling = true;
    m_stale = false;
    // The current item's key is saved before the items are cleared and passed to SetValue after
    // the refill, so the same key is chosen again when it is still among the rows.
    const int shown = currentIndex();
    const QString shownValue = shown < 0 ? QString() : itemData(shown).toString();
    ClearItems();
    TDataSet *list = LookupDataSet();
    const TField *key = list && list->Active() ? list->FindField(m_keyField) : nullptr;
    const TField *display = list && list->Active() ? list->FindField(m_displayField) : nullptr;
    // With the list dataset inactive, or either field name not found, the combo is left with no
    // items.
    if (key && display) {
        const int rows = list->RecordCount();
        for (int row = 0; row < rows; ++row)
            AddItem(list->displayTextAt(row, *display), key->TextOf(list->valueAt(row, *key)));
    }
    m_filling = false;
    SetValue(shownValue);
}
