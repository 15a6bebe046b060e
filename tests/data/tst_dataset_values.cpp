// The dataset layer's pieces that need no database: conversion of values by field kind,
// number display formats, :NAME parameters in SQL text, and the packed row cache.
#include "data/DisplayFormat.h"
#include "data/FieldValue.h"
#include "data/RowStore.h"
#include "data/SqlParameters.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QtTest>

namespace {

// Program-wide formats changed for one test and put back afterwards.
class LocaleValues
{
public:
    // std::exchange installs the test's value and returns the program-wide one in a single step,
    // so each member holds what was in force before, ready for the destructor to put back.
    LocaleValues(const QString &decimal, const QString &shortDate)
        : m_decimal(std::exchange(DecimalCharacter, decimal)), m_date(std::exchange(ShortDateFormat, shortDate))
    { }
    // This also runs when a failing QCOMPARE returns early from the test function, so a failed row
    // never leaves its decimal character or date format behind for the rows after it.
    ~LocaleValues()
    {
        DecimalCharacter = m_decimal;
        ShortDateFormat = m_date;
    }

private:
    // Holds the decimal character from before construction, not the one this object set.
    QString m_decimal;
    QString m_date;
};

// One fixed instant with a 250 ms part, shared by several tests, so that conversions, text forms
// and packed rows are all checked to keep the milliseconds.
const QDateTime paidAt(QDate(2024, 3, 10), QTime(14, 30, 15, 250));

} // namespace

// Needed so that TFieldKind can be a QTest column type and travel inside a QVariant.
Q_DECLARE_METATYPE(TFieldKind)

class TestDataSetValues : public QObject
{
    Q_OBJECT

private slots:
    void convertsByKind_data();
    void convertsByKind();
    void dateTimesGoToTheDatabaseAsWallClockText();
    void datesShownInTheShortDateFormat();
    void formatsNumbers_data();
    void formatsNumbers();
    void parsesParameters_data();
    void parsesParameters();
    void packedRowsRoundTrip();
    void rowIdsStayWithTheirRows();
    void unconvertedTypesAreRefused_data();
    void unconvertedTypesAreRefused();
};

