// Datasets over fixed-width text tables: fields from the layout, browsing, editing,
// inserting and deleting with the data file rewritten after each change, texts cut to
// their width, damaged files refused, failed writes leaving the file alone.
#include "data/DatabaseError.h"
#include "data/TextTableDataSet.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Ends every line with CRLF and encodes the result as UTF-8: {"a","b"} becomes "a\r\nb\r\n". An
// empty list gives an empty file, not a lone CRLF.
QByteArray crlfLines(const QStringList &lines)
{
    return lines.isEmpty() ? QByteArray() : (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// A file that cannot be opened reads as "<missing>", so a comparison fails showing that marker.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Returns true only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Only EPelidor is caught, and any other exception passes through. No throw gives an empty string,
// so a check of !isEmpty() asserts that the call threw.
QString thrownMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EPelidor &e) {
        return e.message();
    }
    return QString();
}

// The two fields, 20 and 30 characters wide, make each line exactly 50 characters. The "long line"
// case exceeds this with 51.
TextTableSchema userFieldLayout()
{
    TextTableSchema schema;
    schema.add("fieldnamekey", TextTableField::Char, 20).add("fieldvalue", TextTableField::Char, 30);
    return schema;
}

TextTableSchema paymentLayout()
{
    TextTableSchema schema;
    schema.add("ProjectKey", TextTableField::LongInt, 8)
        .add("ProjectTotal", TextTableField::Float, 10, 2, 3)
        .add("ProjectOutstanding", TextTableField::Float, 10, 2, 3)
        .add("ProjectApplyAmt", TextTableField::Float, 10, 2, 3)
        .add("ProjectApplyFlag", TextTableField::LongInt, 1);
    return schema;
}

// One user-field line: the name in 20 characters, the value in 30.
QString userLine(const QString &name, const QString &value)
{
    return name.leftJustified(20) + value.leftJustified(30);
}

// Walks from First until Eof, so the cursor is left past the last row.
QStringList values(TDataSet &dataSet, const QString &field)
{
    QStringList result;
    dataSet.First();
    while (!dataSet.Eof()) {
        result << dataSet.FieldByName(field).AsString();
        dataSet.Next();
    }
    return result;
}

} // namespace

class TestTextTableDataSet : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fieldsComeFromTheLayout();
    void changesRewriteTheDataFile();
    void cancelWritesNothing();
    void longTextIsCutToItsWidth();
    void damagedFilesRefuseToOpen_data();
    void damagedFilesRefuseToOpen();
    void failedWriteKeepsTheFile();
    void createTableWritesLayoutAndEmptyData();
    void readOnlyTableRefusesChanges();

private:
    // A user-field table "CUSTUSERTABLE" with the given lines, opened.
    void openUserTable(const QStringList &lines);
    // The data file is CUSTUSERTABLE.TXT. Its layout file beside it is CUSTUSERTABLE.SCH.
    QString userData() const { return m_dir->filePath(QStringLiteral("CUSTUSERTABLE.TXT")); }

    // Each init replaces this, which destroys the previous QTemporaryDir and removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TTextTableDataSet> m_table;
};

void TestTextTableDataSet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_table = std::make_unique<TTextTableDataSet>(QStringLiteral("wwTable_ASCII_CUSTOMER_USER"));
    m_table->SetFolder(m_dir->path());
    m_table->SetTableName(QStringLiteral("CUSTUSERTABLE"));
}

// CreateTable writes the layout and an empty data file, so the lines must be written after it or
// they would be lost.
void TestTextTableDataSet::openUserTable(const QStringList &lines)
{
    m_table->CreateTable(userFieldLayout());
    QVERIFY(writeFile(userData(), crlfLines(lines)));
    m_table->Open();
}

