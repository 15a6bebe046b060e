/*
 * TField is one column of a TDataSet. It holds presentation settings and converts values, while
 * the value itself is read and written through the data set given at construction. A write is
 * converted to the field's kind, range-checked and truncated to cents for money before it reaches
 * the data set. Reads turn the stored value into text or a requested kind. Changes to visibility,
 * label, width or format raise a LayoutChange event on the data set.
 */
#include "data/Field.h"

#include "data/DataSet.h"
#include "data/DatabaseError.h"
#include "data/DisplayFormat.h"
#include "data/FieldRange.h"
#include "data/Money.h"

namespace {

// A text column defaults to its size, or 20 when it has none; a date-time to 19; every other kind
// to 10.
int defaultDisplayWidth(TFieldKind kind, int size)
{
    switch (kind) {
    case TFieldKind::Text:
        return size > 0 ? size : 20;
    case TFieldKind::DateTime:
        return 19;
    default:
        return 10;
    }
}

} // namespace

TField::TField(TDataSet &dataSet, QString fieldName, TFieldKind kind, TFieldCategory category)
    : m_dataSet(dataSet), m_fieldName(std::move(fieldName)), m_kind(kind), m_category(category)
{
    // The constructor and a later reset share one routine, so both produce the same defaults.
    resetPresentation();
}

void TField::resetPresentation()
{
    m_readOnly = false;
    m_visible = true;
    m_displayLabel = m_fieldName;
    m_displayWidth = defaultDisplayWidth(m_kind, m_size);
    m_displayFormat.clear();
    // Both bounds at zero means no range is checked.
    m_minValue = 0;
    m_maxValue = 0;
}

QVariant TField::Value() const
{
    return m_dataSet.fieldValue(*this);
}

void TField::SetValue(const QVariant &value)
{
    bool ok = false;
    // A value that cannot be converted throws before the data set is touched. The range is then
    // checked on the converted value, and a null money value is stored as null.
    QVariant converted = ToKind(m_kind, value, &ok);
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("'%1' is not a valid value for field '%2'.").arg(value.toString(), m_displayLabel), 0,
            false);
    checkRange(converted);
    if (m_money && !converted.isNull())
        converted = TruncateToCents(converted.toDouble());
    m_dataSet.setFieldValue(*this, converted);
}

void TField::checkRange(const QVariant &value) const
{
    // The range applies only to non-null numeric values, and only when some bound is non-zero.
    // With min 0 and max 100, a value of 150 throws. A range of exactly 0 to 0 therefore cannot be
    // enforced.
    if (!IsNumericKind(m_kind) || value.isNull() || (m_minValue == 0 && m_maxValue == 0))
        return;
    const double number = value.toDouble();
    if (number < m_minValue || number > m_maxValue)
        throw EDatabaseError(OutOfRangeText(number, m_displayLabel, m_minValue, m_maxValue), 0, false);
}

QString TField::TextOf(const QVariant &value) const
{
    if (value.isNull())
        return QString();
    switch (m_kind) {
    case TFieldKind::Number:
        return NumberText(value.toDouble());
    case TFieldKind::Date:
        return DateText(value.toDate());
    case TFieldKind::DateTime:
        return DateTimeText(value.toDateTime());
    case TFieldKind::Blob:
        // Blob bytes are read as UTF-8 text.
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

QString TField::DisplayTextOf(const QVariant &value) const
{
    // The display format is used only for a non-null numeric value when a format is set; anything
    // else falls back to TextOf, which gives an empty text for null.
    if (!value.isNull() && IsNumericKind(m_kind) && !m_displayFormat.isEmpty())
        return FormatFloat(m_displayFormat, value.toDouble());
    return TextOf(value);
}

QString TField::AsString() const
{
    return TextOf(Value());
}

qlonglong TField::AsInteger() const
{
    bool ok = false;
    const QVariant value = ToKind(TFieldKind::Integer, Value(), &ok);
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("'%1' is not a valid integer value for field '%2'.").arg(AsString(), m_displayLabel), 0,
            false);
    return value.toLongLong();
}

double TField::AsFloat() const
{
    bool ok = false;
    const QVariant value = ToKind(TFieldKind::Number, Value(), &ok);
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("'%1' is not a valid floating point value for field '%2'.").arg(AsString(), m_displayLabel),
            0, false);
    return value.toDouble();
}

QDate TField::AsDate() const
{
    // Unlike AsInteger and AsFloat, the date readers pass no success flag, so a failed conversion
    // does not throw here.
    return ToKind(TFieldKind::Date, Value()).toDate();
}

QDateTime TField::AsDateTime() const
{
    return ToKind(TFieldKind::DateTime, Value()).toDateTime();
}

void TField::SetVisible(bool visible)
{
    // Setting the same visibility raises no event. A new label, width or format raises one even
    // when unchanged.
    if (m_visible == visible)
        return;
    m_visible = visible;
    layoutChanged();
}

int TField::Index() const
{
    return m_dataSet.fieldIndex(*this);
}

void TField::SetIndex(int index)
{
    m_dataSet.moveField(*this, index);
}

void TField::SetDisplayLabel(const QString &label)
{
    m_displayLabel = label;
    layoutChanged();
}

void TField::SetDisplayWidth(int width)
{
    m_displayWidth = width;
    layoutChanged();
}

void TField::SetDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    layoutChanged();
}

TDataSet *TField::LookupDataSet() const
{
    return m_lookupDataSet;
}

void TField::SetLookup(
    const QString &keyFields, TDataSet *lookupDataSet, const QString &lookupKeyFields, const QString &lookupResultField)
{
    m_keyFields = keyFields;
    m_lookupDataSet = lookupDataSet;
    // Storing a lookup raises no layout event.
    m_lookupKeyFields = lookupKeyFields;
    m_lookupResultField = lookupResultField;
}

void TField::layoutChanged()
{
    // Every presentation change is reported to the data set as a LayoutChange event.
    m_dataSet.DataEvent(TDataEvent::LayoutChange);
}
