/*
 * Tests fixed-width text tables: each test builds a TextTableSchema, either in code or from schema
 * text, and checks the exact schema text, data bytes and values it produces or reads back. The
 * helpers build the layouts and catch EPelidor messages, so the tests can match message fragments.
 * All test functions share one QTemporaryDir, so a later test can overwrite a file an earlier one
 * left behind. Data rows are written and read through writeRows/readRows or formatLine/parseLine,
 * and the last test checks WriteTextTableFile and TextTableFileHolds directly.
 */
#include "data/TextTable.h"
#include "trace/Exceptions.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Every line gets a CRLF, the last one included, to match what the schema writes. An empty list
// still yields one bare CRLF, which is why the empty-file case below writes no bytes instead of
// calling this.
QString crlfLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// An unopenable or missing file reads as an empty array, so a comparison here cannot tell a
// missing file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY records the failure and returns from this helper only, so the calling test carries on
// after it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The layouts the program writes, built in code.
TextTableSchema customerPaymentSchema()
{
    // Offsets come from the running sum of widths, giving 0, 8, 18, 28 and 38, and a record length
    // of 8+10+10+10+1 = 39. These Float fields pass a fifth argument to add, and their expected
    // schema lines keep three blanks after FLOAT, where the billing amount has one.
    TextTableSchema schema{QStringLiteral("CUSTPAYTABLE"), {}};
    schema.add("ProjectKey", TextTableField::LongInt, 8)
        .add("ProjectTotal", TextTableField::Float, 10, 2, 3)
        .add("ProjectOutstanding", TextTableField::Float, 10, 2, 3)
        .add("ProjectApplyAmt", TextTableField::Float, 10, 2, 3)
        .add("ProjectApplyFlag", TextTableField::LongInt, 1);
    return schema;
}

TextTableSchema userFieldSchema(const QString &table, const QString &nameField,
                                const QString &valueField, int valueWidth)
{
    TextTableSchema schema{table, {}};
    // The name field is always 20 wide, so the value field starts at offset 20 whatever valueWidth
    // is.
    schema.add(nameField, TextTableField::Char, 20).add(valueField, TextTableField::Char, valueWidth);
    return schema;
}

TextTableSchema billingSchema(const QString &table, const QString &amountField)
{
    TextTableSchema schema{table, {}};
    // Widths 8, 14, 20, 8, 10 and 28 give offsets 0, 8, 22, 42, 50 and 60, and a record length of
    // 88.
    schema.add("CUSTOMER_KEY", TextTableField::LongInt, 8)
        .add("CUSTOMER_FIRST_NAME_KEY", TextTableField::Char, 14)
        .add("CUSTOMER_LAST_NAME_KEY", TextTableField::Char, 20)
        .add("PROJECT_KEY", TextTableField::LongInt, 8)
        .add(amountField, TextTableField::Float, 10, 2)
        .add("DATE_TIME_STAMP", TextTableField::Char, 28);
    return schema;
}

// Returns the EPelidor message, or an empty string when nothing is thrown. Every expected fragment
// is non-empty, so a missing exception fails the contains checks. Exceptions of other types pass
// through.
QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EPelidor &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Needed so TextTableSchema can be a data column for addColumn and QFETCH.
Q_DECLARE_METATYPE(TextTableSchema)

class TestTextTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void schemaFilesOfTheLayouts_data();
    void schemaFilesOfTheLayouts();
    void paymentRowBytes();
    void userFieldRowsAreCutAndPadded();
    void billingRowBytes();
    void numbersAreWrittenWithAPointWhateverTheLocale();
    void blankValuesAndBlankNumbers();
    void numbersThatDoNotFitAreRefused_data();
    void numbersThatDoNotFitAreRefused();
    void refusedRowLeavesTheFileAsItWas();
    void damagedDataFileIsRefused_data();
    void damagedDataFileIsRefused();
    void damagedSchemaIsRefused_data();
    void damagedSchemaIsRefused();
    void missingFilesAndFoldersRaise();
    void lineEndsAndEmptyFiles();
    void fieldsAreFoundByNameInAnyCase();
    void sameTextLeavesTheFileAlone();

