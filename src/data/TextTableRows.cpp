/*
 * Turns rows of QVariant values into fixed-width lines and reads them back. formatLine passes each
 * value through LineWriter, which pads text, renders numbers and refuses any value wider than its
 * field; rowsText joins the lines with CRLF and writeRows hands the text to WriteTextTableFile.
 * readRows splits the file into lines and parseLine checks each line's length, cuts fields by
 * offset and width and reads blank numbers as typed nulls. Writing and reading share
 * ReadWholeNumber and ReadDecimalNumber, so number text accepted on writing reads back.
 */
#include "data/Money.h"
#include "data/TextTable.h"

#include "data/ValueRoutines.h"
#include "trace/Exceptions.h"

#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <optional>

namespace {

const QString LineEnd = QStringLiteral("\r\n");

[[noreturn]] void RefuseLine(const QString &fileName, int lineNumber, const QString &problem)
{
    throw EPelidor(QStringLiteral("Text table \"%1\", line %2: %3").arg(fileName).arg(lineNumber).arg(problem));
}

// The pattern allows an optional sign and 1 to 10 digits; toInt then refuses values beyond int, so
// "9999999999" matches the pattern yet gives nullopt. "007" gives 7.
std::optional<int> ReadWholeNumber(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d{1,10}$"));
    if (!integer.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Accepts "12", "12.", ".5" and "1.5e3"; "1,5", "inf" and "nan" fail the pattern, and "1e999"
// overflows to infinity and is refused by isfinite.
std::optional<double> ReadDecimalNumber(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Only a QString-typed value counts as text; its text is written as given, so "00000.00" keeps its
// zeros.
bool HoldsText(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString;
}

class LineWriter
{
public:
    explicit LineWriter(const QString &tableName) : m_tableName(tableName) { }

    QString FieldText(const TextTableField &field, const QVariant &value) const
    {
        // A null becomes an all-blank field, which parseLine reads back as a null of the field's
        // type.
        if (value.isNull())
            return PadToWidth(QString(), field.width);
        QString text;
        switch (field.type) {
        case TextTableField::Char: {
            // A line break inside a value would split its row in two.
            return PadToWidth(OneLineText(value.toString()), field.width);
        }
        case TextTableField::LongInt:
            text = WholeNumberText(field, value);
            break;
        case TextTableField::Float:
            text = DecimalNumberText(field, value);
            break;
        }
        // Number text wider than its field is refused instead of cut, since cutting would write a
        // different number.
        if (text.size() > field.width)
            Refuse(field, QStringLiteral("%1 does not fit in %2 characters").arg(text).arg(field.width));
        return PadToWidth(text, field.width);
    }

private:
    [[noreturn]] void Refuse(const TextTableField &field, const QString &problem) const
    {
        throw EPelidor(QStringLiteral("Text table \"%1\", field \"%2\": %3").arg(m_tableName, field.name, problem));
    }

    QString WholeNumberText(const TextTableField &field, const QVariant &value) const
    {
        // Text is trimmed; a blank stays blank and valid text such as "+05" is written as typed.
        if (HoldsText(value)) {
            const QString text = value.toString().trimmed();
            if (!text.isEmpty() && !ReadWholeNumber(text))
                Refuse(field, QStringLiteral("\"%1\" is not a whole number").arg(text));
            return text;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        // Refuses fractions, NaN (it never equals its own trunc) and values outside int. After
        // this check the qint64 cast is exact.
        if (!ok || number != std::trunc(number) || number < INT_MIN || number > INT_MAX)
            Refuse(field, QStringLiteral("%1 is not a whole number").arg(value.toString()));
        return QString::number(qint64(number));
    }

    QString DecimalNumberText(const TextTableField &field, const QVariant &value) const
    {
        if (HoldsText(value)) {
            const QString text = value.toString().trimmed();
            if (!text.isEmpty() && !ReadDecimalNumber(text))
                Refuse(field, QStringLiteral("\"%1\" is not a number").arg(text));
            return text;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            Refuse(field, QStringLiteral("%1 is not a number").arg(value.toString()));
        // 450.52 gives "450.52"; 1e20 gives "1e+20".
        const QString general = QString::number(number, 'g', 15);
        if (general.size() <= field.width)
            return general;
        // Too many digits for the field: its own decimals are all it promises to keep.
        const QString pattern = field.decimals > 0 ? QStringLiteral("0.") + QString(field.decimals, QLatin1Char('0'))
                                                   : QStringLiteral("0");
        // Always gives exactly field.decimals decimals: 1234.5678 in a field of width 7 with 2
        // decimals is "1234.5678" (9 characters) in general format, then "1234.57", which fits. A
        // result still too wide is refused by FieldText.
        return QString::number(RoundByFormat(pattern, number), 'f', field.decimals);
    }

    QString m_tableName;
};

} // namespace

QString TextTableSchema::formatLine(const QVariantList &row) const
{
    // A row must give exactly one value per field.
    if (row.size() != fields.size())
        throw EPelidor(QStringLiteral("Text table \"%1\": a row has %2 values for %3 fields")
                           .arg(name)
                           .arg(row.size())
                           .arg(fields.size()));
    const LineWriter writer(name);
    QString line;
    line.reserve(recordLength());
    for (int i = 0; i < fields.size(); ++i)
        line += writer.FieldText(fields.at(i), row.at(i));
    return line;
}

QVariantList TextTableSchema::parseLine(const QString &line, const QString &fileName, int lineNumber) const
{
    // Every line must have exactly the record length: with fields of widths 10 and 5, a
    // 14-character line is refused rather than padded.
    if (line.size() != recordLength())
        RefuseLine(fileName, lineNumber,
            QStringLiteral("%1 characters where the layout has %2").arg(line.size()).arg(recordLength()));
    QVariantList row;
    row.reserve(fields.size());
    for (const TextTableField &field : fields) {
        const QString raw = line.mid(field.offset, field.width);
        const QString text = raw.trimmed();
        switch (field.type) {
        case TextTableField::Char: {
            // Only trailing blanks are dropped from CHAR text; leading blanks stay, whereas number
            // fields are fully trimmed.
            int end = raw.size();
            while (end > 0 && raw.at(end - 1) == QLatin1Char(' '))
                --end;
            row.append(raw.left(end));
            break;
        }
        case TextTableField::LongInt: {
            const std::optional<int> number = ReadWholeNumber(text);
            if (!text.isEmpty() && !number)
                RefuseLine(fileName, lineNumber,
                    QStringLiteral("field \"%1\": \"%2\" is not a whole number").arg(field.name, text));
            // A blank field becomes a null int value, so the value's type still matches the field.
            row.append(number ? QVariant(*number) : QVariant(QMetaType::fromType<int>()));
            break;
        }
        case TextTableField::Float: {
            const std::optional<double> number = ReadDecimalNumber(text);
            if (!text.isEmpty() && !number)
                RefuseLine(
                    fileName, lineNumber, QStringLiteral("field \"%1\": \"%2\" is not a number").arg(field.name, text));
            row.append(number ? QVariant(*number) : QVariant(QMetaType::fromType<double>()));
            break;
        }
        }
    }
    return row;
}

QList<QVariantList> TextTableSchema::readRows(const QString &txtPath) const
{
    // A file ending in CRLF splits into a final empty piece, which is dropped; an empty file
    // therefore gives no rows. Any other empty line fails the length check with its 1-based line
    // number.
    QStringList lines = ReadTextTableFile(txtPath).split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast(); // what follows the last line end
    QList<QVariantList> rows;
    rows.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows.append(parseLine(line, txtPath, i + 1));
    }
    return rows;
}

// Every line, the last included, ends in CRLF; no rows gives an empty text.
QString TextTableSchema::rowsText(const QList<QVariantList> &rows) const
{
    QString text;
    for (const QVariantList &row : rows)
        text += formatLine(row) + LineEnd;
    return text;
}

void TextTableSchema::writeRows(const QString &txtPath, const QList<QVariantList> &rows) const
{
    WriteTextTableFile(txtPath, rowsText(rows));
}
