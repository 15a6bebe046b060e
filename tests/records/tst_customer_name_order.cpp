// The customer list in the order people read names, the same on both databases, and its
// type-ahead boxes finding names by their folded beginning and numbers exactly.
#include "../data/DataModuleTestSupport.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "ScriptedDialogs.h"
#include "data/DataModule.h"
#include "platform/IncrementalSearchBox.h"
#include "records/Customer.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

using namespace data_module_test;

namespace {

// One customer row of the test data: its key and its last and first names as UTF-8 literals, which
// the helpers below turn into QString with fromUtf8 so the accented letters survive.
struct Name
{
    int key;
    const char *last;
    const char *first;
};

// In the order the list must show them: case ignored, accents next to their letter,
// punctuation and blanks before letters; equal names by first name, then number.
const QList<Name> NamesInOrder {
    {4, "Anderson", "Zoe"},
    {9, "ávila", "Luis"},
    {2, "de Vries", "Anna"},
    {13, "DeWitt", "Carl"},
    {1, "Łukaszewski", "Ewa"},
    {11, "O'Brien", "Pat"},
    {6, "obrien", "Liam"},
    {12, "Smith", "Adam"},
    {7, "smith", "Ann"},
    {3, "Smith", "Mary"},
    {14, "smith", "mary"},
    {10, "Zimmerman", "Ben"},
};

// Writes one CUSTOMER row through bound parameters, so the quotes and accents in the names need no
// escaping. The use flag is always '0'.
void insertCustomer(int key, const QString &last, const QString &first)
{
    test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                  "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_S_USE_FLAG) VALUES (?, ?, ?, '0')"),
        {key, last, first});
}

// Inserted in an order of their own, so no order comes from the insertion.
void insertTheNames()
{
    // With the 12 names, this pass takes indices 11, 9, 7, 5, 3, 1 and the next pass takes 10, 8,
    // 6, 4, 2, 0. Every row is inserted once, in the key order 10, 3, 12, 11, 13, 9, 14, 7, 6, 1,
    // 2, 4, which sorts neither by name nor by key.
    for (int i = int(NamesInOrder.size()) - 1; i >= 0; i -= 2)
        insertCustomer(NamesInOrder.at(i).key, QString::fromUtf8(NamesInOrder.at(i).last),
            QString::fromUtf8(NamesInOrder.at(i).first));
    // This second pass starts one below the first, at index 10, so together the two passes cover
    // each index exactly once.
    for (int i = int(NamesInOrder.size()) - 2; i >= 0; i -= 2)
        insertCustomer(NamesInOrder.at(i).key, QString::fromUtf8(NamesInOrder.at(i).last),
            QString::fromUtf8(NamesInOrder.at(i).first));
}

// Types into a box as a keyboard would, letters beyond Latin-1 included (through the
// input method, which QTest::keyClicks cannot reach).
void type(QLineEdit *box, const QString &text)
{
    // The box gets focus before the events arrive, as it would when the user clicks into it to
    // type.
    box->setFocus();
    // Each character is committed as its own QInputMethodEvent, so the box sees one change per
    // letter, as with typing. For example, "Łu" arrives as two events, "Ł" and then "u".
    for (QChar letter : text) {
        QInputMethodEvent event;
        event.setCommitString(QString(letter));
        QApplication::sendEvent(box, &event);
    }
}

// Gives the data module's customer query, the data set behind the customer screen's list, which
// the tests below read and move through.
TDataSet &customers()
{
    return *DataModule_PLD->wwQuery_CUSTOMER;
}

// Fetches every remaining batch first so that rows not yet loaded are not missed. It then reads
// CUSTOMER_KEY by row index, which gives the keys in the order the list holds them.
QList<int> listedKeys()
{
    QList<int> keys;
    TDataSet &list = customers();
    while (list.canFetchMore())
        list.fetchMore();
    for (int row = 0; row < list.fetchedRowCount(); ++row)
        keys << list.valueAt(row, list.FieldByName(QStringLiteral("CUSTOMER_KEY"))).toInt();
    return keys;
}

