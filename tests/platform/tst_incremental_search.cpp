// Type-ahead boxes on real customer rows of each dialect: typing moves to the first row
// whose column starts with the text, letter case ignored, fetching only as far as that
// row; other text leaves the row; a screen's other boxes are emptied after each search.
#include "TestDatabase.h"

#include "BoundControlTestSupport.h"
#include "ScriptedDialogs.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"

using namespace controls_test;
using namespace dataset_test;

namespace {

// The key of the dataset's current row.
qlonglong currentKey(TDataSet &dataSet)
{
    return dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
}

// The customer screen's three boxes, sharing one after-search handler.
struct CustomerSearches
{
    // Each box is named as the screen names it and bound to one field of the same source.
    explicit CustomerSearches(Form &form, TDataSource &source)
    {
        lastName = form.add(new IncrementalSearchBox(&source, QStringLiteral("CUSTOMER_LAST_NAME_KEY")));
        lastName->setObjectName(QStringLiteral("wwIncrementalSearch_LastName"));
        firstName = form.add(new IncrementalSearchBox(&source, QStringLiteral("CUSTOMER_FIRST_NAME_KEY")));
        firstName->setObjectName(QStringLiteral("wwIncrementalSearch_FirstName"));
        number = form.add(new IncrementalSearchBox(&source, QStringLiteral("CUSTOMER_KEY")));
        number->setObjectName(QStringLiteral("wwIncrementalSearch_Number"));
        for (IncrementalSearchBox *box : {lastName, firstName, number}) {
            // The form is the connection's context, so the connection ends with the form and the
            // captured reference never outlives it; after each search the other two boxes are
            // emptied.
            QObject::connect(box, &IncrementalSearchBox::afterSearch, &form,
                [&form](IncrementalSearchBox *searched) { ClearOtherIncrementalSearches(&form, searched); });
        }
    }

    IncrementalSearchBox *lastName;
    IncrementalSearchBox *firstName;
    IncrementalSearchBox *number;
};

} // namespace

class TestIncrementalSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingMovesToFirstMatch_data();
    void typingMovesToFirstMatch();
    void searchFetchesOnlyAsFarAsTheMatch();
    void typingInOneBoxEmptiesTheOthers();
    void clearingSearchesNothing();
    void closedDataSetIsNotSearched();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// ScriptedDialogs is made after the database and destroyed first; it records the dialogs shown, so
// tests can require that none appeared.
void TestIncrementalSearch::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestIncrementalSearch::cleanup()
{
    m_dialogs.reset();
    m_db.reset();
    m_home.reset();
}

void TestIncrementalSearch::typingMovesToFirstMatch_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qlonglong>("expected"); // the key of the row then current
    QTest::addColumn<bool>("found");
    // 'Sm' matches keys 3, 4 and 5 whatever their case; the first of them, key 3 'smithers',
    // becomes current.
    QTest::newRow("two letters, other case first") << "CUSTOMER_LAST_NAME_KEY"
                                                   << "Sm" << 3LL << true;
    QTest::newRow("lower case typed") << "CUSTOMER_LAST_NAME_KEY"
                                      << "sn" << 2LL << true;
    // With its trailing space 'Smith ' matches only key 5, 'SMITH JR'.
    QTest::newRow("longer text narrows") << "CUSTOMER_LAST_NAME_KEY"
                                         << "Smith " << 5LL << true;
    // 'Sm' already moved to key 3; the failed 'Smz' leaves the row there.
    QTest::newRow("no row starts so: row stays") << "CUSTOMER_LAST_NAME_KEY"
                                                 << "Smz" << 3LL << false;
    // Matching is by prefix, so no name matches and the first row, key 1, stays current.
    QTest::newRow("inside a name is no match") << "CUSTOMER_LAST_NAME_KEY"
                                               << "mith" << 1LL << false;
    QTest::newRow("number by its digits") << "CUSTOMER_KEY"
                                          << "1" << 1LL << true;
    // Numbers match by their text: '12' is a prefix of 12 but not of 1.
    QTest::newRow("number prefix") << "CUSTOMER_KEY"
                                   << "12" << 12LL << true;
    // 'jo' reaches John, key 4, before Joe, key 5.
    QTest::newRow("first names") << "CUSTOMER_FIRST_NAME_KEY"
                                 << "jo" << 4LL << true;
}