// A NULL expected value means only that the result must be NULL. A row whose ok is false expects
// both a NULL result and a cleared flag. The short-format rows depend on the mm/dd/yyyy format
// that convertsByKind sets.
void TestDataSetValues::convertsByKind_data()
{
    QTest::addColumn<TFieldKind>("kind");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("ok");

    // A default QVariant serves both as NULL input and as the expected NULL.
    const QVariant null;
    QTest::newRow("integer from text") << TFieldKind::Integer << QVariant(" 42 ") << QVariant(qlonglong(42)) << true;
    // 12.6 gives 13, so the conversion rounds rather than truncates.
    QTest::newRow("integer from a number rounds")
        << TFieldKind::Integer << QVariant(12.6) << QVariant(qlonglong(13)) << true;
    QTest::newRow("integer from a flag") << TFieldKind::Integer << QVariant(true) << QVariant(qlonglong(1)) << true;
    // Empty text becomes NULL and counts as converted, unlike "4x", which fails.
    QTest::newRow("integer from empty text is NULL") << TFieldKind::Integer << QVariant("") << null << true;
    QTest::newRow("integer from words") << TFieldKind::Integer << QVariant("4x") << null << false;
    QTest::newRow("number from text") << TFieldKind::Number << QVariant("12.5") << QVariant(12.5) << true;
    QTest::newRow("number from an integer") << TFieldKind::Number << QVariant(7) << QVariant(7.0) << true;
    QTest::newRow("number from words") << TFieldKind::Number << QVariant("abc") << null << false;
    QTest::newRow("date from ISO text") << TFieldKind::Date << QVariant("2024-02-29") << QVariant(QDate(2024, 2, 29))
                                        << true;
    QTest::newRow("date from ISO date-time text")
        << TFieldKind::Date << QVariant("2024-02-29T10:00:00") << QVariant(QDate(2024, 2, 29)) << true;
    QTest::newRow("date from a date-time") << TFieldKind::Date << QVariant(paidAt) << QVariant(paidAt.date()) << true;
    // Under mm/dd/yyyy, "2/9/2024" reads month 2, day 9; single-digit parts are accepted.
    QTest::newRow("date in the short format")
        << TFieldKind::Date << QVariant("2/9/2024") << QVariant(QDate(2024, 2, 9)) << true;
    // That year has no February 29th, so the conversion reports failure and yields NULL.
    QTest::newRow("no such date") << TFieldKind::Date << QVariant("2023-02-29") << null << false;
    QTest::newRow("date-time from ISO text")
        << TFieldKind::DateTime << QVariant("2024-03-10T14:30:15.250") << QVariant(paidAt) << true;
    QTest::newRow("date-time with a space")
        << TFieldKind::DateTime << QVariant("2024-03-10 14:30:15.250") << QVariant(paidAt) << true;
    QTest::newRow("date-time from a date") << TFieldKind::DateTime << QVariant(QDate(2024, 3, 10))
                                           << QVariant(QDateTime(QDate(2024, 3, 10), QTime(0, 0))) << true;
    QTest::newRow("date-time in the short format")
        << TFieldKind::DateTime << QVariant("03/10/2024 14:30:15")
        << QVariant(QDateTime(QDate(2024, 3, 10), QTime(14, 30, 15))) << true;
    // For Text an empty string stays an empty string, where Integer turns it into NULL.
    QTest::newRow("text keeps an empty text") << TFieldKind::Text << QVariant("") << QVariant(QString("")) << true;
    QTest::newRow("text from a number") << TFieldKind::Text << QVariant(12) << QVariant(QString("12")) << true;
    // Bytes given to a Memo field are read as UTF-8 text.
    QTest::newRow("memo from UTF-8 bytes")
        << TFieldKind::Memo << QVariant(QByteArray("Zo\xc3\xab")) << QVariant(QStringLiteral("Zoë")) << true;
    QTest::newRow("NULL stays NULL") << TFieldKind::Number << null << null << true;
}

void TestDataSetValues::convertsByKind()
{
    QFETCH(TFieldKind, kind);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    QFETCH(bool, ok);

    // Fixed here so the short-format rows always read month first, whatever the program's defaults
    // are.
    const LocaleValues locale(QStringLiteral("."), QStringLiteral("mm/dd/yyyy"));
    // Starting from the opposite of the expected flag means a ToKind that never writes the flag
    // fails the compare.
    bool converted = !ok;
    const QVariant result = ToKind(kind, input, &converted);
    QCOMPARE(converted, ok);
    QCOMPARE(result.isNull(), expected.isNull());
    if (!expected.isNull()) {
        // The type is compared on its own because QVariant equality alone may match an int against
        // a qlonglong.
        QCOMPARE(result.metaType(), expected.metaType());
        QCOMPARE(result, expected);
    }
}

// A date-time is sent as ISO text with milliseconds and no zone. Dates and integers pass through
// unchanged.
void TestDataSetValues::dateTimesGoToTheDatabaseAsWallClockText()
{
    QCOMPARE(ToDatabase(paidAt), QVariant(QStringLiteral("2024-03-10T14:30:15.250")));
    QCOMPARE(ToDatabase(QDate(2024, 2, 29)), QVariant(QDate(2024, 2, 29)));
    QCOMPARE(ToDatabase(qlonglong(5)), QVariant(qlonglong(5)));
}

