// Names sort by keys the database keeps beside them: folded the same way by the program
// and by each dialect, set on every insert and change from any program, brought to
// databases of the older layout by the upgrade, and readable and writable by the plain
// sqlite3 tool.
#include "TestDatabase.h"
#include "TestSql.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/SortKey.h"

#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

#include <memory>

using namespace test_sql;

namespace {

// Reads back the key the database stored beside the last name, rather than computing one, so each
// test compares the database's own folding with SortKey in the program.
QString lastNameKey(int customer)
{
    return Scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_SORT FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {customer})
        .toString();
}

// The names are QVariant so a caller can pass an empty QVariant and store NULL, as
// keysFollowChangedNamesAndNulls does for the first name; the default first name makes rows that
// differ only in last name tie on the first key.
bool addCustomer(int key, const QVariant &last, const QVariant &first = QStringLiteral("Ann"))
{
    return Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) "
                               "VALUES (?, ?, ?)"),
        {key, last, first});
}

// Every folded letter, a few to a name (a last name holds 20).
QStringList namesOfEveryFoldedLetter()
{
    // Collects the letters nine at a time, and each name gets a leading "x", so a full name is ten
    // characters, well inside the 20 a last name holds; with 410 entries this gives 45 names of
    // ten characters and one of six.
    QStringList names;
    QString name;
    for (const auto &[letter, plain] : SortFoldTable()) {
        name += letter;
        if (name.size() == 9) {
            names << QStringLiteral("x") + name;
            name.clear();
        }
    }
    // The letters left over after the last full group of nine still form a final, shorter name, so
    // no letter of the table is skipped.
    if (!name.isEmpty())
        names << QStringLiteral("x") + name;
    return names;
}

} // namespace

// Each test runs against a fresh TestHome and TestDatabase, built in init and dropped in cleanup,
// so rows and schema changes never carry over from one test to the next.
class TestSortKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesFold_data();
    void namesFold();
    void foldedLettersArePlainLetters();
    void theDatabaseFoldsEveryLetterAsTheProgramDoes();
    void keysFollowChangedNamesAndNulls();
    void keysCompareByteForByteWhateverTheServerLocale();
    void everyScannedListHasKeysAndAnIndex();
    void theSelectionProceduresListByKey();
    void theUpgradeGivesOldDatabasesTheirKeys();
    void theSqliteToolWritesAndReadsACustomer();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

void TestSortKeys::init()
{
    // The home is made first because the database is built from it.
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
}

void TestSortKeys::cleanup()
{
    // Reset in the reverse order, so the database goes before the home it was built from.
    m_db.reset();
    m_home.reset();
}

void TestSortKeys::namesFold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folded");
    QTest::newRow("capitals") << QStringLiteral("DeWitt") << QStringLiteral("dewitt");
    QTest::newRow("acute") << QStringLiteral("ávila") << QStringLiteral("avila");
    QTest::newRow("stroke") << QStringLiteral("Łukaszewski") << QStringLiteral("lukaszewski");
    QTest::newRow("slashed o") << QStringLiteral("Øster") << QStringLiteral("oster");
    QTest::newRow("sharp s") << QStringLiteral("Straße") << QStringLiteral("strasse");
    QTest::newRow("ligatures") << QStringLiteral("Ærø Œuvre") << QStringLiteral("aero oeuvre");
    QTest::newRow("d with stroke, eth") << QStringLiteral("Đorđe Ðan") << QStringLiteral("dorde dan");
    QTest::newRow("thorn") << QStringLiteral("Þór") << QStringLiteral("thor");
    QTest::newRow("Vietnamese") << QStringLiteral("Nguyễn") << QStringLiteral("nguyen");
    QTest::newRow("Romanian comma below") << QStringLiteral("Ștefan Țară") << QStringLiteral("stefan tara");
    QTest::newRow("punctuation kept") << QStringLiteral("O'Brien-Smith 3rd") << QStringLiteral("o'brien-smith 3rd");
    // Letters outside the fold table pass through untouched, capitals included: "Ελένη" keeps its
    // capital while "DeWitt" is lowered.
    QTest::newRow("other scripts kept") << QStringLiteral("Ελένη Иван") << QStringLiteral("Ελένη Иван");
    QTest::newRow("empty") << QString() << QString();
}