// Field kinds follow the layout types: LongInt gives Integer, Float gives Number, and Char gives
// Text with its width as Size. A float column that is all blanks reads as null, while "00000.00"
// reads as 0.0.
void TestTextTableDataSet::fieldsComeFromTheLayout()
{
    m_table->SetTableName(QStringLiteral("CUSTPAYTABLE"));
    m_table->CreateTable(paymentLayout());
    // Traced by width: "12" in 8 characters, "450.52", "100" and "00000.00" in 10 each, then the
    // 1-character flag, 39 in all.
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("CUSTPAYTABLE.TXT")),
        crlfLines({QStringLiteral("12      450.52    100       00000.00  0"),
            QStringLiteral("13      80        -12.5               1")})));
    m_table->Open();

    QCOMPARE(m_table->FieldCount(), 5);
    const TField &key = *m_table->Fields(0);
    QCOMPARE(key.FieldName(), QStringLiteral("ProjectKey"));
    QCOMPARE(key.Kind(), TFieldKind::Integer);
    QCOMPARE(m_table->Fields(1)->Kind(), TFieldKind::Number);
    QCOMPARE(m_table->RecordCount(), 2);
    m_table->First();
    QCOMPARE(key.AsInteger(), 12);
    QCOMPARE(m_table->FieldByName(QStringLiteral("ProjectTotal")).AsFloat(), 450.52);
    QCOMPARE(m_table->FieldByName(QStringLiteral("ProjectApplyAmt")).AsFloat(), 0.0);
    m_table->Next();
    QCOMPARE(m_table->FieldByName(QStringLiteral("ProjectOutstanding")).AsFloat(), -12.5);
    QVERIFY(m_table->FieldByName(QStringLiteral("ProjectApplyAmt")).IsNull());
    QCOMPARE(m_table->FieldByName(QStringLiteral("ProjectApplyFlag")).AsInteger(), 1);

    // After the table name changes the dataset is no longer active, and it must be reopened under
    // the new table.
    m_table->SetTableName(QStringLiteral("CUSTUSERTABLE"));
    QVERIFY(!m_table->Active());
    openUserTable({});
    QCOMPARE(m_table->Fields(0)->Kind(), TFieldKind::Text);
    QCOMPARE(m_table->Fields(0)->Size(), 20);
    QCOMPARE(m_table->Fields(1)->Size(), 30);
    QVERIFY(m_table->IsEmpty());
}

// Every Post, and the Delete, rewrites the whole data file in row order. Insert places the new row
// before the current one (Weight), and Append places it at the end. After the first row is
// deleted, the cursor is on Hunter.
void TestTextTableDataSet::changesRewriteTheDataFile()
{
    openUserTable({userLine("Colour", "Brown"), userLine("Weight", "")});
    TField &name = m_table->FieldByName(QStringLiteral("fieldnamekey"));
    TField &value = m_table->FieldByName(QStringLiteral("fieldvalue"));

    m_table->Last();
    m_table->Edit();
    value.SetAsString(QStringLiteral("212 lb"));
    m_table->Post();
    QCOMPARE(readFile(userData()), crlfLines({userLine("Colour", "Brown"), userLine("Weight", "212 lb")}));

    m_table->Insert(); // before the current row
    name.SetAsString(QStringLiteral("Hunter"));
    value.SetAsString(QStringLiteral("Ann Archer"));
    m_table->Post();
    m_table->Append();
    name.SetAsString(QStringLiteral("Tag"));
    m_table->Post();
    QCOMPARE(readFile(userData()),
        crlfLines({userLine("Colour", "Brown"), userLine("Hunter", "Ann Archer"), userLine("Weight", "212 lb"),
            userLine("Tag", "")}));

    m_table->First();
    m_table->Delete();
    QCOMPARE(readFile(userData()),
        crlfLines({userLine("Hunter", "Ann Archer"), userLine("Weight", "212 lb"), userLine("Tag", "")}));
    QCOMPARE(name.AsString(), QStringLiteral("Hunter"));

    m_table->Close();
    m_table->Open();
    QCOMPARE(values(*m_table, QStringLiteral("fieldnamekey")),
        QStringList({QStringLiteral("Hunter"), QStringLiteral("Weight"), QStringLiteral("Tag")}));
    QCOMPARE(values(*m_table, QStringLiteral("fieldvalue")),
        QStringList({QStringLiteral("Ann Archer"), QStringLiteral("212 lb"), QString()}));

    // Numbers are written back from their values: the payment table's "00000.00" becomes 0.
    m_table->SetTableName(QStringLiteral("CUSTPAYTABLE"));
    // CreateTable writes an empty data file, so the single line is written over it before opening.
    m_table->CreateTable(paymentLayout());
    QVERIFY(writeFile(m_table->DataPath(), crlfLines({QStringLiteral("12      450.52    100       00000.00  0")})));
    m_table->Open();
    m_table->Edit();
    m_table->FieldByName(QStringLiteral("ProjectApplyAmt")).SetAsFloat(100);
    m_table->FieldByName(QStringLiteral("ProjectApplyFlag")).SetAsInteger(1);
    m_table->Post();
    // Values that were edited are written left-justified: ProjectApplyAmt 100 in 10 characters and
    // the flag 1. "450.52" and "100" are written back unchanged.
    QCOMPARE(readFile(m_table->DataPath()), crlfLines({QStringLiteral("12      450.52    100       100       1")}));
}

