// The vendor and agent lists in the order people read names, the same on both databases,
// and their type-ahead boxes finding names by their folded beginning and numbers exactly.
#include "../data/DataModuleTestSupport.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "ScriptedDialogs.h"
#include "data/DataModule.h"
#include "platform/IncrementalSearchBox.h"
#include "records/Commission.h"
#include "records/Vendor.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

using namespace data_module_test;

namespace {

// One row of the test names: the key goes into the table's _KEY column and the name into its
// _NAME_KEY column.
struct Name
{
    int key;
    const char *name;
};

// In the order the list must show them: case ignored, accents next to their letter,
// punctuation and blanks before letters; equal names by number.
const QList<Name> NamesInOrder {
    {4, "Anderson Supply"},
    {9, "ávila Hides"},
    {2, "de Vries Glass"},
    {13, "DeWitt Forms"},
    {1, "Łukaszewski Eyes"},
    {11, "O'Brien Tanning"},
    {6, "obrien tanning"},
    {3, "Smith"},
    {7, "smith"},
    {12, "SMITH"},
    {10, "Zimmerman"},
};

// Any kind other than "vendor", including "agent", maps to the COMMISSION table.
QString Table(const QString &kind)
{
    return kind == QLatin1String("vendor") ? QStringLiteral("VENDOR") : QStringLiteral("COMMISSION");
}

// Only the key and the name are set, so every other column takes the table's own default.
void insertRecord(const QString &table, int key, const QString &name)
{
    test_sql::Exec(QStringLiteral("INSERT INTO %1 (%1_KEY, %1_NAME_KEY) VALUES (?, ?)").arg(table), {key, name});
}

// Inserted in an order of their own, so no order comes from the insertion.
void insertTheNames(const QString &table)
{
    // With eleven names, this loop inserts indexes 10, 8, 6, 4, 2 and 0, which are keys 10, 7, 6,
    // 1, 2 and 4. The next loop inserts 9, 7, 5, 3 and 1, which are keys 12, 3, 11, 13 and 9. The
    // resulting insertion order follows neither the keys nor the reading order.
    for (int i = int(NamesInOrder.size()) - 1; i >= 0; i -= 2)
        insertRecord(table, NamesInOrder.at(i).key, QString::fromUtf8(NamesInOrder.at(i).name));
    for (int i = int(NamesInOrder.size()) - 2; i >= 0; i -= 2)
        insertRecord(table, NamesInOrder.at(i).key, QString::fromUtf8(NamesInOrder.at(i).name));
}

// Types into a box as a keyboard would, letters beyond Latin-1 included.
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    for (QChar letter : text) {
        // Each letter is sent as its own committed input-method string rather than as a key press,
        // so a letter without a key code, such as Ł, still arrives as text, one character at a
        // time.
        QInputMethodEvent event;
        event.setCommitString(QString(letter));
        QApplication::sendEvent(box, &event);
    }
}

TDataSet &list(const QString &table)
{
    // Any table other than VENDOR gives the commission query.
    return table == QLatin1String("VENDOR") ? *DataModule_PLD->wwQuery_VENDOR : *DataModule_PLD->wwQuery_COMMISSION;
}

QList<int> listedKeys(const QString &table)
{
    QList<int> keys;
    TDataSet &records = list(table);
    // fetchedRowCount counts only the rows already fetched, so every row is fetched first;
    // otherwise a long list would come back cut short.
    while (records.canFetchMore())
        records.fetchMore();
    for (int row = 0; row < records.fetchedRowCount(); ++row)
        keys << records.valueAt(row, records.FieldByName(table + QStringLiteral("_KEY"))).toInt();
    return keys;
}

int currentKey(const QString &table)
{
    // Reads the key of the record the list currently stands on.
    return list(table).FieldByName(table + QStringLiteral("_KEY")).AsInteger();
}

IncrementalSearchBox *box(QWidget *screen, const char *name)
{
    auto *found = screen->findChild<IncrementalSearchBox *>(QString::fromLatin1(name));
    // qFatal stops the whole test run rather than failing one case, because nothing after this can
    // work without the box.
    if (!found)
        qFatal("no box %s", name);
    return found;
}

} // namespace

class TestVendorNameOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kinds_data();
    void theListIsInReadingOrder_data() { kinds_data(); }
    void theListIsInReadingOrder();
    void namesAreFoundByTheirFoldedBeginning_data();
    void namesAreFoundByTheirFoldedBeginning();
    void aTypedNumberSelectsThatNumber_data();
    void aTypedNumberSelectsThatNumber();
    void theListOrdersHaveAnIndexEach_data() { kinds_data(); }
    void theListOrdersHaveAnIndexEach();

private:
    std::unique_ptr<TAddressRecordScreen> openScreen(const QString &kind);

    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// A fresh fixture and fresh scripted dialogs for every case and data row, so rows inserted by one
// case never reach the next.
void TestVendorNameOrder::init()
{
    m_fixture = std::make_unique<ModuleFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestVendorNameOrder::cleanup()
{
    // Torn down in the reverse order of creation.
    m_dialogs.reset();
    m_fixture.reset();
}

void TestVendorNameOrder::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("vendor") << QStringLiteral("vendor");
    QTest::newRow("agent") << QStringLiteral("agent");
}

// Any kind other than "vendor" opens the commission screen. The screen is shown before it is
// returned, so the tests see it as a user would.
std::unique_ptr<TAddressRecordScreen> TestVendorNameOrder::openScreen(const QString &kind)
{
    std::unique_ptr<TAddressRecordScreen> screen;
    if (kind == QLatin1String("vendor"))
        screen.reset(new TForm_Vendor);
    else
        screen.reset(new TForm_Commission);
    screen->show();
    return screen;
}