// Gives the key of the current record, which is the row that Locate or a search box has selected.
int currentKey()
{
    return customers().FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
}

} // namespace

// Each test gets a new module fixture and scripted dialogs from init, and cleanup drops them
// again. The names each test needs are inserted before the screen opens, so the screen's query
// loads them.
class TestCustomerNameOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theListIsInReadingOrder();
    void theFirstNameOrderAlsoFoldsNames();
    void lastNamesAreFoundByTheirFoldedBeginning_data();
    void lastNamesAreFoundByTheirFoldedBeginning();
    void aTypedNumberSelectsThatNumber_data();
    void aTypedNumberSelectsThatNumber();
    void aRenamedCustomerMovesToItsPlace();

private:
    // Creates and shows the customer screen. The returned pointer owns the screen, so the screen
    // is destroyed when a test ends.
    std::unique_ptr<TForm_Customer> openScreen();

    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestCustomerNameOrder::init()
{
    m_fixture = std::make_unique<ModuleFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestCustomerNameOrder::cleanup()
{
    // Drops the two objects in the reverse of the order init created them: the dialogs first, then
    // the fixture.
    m_dialogs.reset();
    m_fixture.reset();
}

std::unique_ptr<TForm_Customer> TestCustomerNameOrder::openScreen()
{
    auto screen = std::make_unique<TForm_Customer>();
    screen->show();
    return screen;
}

void TestCustomerNameOrder::theListIsInReadingOrder()
{
    // The rows are inserted before the screen opens, so its query loads all twelve names.
    insertTheNames();
    auto screen = openScreen();
    QList<int> expected;
    for (const Name &name : NamesInOrder)
        expected << name.key;
    // The list must match the keys in the order of NamesInOrder, whatever order the rows were
    // inserted in.
    QCOMPARE(listedKeys(), expected);
    // The screen opens on the first listed row, Anderson, whose key is 4.
    QCOMPARE(currentKey(), 4);
    // The grid shows the names, not their keys.
    QCOMPARE(customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_SORT")).Visible(), false);
}

void TestCustomerNameOrder::theFirstNameOrderAlsoFoldsNames()
{
    // Two of these first names differ only by case and one only by an accent, so only a folded
    // order puts them together.
    insertCustomer(1, QStringLiteral("Birch"), QStringLiteral("émile"));
    insertCustomer(2, QStringLiteral("Alder"), QStringLiteral("Zoe"));
    insertCustomer(3, QStringLiteral("Cedar"), QStringLiteral("Emil"));
    insertCustomer(4, QStringLiteral("Alder"), QStringLiteral("emil"));
    auto screen = openScreen();
    // Clicking the first-name column title switches the screen to sort order 1.
    screen->wwDBGrid_CUSTOMERTitleButtonClick(QStringLiteral("CUSTOMER_FIRST_NAME_KEY"));
    QCOMPARE(screen->SortOrder(), 1);
    // "emil" (4) and "Emil" (3) fold to the same name, and Alder before Cedar puts 4 first.
    // "émile" (1) folds to "emile", which sorts after "emil" because it is longer, and Zoe (2)
    // comes last.
    QCOMPARE(listedKeys(), QList<int>({4, 3, 1, 2}));
}

void TestCustomerNameOrder::lastNamesAreFoundByTheirFoldedBeginning_data()
{
    QTest::addColumn<QString>("typed");
    // The rows below reflect the order rules. "de" stops at de Vries (2) because the blank sorts
    // before letters, while "dew" reaches DeWitt (13). "o'" finds O'Brien (11), but "ob" finds
    // obrien (6), because the apostrophe keeps O'Brien from starting with "ob". "smi" finds the
    // first Smith listed, Adam (12).
    QTest::addColumn<int>("found"); // 0: nothing found, the row stays
    QTest::newRow("de") << QStringLiteral("de") << 2;
    QTest::newRow("DE") << QStringLiteral("DE") << 2;
    QTest::newRow("dew") << QStringLiteral("dew") << 13;
    QTest::newRow("smi") << QStringLiteral("smi") << 12;
    QTest::newRow("o'") << QStringLiteral("o'") << 11;
    QTest::newRow("ob") << QStringLiteral("ob") << 6;
    QTest::newRow("luk, for Ł") << QStringLiteral("luk") << 1;
    QTest::newRow("Łu typed") << QStringLiteral("Łu") << 1;
    QTest::newRow("av, for á") << QStringLiteral("av") << 9;
    QTest::newRow("no such name") << QStringLiteral("qu") << 0;
}

void TestCustomerNameOrder::lastNamesAreFoundByTheirFoldedBeginning()
{
    QFETCH(QString, typed);
    QFETCH(int, found);
    insertTheNames();
    auto screen = openScreen();
    // Starts on Zimmerman (10), the last row and not an expected result for any search, so a
    // search that finds nothing shows as the row staying at 10.
    QVERIFY(customers().Locate(QStringLiteral("CUSTOMER_KEY"), 10));
    type(screen->wwIncrementalSearch_LastName, typed);
    // A typed text counts as found exactly when its table row gives a non-zero key.
    QCOMPARE(screen->wwIncrementalSearch_LastName->LastSearchFound(), found != 0);
    QCOMPARE(currentKey(), found != 0 ? found : 10);
}

void TestCustomerNameOrder::aTypedNumberSelectsThatNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    // As text, "153" sorts before "1530", yet the search must select 153 itself, even though the
    // Anderson rows 1530 to 1539 are listed before it.
    QTest::newRow("the number itself, listed after numbers starting with it") << QStringLiteral("153") << 153;
    QTest::newRow("one of the numbers listed first") << QStringLiteral("1536") << 1536;
    // When no number equals the typed digits, the search lands on the first listed number that
    // begins with them. For "154" that is 15400, and for "1" it is 1530, the first Anderson.
    QTest::newRow("no such number: the first listed starting with the digits") << QStringLiteral("154") << 15400;
    QTest::newRow("one digit, no such number") << QStringLiteral("1") << 1530;
}

// Customers 1,530 to 1,539 are named Anderson, 153 Harris, and 15,400 Young: by last name
// the list shows 1,530-1,539 before 153.
void TestCustomerNameOrder::aTypedNumberSelectsThatNumber()
{
    QFETCH(QString, typed);
    QFETCH(int, found);
    for (int key = 1530; key <= 1539; ++key)
        insertCustomer(key, QStringLiteral("Anderson"), QStringLiteral("Al"));
    insertCustomer(153, QStringLiteral("Harris"), QStringLiteral("Bo"));
    insertCustomer(15400, QStringLiteral("Young"), QStringLiteral("Cy"));
    auto screen = openScreen();
    // Sort order 0 is the last-name order that puts the Andersons first, which is why the rows
    // above appear in that order.
    QCOMPARE(screen->SortOrder(), 0);
    type(screen->wwIncrementalSearch_Number, typed);
    // Every row in this table expects a match, so the search must report one.
    QVERIFY(screen->wwIncrementalSearch_Number->LastSearchFound());
    QCOMPARE(currentKey(), found);
}

// A name changed on the screen is listed where its new name sorts, its key set by the
// database when the row is written.
void TestCustomerNameOrder::aRenamedCustomerMovesToItsPlace()
{
    insertTheNames();
    auto screen = openScreen();
    // Customer 10 is Zimmerman, listed last, so its move to the top after the rename is visible.
    QVERIFY(customers().Locate(QStringLiteral("CUSTOMER_KEY"), 10));
    customers().Edit();
    customers().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Ädler"));
    // After Post the list must still be on the renamed customer, with key 10 unchanged, even
    // though the row has moved.
    customers().Post();
    QCOMPARE(currentKey(), 10);
    QList<int> keys = listedKeys();
    // "Ädler" folds to "adler", which sorts before "anderson", so the renamed row must now be
    // listed first.
    QCOMPARE(keys.indexOf(10), 0);
    // Typing "ad" in the last-name box must find the new name by its folded beginning.
    type(screen->wwIncrementalSearch_LastName, QStringLiteral("ad"));
    QCOMPARE(currentKey(), 10);
}

QTEST_MAIN(TestCustomerNameOrder)
#include "tst_customer_name_order.moc"