private:
    // The folder lives as long as the test object, so every test function and data row writes into
    // the same place.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestTextTables::init()
{
    // Runs before each test function and stops it if the temporary folder could not be created.
    QVERIFY(m_dir.isValid());
}

// Each row pairs a layout with the exact schema lines expected from it. Field numbers start at 1,
// and the offset in the last position matches the running offsets of the layout.
void TestTextTables::schemaFilesOfTheLayouts_data()
{
    QTest::addColumn<TextTableSchema>("schema");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("customer payment") << customerPaymentSchema() << QStringList{
        "[CUSTPAYTABLE]", "FILETYPE=FIXED", "CHARSET=ASCII",
        "Field1=ProjectKey, LONGINT, 8, 00, 00",
        "Field2=ProjectTotal, FLOAT,   10, 02, 8",
        "Field3=ProjectOutstanding, FLOAT,   10, 02, 18",
        "Field4=ProjectApplyAmt, FLOAT,   10, 02, 28",
        "Field5=ProjectApplyFlag, LONGINT, 1, 00, 38"};
    QTest::newRow("customer user fields")
        << userFieldSchema("CUSTUSERTABLE", "fieldnamekey", "fieldvalue", 30) << QStringList{
        "[CUSTUSERTABLE]", "FILETYPE=FIXED", "CHARSET=ASCII",
        "Field1=fieldnamekey, CHAR, 20, 00, 00", "Field2=fieldvalue, CHAR, 30, 00, 20"};
    QTest::newRow("project user fields")
        << userFieldSchema("PROJUSERTABLE", "fieldnamekey", "fieldvalue", 50) << QStringList{
        "[PROJUSERTABLE]", "FILETYPE=FIXED", "CHARSET=ASCII",
        "Field1=fieldnamekey, CHAR, 20, 00, 00", "Field2=fieldvalue, CHAR, 50, 00, 20"};
    QTest::newRow("vendor user fields")
        << userFieldSchema("VENDUSERTABLE", "FIELDNAMEKEY", "FIELDVALUE", 30) << QStringList{
        "[VENDUSERTABLE]", "FILETYPE=FIXED", "CHARSET=ASCII",
        "Field1=FIELDNAMEKEY, CHAR, 20, 00, 00", "Field2=FIELDVALUE, CHAR, 30, 00, 20"};
    QTest::newRow("commission user fields")
        << userFieldSchema("COMMUSERTABLE", "FIELDNAMEKEY", "FIELDVALUE", 30) << QStringList{
        "[COMMUSERTABLE]", "FILETYPE=FIXED", "CHARSET=ASCII",
        "Field1=FIELDNAMEKEY, CHAR, 20, 00, 00", "Field2=FIELDVALUE, CHAR, 30, 00, 20"};
    QTest::newRow("invoice billing")
        << billingSchema("INVBIL-20240305-140709", "PROJECT_BALANCE_OUTSTANDING") << QStringList{
        "[INVBIL-20240305-140709]", "FILETYPE=FIXED", "CHARSET=ASCII",
        "Field1=CUSTOMER_KEY, LONGINT, 8, 00, 00",
        "Field2=CUSTOMER_FIRST_NAME_KEY, CHAR, 14, 00, 8",
        "Field3=CUSTOMER_LAST_NAME_KEY, CHAR, 20, 00, 22",
        "Field4=PROJECT_KEY, LONGINT, 8, 00, 42",
        "Field5=PROJECT_BALANCE_OUTSTANDING, FLOAT, 10, 02, 50",
        "Field6=DATE_TIME_STAMP, CHAR, 28, 00, 60"};
    QTest::newRow("deposit request")
        << billingSchema("DEPREQ-20241231-090000", "PROJECT_DEPOSIT_REQUEST") << QStringList{
        "[DEPREQ-20241231-090000]", "FILETYPE=FIXED", "CHARSET=ASCII",
        "Field1=CUSTOMER_KEY, LONGINT, 8, 00, 00",
        "Field2=CUSTOMER_FIRST_NAME_KEY, CHAR, 14, 00, 8",
        "Field3=CUSTOMER_LAST_NAME_KEY, CHAR, 20, 00, 22",
        "Field4=PROJECT_KEY, LONGINT, 8, 00, 42",
        "Field5=PROJECT_DEPOSIT_REQUEST, FLOAT, 10, 02, 50",
        "Field6=DATE_TIME_STAMP, CHAR, 28, 00, 60"};
}