void TestSortKeys::namesFold()
{
    QFETCH(QString, name);
    QFETCH(QString, folded);
    QCOMPARE(SortKey(name), folded);
}

void TestSortKeys::foldedLettersArePlainLetters()
{
    for (const auto &[letter, plain] : SortFoldTable()) {
        // Each letter folds to one or two plain letters; two cover cases such as "ß" to "ss", "Æ"
        // to "ae" and "Þ" to "th", as the rows of namesFold_data show.
        QVERIFY2(!plain.isEmpty() && plain.size() <= 2, qPrintable(QString(letter)));
        for (QChar c : plain)
            QVERIFY2(c >= u'a' && c <= u'z', qPrintable(QString(letter)));
    }
    // Latin-1, Latin Extended-A and -B, Latin Extended Additional, A-Z.
    QVERIFY(SortFoldTable().size() > 400);
    // The table has to stay in ascending order of the letter it folds.
    QVERIFY(std::is_sorted(SortFoldTable().cbegin(), SortFoldTable().cend(),
        [](const auto &a, const auto &b) { return a.first < b.first; }));
}

void TestSortKeys::theDatabaseFoldsEveryLetterAsTheProgramDoes()
{
    const QStringList names = namesOfEveryFoldedLetter();
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(addCustomer(i + 1, names.at(i), names.at(names.size() - 1 - i)));
    const QList<QVariantList> rows = Rows(QStringLiteral(
        "SELECT CUSTOMER_LAST_NAME_KEY, CUSTOMER_LAST_NAME_SORT, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_FIRST_NAME_SORT "
        "FROM CUSTOMER ORDER BY CUSTOMER_KEY"));
    QCOMPARE(rows.size(), names.size());
    for (const QVariantList &row : rows) {
        QCOMPARE(row.at(1).toString(), SortKey(row.at(0).toString()));
        QCOMPARE(row.at(3).toString(), SortKey(row.at(2).toString()));
    }
}

