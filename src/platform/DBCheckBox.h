#pragma once

#include "platform/BoundFieldLink.h"

#include <QCheckBox>

class TDataSource;
class TField;

// A check box on a field: ticked stores ValueChecked ("1" unless set), cleared stores
// ValueUnchecked ("0"). A field holding neither shows the box cleared. A click is
// written at once.
class DBCheckBox : public QCheckBox, public BoundFieldAccess
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    DBCheckBox(const QString &caption, TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);


    const QString &ValueChecked() const { return m_valueChecked; }
    const QString &ValueUnchecked() const { return m_valueUnchecked; }
    void SetValues(const QString &checked, const QString &unchecked);

protected:
    void nextCheckState() override;

private:
    void showValue();
    void writeValue();

    QString m_valueChecked = QStringLiteral("1");
    QString m_valueUnchecked = QStringLiteral("0");
    bool m_readOnly = false;
};