void TestTextTables::schemaFilesOfTheLayouts()
{
    QFETCH(TextTableSchema, schema);
    QFETCH(QStringList, lines);
    // The expected text is checked three ways: as generated text, as the bytes saved to disk
    // (Latin-1 of the same text), and as the text regenerated after loading.
    const QString expected = crlfLines(lines);
    QCOMPARE(schema.schText(), expected);

    // The file is named by schFileName from the table name, so rows with different names do not
    // clash.
    const QString file = path(TextTableSchema::schFileName(schema.name));
    schema.save(file);
    QCOMPARE(readFile(file), expected.toLatin1());

    const TextTableSchema loaded = TextTableSchema::load(file);
    QCOMPARE(loaded.schText(), expected);
    QCOMPARE(loaded.name, schema.name);
    QCOMPARE(loaded.fields.size(), schema.fields.size());
    // Each field attribute is compared one by one, so a mismatch shows which attribute differs
    // after the round trip.
    for (int i = 0; i < schema.fields.size(); ++i) {
        QCOMPARE(loaded.fields[i].name, schema.fields[i].name);
        QCOMPARE(loaded.fields[i].type, schema.fields[i].type);
        QCOMPARE(loaded.fields[i].width, schema.fields[i].width);
        QCOMPARE(loaded.fields[i].decimals, schema.fields[i].decimals);
        QCOMPARE(loaded.fields[i].offset, schema.fields[i].offset);
    }
}

void TestTextTables::paymentRowBytes()
{
    const TextTableSchema schema = customerPaymentSchema();
    // 39 = 8 + 10 + 10 + 10 + 1. Each row on disk is these 39 characters plus CRLF.
    QCOMPARE(schema.recordLength(), 39);
    const QString file = path("CUSTPAYTABLE.TXT");
    // Floats are written left-aligned without trailing zeros, so 565.0 becomes "565" and 0.0
    // becomes "0". The string "00000.00" is written as given and reads back as the double 0.0.
    schema.writeRows(file, {
        {17, 565.0, 450.52, QStringLiteral("00000.00"), 0},
        {18, 1234.5, 0.0, QStringLiteral("00000.00"), 0},
    });
    QCOMPARE(readFile(file), QByteArray("17      565       450.52    00000.00  0\r\n"
                                        "18      1234.5    0         00000.00  0\r\n"));
    // Values come back typed by field: LongInt as int and Float as double, as the metaType checks
    // confirm.
    const QList<QVariantList> rows = schema.readRows(file);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], (QVariantList{17, 565.0, 450.52, 0.0, 0}));
    QCOMPARE(rows[1][1].toDouble(), 1234.5);
    QCOMPARE(rows[0][0].metaType(), QMetaType::fromType<int>());
    QCOMPARE(rows[0][1].metaType(), QMetaType::fromType<double>());
}

