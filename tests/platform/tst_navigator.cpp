// The record navigator on real datasets of each dialect: which buttons show, which are
// enabled in each state of the dataset, what the buttons do to the rows, the delete
// question, and the click reported to the screen.
#include "TestDatabase.h"

#include "BoundControlTestSupport.h"
#include "ScriptedDialogs.h"
#include "platform/DBNavigator.h"

#include <QSignalSpy>
#include <QToolButton>

using namespace controls_test;
using namespace dataset_test;

namespace {

// The buttons enabled, as a set.
TButtonSet enabledButtons(const DBNavigator &navigator)
{
    // Asks the navigator about each button in turn and collects the enabled ones; a closed dataset
    // gives an empty set.
    TButtonSet enabled;
    for (TNavigateBtn button : DBNavigator::AllButtons()) {
        if (navigator.ButtonEnabled(button))
            enabled |= button;
    }
    return enabled;
}

// The four movement buttons, used to shorten the expected sets below.
const TButtonSet Moves = nbFirst | nbPrior | nbNext | nbLast;

} // namespace

class TestNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void visibleButtonsAreTheScreensChoice();
    void enabledButtonsFollowTheDataSet_data();
    void enabledButtonsFollowTheDataSet();
    void readOnlyDataSetOffersNoChanges();
    void movesFollowTheEnds();
    void deleteAsksAndCancelKeepsTheRow();
    void deleteOkRemovesTheRow();
    void insertAndPostWriteTheDatabase();
    void clickTellsTheScreenWhichButton();
    void refreshRereadsAndStaysOnTheRow();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

void TestNavigator::init()
{
    // Each test starts on a fresh home and database; customers are seeded per test, so the table
    // is empty unless a test adds rows.
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
}

void TestNavigator::cleanup()
{
    m_db.reset();
    m_home.reset();
}

void TestNavigator::visibleButtonsAreTheScreensChoice()
{
    Form form;
    auto *navigator = form.add(new DBNavigator);
    QVERIFY(form.showActive());
    // A new navigator shows its default set of buttons.
    QCOMPARE(navigator->VisibleButtons(), TButtonSet(0x3FF));

    // Choosing a set hides every button outside it.
    navigator->SetVisibleButtons(nbInsert | nbDelete | nbEdit);
    QCOMPARE(navigator->VisibleButtons(), nbInsert | nbDelete | nbEdit);
    for (TNavigateBtn button : DBNavigator::AllButtons()) {
        const bool shown = button == nbInsert || button == nbDelete || button == nbEdit;
        QCOMPARE(navigator->Button(button)->isVisible(), shown);
    }
    // Through the interface the data module uses.
    INavigator &asSeenByTheModule = *navigator;
    // The interface call replaces the whole set: Insert, shown a moment ago, is now hidden.
    asSeenByTheModule.SetVisibleButtons(nbPost | nbCancel);
    QVERIFY(navigator->Button(nbPost)->isVisible());
    QVERIFY(!navigator->Button(nbInsert)->isVisible());
    QVERIFY(asSeenByTheModule.NavigatorVisible());
}

void TestNavigator::enabledButtonsFollowTheDataSet_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("enabled");
    // Worked cases: an empty table enables only Insert and Refresh, the first row turns First and
    // Prior off, and the last row turns Next and Last off.
    QTest::newRow("empty browse") << 0 << "" << int(nbInsert | nbRefresh);
    QTest::newRow("browse on the first row")
        << 3 << "" << int(nbNext | nbLast | nbInsert | nbDelete | nbEdit | nbRefresh);
    QTest::newRow("browse in the middle") << 3 << "next" << int(Moves | nbInsert | nbDelete | nbEdit | nbRefresh);
    QTest::newRow("browse on the last row")
        << 3 << "last" << int(nbFirst | nbPrior | nbInsert | nbDelete | nbEdit | nbRefresh);
    // Editing the first row turns Edit off and Post and Cancel on, while Next, Last and Delete
    // stay enabled.
    QTest::newRow("edit") << 3 << "edit" << int(nbNext | nbLast | nbInsert | nbDelete | nbPost | nbCancel | nbRefresh);
    // Inserting enables every move, with or without rows.
    QTest::newRow("insert") << 3 << "insert" << int(Moves | nbInsert | nbDelete | nbPost | nbCancel | nbRefresh);
    QTest::newRow("insert into an empty table")
        << 0 << "insert" << int(Moves | nbInsert | nbDelete | nbPost | nbCancel | nbRefresh);
}