// Against convertsByKind, the same kind of input now reads day first ("9/2/2024" is day 9, month
// 2), and the comma serves as the decimal character both for output and for parsing. A date-time
// at midnight shows only its date.
void TestDataSetValues::datesShownInTheShortDateFormat()
{
    const LocaleValues locale(QStringLiteral(","), QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(DateText(QDate(2024, 2, 9)), QStringLiteral("09/02/2024"));
    QCOMPARE(DateTimeText(QDateTime(QDate(2024, 2, 9), QTime(0, 0))), QStringLiteral("09/02/2024"));
    QCOMPARE(DateTimeText(paidAt), QStringLiteral("10/03/2024 14:30:15"));
    QCOMPARE(ToKind(TFieldKind::Date, QStringLiteral("9/2/2024")), QVariant(QDate(2024, 2, 9)));
    QCOMPARE(NumberText(12.5), QStringLiteral("12,5"));
    QCOMPARE(ToKind(TFieldKind::Number, QStringLiteral("12,5")), QVariant(12.5));
}

// In the formats, "0" marks a digit always shown, "#" one shown only when needed, and ","
// grouping. The nearest double to 2.675 lies just below it, yet the expected text is 2.68, so
// rounding follows the number as written. -0.001 rounds to zero and expects no minus sign.
void TestDataSetValues::formatsNumbers_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two decimals") << "0.00" << 12.5 << "."
                                  << "12.50";
    QTest::newRow("half rounds up as read") << "0.00" << 2.675 << "."
                                            << "2.68";
    QTest::newRow("negative half rounds away from zero") << "0.00" << -1.005 << "."
                                                         << "-1.01";
    QTest::newRow("no decimals") << "0" << 2.5 << "."
                                 << "3";
    QTest::newRow("no decimals, negative") << "0" << -2.5 << "."
                                           << "-3";
    QTest::newRow("small negative shows no sign") << "0.00" << -0.001 << "."
                                                  << "0.00";
    QTest::newRow("four decimals") << "0.0000" << 99999.9999 << "."
                                   << "99999.9999";
    QTest::newRow("thousands") << "#,##0.00" << 1234567.891 << "."
                               << "1,234,567.89";
    QTest::newRow("optional decimals shown") << "0.##" << 1.5 << "."
                                             << "1.5";
    QTest::newRow("optional decimals dropped") << "0.##" << 2.0 << "."
                                               << "2";
    QTest::newRow("comma locale") << "0.00" << 12.5 << ","
                                  << "12,50";
    // Under the comma locale, a format spelled with a comma gives the same "12,50" as "0.00".
    QTest::newRow("format built with the comma") << "0,00" << 12.5 << ","
                                                 << "12,50";
}

void TestDataSetValues::formatsNumbers()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, decimal);
    QFETCH(QString, expected);

    // Only the decimal character varies between rows; the date format is fixed because no row uses
    // it.
    const LocaleValues locale(decimal, QStringLiteral("mm/dd/yyyy"));
    QCOMPARE(FormatFloat(format, value), expected);
}

// Each :NAME becomes ?, and the names come back upper-cased and in order, once per occurrence, so
// the values can be bound by position. A colon is left alone inside quoted text (including doubled
// quotes), quoted identifiers, :: casts, both comment styles, before a digit, and after an
// unterminated quote.
void TestDataSetValues::parsesParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("names, any case") << "SELECT * FROM T WHERE A = :A AND B = :b_2"
                                     << "SELECT * FROM T WHERE A = ? AND B = ?" << QStringList {"A", "B_2"};
    QTest::newRow("a name twice") << "WHERE A = :K OR B = :K"
                                  << "WHERE A = ? OR B = ?" << QStringList {"K", "K"};
    QTest::newRow("not inside quotes") << "WHERE N = ':NOT' AND M = 'it''s :X' AND P = :P"
                                       << "WHERE N = ':NOT' AND M = 'it''s :X' AND P = ?" << QStringList {"P"};
    QTest::newRow("not inside quoted names") << "SELECT \"a:b\" FROM T"
                                             << "SELECT \"a:b\" FROM T" << QStringList {};
    QTest::newRow("not a cast") << "SELECT X::text FROM T WHERE K = :K"
                                << "SELECT X::text FROM T WHERE K = ?" << QStringList {"K"};
    QTest::newRow("not in comments") << "-- :C\nSELECT :P /* :D */"
                                     << "-- :C\nSELECT ? /* :D */" << QStringList {"P"};
    QTest::newRow("times and digits") << "SELECT '12:30', :1"
                                      << "SELECT '12:30', :1" << QStringList {};
    QTest::newRow("unterminated quote") << "SELECT ':A"
                                        << "SELECT ':A" << QStringList {};
}

