/*
 * Converts values between what the driver, the user and the field layer hold. ToKind is the entry
 * for incoming values: a value already in the kind's representation passes through, NULL and blank
 * non-text values become NULL, and everything else goes to a per-kind converter that reports
 * success through its ok flag. Dates are tried as ISO first, then in the program's short date
 * format with optional padding, and date-times always end in local time. The text functions go the
 * other way, using ShortDateFormat and DecimalCharacter, and ToDatabase prepares a date-time for
 * binding.
 */
#include "data/FieldValue.h"

#include "trace/ProgramValues.h"

#include <QDateTime>
#include <cmath>

namespace {

// The program's short date format ("mm/dd/yyyy" and its two siblings) in Qt's syntax,
// padded for writing, lenient for reading.
QString qtDateFormat()
{
    // Only lowercase 'm' is turned to 'M': "mm/dd/yyyy" becomes "MM/dd/yyyy", because Qt reads
    // lowercase "mm" as minutes.
    QString format = ShortDateFormat;
    return format.replace(QLatin1Char('m'), QLatin1Char('M'));
}

QString lenientDateFormat()
{
    // Single 'M' and 'd' read one or two digits, so a month or day written without its leading
    // zero is accepted too.
    return qtDateFormat()
        .replace(QLatin1String("MM"), QLatin1String("M"))
        .replace(QLatin1String("dd"), QLatin1String("d"));
}

QDateTime parseDateTime(QString text)
{
    // ISO with milliseconds is tried first; otherwise the text is split at its first space into a
    // short-format date and an optional ISO time, with midnight when no time follows.
    QDateTime result = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!result.isValid()) {
        const QString datePart = text.section(QLatin1Char(' '), 0, 0);
        const QString timePart = text.section(QLatin1Char(' '), 1);
        const QDate date = QDate::fromString(datePart, lenientDateFormat());
        const QTime time = timePart.isEmpty() ? QTime(0, 0) : QTime::fromString(timePart, Qt::ISODate);
        if (date.isValid() && time.isValid())
            result = QDateTime(date, time);
    }
    // A result carrying UTC or an offset is moved to local time, so every caller gets wall-clock
    // time.
    if (result.isValid() && result.timeSpec() != Qt::LocalTime)
        result = result.toLocalTime();
    return result;
}

QDate parseDate(const QString &text)
{
    // Only the first ten characters are tried as an ISO date, so an ISO date-time text also yields
    // its date at this step.
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text, lenientDateFormat());
    if (!date.isValid())
        date = parseDateTime(text).date();
    return date;
}

QVariant toInteger(const QVariant &value, bool &ok)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(qlonglong(std::llround(value.toDouble(&ok))));
    case QMetaType::QString: {
        // Text must be a whole number after trimming; "12.5" fails and yields NULL.
        const qlonglong number = value.toString().trimmed().toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    default: {
        const qlonglong number = value.toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    }
}

