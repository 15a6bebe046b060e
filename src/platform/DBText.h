#pragma once

#include "platform/BoundFieldLink.h"

#include <QLabel>

class TDataSource;
class TField;

// Read-only text of a field, as grids show it (numbers by their display format).
class DBText : public QLabel
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);
    DBText(TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_link->DataSource(); }
    void SetDataSource(TDataSource *source) { m_link->SetDataSource(source); }
    const QString &DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &fieldName) { m_link->SetFieldName(fieldName); }
    TField *Field() const { return m_link->Field(); }

private:
    void showValue();

    BoundFieldLink *m_link;
};