// Cancel after Edit and after Insert leaves the file's bytes as they were, and the row shows its
// old value again.
void TestTextTableDataSet::cancelWritesNothing()
{
    openUserTable({userLine("Colour", "Brown")});
    const QByteArray before = readFile(userData());

    m_table->Edit();
    m_table->FieldByName(QStringLiteral("fieldvalue")).SetAsString(QStringLiteral("Grey"));
    m_table->Cancel();
    m_table->Insert();
    m_table->FieldByName(QStringLiteral("fieldnamekey")).SetAsString(QStringLiteral("Weight"));
    m_table->Cancel();

    QCOMPARE(readFile(userData()), before);
    QCOMPARE(m_table->FieldByName(QStringLiteral("fieldvalue")).AsString(), QStringLiteral("Brown"));
}

// The 40-character value is stored as its first 30 characters without an error. That shortened
// value is also what reads back after reopening.
void TestTextTableDataSet::longTextIsCutToItsWidth()
{
    openUserTable({userLine("Colour", "Brown")});
    const QString longValue = QStringLiteral("Brown with a white blaze on the forehead"); // 40 characters

    m_table->Edit();
    m_table->FieldByName(QStringLiteral("fieldvalue")).SetAsString(longValue);
    m_table->Post();

    // The 20-character name column is "Colour" followed by 14 spaces.
    QCOMPARE(readFile(userData()), crlfLines({QStringLiteral("Colour              ") + longValue.left(30)}));
    m_table->Close();
    m_table->Open();
    QCOMPARE(m_table->FieldByName(QStringLiteral("fieldvalue")).AsString(), longValue.left(30));
}

void TestTextTableDataSet::damagedFilesRefuseToOpen_data()
{
    // The layout file is CUSTUSERTABLE.SCH and the data file is CUSTUSERTABLE.TXT.
    QTest::addColumn<QString>("file"); // which file is spoilt
    QTest::addColumn<QByteArray>("content"); // empty: the file is removed
    QTest::addColumn<QString>("problem");

    const QString data = QStringLiteral("CUSTUSERTABLE.TXT");
    const QString layout = QStringLiteral("CUSTUSERTABLE.SCH");
    QTest::newRow("short line") << data << crlfLines({userLine("Colour", "Brown"), QStringLiteral("Weight")})
                                << QStringLiteral("line 2");
    QTest::newRow("long line") << data << crlfLines({userLine("Colour", "Brown") + QStringLiteral("!")})
                               << QStringLiteral("51 characters");
    QTest::newRow("missing data file") << data << QByteArray() << QStringLiteral("Cannot open file");
    QTest::newRow("unknown field type") << layout
                                        << crlfLines({QStringLiteral("[CUSTUSERTABLE]"),
                                               QStringLiteral("FILETYPE=FIXED"), QStringLiteral("CHARSET=ASCII"),
                                               QStringLiteral("Field1=fieldnamekey, VARCHAR, 20, 00, 00")})
                                        << QStringLiteral("VARCHAR");
    QTest::newRow("not a layout") << layout << QByteArray("hello\r\n") << QStringLiteral("line 1");
}

// A good table is created, then one of its files is spoiled or removed. Open must throw a message
// naming the full path and the problem, and must leave the dataset inactive. CreateTable then
// rewrites both files, and the same object opens on an empty table.
void TestTextTableDataSet::damagedFilesRefuseToOpen()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    m_table->CreateTable(userFieldLayout());
    QVERIFY(writeFile(userData(), crlfLines({userLine("Colour", "Brown")})));
    const QString path = m_dir->filePath(file);
    QVERIFY(content.isEmpty() ? QFile::remove(path) : writeFile(path, content));

    const QString message = thrownMessage([&] { m_table->Open(); });

    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(problem), qPrintable(message));
    QVERIFY(!m_table->Active());
    // Mended, the same dataset opens.
    m_table->CreateTable(userFieldLayout());
    m_table->Open();
    QVERIFY(m_table->IsEmpty());
}

// 1e12 needs more than 10 characters, so Post throws naming the field. The file keeps its bytes
// and the dataset stays in dsInsert with the typed key, so the value can be corrected and posted
// again.
void TestTextTableDataSet::failedWriteKeepsTheFile()
{
    m_table->SetTableName(QStringLiteral("CUSTPAYTABLE"));
    m_table->CreateTable(paymentLayout());
    const QByteArray before = crlfLines({QStringLiteral("12      450.52    100       0         0")});
    QVERIFY(writeFile(m_table->DataPath(), before));
    m_table->Open();

    m_table->Append();
    m_table->FieldByName(QStringLiteral("ProjectKey")).SetAsInteger(13);
    m_table->FieldByName(QStringLiteral("ProjectTotal")).SetAsFloat(1e12); // more than 10 characters
    const QString message = thrownMessage([&] { m_table->Post(); });

    QVERIFY2(message.contains(QStringLiteral("ProjectTotal")), qPrintable(message));
    QCOMPARE(readFile(m_table->DataPath()), before);
    QCOMPARE(m_table->State(), dsInsert);
    QCOMPARE(m_table->FieldByName(QStringLiteral("ProjectKey")).AsInteger(), 13);

    m_table->FieldByName(QStringLiteral("ProjectTotal")).SetAsFloat(80);
    m_table->Post();
    // The appended line is 13 in 8 characters and 80 in 10. It ends with 21 spaces: two null
    // floats of 10 each and the null 1-character flag.
    QCOMPARE(readFile(m_table->DataPath()),
        before
            + crlfLines({QStringLiteral("13").leftJustified(8) + QStringLiteral("80").leftJustified(10)
                + QString(21, QLatin1Char(' '))}));

    // A failed delete leaves the row too.
    m_table->First();
    QVERIFY(QFile::remove(m_table->DataPath()));
    // With a folder in place of the data file, the rewrite cannot happen. Delete must throw and
    // keep both records.
    QVERIFY(QDir().mkdir(m_table->DataPath())); // a folder where the file was cannot be replaced
    QVERIFY(!thrownMessage([&] { m_table->Delete(); }).isEmpty());
    QCOMPARE(m_table->RecordCount(), 2);
}

