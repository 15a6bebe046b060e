#pragma once

#include "data/FieldValue.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>

class TDataSet;

enum class TFieldCategory {
    Data, // a column of the dataset's rows
    Calculated, // filled per row by the dataset's OnCalcFields
    Lookup, // a value of another dataset, found by key fields
};

// One field of a dataset: typed access to the value of the current row, and how grids
// and edits present it. Data fields are made from the columns of each open: their
// presentation starts from the defaults again each time, and the objects stay the same
// while the columns do (new columns, new objects). Calculated and lookup fields are
// defined once and keep their settings.
class TField
{
public:
    TField(TDataSet &dataSet, QString fieldName, TFieldKind kind, TFieldCategory category);
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;

    TDataSet &DataSet() const { return m_dataSet; }
    const QString &FieldName() const { return m_fieldName; }
    TFieldKind Kind() const { return m_kind; }
    TFieldCategory Category() const { return m_category; }
    // Calculated and lookup fields: filled by the dataset, never typed in.
    bool Calculated() const { return m_category != TFieldCategory::Data; }
    bool ReadOnly() const { return m_readOnly || Calculated(); }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Text width in characters from the schema; 0 when not a text of fixed width.
    int Size() const { return m_size; }
    // An amount of money: a value set here is cut to whole cents, so no more decimals
    // than the program shows ever reach the database.
    bool Money() const { return m_money; }

    // The value in the current row (or, inside OnCalcFields, in the row being
    // calculated). Writing needs the dataset in edit or insert state; a value the kind
    // cannot read, or a number outside MinValue..MaxValue, is refused with an
    // EDatabaseError and the field keeps its value.
    QVariant Value() const;
    void SetValue(const QVariant &value);
    bool IsNull() const { return Value().isNull(); }
    void Clear() { SetValue(QVariant()); }
    QString AsString() const;
    void SetAsString(const QString &text) { SetValue(text); }
    qlonglong AsInteger() const;
    void SetAsInteger(qlonglong value) { SetValue(value); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    QDate AsDate() const;
    void SetAsDate(const QDate &date) { SetValue(date); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &dateTime) { SetValue(dateTime); }
    // The value as a grid shows it: numbers by DisplayFormat when one is set.
    QString DisplayText() const { return DisplayTextOf(Value()); }
    QString DisplayTextOf(const QVariant &value) const;
    QString TextOf(const QVariant &value) const;

    // Presentation. Index is the position among all fields; setting it moves the field.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    int Index() const;
    void SetIndex(int index);
    const QString &DisplayLabel() const { return m_displayLabel; }
    void SetDisplayLabel(const QString &label);
    int DisplayWidth() const { return m_displayWidth; }
    void SetDisplayWidth(int width);
    const QString &DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format);
    // Permitted range of a number; checked only when either bound is not zero.
    double MinValue() const { return m_minValue; }
    void SetMinValue(double value) { m_minValue = value; }
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double value) { m_maxValue = value; }

    // Lookup fields: the value of LookupResultField in the row of LookupDataSet whose
    // LookupKeyFields equal this dataset's KeyFields (names separated by ';').
    const QString &KeyFields() const { return m_keyFields; }
    TDataSet *LookupDataSet() const;
    const QString &LookupKeyFields() const { return m_lookupKeyFields; }
    const QString &LookupResultField() const { return m_lookupResultField; }
    void SetLookup(const QString &keyFields, TDataSet *lookupDataSet, const QString &lookupKeyFields,
        const QString &lookupResultField);

private:
    friend class TDataSet;
    void resetPresentation();
    void checkRange(const QVariant &value) const;
    void layoutChanged();

    TDataSet &m_dataSet;
    QString m_fieldName;
    TFieldKind m_kind;
    TFieldCategory m_category;
    int m_size = 0;
    bool m_money = false;
    int m_slot = -1; // position of the value in the dataset's record buffer

    bool m_readOnly = false;
    bool m_visible = true;
    QString m_displayLabel;
    int m_displayWidth = 0;
    QString m_displayFormat;
    double m_minValue = 0;
    double m_maxValue = 0;

    QString m_keyFields;
    QPointer<TDataSet> m_lookupDataSet;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
};