void TestVendorNameOrder::theListIsInReadingOrder()
{
    QFETCH(QString, kind);
    const QString table = Table(kind);
    insertTheNames(table);
    auto screen = openScreen(kind);
    QList<int> expected;
    for (const Name &name : NamesInOrder)
        expected << name.key;
    QCOMPARE(listedKeys(table), expected);
    // On opening, the list stands on its first row, key 4, Anderson Supply.
    QCOMPARE(currentKey(table), 4);
    // The sort column is part of the data set but must stay hidden from the grid.
    QCOMPARE(list(table).FieldByName(table + QStringLiteral("_NAME_SORT")).Visible(), false);
    // By number and back to the names.
    screen->TitleButtonClick(table + QStringLiteral("_KEY"));
    // Clicking the key column's title sorts by number, so the same eleven records come back in key
    // order.
    QCOMPARE(listedKeys(table), QList<int>({1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13}));
    // Clicking the name column's title returns the list to reading order.
    screen->TitleButtonClick(table + QStringLiteral("_NAME_KEY"));
    QCOMPARE(listedKeys(table), expected);
}

void TestVendorNameOrder::namesAreFoundByTheirFoldedBeginning_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found"); // 0: nothing found, the row stays
    for (const char *kind : {"vendor", "agent"}) {
        // Names each row "kind, name" and fills in the kind column, returning the row so the typed
        // text and the expected key can follow.
        const auto row = [kind](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", kind, name) << QString::fromLatin1(kind);
        };
        // "de" finds 2, de Vries Glass, which comes first in the list, not 13, DeWitt Forms. Only
        // "DEW" reaches 13.
        row("de") << QStringLiteral("de") << 2;
        row("DEW") << QStringLiteral("DEW") << 13;
        row("smi") << QStringLiteral("smi") << 3;
        // "o'" finds 11, O'Brien Tanning, while "ob" finds 6, obrien tanning: the apostrophe still
        // counts when the box matches.
        row("o'") << QStringLiteral("o'") << 11;
        row("ob") << QStringLiteral("ob") << 6;
        row("luk, for Ł") << QStringLiteral("luk") << 1;
        row("Łu typed") << QStringLiteral("Łu") << 1;
        row("av, for á") << QStringLiteral("av") << 9;
        row("no such name") << QStringLiteral("qu") << 0;
    }
}

void TestVendorNameOrder::namesAreFoundByTheirFoldedBeginning()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(int, found);
    const QString table = Table(kind);
    insertTheNames(table);
    auto screen = openScreen(kind);
    // Starting on key 10 lets a failed search be told apart from a found one, because on failure
    // the list must stay on 10.
    QVERIFY(list(table).Locate(table + QStringLiteral("_KEY"), 10));
    IncrementalSearchBox *names = box(screen.get(), "wwIncrementalSearch_Name");
    type(names, typed);
    QCOMPARE(names->LastSearchFound(), found != 0);
    QCOMPARE(currentKey(table), found != 0 ? found : 10);
}

void TestVendorNameOrder::aTypedNumberSelectsThatNumber_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    for (const char *kind : {"vendor", "agent"}) {
        const auto row = [kind](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", kind, name) << QString::fromLatin1(kind);
        };
        // "153" selects 153 itself, even though 1530 to 1539 come before it by name. "154" has no
        // exact match, so it falls to the first listed record whose number starts with those
        // digits, 15400. "1" likewise falls to 1530, the first Anderson.
        row("the number itself, listed after numbers starting with it") << QStringLiteral("153") << 153;
        row("one of the numbers listed first") << QStringLiteral("1536") << 1536;
        row("no such number: the first listed starting with the digits") << QStringLiteral("154") << 15400;
        row("one digit, no such number") << QStringLiteral("1") << 1530;
    }
}

// Records 1,530 to 1,539 are named Anderson, 153 Harris, and 15,400 Young: by name the
// list shows 1,530-1,539 before 153.
void TestVendorNameOrder::aTypedNumberSelectsThatNumber()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(int, found);
    const QString table = Table(kind);
    for (int key = 1530; key <= 1539; ++key)
        insertRecord(table, key, QStringLiteral("Anderson"));
    insertRecord(table, 153, QStringLiteral("Harris"));
    insertRecord(table, 15400, QStringLiteral("Young"));
    auto screen = openScreen(kind);
    // The number search runs with the list in order 0, which the comment above describes as by
    // name.
    QCOMPARE(screen->SortOrder(), 0);
    IncrementalSearchBox *numbers = box(screen.get(), "wwIncrementalSearch_Number");
    type(numbers, typed);
    QVERIFY(numbers->LastSearchFound());
    QCOMPARE(currentKey(table), found);
}

// Both orders of the list are served by an index of their own columns.
void TestVendorNameOrder::theListOrdersHaveAnIndexEach()
{
    QFETCH(QString, kind);
    const QString table = Table(kind);
    // On PostgreSQL the name is looked up in lower case, since unquoted identifiers are folded to
    // lower case there. SQLite keeps the name as written.
    const bool pg = m_fixture->db->isPostgres();
    for (const QString &index : {table + QStringLiteral("_LIST1"), table + QStringLiteral("_LIST2")}) {
        const QString name = QStringLiteral("IX_") + index;
        const int count = pg
            ? test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?"), {name.toLower()})
            : test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                             "AND name = ?"),
                {name});
        // Exactly one index is expected, and the failure message names the one that is missing.
        QVERIFY2(count == 1, qPrintable(name));
    }
}

QTEST_MAIN(TestVendorNameOrder)
#include "tst_vendor_name_order.moc"