QVariant toNumber(const QVariant &value, bool &ok)
{
    if (value.metaType().id() != QMetaType::QString) {
        const double number = value.toDouble(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    QString text = value.toString().trimmed();
    // The program's decimal character becomes a point before parsing: with ',' the text "7,25"
    // turns into "7.25" and reads as 7.25.
    if (DecimalCharacter != QLatin1String("."))
        text.replace(DecimalCharacter, QLatin1String("."));
    const double number = text.toDouble(&ok);
    return ok ? QVariant(number) : QVariant();
}

QVariant toDate(const QVariant &value, bool &ok)
{
    QDate date;
    if (value.metaType().id() == QMetaType::QDate)
        date = value.toDate();
    else if (value.metaType().id() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else
        date = parseDate(value.toString().trimmed());
    // Success depends only on whether a valid date came out.
    ok = date.isValid();
    return ok ? QVariant(date) : QVariant();
}

QVariant toDateTime(const QVariant &value, bool &ok)
{
    QDateTime dateTime;
    // A QDateTime is kept in local time, and a QDate becomes the start of that day.
    if (value.metaType().id() == QMetaType::QDateTime)
        dateTime = value.toDateTime().timeSpec() == Qt::LocalTime ? value.toDateTime()
                                                                  : value.toDateTime().toLocalTime();
    else if (value.metaType().id() == QMetaType::QDate)
        dateTime = value.toDate().startOfDay();
    else
        dateTime = parseDateTime(value.toString().trimmed());
    ok = dateTime.isValid();
    return ok ? QVariant(dateTime) : QVariant();
}

bool isEmptyText(const QVariant &value)
{
    // Whitespace-only text counts as empty.
    return value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

// Most values come from the driver already as the kind wants them; every fetched value
// passes here, so those go straight through.
bool alreadyOfKind(TFieldKind kind, const QVariant &value)
{
    // Only the exact stored type passes: an Int variant is not LongLong, so it goes through
    // toInteger and leaves as qlonglong. A QDateTime never passes here, so its time spec is always
    // normalized.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return kind == TFieldKind::Text || kind == TFieldKind::Memo;
    case QMetaType::LongLong:
        return kind == TFieldKind::Integer;
    case QMetaType::Double:
        return kind == TFieldKind::Number;
    case QMetaType::QDate:
        return kind == TFieldKind::Date;
    case QMetaType::QByteArray:
        return kind == TFieldKind::Blob;
    default:
        return false;
    }
}

} // namespace

TFieldKind KindOfColumn(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        return TFieldKind::Integer;
    case ColumnKind::Number:
    case ColumnKind::Money:
        return TFieldKind::Number;
    case ColumnKind::Date:
        return TFieldKind::Date;
    case ColumnKind::DateTime:
        return TFieldKind::DateTime;
    case ColumnKind::RichText:
        return TFieldKind::Memo;
    case ColumnKind::Text:
        break;
    }
    // The Text case and any value outside the listed ones fall through to Text.
    return TFieldKind::Text;
}

TFieldKind KindOfMetaType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return TFieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldKind::Number;
    case QMetaType::QDate:
        return TFieldKind::Date;
    case QMetaType::QDateTime:
        return TFieldKind::DateTime;
    case QMetaType::QByteArray:
        return TFieldKind::Blob;
    default:
        return TFieldKind::Text;
    }
}

bool IsTextKind(TFieldKind kind)
{
    return kind == TFieldKind::Text || kind == TFieldKind::Memo;
}

bool IsNumericKind(TFieldKind kind)
{
    return kind == TFieldKind::Integer || kind == TFieldKind::Number;
}

QVariant ToKind(TFieldKind kind, const QVariant &value, bool *ok)
{
    bool converted = true;
    QVariant result;
    // Pass-through is tested first, then NULL; blank text becomes NULL only for non-text kinds, so
    // a Text field keeps "" as an empty string.
    if (!value.isNull() && alreadyOfKind(kind, value)) {
        result = value;
    } else if (value.isNull() || (!IsTextKind(kind) && isEmptyText(value))) {
        result = QVariant();
    } else {
        switch (kind) {
        case TFieldKind::Text:
        case TFieldKind::Memo:
            // Bytes are read as UTF-8 for text kinds; any other type uses QVariant's own string
            // conversion.
            result = value.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                    : value.toString();
            break;
        case TFieldKind::Integer:
            result = toInteger(value, converted);
            break;
        case TFieldKind::Number:
            result = toNumber(value, converted);
            break;
        case TFieldKind::Date:
            result = toDate(value, converted);
            break;
        case TFieldKind::DateTime:
            result = toDateTime(value, converted);
            break;
        case TFieldKind::Blob:
            result = value.toByteArray();
            break;
        }
    }
    // The flag is optional; a pass-through or NULL result reports true.
    if (ok)
        *ok = converted;
    return result;
}

QVariant ToDatabase(const QVariant &value)
{
    // Converted to local time and written to milliseconds with a literal 'T' between date and
    // time; a null date-time goes through unchanged.
    if (value.metaType().id() == QMetaType::QDateTime && !value.isNull())
        return value.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return value;
}

QString DateText(const QDate &date)
{
    return date.isValid() ? date.toString(qtDateFormat()) : QString();
}

QString DateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    const QString date = DateText(dateTime.date());
    // Midnight counts as no time, so a value at exactly 00:00:00 shows only its date.
    if (dateTime.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + dateTime.time().toString(QStringLiteral("HH:mm:ss"));
}

QString NumberText(double value)
{
    // The 'g' format drops trailing zeros and switches to an exponent for very large or small
    // values; the point is then swapped, so 7.25 shows as "7,25" under a comma.
    QString text = QString::number(value, 'g', 15);
    if (DecimalCharacter != QLatin1String("."))
        text.replace(QLatin1Char('.'), DecimalCharacter);
    return text;
}
