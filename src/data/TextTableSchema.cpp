/*
 * Writes and reads the .SCH layout file and holds the file helpers the data side also uses.
 * schText renders the three header lines and one FieldN line per field. parse checks those header
 * lines in order, then reads each further line with ParseField, which requires Field1, Field2 and
 * so on in sequence and an offset equal to the record length so far, so fields lie end to end
 * without gap or overlap. WriteTextTableFile skips a file that already holds the text and
 * otherwise goes through SaveFile; ReadTextTableFile decodes UTF-8.
 */
#include "data/TextTable.h"

#include "data/SafeFile.h"
#include "trace/Exceptions.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QString LineEnd = QStringLiteral("\r\n");
const QString FileTypeLine = QStringLiteral("FILETYPE=FIXED");
const QString CharsetLine = QStringLiteral("CHARSET=ASCII");

const QList<std::pair<TextTableField::Type, QString>> TypeNames = {
    {TextTableField::Char, QStringLiteral("CHAR")},
    {TextTableField::LongInt, QStringLiteral("LONGINT")},
    {TextTableField::Float, QStringLiteral("FLOAT")},
};

// A type value missing from TypeNames gives an empty name.
QString TypeName(TextTableField::Type type)
{
    for (const auto &[known, name] : TypeNames) {
        if (known == type)
            return name;
    }
    return {};
}

[[noreturn]] void RefuseSchema(const QString &fileName, int lineNumber, const QString &problem)
{
    throw EPelidor(QStringLiteral("Text table schema \"%1\", line %2: %3").arg(fileName).arg(lineNumber).arg(problem));
}

// The lines of a text file without their CR/LF ends and without empty lines at the end.
QStringList TextLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Only empty lines at the end are dropped; an empty line among the fields is parsed as a field
    // line and refused.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// One to nine digits after trimming, so the value always fits in int; a sign is refused, so no
// count is negative. " 05" gives 5.
int ParseCount(const QString &text, const QString &what, const QString &fileName, int lineNumber)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        RefuseSchema(fileName, lineNumber, QStringLiteral("the %1 \"%2\" is not a number").arg(what, trimmed));
    return trimmed.toInt();
}

TextTableField ParseField(const QString &line, int number, int offset, const QString &fileName, int lineNumber)
{
    // number is the field's expected position, so the lines must run Field1, Field2, ... in order;
    // the key is matched with its letter case.
    const QString key = QStringLiteral("Field%1=").arg(number);
    if (!line.startsWith(key))
        RefuseSchema(fileName, lineNumber, QStringLiteral("expected \"%1\"").arg(key));
    const QStringList parts = line.mid(key.size()).split(QLatin1Char(','));
    // Splitting on commas means a field name containing a comma gives more than five parts and is
    // refused.
    if (parts.size() != 5)
        RefuseSchema(fileName, lineNumber, QStringLiteral("expected name, type, width, decimals and offset"));

    TextTableField field;
    field.name = parts.at(0).trimmed();
    if (field.name.isEmpty())
        RefuseSchema(fileName, lineNumber, QStringLiteral("the field has no name"));
    const QString typeName = parts.at(1).trimmed();
    const auto type
        = std::find_if(TypeNames.begin(), TypeNames.end(), [&](const auto &known) { return known.second == typeName; });
    if (type == TypeNames.end())
        RefuseSchema(fileName, lineNumber, QStringLiteral("unknown type \"%1\"").arg(typeName));
    field.type = type->first;
    // Counts the whitespace trimmed from the width part: "   12" gives 3, which schText writes
    // back so the line keeps its layout.
    field.widthIndent = int(parts.at(2).size() - parts.at(2).trimmed().size());
    field.width = ParseCount(parts.at(2), QStringLiteral("width"), fileName, lineNumber);
    field.decimals = ParseCount(parts.at(3), QStringLiteral("decimals"), fileName, lineNumber);
    field.offset = ParseCount(parts.at(4), QStringLiteral("offset"), fileName, lineNumber);
    if (field.width < 1)
        RefuseSchema(fileName, lineNumber, QStringLiteral("the width must be at least 1"));
    // After a field at offset 0 with width 10, the next field must give offset 10.
    if (field.offset != offset)
        RefuseSchema(fileName, lineNumber,
            QStringLiteral("the offset %1 should be %2, right after the previous field").arg(field.offset).arg(offset));
    return field;
}

} // namespace