void TestTextTableDataSet::createTableWritesLayoutAndEmptyData()
{
    // The schema's own name is not written: the section header uses the table name set below.
    TextTableSchema billing {QStringLiteral("ANY NAME"), {}};
    billing.add("CUSTOMER_KEY", TextTableField::LongInt, 8)
        .add("CUSTOMER_FIRST_NAME_KEY", TextTableField::Char, 14)
        .add("CUSTOMER_LAST_NAME_KEY", TextTableField::Char, 20)
        .add("PROJECT_KEY", TextTableField::LongInt, 8)
        .add("PROJECT_BALANCE_OUTSTANDING", TextTableField::Float, 10, 2)
        .add("DATE_TIME_STAMP", TextTableField::Char, 28);
    m_table->SetTableName(QStringLiteral("INVBIL-20240310-143000"));

    m_table->CreateTable(billing);

    // Each field's last number is its start column, the running sum of earlier widths: 0, 8, 22,
    // 42, 50, 60. Decimals are written in two digits, "02" or "00".
    QCOMPARE(readFile(m_table->SchemaPath()),
        crlfLines({QStringLiteral("[INVBIL-20240310-143000]"), QStringLiteral("FILETYPE=FIXED"),
            QStringLiteral("CHARSET=ASCII"), QStringLiteral("Field1=CUSTOMER_KEY, LONGINT, 8, 00, 00"),
            QStringLiteral("Field2=CUSTOMER_FIRST_NAME_KEY, CHAR, 14, 00, 8"),
            QStringLiteral("Field3=CUSTOMER_LAST_NAME_KEY, CHAR, 20, 00, 22"),
            QStringLiteral("Field4=PROJECT_KEY, LONGINT, 8, 00, 42"),
            QStringLiteral("Field5=PROJECT_BALANCE_OUTSTANDING, FLOAT, 10, 02, 50"),
            QStringLiteral("Field6=DATE_TIME_STAMP, CHAR, 28, 00, 60")}));
    QCOMPARE(readFile(m_table->DataPath()), QByteArray());

    m_table->Open();
    QVERIFY(m_table->IsEmpty());
    m_table->Append();
    m_table->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(1);
    m_table->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Archer"));
    m_table->FieldByName(QStringLiteral("PROJECT_KEY")).SetAsInteger(4);
    m_table->FieldByName(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")).SetAsFloat(565);
    m_table->Post();
    // The null first name becomes 14 spaces and 565 is written left-justified in 10. The null
    // stamp becomes 28 spaces, for a line of 88 characters.
    QCOMPARE(readFile(m_table->DataPath()),
        crlfLines(
            {QStringLiteral("1       ") + QString(14, QLatin1Char(' ')) + QStringLiteral("Archer").leftJustified(20)
                + QStringLiteral("4       565       ") + QString(28, QLatin1Char(' '))}));
}

// In read-only mode, Edit, Append and Delete each throw. The dataset stays in dsBrowse and the
// file is unchanged.
void TestTextTableDataSet::readOnlyTableRefusesChanges()
{
    openUserTable({userLine("Colour", "Brown")});
    const QByteArray before = readFile(userData());
    m_table->SetReadOnly(true);

    QVERIFY(!thrownMessage([&] { m_table->Edit(); }).isEmpty());
    QVERIFY(!thrownMessage([&] { m_table->Append(); }).isEmpty());
    QVERIFY(!thrownMessage([&] { m_table->Delete(); }).isEmpty());

    QCOMPARE(m_table->State(), dsBrowse);
    QCOMPARE(readFile(userData()), before);
}

QTEST_GUILESS_MAIN(TestTextTableDataSet)
#include "tst_text_table_dataset.moc"