void TestTextTables::userFieldRowsAreCutAndPadded()
{
    const TextTableSchema schema = userFieldSchema("CUSTUSERTABLE", "fieldnamekey", "fieldvalue", 30);
    const QString file = path("CUSTUSERTABLE.TXT");
    // Text is cut at the field width and padded with blanks on the right, and leading blanks are
    // kept. The CR and LF inside "first\r\nsecond" each become one blank. In the last row, 19 A's
    // fill 19 places, and the two-unit character cannot fit in the 20th, so it and the B are
    // dropped and one blank pads the field.
    schema.writeRows(file,
        {
            {QStringLiteral("Hunting Licence"), QStringLiteral("WI-2024-00017")},
            {QStringLiteral("A name much longer than twenty"),
                QStringLiteral("a value well beyond the thirty characters")},
            {QStringLiteral("Exactly twenty chars"), QStringLiteral("  kept leading blanks")},
            {QStringLiteral("Notes"), QStringLiteral("first\r\nsecond")},
            {QStringLiteral("Empty"), QString()},
            {QString(19, u'A') + QStringLiteral("\U0001F600B"), QStringLiteral("x")},
        });
    // A character of two UTF-16 units that does not fit is left out whole, never halved.
    QCOMPARE(readFile(file),
        QByteArray("Hunting Licence     WI-2024-00017                 \r\n"
                   "A name much longer ta value well beyond the thirty\r\n"
                   "Exactly twenty chars  kept leading blanks         \r\n"
                   "Notes               first  second                 \r\n"
                   "Empty                                             \r\n"
                   "AAAAAAAAAAAAAAAAAAA x                             \r\n"));
    // Reading drops trailing blanks but keeps leading ones (rows[2]). A cut value reads back at
    // its cut length: "A name much longer t" is exactly 20 characters.
    const QList<QVariantList> rows = schema.readRows(file);
    QCOMPARE(rows[0], (QVariantList{"Hunting Licence", "WI-2024-00017"}));
    QCOMPARE(rows[1], (QVariantList{"A name much longer t", "a value well beyond the thirty"}));
    QCOMPARE(rows[2], (QVariantList{"Exactly twenty chars", "  kept leading blanks"}));
    QCOMPARE(rows[4], (QVariantList{"Empty", ""}));
    QCOMPARE(rows[5], (QVariantList {QString(19, u'A'), "x"}));
}

void TestTextTables::billingRowBytes()
{
    const TextTableSchema schema = billingSchema("INVBIL-20240305-140709", "PROJECT_BALANCE_OUTSTANDING");
    // formatLine returns the record without a line end, so its length equals the record length of
    // 88. The last field is 19 characters padded to 28.
    const QString line = schema.formatLine({12, "John", "Smith", 3, 450.52, "3/5/2024 2:07:09 PM"});
    QCOMPARE(line, QStringLiteral("12      John          Smith               3       450.52    3/5/2024 2:07:09 PM         "));
    QCOMPARE(line.size(), 88);
    QCOMPARE(schema.parseLine(line, "x", 1),
             (QVariantList{12, "John", "Smith", 3, 450.52, "3/5/2024 2:07:09 PM"}));
}

void TestTextTables::numbersAreWrittenWithAPointWhateverTheLocale()
{
    // The default locale is put back before any comparison, so a failing check cannot leave the
    // German locale in place for later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TextTableSchema schema = customerPaymentSchema();
    // With 2 decimals, 1234567.125 is written as "1234567.13", which fills its 10 places, so no
    // blank separates it from the next field's "0.3". -12.5 keeps no trailing zero.
    const QString line = schema.formatLine({-5, -12.5, 1234567.125, 0.1 + 0.2, 1});
    QLocale::setDefault(previous);
    // 0.1 + 0.2 needs 17 digits to be exact; 15 significant digits give 0.3.
    QCOMPARE(line, QStringLiteral("-5      -12.5     1234567.130.3       1"));
    QCOMPARE(schema.parseLine(line, "x", 1), (QVariantList{-5, -12.5, 1234567.13, 0.3, 1}));
}

void TestTextTables::blankValuesAndBlankNumbers()
{
    const TextTableSchema schema = customerPaymentSchema();
    // An invalid QVariant, a null double and an empty string are all written as blanks. Only the
    // explicit 0.0 at offset 28 is written, as "0".
    const QString line = schema.formatLine({QVariant(), QVariant(QMetaType::fromType<double>()), QString(), 0.0, QVariant()});
    QCOMPARE(line, QString(39, ' ').replace(28, 1, "0"));
    // Blank number fields read back as null values that still carry their field type, int or
    // double, instead of zero.
    const QVariantList row = schema.parseLine(line, "x", 1);
    QVERIFY(row[0].isNull());
    QCOMPARE(row[0].metaType(), QMetaType::fromType<int>());
    QVERIFY(row[1].isNull());
    QCOMPARE(row[1].metaType(), QMetaType::fromType<double>());
    QCOMPARE(row[3], QVariant(0.0));
}

