#pragma once

#include "data/Schema.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

// What a field holds; it decides how values are converted on the way in and out.
enum class TFieldKind { Text, Memo, Integer, Number, Date, DateTime, Blob };

// The field kind of a schema column kind (flags are integers, money is a number).
TFieldKind KindOfColumn(ColumnKind kind);
// The field kind of a driver value type, for columns the schema does not describe.
TFieldKind KindOfMetaType(QMetaType type);
bool IsTextKind(TFieldKind kind);
bool IsNumericKind(TFieldKind kind);

// Converts a value to the kind's one representation: QString, qlonglong, double, QDate,
// QDateTime (local time) or QByteArray, and NULL to an invalid QVariant. An empty text
// is NULL for every kind but text. Texts are read as ISO dates or in the program's
// short date format, numbers with a point or the program's decimal character. Sets *ok
// to false, and returns NULL, when the value cannot be read as that kind.
QVariant ToKind(TFieldKind kind, const QVariant &value, bool *ok = nullptr);

// A value as a statement should bind it. Date-times go as ISO wall-clock text: the
// PostgreSQL driver would otherwise send them as UTC into a column without a time zone,
// and SQLite keeps them as that same text.
QVariant ToDatabase(const QVariant &value);

// Dates and date-times as the program shows them: the short date format of the
// program, then the time when there is one.
QString DateText(const QDate &date);
QString DateTimeText(const QDateTime &dateTime);
// A number written with the program's decimal character, as many digits as needed.
QString NumberText(double value);