TextTableSchema &TextTableSchema::add(
    const QString &fieldName, TextTableField::Type type, int width, int decimals, int widthIndent)
{
    // The new field's offset is the record length before it is appended.
    fields.append({fieldName, type, width, decimals, recordLength(), widthIndent});
    return *this;
}

int TextTableSchema::recordLength() const
{
    // The end of the last field; this is the record length only because fields lie end to end, as
    // add and parse keep them.
    return fields.isEmpty() ? 0 : fields.last().offset + fields.last().width;
}

int TextTableSchema::indexOf(const QString &fieldName) const
{
    for (int i = 0; i < fields.size(); ++i) {
        // The first field whose name matches wins.
        if (fields.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TextTableSchema::schText() const
{
    // With widthIndent 1 a field is written like "Field2=PRICE, FLOAT, 10, 02, 30".
    QString text
        = QLatin1Char('[') + name + QLatin1Char(']') + LineEnd + FileTypeLine + LineEnd + CharsetLine + LineEnd;
    for (int i = 0; i < fields.size(); ++i) {
        const TextTableField &field = fields.at(i);
        // Offset 0 is written "00", as the decimals are always two digits.
        const QString offset = field.offset == 0 ? QStringLiteral("00") : QString::number(field.offset);
        text += QStringLiteral("Field") + QString::number(i + 1) + QLatin1Char('=') + field.name + QStringLiteral(", ")
            + TypeName(field.type) + QLatin1Char(',') + QString(field.widthIndent, QLatin1Char(' '))
            + QString::number(field.width) + QStringLiteral(", ")
            + QStringLiteral("%1").arg(field.decimals, 2, 10, QLatin1Char('0')) + QStringLiteral(", ") + offset
            + LineEnd;
    }
    return text;
}

TextTableSchema TextTableSchema::parse(const QString &schText, const QString &fileName)
{
    const QStringList lines = TextLines(schText);
    static const QRegularExpression bracketed(QStringLiteral("^\\[(.+)\\]$"));
    // value() gives an empty string for a missing line, so a short file is refused at the first
    // missing line instead of being indexed past its end.
    const QRegularExpressionMatch title = bracketed.match(lines.value(0));
    if (!title.hasMatch())
        RefuseSchema(fileName, 1, QStringLiteral("expected the table name in brackets"));
    if (lines.value(1) != FileTypeLine)
        RefuseSchema(fileName, 2, QStringLiteral("expected \"%1\"").arg(FileTypeLine));
    if (lines.value(2) != CharsetLine)
        RefuseSchema(fileName, 3, QStringLiteral("expected \"%1\"").arg(CharsetLine));
    if (lines.size() < 4)
        RefuseSchema(fileName, 4, QStringLiteral("the table has no fields"));

    TextTableSchema schema;
    // The table name comes from the bracketed title; it is not compared with the file's name.
    schema.name = title.captured(1);
    for (int i = 3; i < lines.size(); ++i)
        schema.fields.append(ParseField(lines.at(i), i - 2, schema.recordLength(), fileName, i + 1));
    return schema;
}

TextTableSchema TextTableSchema::load(const QString &schPath)
{
    return parse(ReadTextTableFile(schPath), schPath);
}

void TextTableSchema::save(const QString &schPath) const
{
    WriteTextTableFile(schPath, schText());
}

bool TextTableFileHolds(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    // Sizes are compared before reading. A missing file never matches, even for empty text,
    // because it cannot be opened.
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// The user-field tables are written again on every scroll, mostly with what they hold:
// a file that already holds the text is left alone (a safe write costs a sync).
void WriteTextTableFile(const QString &path, const QString &text)
{
    // Identical content is not written again, which avoids the cost of a safe write.
    if (TextTableFileHolds(path, text))
        return;
    SaveFile(path, text.toUtf8());
}

QString ReadTextTableFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened raises EPelidor naming the path and the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        throw EPelidor(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}