void TestTextTables::numbersThatDoNotFitAreRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    // The field column indexes the customer payment layout. 123456789 has 9 digits for 8 places,
    // 10 has 2 digits for 1 place, and -9999999.99 takes 11 characters for 10.
    QTest::newRow("key too long") << 0 << QVariant(123456789) << "does not fit in 8 characters";
    QTest::newRow("flag of two digits") << 4 << QVariant(10) << "does not fit in 1 characters";
    QTest::newRow("fraction in a whole number") << 0 << QVariant(12.7) << "is not a whole number";
    QTest::newRow("text in a whole number") << 0 << QVariant("12a") << "\"12a\" is not a whole number";
    QTest::newRow("amount beyond its width") << 1 << QVariant(12345678901.0) << "does not fit in 10 characters";
    QTest::newRow("negative limit") << 1 << QVariant(-9999999.99) << "does not fit in 10 characters";
    QTest::newRow("not finite") << 1 << QVariant(qInf()) << "is not a number";
    // Text given for a Float field is parsed too. A comma is not taken as a decimal mark, in line
    // with the point-only output above.
    QTest::newRow("text with a comma") << 3 << QVariant("4,50") << "\"4,50\" is not a number";
}

void TestTextTables::numbersThatDoNotFitAreRefused()
{
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    const TextTableSchema schema = customerPaymentSchema();
    // The base row fits the layout, so the refusal comes only from the one replaced value. The
    // message must name both the table and the field.
    QVariantList row{1, 2.0, 3.0, 4.0, 0};
    row[field] = value;
    const QString refused = messageOf([&] { schema.formatLine(row); });
    QVERIFY2(refused.contains(message), qPrintable(refused));
    QVERIFY2(refused.contains("CUSTPAYTABLE") && refused.contains(schema.fields[field].name), qPrintable(refused));
}

void TestTextTables::refusedRowLeavesTheFileAsItWas()
{
    const TextTableSchema schema = customerPaymentSchema();
    const QString file = path("CUSTPAYTABLE.TXT");
    schema.writeRows(file, {{1, 10.0, 10.0, "00000.00", 0}});
    const QByteArray before = readFile(file);
    // The first new row fits but the second (1e12) does not, and the file is unchanged, so all
    // rows are formatted before the file is touched. A row with 2 values for 5 fields is refused
    // the same way.
    QVERIFY_THROWS_EXCEPTION(EPelidor, schema.writeRows(file, {{2, 5.0, 5.0, 0.0, 0}, {3, 1e12, 1.0, 0.0, 0}}));
    QCOMPARE(readFile(file), before);
    QVERIFY_THROWS_EXCEPTION(EPelidor, schema.writeRows(file, {{2, 5.0}}));
    QCOMPARE(readFile(file), before);
}

void TestTextTables::damagedDataFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // good is one valid 39-character record. Each case damages one line, and messages count lines
    // from 1.
    const QByteArray good = "17      565       450.52    00000.00  0\r\n";
    // The last field is missing, giving 38 characters. The long case appends an extra "0" to a
    // full record, giving 40.
    QTest::newRow("short line") << good + "18      565       450.52    00000.00  \r\n"
                                << "line 2: 38 characters where the layout has 39";
    QTest::newRow("long line") << good + good.left(39) + "0\r\n"
                               << "line 2: 40 characters where the layout has 39";
    QTest::newRow("empty line inside") << good + "\r\n" + good
                                       << "line 2: 0 characters where the layout has 39";
    QTest::newRow("bad whole number") << good + good + "1x      565       450.52    00000.00  0\r\n"
                                      << "line 3: field \"ProjectKey\": \"1x\" is not a whole number";
    QTest::newRow("bad amount") << QByteArray("17      565,10    450.52    00000.00  0\r\n")
                                << "line 1: field \"ProjectTotal\": \"565,10\" is not a number";
    QTest::newRow("not a finite amount") << QByteArray("17      inf       450.52    00000.00  0\r\n")
                                         << "line 1: field \"ProjectTotal\": \"inf\" is not a number";
    // A blank inside a number is refused, while the padding blanks after it are accepted.
    QTest::newRow("blank inside a number") << QByteArray("1 7     565       450.52    00000.00  0\r\n")
                                           << "\"1 7\" is not a whole number";
}