void TestSortKeys::keysFollowChangedNamesAndNulls()
{
    QVERIFY(addCustomer(1, QStringLiteral("Łukaszewski"), QVariant()));
    QCOMPARE(lastNameKey(1), SortKey(QStringLiteral("Łukaszewski")));
    // A NULL name gets the same key as an empty one.
    QCOMPARE(Scalar(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_SORT FROM CUSTOMER")).toString(), SortKey(QString()));
    QVERIFY(Exec(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_LAST_NAME_KEY = ? WHERE CUSTOMER_KEY = 1"),
        {QStringLiteral("Ávila")}));
    QCOMPARE(lastNameKey(1), SortKey(QStringLiteral("Ávila")));
    // A change of another column leaves the keys as they are.
    QVERIFY(Exec(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_P_CITY = 'Oslo' WHERE CUSTOMER_KEY = 1")));
    QCOMPARE(lastNameKey(1), SortKey(QStringLiteral("Ávila")));
    // A key written by hand is replaced by the one of the name.
    QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, SPECIES_SORT) VALUES ('Élan', 'zzz')")));
    QCOMPARE(
        Scalar(QStringLiteral("SELECT SPECIES_SORT FROM CONTROL_SPECIES")).toString(), SortKey(QStringLiteral("Élan")));
}

// On PostgreSQL the keys compare as bytes even when the server's collation would not: a
// language collation puts symbols before letters ("a~" before "ab"), bytes put "~" after
// "z". Equal keys are told apart by the first name, then the number.
void TestSortKeys::keysCompareByteForByteWhateverTheServerLocale()
{
    QVERIFY(addCustomer(1, QStringLiteral("ab")));
    QVERIFY(addCustomer(2, QStringLiteral("a-c")));
    QVERIFY(addCustomer(3, QStringLiteral("B"), QStringLiteral("Zoe")));
    QVERIFY(addCustomer(4, QStringLiteral("b"), QStringLiteral("ann")));
    QVERIFY(addCustomer(5, QStringLiteral("Ä")));
    QVERIFY(addCustomer(6, QStringLiteral("a~")));
    const QList<QVariantList> rows
        = Rows(QStringLiteral("SELECT CUSTOMER_KEY FROM CUSTOMER ") + ListOrderBy(QStringLiteral("CUSTOMER")));
    QList<int> order;
    for (const QVariantList &row : rows)
        order << row.first().toInt();
    // The stored keys are "a" (5, from "Ä"), "a-c", "ab", "a~", "b" with "ann", and "b" with
    // "zoe". In bytes "-" (0x2D) sorts before "b" (0x62) and "~" (0x7E) after it, and the two "b"
    // rows are split by their first names.
    QCOMPARE(order, QList<int>({5, 2, 1, 6, 4, 3}));
    // The order the list is read by position in agrees: a row value compared with bound ones.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE (CUSTOMER_LAST_NAME_SORT, "
                                  "CUSTOMER_FIRST_NAME_SORT, CUSTOMER_KEY) < (?, ?, ?)"),
                 {SortKey(QStringLiteral("b")), SortKey(QStringLiteral("ann")), 4}),
        4);
}

void TestSortKeys::everyScannedListHasKeysAndAnIndex()
{
    const QStringList scanned {"CUSTOMER", "VENDOR", "COMMISSION", "CONTROL_SPECIES", "CONTROL_POSE", "CONTROL_ACTION",
        "CONTROL_MATERIAL", "CONTROL_MEASURE", "CONTROL_SPECIES_TEMPLATE", "CONTROL_TAX_CATEGORY",
        "CONTROL_USER_CUSTOMER", "CONTROL_USER_PROJECT", "CONTROL_USER_VENDOR", "CONTROL_USER_COMMISSION",
        "APPLICATION_NOTES"};
    for (const QString &table : scanned) {
        const TableDef *def = FindTable(table);
        // A table scanned as a list must declare at least one sort key and one list order. Apart
        // from CUSTOMER, its list order must also use its first sort key.
        QVERIFY2(def && !def->sortKeys.isEmpty() && !def->listOrders.isEmpty(), qPrintable(table));
        QVERIFY2(ListOrderColumns(table).contains(def->sortKeys.first().key) || table == QLatin1String("CUSTOMER"),
            qPrintable(table));
    }
    // Order 1 of CUSTOMER puts the first name before the last, and the key stays last to split
    // ties.
    QCOMPARE(ListOrderBy(QStringLiteral("CUSTOMER"), 1),
        QStringLiteral("ORDER BY CUSTOMER_FIRST_NAME_SORT, CUSTOMER_LAST_NAME_SORT, CUSTOMER_KEY"));
    QCOMPARE(ListOrderBy(QStringLiteral("CONTROL_POSE")), QStringLiteral("ORDER BY SPECIES_KEY, POSE_SORT, POSE_KEY"));
    QCOMPARE(ListOrderBy(QStringLiteral("CONTROL_TAX_CATEGORY")),
        QStringLiteral("ORDER BY TAX_CATEGORY_SORT, TAX_CATEGORY_KEY"));
    // Upper case is not needed in the column name; the "_KEY" ending becomes "_SORT".
    QCOMPARE(SortKeyColumnName(QStringLiteral("vendor_name_key")), QStringLiteral("VENDOR_NAME_SORT"));
    // The vendor list orders by name in the database as well.
    QVERIFY(Exec(QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (1, 'zeta'), (2, 'Ålborg'), "
                                "(3, 'Beta')")));
    QList<int> vendors;
    for (const QVariantList &row :
        Rows(QStringLiteral("SELECT VENDOR_KEY FROM VENDOR ") + ListOrderBy(QStringLiteral("VENDOR"))))
        vendors << row.first().toInt();
    // The keys "alborg", "beta" and "zeta" give 2, 3, 1. The stored names in plain bytes would put
    // "Beta" first and "Ålborg" last.
    QCOMPARE(vendors, QList<int>({2, 3, 1}));
}

