// Text both databases take: control characters other than tab, CR and LF never reach
// the database from a field, and a copy loaded into a database that refuses some of its
// values (a NUL, text longer than its column on PostgreSQL) loads with those values made
// to fit, each change listed.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/DatabaseDump.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"

#include <QBuffer>
#include <QtTest>

using namespace dataset_test;

namespace {

const QString Source = QStringLiteral("sqlite_shop");

QString withNul(const char *before, const char *after)
{
    return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}

} // namespace

class TestTextForDatabase : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlCharactersAreLeftOut_data();
    void controlCharactersAreLeftOut();
    void aValueTypedWithControlCharactersIsStoredWithout();
    void aCopyWithRefusedValuesLoadsTheRest();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDataModule_Debug> m_debug;
};

void TestTextForDatabase::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = m_debug.get();
}

void TestTextForDatabase::cleanup()
{
    CloseDatabase(Source);
    DataModule_Debug = nullptr;
    m_debug.reset();
    m_db.reset();
    m_home.reset();
}

void TestTextForDatabase::controlCharactersAreLeftOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringLiteral("Mule deer") << QStringLiteral("Mule deer");
    QTest::newRow("NUL inside") << withNul("Mule", " deer") << QStringLiteral("Mule deer");
    QTest::newRow("NUL only") << QString(QChar(0)) << QString();
    QTest::newRow("bell, escape, delete") << QStringLiteral("a\u0007b\u001bc\u007fd") << QStringLiteral("abcd");
    QTest::newRow("tab, CR and LF stay") << QStringLiteral("a\tb\r\nc") << QStringLiteral("a\tb\r\nc");
    QTest::newRow("letters beyond ASCII stay") << QStringLiteral("Łukasz Ø é") << QStringLiteral("Łukasz Ø é");
}

void TestTextForDatabase::controlCharactersAreLeftOut()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(TextForDatabase(text), stored);
}

// A NUL pasted into an edit or a grid cell: PostgreSQL would refuse the whole row.
void TestTextForDatabase::aValueTypedWithControlCharactersIsStoredWithout()
{
    auto list = customers(true);
    list->Open();
    list->Insert();
    list->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(1);
    list->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(withNul("Smi", "th\u0007"));
    list->FieldByName(QStringLiteral("CUSTOMER_P_CITY")).SetAsString(QStringLiteral("Line\r\nTwo\tTab"));
    QCOMPARE(list->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString(), QStringLiteral("Smith"));
    list->Post();
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).toString(),
        QStringLiteral("Smith"));
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_P_CITY FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).toString(),
        QStringLiteral("Line\r\nTwo\tTab"));
}

// A SQLite shop holds a NUL and a city longer than its column (SQLite does not enforce
// widths) and is loaded into the database of this run: the other rows and values load as
// they are, the two are made to fit (cut only where the database enforces the width).
void TestTextForDatabase::aCopyWithRefusedValuesLoadsTheRest()
{
    const int cityWidth = FindColumn(QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER_P_CITY"))->width;
    const QString longCity = QStringLiteral("Saint-Jean-sur-Richelieu-de-la-Montagne");
    QVERIFY(longCity.size() > cityWidth);
    QBuffer copy;
    QVERIFY(copy.open(QIODevice::ReadWrite));
    {
        QSqlDatabase source = OpenNewSqliteDatabase(m_home->path() + QStringLiteral("source.gdb"), Source);
        CreateSchema(source);
        const QString insert = QStringLiteral(
            "INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_P_CITY) VALUES (?, ?, ?)");
        QVERIFY(run(insert, {1, withNul("Nul", "ling"), QStringLiteral("Moab")}, source));
        QVERIFY(run(insert, {2, QStringLiteral("Long"), longCity}, source));
        QVERIFY(run(insert, {3, QStringLiteral("Plain"), QStringLiteral("Ely")}, source));
        WriteDatabaseDump(source, copy);
    }
    CloseDatabase(Source);

    copy.seek(0);
    QStringList changes;
    m_debug->qivDebugBox1()->ClearLines();
    LoadDatabaseDump(PldDatabase(), copy, QString(), &changes);

    const QList<QVariantList> rows = test_sql::Rows(QStringLiteral(
        "SELECT CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_P_CITY FROM CUSTOMER ORDER BY CUSTOMER_KEY"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("Nulling"));
    const QString city = m_db->isPostgres() ? longCity.left(cityWidth) : longCity;
    QCOMPARE(rows.at(1).at(2).toString(), city);
    QCOMPARE(rows.at(2).at(1).toString(), QStringLiteral("Plain"));

    QStringList expected {
        QStringLiteral("CUSTOMER CUSTOMER_KEY 1: CUSTOMER_LAST_NAME_KEY 1 control character(s) removed")};
    if (m_db->isPostgres())
        expected << QStringLiteral("CUSTOMER CUSTOMER_KEY 2: CUSTOMER_P_CITY cut from %1 to %2 characters")
                        .arg(longCity.size())
                        .arg(cityWidth);
    QCOMPARE(changes, expected);
    const QStringList traced = m_debug->qivDebugBox1()->Lines().filter(QStringLiteral("Value changed to fit"));
    QCOMPARE(traced.size(), expected.size());
}

QTEST_MAIN(TestTextForDatabase)
#include "tst_text_for_database.moc"