void TestTextTables::damagedDataFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString file = path("CUSTPAYTABLE.TXT");
    writeFile(file, bytes);
    const QString refused = messageOf([&] { customerPaymentSchema().readRows(file); });
    QVERIFY2(refused.contains(message), qPrintable(refused));
    // Besides the line and field details, every data-file message includes the file path.
    QVERIFY2(refused.contains(file), qPrintable(refused));
}

void TestTextTables::damagedSchemaIsRefused_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    const QStringList head{"[T]", "FILETYPE=FIXED", "CHARSET=ASCII"};
    QTest::newRow("no name") << QStringList{"T", "FILETYPE=FIXED", "CHARSET=ASCII", "Field1=a, CHAR, 8, 00, 00"}
                             << "line 1: expected the table name in brackets";
    QTest::newRow("empty file") << QStringList{} << "line 1:";
    QTest::newRow("other file type") << QStringList{"[T]", "FILETYPE=VARYING", "CHARSET=ASCII"}
                                     << "line 2: expected \"FILETYPE=FIXED\"";
    QTest::newRow("other charset") << QStringList{"[T]", "FILETYPE=FIXED", "CHARSET=ANSI"}
                                   << "line 3: expected \"CHARSET=ASCII\"";
    QTest::newRow("no fields") << head << "line 4: the table has no fields";
    QTest::newRow("unknown type") << head + QStringList{"Field1=a, TEXT, 8, 00, 00"}
                                  << "line 4: unknown type \"TEXT\"";
    QTest::newRow("width not a number") << head + QStringList{"Field1=a, CHAR, x8, 00, 00"}
                                        << "line 4: the width \"x8\" is not a number";
    QTest::newRow("width zero") << head + QStringList{"Field1=a, CHAR, 0, 00, 00"}
                                << "line 4: the width must be at least 1";
    // A negative decimals value is reported as not a number instead of as out of range.
    QTest::newRow("negative decimals") << head + QStringList{"Field1=a, FLOAT, 8, -2, 00"}
                                       << "line 4: the decimals \"-2\" is not a number";
    QTest::newRow("part missing") << head + QStringList{"Field1=a, CHAR, 8, 00"}
                                  << "line 4: expected name, type, width, decimals and offset";
    QTest::newRow("empty name") << head + QStringList{"Field1=, CHAR, 8, 00, 00"}
                                << "line 4: the field has no name";
    QTest::newRow("numbers out of order") << head + QStringList{"Field2=a, CHAR, 8, 00, 00"}
                                          << "line 4: expected \"Field1=\"";
    QTest::newRow("offset overlapping")
        << head + QStringList{"Field1=a, CHAR, 8, 00, 00", "Field2=b, CHAR, 4, 00, 6"}
        << "line 5: the offset 6 should be 8";
    QTest::newRow("stray line")
        << head + QStringList{"Field1=a, CHAR, 8, 00, 00", "", "Field2=b, CHAR, 4, 00, 8"}
        << "line 5: expected \"Field2=\"";
}

void TestTextTables::damagedSchemaIsRefused()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    const QString file = path("T.SCH");
    // An empty list must give zero bytes here, because crlfLines would write a single CRLF.
    writeFile(file, lines.isEmpty() ? QByteArray() : crlfLines(lines).toLatin1());
    const QString refused = messageOf([&] { TextTableSchema::load(file); });
    QVERIFY2(refused.contains(message), qPrintable(refused));
    // Every schema message must start with the quoted schema path, before the line details.
    QVERIFY2(refused.startsWith(QStringLiteral("Text table schema \"%1\"").arg(file)), qPrintable(refused));
}