void TestSortKeys::theSelectionProceduresListByKey()
{
    for (const char *species : {"zebu", "Élan", "Bear"})
        QVERIFY(
            Exec(QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY) VALUES (?)"), {QString::fromUtf8(species)}));
    for (const char *pose : {"sitting", "Lying", "Óld"})
        QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY) VALUES ('Bear', ?)"),
            {QString::fromUtf8(pose)}));
    QSqlQuery species(PldDatabase());
    QVERIFY(species.exec(SelectionProcedureSql(SelectionProcedure::Species, m_db->dialect())));
    QStringList names;
    while (species.next())
        names << species.value(0).toString();
    // By stored name the bytes would put "zebu" before "Élan"; by key, "bear", "elan", "zebu"
    // gives this order.
    QCOMPARE(names, QStringList({"Bear", "Élan", "zebu"}));
    QSqlQuery poses(PldDatabase());
    // The pose procedure takes the species as its one bound value, at position 0.
    QVERIFY(poses.prepare(SelectionProcedureSql(SelectionProcedure::Pose, m_db->dialect())));
    poses.bindValue(0, QStringLiteral("Bear"));
    QVERIFY(poses.exec());
    names.clear();
    while (poses.next())
        names << poses.value(0).toString();
    // The keys "lying", "old", "sitting" give this order, where the raw names would put "Óld"
    // after "sitting".
    QCOMPARE(names, QStringList({"Lying", "Óld", "sitting"}));
}