void TestNavigator::enabledButtonsFollowTheDataSet()
{
    QFETCH(int, rows);
    QFETCH(QString, action);
    QFETCH(int, enabled);
    // With zero rows the table stays empty.
    if (rows > 0)
        QVERIFY(seedCustomers(rows));
    auto query = customers();
    TDataSource source(query.get());
    DBNavigator navigator;
    navigator.SetDataSource(&source);
    query->Open();
    if (action == QLatin1String("next"))
        query->Next();
    else if (action == QLatin1String("last"))
        query->Last();
    else if (action == QLatin1String("edit"))
        query->Edit();
    else if (action == QLatin1String("insert"))
        query->Insert();
    // QTRY_COMPARE keeps comparing for a while, so updates that reach the navigator through the
    // event loop are counted.
    QTRY_COMPARE(enabledButtons(navigator), TButtonSet(enabled));
}

void TestNavigator::readOnlyDataSetOffersNoChanges()
{
    QVERIFY(seedCustomers(2));
    // customers(false) gives a dataset under which no change button is ever enabled, as the checks
    // show.
    auto query = customers(false);
    TDataSource source(query.get());
    DBNavigator navigator;
    navigator.SetDataSource(&source);
    QCOMPARE(enabledButtons(navigator), TButtonSet()); // closed
    query->Open();
    // Open on the first row: only Next, Last and Refresh.
    QCOMPARE(enabledButtons(navigator), nbNext | nbLast | nbRefresh);
}

void TestNavigator::movesFollowTheEnds()
{
    QVERIFY(seedCustomers(3));
    auto query = customers();
    TDataSource source(query.get());
    DBNavigator navigator;
    navigator.SetDataSource(&source);
    query->Open();
    // RecNo counts from 1, so Last on three rows gives 3.
    navigator.BtnClick(nbLast);
    QCOMPARE(query->RecNo(), 3);
    QVERIFY(!navigator.ButtonEnabled(nbNext));
    navigator.BtnClick(nbPrior);
    QCOMPARE(query->RecNo(), 2);
    QVERIFY(navigator.ButtonEnabled(nbNext));
    navigator.BtnClick(nbFirst);
    QCOMPARE(query->RecNo(), 1);
    QVERIFY(!navigator.ButtonEnabled(nbPrior));
    // A disabled button does nothing.
    navigator.BtnClick(nbPrior);
    QCOMPARE(query->RecNo(), 1);
    navigator.BtnClick(nbNext);
    QCOMPARE(query->RecNo(), 2);
}

void TestNavigator::deleteAsksAndCancelKeepsTheRow()
{
    QVERIFY(seedCustomers(2));
    auto query = customers();
    TDataSource source(query.get());
    Form form;
    // The form is shown so the real button can be clicked with the mouse.
    auto *navigator = form.add(new DBNavigator);
    navigator->SetDataSource(&source);
    QVERIFY(form.showActive());
    query->Open();
    ScriptedDialogs dialogs;
    // The planned Cancel answers the delete confirmation.
    dialogs.planAnswer(DialogService::Answer::Cancel);
    QTest::mouseClick(navigator->Button(nbDelete), Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList {QStringLiteral("Delete record?")});
    QCOMPARE(dialogs.shown().first().kind, DialogService::Kind::Confirmation);
    // Cancel leaves both rows in the database, the first row current and the dataset browsing.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 2);
    QCOMPARE(query->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), 1);
    QCOMPARE(query->State(), dsBrowse);
}

