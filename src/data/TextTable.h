#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Fixed-width text tables: a schema file NAME.SCH describing the fields and a data file
// NAME.TXT holding one fixed-width line per row, both with CRLF line ends.
//
// Values in the data file are left-aligned and blank-padded to their field's width
// (PadToWidth). Numbers are written with '.' whatever the locale: LONGINT as a plain
// integer, FLOAT in general format with up to 15 significant digits ("565", "450.52");
// a FLOAT too wide for its field is rounded to the field's decimals, and a number that
// still does not fit is refused rather than cut into another number. A text given for a
// numeric field is written as it is once it reads as a number (so "00000.00" stays).
// Widths count characters; the files are UTF-8, which is plain ASCII for ASCII text.
// Reading gives QString for CHAR (trailing blanks dropped), int for LONGINT and double
// for FLOAT; a blank number reads as a null value of its type.

struct TextTableField
{
    enum Type { Char, LongInt, Float };

    QString name;
    Type type = Char;
    int width = 0;
    int decimals = 0;
    int offset = 0;
    // Blanks between the type and the width in the schema line; one layout lines its
    // widths up with three.
    int widthIndent = 1;
};

struct TextTableSchema
{
    QString name;
    QList<TextTableField> fields;

    // Appends a field starting right after the last one.
    TextTableSchema &add(const QString &fieldName, TextTableField::Type type, int width,
                         int decimals = 0, int widthIndent = 1);
    int recordLength() const;
    // Position of the field, ignoring letter case; -1 when there is none.
    int indexOf(const QString &fieldName) const;

    // The .SCH file's text: "[NAME]", "FILETYPE=FIXED", "CHARSET=ASCII", then
    // "FieldN=name, TYPE, width, decimals, offset" per field, each line ending in CRLF.
    QString schText() const;
    // Raise EPelidor naming the file and line when the text is not a valid layout.
    static TextTableSchema parse(const QString &schText, const QString &fileName);
    static TextTableSchema load(const QString &schPath);
    void save(const QString &schPath) const;

    // One data line without its line end; raises EPelidor when a value does not fit.
    QString formatLine(const QVariantList &row) const;
    QVariantList parseLine(const QString &line, const QString &fileName, int lineNumber) const;
    QList<QVariantList> readRows(const QString &txtPath) const;
    // The file's text for the rows, each line ending in CRLF.
    QString rowsText(const QList<QVariantList> &rows) const;
    // Replaces the file only once every line is written, so a failure keeps the old one.
    void writeRows(const QString &txtPath, const QList<QVariantList> &rows) const;

    static QString schFileName(const QString &tableName) { return tableName + QStringLiteral(".SCH"); }
    static QString txtFileName(const QString &tableName) { return tableName + QStringLiteral(".TXT"); }
};

// Writes the text through a temporary file renamed over the target; raises EPelidor.
// A file already holding the text is left alone.
void WriteTextTableFile(const QString &path, const QString &text);
// Whether the file holds exactly the text.
bool TextTableFileHolds(const QString &path, const QString &text);
// The whole file as text; raises EPelidor when it cannot be read.
QString ReadTextTableFile(const QString &path);
