#pragma once

#include "platform/BoundFieldLink.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;
class TDataSource;
class TField;

// A captioned group of radio buttons on a field. Each button stores the value given for
// it ("No sales tax" stores "NONE"); a button without a value of its own stores its
// caption. A field holding none of the values shows no button chosen. A choice is written
// at once. Buttons fill the given number of columns, top to bottom.
class DBRadioGroup : public QGroupBox, public BoundFieldAccess
{
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget *parent = nullptr);
    DBRadioGroup(const QString &caption, TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);


    // Captions and the values they store, in button order.
    void SetItems(const QStringList &captions, const QStringList &values = {});
    QStringList Items() const { return m_captions; }
    QStringList Values() const { return m_values; }
    int Columns() const { return m_columns; }
    void SetColumns(int columns);

    int ItemIndex() const; // -1 when none is chosen
    void SetItemIndex(int index);
    QString Value() const; // what the chosen button stores; empty when none
    QRadioButton *Button(int index) const;

signals:
    // The user chose a button.
    void changed();

private:
    QString valueAt(int index) const;
    void layOutButtons();
    void showValue();
    void writeValue();
    void applyReadOnly(bool readOnly);
    void onClicked(int index);

    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QStringList m_captions;
    QStringList m_values;
    int m_columns = 1;
    int m_chosen = -1;
    bool m_readOnly = false;
};