void TestNavigator::deleteOkRemovesTheRow()
{
    QVERIFY(seedCustomers(2));
    auto query = customers();
    TDataSource source(query.get());
    DBNavigator navigator;
    navigator.SetDataSource(&source);
    query->Open();
    ScriptedDialogs dialogs;
    // With Ok the row with key 1 is deleted and key 2 becomes current.
    dialogs.planAnswer(DialogService::Answer::Ok);
    navigator.BtnClick(nbDelete);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 1")), 0);
    QCOMPARE(query->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger(), 2);
}

void TestNavigator::insertAndPostWriteTheDatabase()
{
    // No rows are seeded: Insert works on an empty table.
    auto query = customers();
    TDataSource source(query.get());
    DBNavigator navigator;
    navigator.SetDataSource(&source);
    query->Open();
    navigator.BtnClick(nbInsert);
    QCOMPARE(query->State(), dsInsert);
    query->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(7);
    query->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Moose"));
    query->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Ann"));
    // Post returns to browse and writes the row, read back here with a separate query.
    navigator.BtnClick(nbPost);
    QCOMPARE(query->State(), dsBrowse);
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 7")).toString(),
        QStringLiteral("Moose"));

    navigator.BtnClick(nbEdit);
    query->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Elk"));
    // Cancel drops the edit: the field and the stored row both keep Moose.
    navigator.BtnClick(nbCancel);
    QCOMPARE(query->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString(), QStringLiteral("Moose"));
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 7")).toString(),
        QStringLiteral("Moose"));
}

void TestNavigator::clickTellsTheScreenWhichButton()
{
    QVERIFY(seedCustomers(2));
    auto query = customers();
    TDataSource source(query.get());
    Form form;
    auto *navigator = form.add(new DBNavigator);
    navigator->SetDataSource(&source);
    QVERIFY(form.showActive());
    query->Open();
    // The spy records the button passed with each Click signal.
    QSignalSpy clicks(navigator, &DBNavigator::Click);
    QTest::mouseClick(navigator->Button(nbNext), Qt::LeftButton);
    QTest::mouseClick(navigator->Button(nbInsert), Qt::LeftButton);
    QTest::mouseClick(navigator->Button(nbCancel), Qt::LeftButton);
    QTest::mouseClick(navigator->Button(nbPost), Qt::LeftButton); // disabled again: no click
    // Only the three enabled clicks are reported; Insert followed by Cancel leaves the dataset on
    // the second row that Next reached.
    QCOMPARE(clicks.size(), 3);
    QCOMPARE(clicks.at(0).at(0).value<TNavigateBtn>(), nbNext);
    QCOMPARE(clicks.at(1).at(0).value<TNavigateBtn>(), nbInsert);
    QCOMPARE(clicks.at(2).at(0).value<TNavigateBtn>(), nbCancel);
    QCOMPARE(query->State(), dsBrowse);
    QCOMPARE(query->RecNo(), 2);
}

void TestNavigator::refreshRereadsAndStaysOnTheRow()
{
    QVERIFY(seedCustomers(3));
    auto query = customers();
    TDataSource source(query.get());
    DBNavigator navigator;
    navigator.SetDataSource(&source);
    query->Open();
    query->Next();
    // The row is changed behind the dataset, so only a refresh can show the new name.
    QVERIFY(run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_FIRST_NAME_KEY = 'Changed' WHERE CUSTOMER_KEY = 2")));
    navigator.BtnClick(nbRefresh);
    // Refresh keeps the current row, the second, and reads its new value.
    QCOMPARE(query->RecNo(), 2);
    QCOMPARE(query->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).AsString(), QStringLiteral("Changed"));
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