void TestTextTables::missingFilesAndFoldersRaise()
{
    const TextTableSchema schema = customerPaymentSchema();
    QString refused = messageOf([&] { TextTableSchema::load(path("NONE.SCH")); });
    QVERIFY2(refused.contains(path("NONE.SCH")), qPrintable(refused));
    refused = messageOf([&] { schema.readRows(path("NONE.TXT")); });
    QVERIFY2(refused.contains(path("NONE.TXT")), qPrintable(refused));
    // The path contains a blank. The message quotes the full path, then says its folder does not
    // exist.
    refused = messageOf([&] { schema.writeRows(path("no folder/CUSTPAYTABLE.TXT"), {}); });
    QVERIFY2(refused.contains("no folder/CUSTPAYTABLE.TXT\": the folder"), qPrintable(refused));
    QVERIFY2(refused.contains("does not exist"), qPrintable(refused));
    refused = messageOf([&] { schema.save(path("no folder/CUSTPAYTABLE.SCH")); });
    QVERIFY2(refused.contains("no folder/CUSTPAYTABLE.SCH"), qPrintable(refused));
}

void TestTextTables::lineEndsAndEmptyFiles()
{
    const TextTableSchema schema = userFieldSchema("T", "N", "V", 5);
    const QString file = path("T.TXT");
    // Writing no rows leaves an empty file, and reading it gives no rows.
    schema.writeRows(file, {});
    QCOMPARE(readFile(file), QByteArray());
    QVERIFY(schema.readRows(file).isEmpty());

    // Lines ended by LF alone, and a last line without any end, read the same.
    writeFile(file, "name                v1   \nother               v2   ");
    QCOMPARE(schema.readRows(file), (QList<QVariantList>{{"name", "v1"}, {"other", "v2"}}));

    // parse takes the schema text directly with LF endings and trailing empty lines. The string
    // after it is used where a file path goes.
    const TextTableSchema parsed = TextTableSchema::parse("[T]\nFILETYPE=FIXED\nCHARSET=ASCII\nField1=N, CHAR, 20, 00, 00\n\n", "T.SCH");
    QCOMPARE(parsed.recordLength(), 20);
}

void TestTextTables::fieldsAreFoundByNameInAnyCase()
{
    const TextTableSchema schema = customerPaymentSchema();
    // Name lookup ignores case and gives -1 when no field matches.
    QCOMPARE(schema.indexOf("projectapplyamt"), 3);
    QCOMPARE(schema.indexOf("ProjectKey"), 0);
    QCOMPARE(schema.indexOf("Missing"), -1);
}

// The same text is not written again (the file keeps its inode); other text replaces it.
void TestTextTables::sameTextLeavesTheFileAlone()
{
    const QString file = path("T.TXT");
    // Returns the file's inode, or -1 when stat fails, so the check on first confirms the file
    // exists.
    const auto inode = [&] {
        struct stat info {};
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? qint64(info.st_ino) : qint64(-1);
    };
    WriteTextTableFile(file, QStringLiteral("one\r\n"));
    const qint64 first = inode();
    QVERIFY(first >= 0);
    QVERIFY(TextTableFileHolds(file, QStringLiteral("one\r\n")));
    WriteTextTableFile(file, QStringLiteral("one\r\n"));
    QCOMPARE(inode(), first);

    WriteTextTableFile(file, QStringLiteral("two\r\n"));
    // Different text yields a new inode, so the file is replaced, not rewritten in place.
    QVERIFY(inode() != first);
    QCOMPARE(readFile(file), QByteArray("two\r\n"));
    QVERIFY(!TextTableFileHolds(file, QStringLiteral("one\r\n")));
    // A missing file never holds any text, not even the empty string.
    QVERIFY(!TextTableFileHolds(path("MISSING.TXT"), QString()));
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestTextTables)
#include "tst_text_tables.moc"