void TestDataSetValues::parsesParameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, names);

    const TSqlWithParameters parsed = ParseSqlParameters(sql);
    QCOMPARE(parsed.sql, positional);
    QCOMPARE(parsed.names, names);
}

// The values test NULL against an empty string, a 100000-character text, an integer beyond 2^53
// that a double cannot hold exactly, an inexact and a huge double, the earliest representable
// date, and bytes with embedded zeros (the length 9 is given because of the \0). The trailing NULL
// tests the end of the row.
void TestDataSetValues::packedRowsRoundTrip()
{
    const TRowStore::Values values = {
        QVariant(),
        QVariant(QString()),
        QVariant(QStringLiteral("Zoë O'Brien")),
        QVariant(QString(100000, QLatin1Char('x'))),
        QVariant(qlonglong(-9007199254740993LL)),
        QVariant(-0.1),
        QVariant(1e300),
        QVariant(QDate(1, 1, 1)),
        QVariant(QDate(2024, 2, 29)),
        QVariant(paidAt),
        QVariant(QByteArray("\0\1\2binary", 9)),
        QVariant(),
    };
    const TRowStore::Values back = TRowStore::unpack(TRowStore::pack(values));
    QCOMPARE(back.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        QCOMPARE(back[i].isNull(), values[i].isNull());
        if (!values[i].isNull()) {
            QCOMPARE(back[i].metaType(), values[i].metaType());
            QCOMPARE(back[i], values[i]);
        }
    }
    // Column 9 is paidAt. Index 40, past the 12 columns, yields NULL rather than an error.
    QCOMPARE(TRowStore::unpackColumn(TRowStore::pack(values), 9), QVariant(paidAt));
    QVERIFY(TRowStore::unpackColumn(TRowStore::pack(values), 40).isNull());
}

// A row's id follows it when a row is inserted before it (index 1 moves to 2) and survives
// replace. Only removal makes indexOfId return -1.
void TestDataSetValues::rowIdsStayWithTheirRows()
{
    TRowStore rows;
    for (int i = 0; i < 3; ++i)
        rows.append({QVariant(qlonglong(i))});
    const quint64 second = rows.id(1);
    rows.insert(0, {QVariant(qlonglong(-1))});
    QCOMPARE(rows.indexOfId(second), 2);
    rows.replace(2, {QVariant(QStringLiteral("changed"))});
    QCOMPARE(rows.id(2), second);
    QCOMPARE(rows.value(2, 0), QVariant(QStringLiteral("changed")));
    rows.remove(2);
    QCOMPARE(rows.indexOfId(second), -1);
    // Four rows after the insert, minus the one removed.
    QCOMPARE(rows.size(), 3);
    // Ids are never handed out twice, so an old bookmark cannot find a newer row.
    rows.append({QVariant()});
    QVERIFY(rows.id(3) != second);
    QCOMPARE(rows.value(0, 0), QVariant(qlonglong(-1)));
}

// Kept as text, these would come back as another type than they went in.
void TestDataSetValues::unconvertedTypesAreRefused_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("int") << QVariant(7);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("time") << QVariant(QTime(12, 30));
    QTest::newRow("list") << QVariant(QVariantList {1, 2});
}

// Only types the store converts are accepted; int is refused even though qlonglong is kept. A
// refused replace must leave the whole row as it was, and a refused append must add nothing.
void TestDataSetValues::unconvertedTypesAreRefused()
{
    QFETCH(QVariant, value);
    TRowStore rows;
    rows.append({QVariant(QStringLiteral("kept")), QVariant(qlonglong(1))});
    bool refused = false;
    try {
        rows.replace(0, {QVariant(QStringLiteral("changed")), value});
    } catch (const EPelidor &) {
        refused = true;
    }
    QVERIFY(refused);
    // The valid first column of the refused replacement is not written either.
    QCOMPARE(rows.values(0), (TRowStore::Values {QVariant(QStringLiteral("kept")), QVariant(qlonglong(1))}));
    QVERIFY_THROWS_EXCEPTION(EPelidor, rows.append({value}));
    QCOMPARE(rows.size(), 1);
}

QTEST_GUILESS_MAIN(TestDataSetValues)
#include "tst_dataset_values.moc"
