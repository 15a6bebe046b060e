#pragma once

#include "platform/DBComboBox.h"

#include <QPointer>

class TDataSet;
class TDataSource;

// A pick-only list whose items are the rows of another dataset: it shows their display
// field and stores their key field in its own field (an agent's name shown, the agent's
// number stored). The items follow the list dataset as it is reopened or changed.
class DBLookupCombo : public DBComboBox
{
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget *parent = nullptr);
    DBLookupCombo(TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void SetLookup(TDataSet *listDataSet, const QString &keyField, const QString &displayField);
    TDataSet *LookupDataSet() const;
    const QString &LookupKeyField() const { return m_keyField; }
    const QString &LookupDisplayField() const { return m_displayField; }

protected:
    void ensureItems() override;

private:
    void markStale();
    void fillItems();

    TDataSource *m_listSource;
    QString m_keyField;
    QString m_displayField;
    bool m_stale = true;
    bool m_filling = false;
};