void TestIncrementalSearch::typingMovesToFirstMatch()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(qlonglong, expected);
    QFETCH(bool, found);
    QVERIFY(addCustomer(1, QStringLiteral("Adams"), QStringLiteral("Ann")));
    QVERIFY(addCustomer(2, QStringLiteral("Snow"), QStringLiteral("Bea")));
    QVERIFY(addCustomer(3, QStringLiteral("smithers"), QStringLiteral("Cy")));
    QVERIFY(addCustomer(4, QStringLiteral("Smith"), QStringLiteral("John")));
    QVERIFY(addCustomer(5, QStringLiteral("SMITH JR"), QStringLiteral("Joe")));
    QVERIFY(addCustomer(12, QStringLiteral("Zed"), QStringLiteral("Al")));
    auto ds = customers(false);
    TDataSource source(ds.get());
    Form form;
    auto *box = form.add(new IncrementalSearchBox(&source, field));
    QSignalSpy searched(box, &IncrementalSearchBox::afterSearch);
    QVERIFY(form.showActive());
    // Opened only after the box is bound and the form shown.
    ds->Open();

    Form::enter(box);
    QTest::keyClicks(box, typed);
    QCOMPARE(currentKey(*ds), expected);
    QCOMPARE(box->LastSearchFound(), found);
    // afterSearch fires after every keystroke, found or not: two letters give two signals.
    QCOMPARE(searched.count(), typed.size()); // one search per keystroke
    QCOMPARE(box->text(), typed);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestIncrementalSearch::searchFetchesOnlyAsFarAsTheMatch()
{
    // A big table on the embedded database; a smaller one is enough on the server.
    const int rows = m_db->isPostgres() ? 5000 : 100000;
    // Seven eighths of the way in: row 87500 of 100000, or 4375 of 5000.
    const int smithAt = rows * 7 / 8;
    QVERIFY(seedCustomers(rows));
    QVERIFY(
        run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_LAST_NAME_KEY = 'smith' WHERE CUSTOMER_KEY = ?"), {smithAt}));
    QVERIFY(run(
        QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_LAST_NAME_KEY = 'Smythe' WHERE CUSTOMER_KEY = ?"), {rows - 1}));
    auto ds = customers(false);
    TDataSource source(ds.get());
    Form form;
    auto *box = form.add(new IncrementalSearchBox(&source, QStringLiteral("CUSTOMER_LAST_NAME_KEY")));
    QVERIFY(form.showActive());
    ds->Open();
    // Opening fetches only part of the table, fewer rows than the search has to reach.
    QVERIFY(ds->fetchedRowCount() < smithAt);

    Form::enter(box);
    QTest::keyClicks(box, QStringLiteral("Sm"));
    QCOMPARE(currentKey(*ds), qlonglong(smithAt));
    // Reaching the match must not read the table to its end; if it does, the fetched count is
    // printed.
    QVERIFY2(ds->fetchedRowCount() < rows - 1, qPrintable(QString::number(ds->fetchedRowCount())));

    // 'Sm' plus Y matches only 'Smythe', letter case aside, on key rows − 1.
    QTest::keyClick(box, Qt::Key_Y);
    QCOMPARE(currentKey(*ds), qlonglong(rows - 1));
}

void TestIncrementalSearch::typingInOneBoxEmptiesTheOthers()
{
    QVERIFY(addCustomer(1, QStringLiteral("Adams"), QStringLiteral("Zoe")));
    QVERIFY(addCustomer(2, QStringLiteral("Baker"), QStringLiteral("Amy")));
    auto ds = customers(false);
    TDataSource source(ds.get());
    Form form;
    // All three boxes share the after-search handler that empties the others.
    CustomerSearches boxes(form, source);
    QVERIFY(form.showActive());
    ds->Open();

    Form::enter(boxes.lastName);
    // 'b' finds Baker, key 2.
    QTest::keyClicks(boxes.lastName, QStringLiteral("b"));
    QCOMPARE(currentKey(*ds), 2);
    Form::enter(boxes.firstName);
    // 'z' finds Zoe by first name, key 1, and the handler empties the last-name box.
    QTest::keyClicks(boxes.firstName, QStringLiteral("z"));
    QCOMPARE(currentKey(*ds), 1);
    QVERIFY(boxes.lastName->text().isEmpty());
    QCOMPARE(boxes.firstName->text(), QStringLiteral("z"));

    // Emptying is no search: the row and the other boxes stay.
    Form::enter(boxes.number);
    // The number box finds key 2 and empties the first-name box.
    QTest::keyClicks(boxes.number, QStringLiteral("2"));
    QCOMPARE(currentKey(*ds), 2);
    QVERIFY(boxes.firstName->text().isEmpty());
    QTest::keyClick(boxes.number, Qt::Key_Backspace);
    QCOMPARE(currentKey(*ds), 2);
    QVERIFY(boxes.number->text().isEmpty());
}

void TestIncrementalSearch::clearingSearchesNothing()
{
    QVERIFY(seedCustomers(3));
    auto ds = customers(false);
    TDataSource source(ds.get());
    Form form;
    auto *box = form.add(new IncrementalSearchBox(&source, QStringLiteral("CUSTOMER_KEY")));
    QSignalSpy searched(box, &IncrementalSearchBox::afterSearch);
    ds->Open();
    // Moves to the last of the three rows, key 3, so a search for '1' would show as a move.
    ds->Last();
    // Neither setText nor ClearSearch may run a search, as the zero spy count shows.
    box->setText(QStringLiteral("1"));
    box->ClearSearch();
    QVERIFY(box->text().isEmpty());
    QCOMPARE(currentKey(*ds), 3);
    QCOMPARE(searched.count(), 0);
}

void TestIncrementalSearch::closedDataSetIsNotSearched()
{
    QVERIFY(seedCustomers(3));
    auto ds = customers(false);
    TDataSource source(ds.get());
    Form form;
    auto *box = form.add(new IncrementalSearchBox(&source, QStringLiteral("CUSTOMER_KEY")));
    QVERIFY(form.showActive());
    // The dataset was never opened: typing finds nothing, leaves it closed and shows no dialog.
    Form::enter(box);
    QTest::keyClicks(box, QStringLiteral("2"));
    QVERIFY(!box->LastSearchFound());
    QVERIFY(!ds->Active());
    QVERIFY(m_dialogs->shown().isEmpty());

    // A search field the dataset does not have is the screen's error, shown once.
    box->SetSearchField(QStringLiteral("NO_SUCH_FIELD"));
    ds->Open();
    // With the dataset open, Search on the missing field returns false and shows one dialog naming
    // the field.
    QVERIFY(!box->Search());
    QCOMPARE(m_dialogs->shown().size(), 1);
    QVERIFY(m_dialogs->lastText().contains(QStringLiteral("NO_SUCH_FIELD")));
}

QTEST_MAIN(TestIncrementalSearch)
#include "tst_incremental_search.moc"