// A database of the first layout: keys empty, no triggers, the lists indexed by the names as
// stored. The upgrade sets the keys, lays out the triggers and swaps the indexes.
void TestSortKeys::theUpgradeGivesOldDatabasesTheirKeys()
{
    const bool pg = m_db->isPostgres();
    QVERIFY(addCustomer(1, QStringLiteral("zed")));
    QVERIFY(addCustomer(2, QStringLiteral("Ärger")));
    // PostgreSQL keeps both keys in one trigger; SQLite needs separate ones for insert and update.
    if (pg) {
        QVERIFY(Exec(QStringLiteral("DROP TRIGGER CUSTOMER_SORT_KEYS ON CUSTOMER")));
    } else {
        QVERIFY(Exec(QStringLiteral("DROP TRIGGER CUSTOMER_SORT_INSERT")));
        QVERIFY(Exec(QStringLiteral("DROP TRIGGER CUSTOMER_SORT_UPDATE")));
    }
    QVERIFY(
        Exec(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_LAST_NAME_SORT = NULL, CUSTOMER_FIRST_NAME_SORT = NULL")));
    // The current list index is swapped for the one the old layout kept on the names as stored.
    QVERIFY(Exec(QStringLiteral("DROP INDEX IX_CUSTOMER_LIST1")));
    QVERIFY(Exec(QStringLiteral("CREATE INDEX IX_CUSTOMER_ORDER1 ON CUSTOMER "
                                "(CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_KEY)")));
    // The stored schema version is reset to 1, so the upgrade treats the file as one of the first
    // layout.
    QVERIFY(Exec(QStringLiteral("DELETE FROM SYS_USE WHERE SYS_USE_KEY LIKE 'SCHEMA VERSION %'")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO SYS_USE (SYS_USE_KEY) VALUES ('SCHEMA VERSION 1')")));
    QCOMPARE(DatabaseSchemaVersion(PldDatabase()), 1);

    UpgradeSchema(PldDatabase());

    QCOMPARE(DatabaseSchemaVersion(PldDatabase()), CurrentSchemaVersion);
    QCOMPARE(lastNameKey(2), SortKey(QStringLiteral("Ärger")));
    // A fresh insert gets its key, which shows the upgrade put the dropped triggers back.
    QVERIFY(addCustomer(3, QStringLiteral("Émile")));
    QCOMPARE(lastNameKey(3), SortKey(QStringLiteral("Émile")));
    const QString indexes = pg ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                               : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    // pg_indexes holds unquoted names folded to lower case, while sqlite_master holds them as
    // written.
    QCOMPARE(Count(indexes, {pg ? QStringLiteral("ix_customer_order1") : QStringLiteral("IX_CUSTOMER_ORDER1")}), 0);
    QCOMPARE(Count(indexes, {pg ? QStringLiteral("ix_customer_list1") : QStringLiteral("IX_CUSTOMER_LIST1")}), 1);
    // Running it again changes nothing.
    UpgradeSchema(PldDatabase());
    // A second upgrade neither adds nor loses rows, and row 1 keeps the key the first run gave it.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 3);
    QCOMPARE(lastNameKey(1), SortKey(QStringLiteral("zed")));
}

// The file stays the shop's, not the program's: the standard tool inserts a customer (its
// keys set by the database) and reads every table.
void TestSortKeys::theSqliteToolWritesAndReadsACustomer()
{
    if (m_db->isPostgres())
        QSKIP("the sqlite3 tool reads SQLite files only");
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QVERIFY2(!tool.isEmpty(), "sqlite3 is not installed (scripts/packages.sh lists it)");
    // The UPDATE changes only the first name, so the final check on CUSTOMER_FIRST_NAME_SORT tests
    // the update path of the database's key setting, not just the insert.
    QString script = QStringLiteral(
        "INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) VALUES (7, "
        "'Łukaszewski', "
        "'Ewa');\nUPDATE CUSTOMER SET CUSTOMER_FIRST_NAME_KEY = 'Éva' WHERE CUSTOMER_KEY = 7;\n"
        "SELECT CUSTOMER_LAST_NAME_KEY || '|' || CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 7;\n");
    for (const TableDef &table : SchemaTables())
        script += QStringLiteral("SELECT COUNT(*) FROM %1;\n").arg(table.name);
    QProcess sqlite;
    // With -bail sqlite3 stops at the first failing statement, so an error shows up on standard
    // error and in the exit code, both checked below.
    sqlite.start(tool, {QStringLiteral("-bail"), PldDatabase().databaseName()});
    QVERIFY(sqlite.waitForStarted());
    sqlite.write(script.toUtf8());
    // Closing the write channel ends sqlite3's input, so it runs the script and exits instead of
    // waiting for more.
    sqlite.closeWriteChannel();
    QVERIFY(sqlite.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardError()), QString());
    QCOMPARE(sqlite.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(sqlite.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One line comes from the joined names and one count comes from each table. A missing line
    // means a table could not be read.
    QCOMPARE(lines.size(), 1 + SchemaTables().size());
    QCOMPARE(lines.first(), QStringLiteral("Łukaszewski|Éva"));
    QCOMPARE(lastNameKey(7), SortKey(QStringLiteral("Łukaszewski")));
    QCOMPARE(Scalar(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_SORT FROM CUSTOMER WHERE CUSTOMER_KEY = 7")).toString(),
        SortKey(QStringLiteral("Éva")));
}

int main(int argc, char **argv)
{
    // A core application object is created before any test or process runs.
    QCoreApplication app(argc, argv);
    // The check for a usable database is made once, before any test.
    TestDatabase::skipUnlessAvailable();
    TestSortKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sort_keys.moc"
