#pragma once

#include "platform/BoundFieldLink.h"

#include <QLabel>

class TDataSource;
class TField;

// Read-only text of a field, as grids show it (numbers by their display format).
class DBText : public QLabel, public BoundFieldAccess
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);
    DBText(TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);


private:
    void showValue();

};
