// Datasets on a real database of each dialect: navigation, states and the order of
// events, refusals and failing writes, live and read-only opens, fields, Locate,
// bookmarks, and text keys that would break pasted SQL.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/DatabaseError.h"
#include "trace/ProgramValues.h"

#include <QtTest>

using namespace dataset_test;

namespace {

// Applies a comma-separated list of operations; "type" changes the first name.
void perform(TDataSet &dataSet, const QString &operations)
{
    // Qt::SkipEmptyParts makes an empty list do nothing, which the data rows use for "no setup".
    // An unknown name records a failure through qFail, and the loop carries on with the next name.
    for (const QString &op : operations.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (op == QLatin1String("open"))
            dataSet.Open();
        else if (op == QLatin1String("close"))
            dataSet.Close();
        else if (op == QLatin1String("insert"))
            dataSet.Insert();
        else if (op == QLatin1String("append"))
            dataSet.Append();
        else if (op == QLatin1String("edit"))
            dataSet.Edit();
        else if (op == QLatin1String("post"))
            dataSet.Post();
        else if (op == QLatin1String("cancel"))
            dataSet.Cancel();
        else if (op == QLatin1String("delete"))
            dataSet.Delete();
        else if (op == QLatin1String("next"))
            dataSet.Next();
        else if (op == QLatin1String("type"))
            dataSet.FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Typed"));
        else
            QTest::qFail(qPrintable(QStringLiteral("unknown operation ") + op), __FILE__, __LINE__);
    }
}

TDataSetNotifyEvent TDataSetEvents::*handlerNamed(const QString &name)
{
    // Only these seven events can be looked up; BeforePost is tested on its own below. The hash is
    // built on first use and then kept.
    static const QHash<QString, TDataSetNotifyEvent TDataSetEvents::*> handlers = {
        {QStringLiteral("BeforeOpen"), &TDataSetEvents::BeforeOpen},
        {QStringLiteral("BeforeClose"), &TDataSetEvents::BeforeClose},
        {QStringLiteral("BeforeInsert"), &TDataSetEvents::BeforeInsert},
        {QStringLiteral("BeforeEdit"), &TDataSetEvents::BeforeEdit},
        {QStringLiteral("BeforeCancel"), &TDataSetEvents::BeforeCancel},
        {QStringLiteral("BeforeDelete"), &TDataSetEvents::BeforeDelete},
        {QStringLiteral("OnNewRecord"), &TDataSetEvents::OnNewRecord},
    };
    // Gives a pointer to a member, which callers apply to a dataset's Events() with .* to replace
    // that one handler.
    return handlers.value(name);
}

QString firstName(TDataSet &dataSet)
{
    return dataSet.FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).AsString();
}

// Widens AsInteger to qlonglong, so comparisons with plain ints and with QList<qlonglong> need no
// casts.
qlonglong key(TDataSet &dataSet)
{
    return dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
}

// Runs the call and returns the normalised code of an EDatabaseError it throws, or 0 if nothing
// was thrown. Exceptions of other types pass through to the test.
int databaseCode(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EDatabaseError &e) {
        return e.nativeCode();
    }
    return 0;
}

} // namespace

// Each test gets a new home and database, while datasets come from helpers and live only inside
// their test.
class TestDataSet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigatesRows();
    void emptyDataSet();
    void eventOrder_data();
    void eventOrder();
    void beforeHandlerAborts_data();
    void beforeHandlerAborts();
    void refusingBeforePostKeepsTypedValues_data();
    void refusingBeforePostKeepsTypedValues();
    void failingWriteKeepsPendingState_data();
    void failingWriteKeepsPendingState();
    void readOnlyRefusesChanges_data();
    void readOnlyRefusesChanges();
    void liveSwitchCountsPerOpen();
    void updateFindsRowByOriginalKey();
    void updateWritesOnlyChangedColumns();
    void writesAreOptimistic_data();
    void writesAreOptimistic();
    void writesOnlyTableColumns();
    void fieldsFromTheQuery();
    void rangeRefusalKeepsValue_data();
    void rangeRefusalKeepsValue();
    void datesRoundTrip();
    void calculatedAndLookupFields();
    void locate_data();
    void locate();
    void bookmarksReturnToRows();
    void awkwardTextKeysStoredAndFoundExactly_data();
    void awkwardTextKeysStoredAndFoundExactly();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

void TestDataSet::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    // CurrentScreenCode is a global that a BeforeOpen handler below reads. It is reset on both
    // ends, so a value from one test does not reach the next.
    CurrentScreenCode = 0;
}

void TestDataSet::cleanup()
{
    m_db.reset();
    m_home.reset();
    CurrentScreenCode = 0;
}

void TestDataSet::navigatesRows()
{
    // Five customers with keys 1 to 5, in key order.
    QVERIFY(seedCustomers(5));
    auto ds = customers(false);
    ds->Open();
    QCOMPARE(ds->State(), dsBrowse);
    QVERIFY(ds->Bof());
    QVERIFY(!ds->Eof());
    QCOMPARE(ds->RecNo(), 1);
    QCOMPARE(key(*ds), 1);

    ds->Next();
    ds->Next();
    QCOMPARE(key(*ds), 3);
    QVERIFY(!ds->Bof());
    // MoveBy stops at the last row and returns the rows it really moved: from row 3, a move of 10
    // goes 2. A move that asks to go past the end sets Eof.
    QCOMPARE(ds->MoveBy(10), 2);
    QCOMPARE(ds->RecNo(), 5);
    QVERIFY(ds->Eof());
    // At the end Next stays on row 5.
    ds->Next();
    QCOMPARE(ds->RecNo(), 5);

    // Moving back clears Eof.
    ds->Prior();
    QCOMPARE(key(*ds), 4);
    QVERIFY(!ds->Eof());
    // From row 4 a move of -10 goes 3 and sets Bof.
    QCOMPARE(ds->MoveBy(-10), -3);
    QVERIFY(ds->Bof());
    QCOMPARE(key(*ds), 1);

    ds->Last();
    QVERIFY(ds->Eof());
    QCOMPARE(key(*ds), 5);
    ds->SetRecNo(2);
    QCOMPARE(key(*ds), 2);
    ds->First();
    QVERIFY(ds->Bof());
    QCOMPARE(ds->RecordCount(), 5);

    // The usual First / Eof / Next loop visits every row once.
    QList<qlonglong> seen;
    // Next onto the last row does not set Eof; only a further Next does. Otherwise this loop would
    // stop before key 5.
    for (ds->First(); !ds->Eof(); ds->Next())
        seen << key(*ds);
    QCOMPARE(seen, (QList<qlonglong> {1, 2, 3, 4, 5}));

    ds->Close();
    QCOMPARE(ds->State(), dsInactive);
    // Closed, RecNo is 0, and a move throws with the dataset's name in front of the message.
    QCOMPARE(ds->RecNo(), 0);
    QCOMPARE(thrownMessage([&] { ds->Next(); }),
        QStringLiteral("wwQuery_CUSTOMER: Cannot perform this operation on a closed dataset."));
}

void TestDataSet::emptyDataSet()
{
    // No rows were seeded, so the dataset opens empty, with Bof and Eof both set and null field
    // values.
    auto ds = customers(true);
    ds->Open();
    QVERIFY(ds->IsEmpty());
    QVERIFY(ds->Bof());
    QVERIFY(ds->Eof());
    QCOMPARE(ds->RecNo(), 0);
    QCOMPARE(ds->MoveBy(1), 0);
    QVERIFY(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).IsNull());
    QCOMPARE(thrownMessage([&] { ds->Delete(); }),
        QStringLiteral("wwQuery_CUSTOMER: Cannot perform this operation on an empty dataset."));

    // Edit on an empty dataset starts an insert.
    ds->Edit();
    QCOMPARE(ds->State(), dsInsert);
    QVERIFY(!ds->IsEmpty());
    ds->Cancel();
    QVERIFY(ds->IsEmpty());
}

void TestDataSet::eventOrder_data()
{
    // setup runs first and its events are discarded. Only the events of action are compared,
    // followed by the state reached.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("state");

    const QString toBrowse = QStringLiteral("StateChange:dsBrowse");
    QTest::newRow("open") << "close"
                          << "open" << QStringList {"BeforeOpen", toBrowse, "AfterOpen", "AfterScroll"}
                          << int(dsBrowse);
    // Closing fires no AfterScroll, unlike opening.
    QTest::newRow("close") << ""
                           << "close" << QStringList {"BeforeClose", "StateChange:dsInactive", "AfterClose"}
                           << int(dsInactive);
    QTest::newRow("insert") << ""
                            << "insert"
                            << QStringList {"BeforeInsert", "StateChange:dsInsert", "OnNewRecord", "AfterInsert",
                                   "AfterScroll"}
                            << int(dsInsert);
    QTest::newRow("post insert") << "insert"
                                 << "post" << QStringList {"BeforePost", toBrowse, "AfterPost"} << int(dsBrowse);
    // The name is typed so the insert has a change to cancel.
    QTest::newRow("cancel insert") << "insert,type"
                                   << "cancel" << QStringList {"BeforeCancel", toBrowse, "AfterCancel"}
                                   << int(dsBrowse);
    QTest::newRow("edit") << ""
                          << "edit" << QStringList {"BeforeEdit", "StateChange:dsEdit", "AfterEdit"} << int(dsEdit);
    QTest::newRow("post edit") << "edit,type"
                               << "post" << QStringList {"BeforePost", toBrowse, "AfterPost"} << int(dsBrowse);
    QTest::newRow("cancel edit") << "edit,type"
                                 << "cancel" << QStringList {"BeforeCancel", toBrowse, "AfterCancel"} << int(dsBrowse);
    // A delete in browse has no StateChange, but the cursor moves, so AfterScroll follows.
    QTest::newRow("delete") << ""
                            << "delete" << QStringList {"BeforeDelete", "AfterDelete", "AfterScroll"} << int(dsBrowse);
    // A delete during an insert cancels the new row instead of deleting a stored one.
    QTest::newRow("delete while inserting cancels")
        << "insert"
        << "delete" << QStringList {"BeforeCancel", toBrowse, "AfterCancel"} << int(dsBrowse);
    // Leaving a row with a typed edit posts it before moving.
    QTest::newRow("moving on posts a typed edit")
        << "edit,type"
        << "next" << QStringList {"BeforePost", toBrowse, "AfterPost", "AfterScroll"} << int(dsBrowse);
    // The values that OnNewRecord wrote do not count as typed, so moving on cancels the insert
    // rather than posting it.
    QTest::newRow("moving on drops an untouched insert")
        << "insert"
        << "next" << QStringList {"BeforeCancel", toBrowse, "AfterCancel", "AfterScroll"} << int(dsBrowse);
    // A pending edit is posted before the insert starts, so both event runs show in this order.
    QTest::newRow("insert while editing posts first")
        << "edit,type"
        << "insert"
        << QStringList {"BeforePost", toBrowse, "AfterPost", "BeforeInsert", "StateChange:dsInsert", "OnNewRecord",
               "AfterInsert", "AfterScroll"}
        << int(dsInsert);
}

void TestDataSet::eventOrder()
{
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QStringList, expected);
    QFETCH(int, state);

    QVERIFY(seedCustomers(3));
    auto ds = customers(true);
    EventLog log(*ds);
    // OnNewRecord notes itself in the log, then fills the key and last name, so that an insert
    // posted later has values the table accepts.
    ds->Events().OnNewRecord = [&](TDataSet &d) {
        log.note(QStringLiteral("OnNewRecord"));
        d.FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(100);
        d.FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("New"));
    };
    ds->Open();
    perform(*ds, setup);
    // Empties the log of the open and setup events.
    log.take();

    perform(*ds, action);
    QCOMPARE(log.take(), expected);
    QCOMPARE(int(ds->State()), state);
}

void TestDataSet::beforeHandlerAborts_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("state");

    QTest::newRow("BeforeOpen") << "close"
                                << "BeforeOpen"
                                << "open" << int(dsInactive);
    QTest::newRow("BeforeClose") << ""
                                 << "BeforeClose"
                                 << "close" << int(dsBrowse);
    QTest::newRow("BeforeInsert") << ""
                                  << "BeforeInsert"
                                  << "insert" << int(dsBrowse);
    QTest::newRow("OnNewRecord") << ""
                                 << "OnNewRecord"
                                 << "insert" << int(dsBrowse);
    QTest::newRow("BeforeEdit") << ""
                                << "BeforeEdit"
                                << "edit" << int(dsBrowse);
    QTest::newRow("BeforeDelete") << ""
                                  << "BeforeDelete"
                                  << "delete" << int(dsBrowse);
    QTest::newRow("BeforeCancel of an edit") << "edit,type"
                                             << "BeforeCancel"
                                             << "cancel" << int(dsEdit);
    QTest::newRow("BeforeCancel of an insert") << "insert,type"
                                               << "BeforeCancel"
                                               << "cancel" << int(dsInsert);
}

void TestDataSet::beforeHandlerAborts()
{
    QFETCH(QString, setup);
    QFETCH(QString, handler);
    QFETCH(QString, action);
    QFETCH(int, state);

    QVERIFY(seedCustomers(3));
    auto ds = customers(true);
    ds->Open();
    // On row 2, so that an unchanged RecNo cannot be just the first row.
    ds->Next();
    perform(*ds, setup);
    // The first name is read only if the dataset is open; the BeforeOpen row starts closed.
    const QString typedName = ds->Active() ? firstName(*ds) : QString();
    const int recNo = ds->RecNo();

    // The handler throws, and the test expects the action to stop with that message.
    ds->Events().*handlerNamed(handler) = [](TDataSet &) { throw EPelidor(QStringLiteral("refused")); };
    QCOMPARE(thrownMessage([&] { perform(*ds, action); }), QStringLiteral("refused"));

    // State, row and typed value stay as they were before the action.
    QCOMPARE(int(ds->State()), state);
    QCOMPARE(ds->RecNo(), recNo);
    if (ds->Active()) {
        QCOMPARE(firstName(*ds), typedName);
        // A pending insert counts as a fourth row in the dataset while the database still has
        // three.
        QCOMPARE(ds->RecordCount(), state == dsInsert ? 4 : 3);
    }
    // Nothing reached the table in any case.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 3);
}

void TestDataSet::refusingBeforePostKeepsTypedValues_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("state");
    QTest::newRow("insert") << "insert" << int(dsInsert);
    QTest::newRow("edit") << "edit" << int(dsEdit);
}

void TestDataSet::refusingBeforePostKeepsTypedValues()
{
    QFETCH(QString, setup);
    QFETCH(int, state);

    QVERIFY(seedCustomers(3));
    auto ds = customers(true);
    ds->Open();
    perform(*ds, setup);
    // The key of 100 lets the same insert post once the refusal is gone.
    if (state == dsInsert)
        ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(100);
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Typed"));

    ds->Events().BeforePost = [](TDataSet &) { throw EPelidor(QStringLiteral("Last Name cannot be blank")); };
    QCOMPARE(thrownMessage([&] { ds->Post(); }), QStringLiteral("Last Name cannot be blank"));
    QCOMPARE(int(ds->State()), state);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString(), QStringLiteral("Typed"));
    // The typed value is still marked as changed, so a later Post writes it.
    QVERIFY(ds->Modified());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_LAST_NAME_KEY = 'Typed'")), 0);

    // With the handler gone, the same pending change is posted without being typed again.
    ds->Events().BeforePost = nullptr;
    ds->Post();
    QCOMPARE(ds->State(), dsBrowse);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_LAST_NAME_KEY = 'Typed'")), 1);
}

void TestDataSet::failingWriteKeepsPendingState_data()
{
    QTest::addColumn<QString>("setup");
    // Rows with -1 type no key; a key of 2 clashes with the seeded customer 2.
    QTest::addColumn<int>("typedKey"); // -1: none
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("state");

    QTest::newRow("insert of a key in use")
        << "insert,type" << 2 << "post" << int(EDatabaseError::UniqueViolation) << int(dsInsert);
    // next,next puts the cursor on customer 3 before the edit, so setting its key to 2 clashes.
    QTest::newRow("edit onto a key in use")
        << "next,next,edit,type" << 2 << "post" << int(EDatabaseError::UniqueViolation) << int(dsEdit);
    // Project 10 belongs to customer 1, on whom the cursor stands after the open.
    QTest::newRow("delete of a customer with projects")
        << "" << -1 << "delete" << int(EDatabaseError::ReferenceViolation) << int(dsBrowse);
    // A refused delete during an edit leaves the edit pending, not cancelled.
    QTest::newRow("delete while editing a customer with projects")
        << "edit,type" << -1 << "delete" << int(EDatabaseError::ReferenceViolation) << int(dsEdit);
}

void TestDataSet::failingWriteKeepsPendingState()
{
    QFETCH(QString, setup);
    QFETCH(int, typedKey);
    QFETCH(QString, action);
    QFETCH(int, code);
    QFETCH(int, state);

    QVERIFY(seedCustomers(3));
    QVERIFY(addProject(1, 10));
    auto ds = customers(true);
    ds->Open();
    perform(*ds, setup);
    if (typedKey >= 0)
        ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(typedKey);
    const QString typedName = firstName(*ds);
    const int rows = ds->RecordCount();

    // The code is the normalised one, so one expectation holds for both dialects.
    QCOMPARE(databaseCode([&] { perform(*ds, action); }), code);
    QCOMPARE(int(ds->State()), state);
    QCOMPARE(firstName(*ds), typedName);
    // Neither the failed post nor the failed delete adds or removes a row in the dataset.
    QCOMPARE(ds->RecordCount(), rows);
    if (typedKey >= 0)
        QCOMPARE(key(*ds), typedKey);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 3);

    // Once the cause is gone the same pending change goes through.
    if (action == QLatin1String("post")) {
        // A free key of 100 removes the clash. For the edit row, customer 3 moves to 100 with the
        // typed first name; for the insert row, a new customer 100 is written.
        ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(100);
        ds->Post();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 100 AND "
                                      "CUSTOMER_FIRST_NAME_KEY = 'Typed'")),
            1);
    } else {
        // With the projects gone, nothing refers to customer 1, and the pending delete goes
        // through.
        QVERIFY(run(QStringLiteral("DELETE FROM PROJECT")));
        ds->Delete();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 1")), 0);
    }
    QCOMPARE(ds->State(), dsBrowse);
}

void TestDataSet::readOnlyRefusesChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    // In browse, typing fails on the state before read-only is checked, hence its own message.
    const QString readOnly = QStringLiteral("wwQuery_CUSTOMER: Cannot modify a read-only dataset.");
    QTest::newRow("edit") << "edit" << readOnly;
    QTest::newRow("insert") << "insert" << readOnly;
    QTest::newRow("append") << "append" << readOnly;
    QTest::newRow("delete") << "delete" << readOnly;
    QTest::newRow("typing in browse state")
        << "type" << QStringLiteral("wwQuery_CUSTOMER: Dataset not in edit or insert mode.");
}

void TestDataSet::readOnlyRefusesChanges()
{
    QFETCH(QString, action);
    QFETCH(QString, message);

    QVERIFY(seedCustomers(3));
    auto ds = customers(false);
    ds->Open();
    QVERIFY(!ds->CanModify());
    QCOMPARE(thrownMessage([&] { perform(*ds, action); }), message);
    QCOMPARE(ds->State(), dsBrowse);
    QCOMPARE(ds->RecordCount(), 3);
    // The first name is still the one seeded, because the refused typing wrote nothing into the
    // row.
    QCOMPARE(firstName(*ds), QStringLiteral("First"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 3);
}

void TestDataSet::liveSwitchCountsPerOpen()
{
    QVERIFY(seedCustomers(1));
    auto ds = customers(false);
    // The open itself decides whether the dataset is live: only while screen 2000 is current.
    ds->Events().BeforeOpen
        = [](TDataSet &d) { static_cast<TSqlDataSet &>(d).SetRequestLive(CurrentScreenCode == 2000); };

    // Screen 8101 opens read-only.
    CurrentScreenCode = 8101;
    ds->Open();
    QVERIFY(!ds->CanModify());
    // Switching while open changes nothing until the next open.
    ds->SetRequestLive(true);
    QVERIFY(!ds->CanModify());
    // Edit must throw; any message will do.
    QVERIFY(!thrownMessage([&] { ds->Edit(); }).isEmpty());

    // Screen 2000 opens live once the dataset is closed and opened again.
    CurrentScreenCode = 2000;
    ds->Close();
    ds->Open();
    QVERIFY(ds->CanModify());
    ds->Edit();
    perform(*ds, QStringLiteral("type,post"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_FIRST_NAME_KEY = 'Typed'")), 1);
}

void TestDataSet::updateFindsRowByOriginalKey()
{
    QVERIFY(seedCustomers(3));
    auto ds = customers(true);
    ds->Open();
    ds->Edit();
    // The key itself changes, from 1 to 50.
    ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(50);
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Moved"));
    ds->Post();

    // The update found the row by its key as read (1), not by the key typed (50).
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 1")), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 50")).toString(),
        QStringLiteral("Moved"));
    // The row shows what was written without being read again.
    QCOMPARE(key(*ds), 50);
    // valueAt reads the buffered row at the current position, which already holds the written
    // value.
    QCOMPARE(ds->valueAt(ds->currentRow(), ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY"))).toString(),
        QStringLiteral("Moved"));
    // Still three rows, so the row was changed in place, not added.
    QCOMPARE(ds->RecordCount(), 3);

    // The next change finds the row by its new key.
    ds->Edit();
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Again"));
    ds->Post();
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 50")).toString(),
        QStringLiteral("Again"));
}

void TestDataSet::updateWritesOnlyChangedColumns()
{
    QVERIFY(seedCustomers(2));
    auto ds = customers(true);
    ds->Open();
    {
        // The block ends this handle before CloseDatabase, so no copy of the connection is still
        // held when it is closed.
        QSqlDatabase other = m_db->openSecondConnection(QStringLiteral("other_workstation"));
        QVERIFY(
            run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_P_CITY = 'Elsewhere' WHERE CUSTOMER_KEY = 1"), {}, other));
    }
    CloseDatabase(QStringLiteral("other_workstation"));

    ds->Edit();
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Changed"));
    ds->Post();
    // The city was changed by the other connection after this dataset's read. It survives because
    // only the last name was written.
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_P_CITY FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).toString(),
        QStringLiteral("Elsewhere"));
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).toString(),
        QStringLiteral("Changed"));
}

void TestDataSet::writesAreOptimistic_data()
{
    // Each row runs with customer 2 current. The other write comes after the read and before this
    // dataset's own write.
    QTest::addColumn<QString>("otherWrite"); // run by another workstation after the read
    QTest::addColumn<QString>("action"); // "type" changes the first name, "delete"
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("storedFirst"); // customer 2's first name afterwards
    QTest::addColumn<int>("rowsAfter"); // in the dataset
    const QString conflict = QStringLiteral("The record was changed by another user.");
    // A change to another column does not conflict; the update goes through and the dataset then
    // shows both changes.
    QTest::newRow("other column changed: merged")
        << "UPDATE CUSTOMER SET CUSTOMER_P_CITY = 'Elsewhere' WHERE CUSTOMER_KEY = 2"
        << "type" << false << "Typed" << 3;
    // The same column changed to another value is refused, and the stored 'Other' stays.
    QTest::newRow("same column changed: refused")
        << "UPDATE CUSTOMER SET CUSTOMER_FIRST_NAME_KEY = 'Other' WHERE CUSTOMER_KEY = 2"
        << "type" << true << "Other" << 3;
    // The same column changed to the value typed here is no conflict.
    QTest::newRow("same column to the same value: goes through")
        << "UPDATE CUSTOMER SET CUSTOMER_FIRST_NAME_KEY = 'Typed' WHERE CUSTOMER_KEY = 2"
        << "type" << false << "Typed" << 3;
    // The row is gone, so the update finds nothing. The list is read again without it, leaving 2
    // rows.
    QTest::newRow("row deleted: refused, read again") << "DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 2"
                                                      << "type" << true << QString() << 2;
    // A delete is refused when any column differs from what was read, not only the ones this
    // dataset changed.
    QTest::newRow("delete of a changed row: refused")
        << "UPDATE CUSTOMER SET CUSTOMER_P_CITY = 'Elsewhere' WHERE CUSTOMER_KEY = 2"
        << "delete" << true << "First" << 3;
    // A column that was NULL when read and has a value now also counts as changed.
    QTest::newRow("delete of a NULL made a value: refused")
        << "UPDATE CUSTOMER SET CUSTOMER_P_STATE = 'MT' WHERE CUSTOMER_KEY = 2"
        << "delete" << true << "First" << 3;
    // The other write touches customer 3 only, so customer 2's delete goes through and the list
    // holds 2 rows.
    QTest::newRow("delete of an unchanged row") << "UPDATE CUSTOMER SET CUSTOMER_P_CITY = NULL WHERE CUSTOMER_KEY = 3"
                                                << "delete" << false << QString() << 2;
}

// Another workstation writes between this dataset's read and its write. A refused write
// drops the change and reads the row again where it stands.
void TestDataSet::writesAreOptimistic()
{
    QFETCH(QString, otherWrite);
    QFETCH(QString, action);
    QFETCH(bool, refused);
    QFETCH(QString, storedFirst);
    QFETCH(int, rowsAfter);
    QVERIFY(seedCustomers(3));
    auto ds = customers(true);
    ds->Open();
    ds->Next();
    QCOMPARE(key(*ds), 2);
    {
        QSqlDatabase other = m_db->openSecondConnection(QStringLiteral("other_workstation"));
        QVERIFY(run(otherWrite, {}, other));
    }
    CloseDatabase(QStringLiteral("other_workstation"));

    const QString message = thrownMessage([&] {
        if (action == QLatin1String("delete")) {
            ds->Delete();
        } else {
            perform(*ds, QStringLiteral("edit,type"));
            ds->Post();
        }
    });
    // A refused write starts with the conflict text; an accepted one must throw nothing.
    QCOMPARE(message.startsWith(QStringLiteral("The record was changed by another user.")), refused);
    // On an unexpected message, QVERIFY2 prints it.
    QVERIFY2(refused || message.isEmpty(), qPrintable(message));
    // Refused or not, the pending change is gone and the dataset is back in browse.
    QCOMPARE(ds->State(), dsBrowse);
    QCOMPARE(ds->RecordCount(), rowsAfter);
    const QList<QVariantList> stored
        = test_sql::Rows(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 2"));
    // An empty result stands for a deleted row and compares with the empty storedFirst.
    QCOMPARE(stored.isEmpty() ? QString() : stored.first().first().toString(), storedFirst);
    // A row still there stays current and shows what is stored, the other's change too.
    if (!storedFirst.isEmpty()) {
        QCOMPARE(key(*ds), 2);
        QCOMPARE(firstName(*ds), storedFirst);
        // Only rows whose other write set the city check that the re-read row shows it.
        if (otherWrite.contains(QLatin1String("P_CITY = 'Elsewhere'")))
            QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_P_CITY")).AsString(), QStringLiteral("Elsewhere"));
    }
}

void TestDataSet::writesOnlyTableColumns()
{
    // The query mixes table columns with a constant column, and a calculated field is added below,
    // so the row holds fields CUSTOMER has no column for.
    auto ds = makeQuery(QStringLiteral("wwQuery_CUSTOMER"),
        QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                       "'note' AS SOURCE_NOTE FROM CUSTOMER ORDER BY CUSTOMER_KEY"),
        true);
    ds->AddCalculatedField(QStringLiteral("FULL_NAME"), TFieldKind::Text);
    // The full name is worked out from the other two fields each time the handler runs; the test
    // expects it right after the names are typed.
    ds->Events().OnCalcFields = [](TDataSet &d) {
        d.FieldByName(QStringLiteral("FULL_NAME"))
            .SetAsString(d.FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).AsString() + QLatin1Char(' ')
                + d.FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString());
    };
    ds->Open();
    // The table to write to is taken from the query.
    QCOMPARE(ds->TableName(), QStringLiteral("CUSTOMER"));
    ds->Insert();
    ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(7);
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Doe"));
    ds->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Jane"));
    // Assigning a value to the constant column is accepted, and the post below still succeeds, so
    // the insert wrote only CUSTOMER's columns.
    ds->FieldByName(QStringLiteral("SOURCE_NOTE")).SetAsString(QStringLiteral("not a column of CUSTOMER"));
    QCOMPARE(ds->FieldByName(QStringLiteral("FULL_NAME")).AsString(), QStringLiteral("Jane Doe"));
    ds->Post();

    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 7 AND "
                                  "CUSTOMER_LAST_NAME_KEY = 'Doe'")),
        1);
    // The update has to leave the constant column out as well.
    ds->Edit();
    ds->FieldByName(QStringLiteral("SOURCE_NOTE")).SetAsString(QStringLiteral("still not a column"));
    ds->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Janet"));
    ds->Post();
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 7")).toString(),
        QStringLiteral("Janet"));
}

void TestDataSet::fieldsFromTheQuery()
{
    QVERIFY(run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                               "CUSTOMER_BALANCE_OUTSTANDING) VALUES (1, 'Doe', 'Jane', 12.5)")));
    auto ds = customers(false);
    ds->Open();

    TField &last = ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
    QCOMPARE(last.FieldName(), QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
    // FindField matches names regardless of case.
    QCOMPARE(ds->FindField(QStringLiteral("customer_last_name_key")), &last);
    QCOMPARE(last.Kind(), TFieldKind::Text);
    // Size and display width are 20 for this text column, and the label defaults to the field
    // name.
    QCOMPARE(last.Size(), 20);
    QCOMPARE(last.DisplayLabel(), QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
    QCOMPARE(last.DisplayWidth(), 20);
    QVERIFY(last.Visible());
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).Kind(), TFieldKind::Integer);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_S_USE_FLAG")).Kind(), TFieldKind::Integer);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).Kind(), TFieldKind::Number);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_ENTRY_DATE")).Kind(), TFieldKind::Date);
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_BLOB")).Kind(), TFieldKind::Memo);
    // Integer values come back as qlonglong.
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).Value(), QVariant(qlonglong(1)));

    // Moving a field moves the others along.
    TField &number = ds->FieldByName(QStringLiteral("CUSTOMER_KEY"));
    // CUSTOMER_KEY is third in the query's columns. Moving it to 0 shifts the fields before it one
    // place along, so the last name goes from 0 to 1.
    QCOMPARE(number.Index(), 2);
    number.SetIndex(0);
    QCOMPARE(ds->Fields(0), &number);
    QCOMPARE(last.Index(), 1);

    for (int i = 0; i < ds->FieldCount(); ++i)
        ds->Fields(i)->SetVisible(false);
    last.SetVisible(true);
    number.SetVisible(true);
    // VisibleFields lists the visible fields in their current order: the key, then the last name.
    QCOMPARE(ds->VisibleFields(), (QList<TField *> {&number, &last}));

    TField &balance = ds->FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING"));
    balance.SetDisplayFormat(QStringLiteral("0.00"));
    balance.SetDisplayLabel(QStringLiteral("Outstanding Balance"));
    // The display format changes only DisplayText; AsString keeps the plain value.
    QCOMPARE(balance.DisplayText(), QStringLiteral("12.50"));
    QCOMPARE(balance.AsString(), QStringLiteral("12.5"));

    // Each open starts from plain fields again; the same columns keep the same objects.
    ds->Close();
    ds->Open();
    // The same TField objects come back after a reopen, but label, format, position and visibility
    // are reset.
    QCOMPARE(&ds->FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")), &balance);
    QCOMPARE(balance.DisplayLabel(), QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING"));
    QCOMPARE(balance.DisplayText(), QStringLiteral("12.5"));
    QCOMPARE(number.Index(), 2);
    QVERIFY(number.Visible() && balance.Visible());

    // An unknown name throws, with the dataset's name in front of the message.
    QCOMPARE(thrownMessage([&] { ds->FieldByName(QStringLiteral("NOPE")); }),
        QStringLiteral("wwQuery_CUSTOMER: Field 'NOPE' not found."));

    // Columns the schema does not know take their kind from the values.
    auto totals = makeQuery(QStringLiteral("wwQuery_Utility"),
        QStringLiteral("SELECT COUNT(*) AS N, SUM(CUSTOMER_BALANCE_OUTSTANDING) AS TOTAL, "
                       "MAX(CUSTOMER_LAST_NAME_KEY) AS LAST_NAME FROM CUSTOMER"),
        false);
    // COUNT gives an integer, SUM a number, and MAX of a text column text.
    totals->Open();
    QCOMPARE(totals->Fields(0)->Kind(), TFieldKind::Integer);
    QCOMPARE(totals->Fields(0)->AsInteger(), 1);
    QCOMPARE(totals->FieldByName(QStringLiteral("TOTAL")).Kind(), TFieldKind::Number);
    QCOMPARE(totals->FieldByName(QStringLiteral("TOTAL")).AsFloat(), 12.5);
    QCOMPARE(totals->FieldByName(QStringLiteral("LAST_NAME")).AsString(), QStringLiteral("Doe"));
}

void TestDataSet::rangeRefusalKeepsValue_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QVariant>("value");
    // An empty message means the value must be accepted.
    QTest::addColumn<QString>("message"); // empty: accepted

    QTest::newRow("below") << 0.0 << 9999999.99 << QVariant(-5)
                           << "Value -5 for field 'Amount' is out of range (0 to 9999999.99).";
    // The out-of-range value is shown without decimals in the message.
    QTest::newRow("above") << 0.0 << 9999999.99 << QVariant(10000000.0)
                           << "Value 10000000 for field 'Amount' is out of range (0 to 9999999.99).";
    QTest::newRow("lowest") << 0.0 << 9999999.99 << QVariant(0.0) << "";
    QTest::newRow("highest") << 0.0 << 9999999.99 << QVariant(9999999.99) << "";
    // The range may reach below zero.
    QTest::newRow("negative range") << -99999.9999 << 99999.9999 << QVariant(-5.0) << "";
    // A range of 0 to 0 means no range, so -5 is accepted.
    QTest::newRow("no range") << 0.0 << 0.0 << QVariant(-5.0) << "";
    // A number typed as text is converted and checked like any number.
    QTest::newRow("typed text") << 0.0 << 9999999.99 << QVariant(QStringLiteral("7.25")) << "";
    QTest::newRow("not a number") << 0.0 << 9999999.99 << QVariant(QStringLiteral("abc"))
                                  << "'abc' is not a valid value for field 'Amount'.";
}

void TestDataSet::rangeRefusalKeepsValue()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QVariant, value);
    QFETCH(QString, message);

    QVERIFY(seedCustomers(1));
    auto ds = customers(true);
    ds->Open();
    TField &amount = ds->FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING"));
    // The label is the name the messages use.
    amount.SetDisplayLabel(QStringLiteral("Amount"));
    amount.SetMaxValue(maximum);
    amount.SetMinValue(minimum);
    ds->Edit();
    // A known value first, so a refusal can be seen to keep it.
    amount.SetAsFloat(1.25);

    QCOMPARE(thrownMessage([&] { amount.SetValue(value); }), message);
    // If refused, the field keeps 1.25; if accepted, it holds the new value, and either way that
    // value is what gets posted.
    const double expected = message.isEmpty() ? value.toDouble() : 1.25;
    QCOMPARE(amount.AsFloat(), expected);
    ds->Post();
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER")).toDouble(), expected);
}

void TestDataSet::datesRoundTrip()
{
    QVERIFY(seedCustomers(1));
    QVERIFY(addProject(1, 10));
    // A leap day, and a time with milliseconds, so a day that is lost or a time that is shifted
    // shows on the way back.
    const QDate leapDay(2024, 2, 29);
    const QDateTime paidAt(QDate(2024, 3, 10), QTime(14, 30, 15, 250));

    auto people = customers(true);
    people->Open();
    people->Edit();
    people->FieldByName(QStringLiteral("CUSTOMER_ENTRY_DATE")).SetAsDate(leapDay);
    people->Post();

    auto payments = makeQuery(QStringLiteral("wwQuery_PROJECT_PAYMENT"),
        QStringLiteral("SELECT * FROM PROJECT_PAYMENT ORDER BY DATETIME_KEY"), true);
    payments->Open();
    payments->Insert();
    payments->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(1);
    payments->FieldByName(QStringLiteral("PROJECT_KEY")).SetAsInteger(10);
    payments->FieldByName(QStringLiteral("DATETIME_KEY")).SetAsDateTime(paidAt);
    payments->FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(25.5);
    payments->Post();

    // Stored as the wall-clock time it was typed, not shifted to UTC on the way.
    const QString stored
        = scalar(QStringLiteral("SELECT CAST(DATETIME_KEY AS VARCHAR(40)) FROM PROJECT_PAYMENT")).toString();
    // The stored text is checked for the date and the time to the second; the milliseconds are
    // checked on reading back below.
    QVERIFY2(
        stored.contains(QLatin1String("2024-03-10")) && stored.contains(QLatin1String("14:30:15")), qPrintable(stored));

    people->Close();
    people->Open();
    const TField &entry = people->FieldByName(QStringLiteral("CUSTOMER_ENTRY_DATE"));
    // The field must hold a QDate, not a date-time or text.
    QCOMPARE(entry.Value().metaType().id(), int(QMetaType::QDate));
    QCOMPARE(entry.AsDate(), leapDay);

    payments->Close();
    payments->Open();
    TField &when = payments->FieldByName(QStringLiteral("DATETIME_KEY"));
    QCOMPARE(when.Kind(), TFieldKind::DateTime);
    QCOMPARE(when.Value().metaType().id(), int(QMetaType::QDateTime));
    // Comparing QDateTime values also compares the milliseconds.
    QCOMPARE(when.AsDateTime(), paidAt);
    QCOMPARE(when.AsDate(), paidAt.date());

    // A date-time in the identity finds its row again, also one stored in another
    // way of writing it.
    QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                               "PROJECT_PAYMENT_AMOUNT) VALUES (1, 10, '2024-03-11 09:00:00', 5)")));
    payments->Close();
    payments->Open();
    payments->Edit();
    payments->FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(30);
    payments->Post();
    payments->Next();
    QCOMPARE(
        payments->FieldByName(QStringLiteral("DATETIME_KEY")).AsDateTime(), QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
    payments->Delete();
    // One payment is left, holding the amount edited before the delete.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT")), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT")).toDouble(), 30.0);

    // Dates and date-times bound as parameters.
    auto byTime = makeQuery(QStringLiteral("wwQuery_Utility"),
        QStringLiteral("SELECT * FROM PROJECT_PAYMENT WHERE DATETIME_KEY = :WHEN"), false);
    // The date-time and date bound as parameters each find their single row.
    byTime->SetParamValue(QStringLiteral("WHEN"), paidAt);
    byTime->Open();
    QCOMPARE(byTime->RecordCount(), 1);
    auto byDate = makeQuery(QStringLiteral("wwQuery_Utility"),
        QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_ENTRY_DATE = :ENTRY"), false);
    byDate->SetParamValue(QStringLiteral("ENTRY"), leapDay);
    byDate->Open();
    QCOMPARE(byDate->RecordCount(), 1);
}

void TestDataSet::calculatedAndLookupFields()
{
    QVERIFY(seedCustomers(1));
    QVERIFY(addProject(1, 10));
    QVERIFY(run(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (1, 'Smith')")));
    QVERIFY(run(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (2, 'Jones')")));
    // Agent 1 has 10 percent and agent 2 has 20, so DOUBLED is 20 and 40.
    for (int agent : {1, 2}) {
        QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, "
                                   "PROJECT_COMMISSION_PERCENT) VALUES (1, 10, ?, ?)"),
            {agent, agent * 10}));
    }
    auto agents = makeQuery(QStringLiteral("wwQuery_COMMISSION"),
        QStringLiteral("SELECT * FROM COMMISSION ORDER BY COMMISSION_KEY"), false);
    agents->Open();
    auto shares = makeQuery(QStringLiteral("wwQuery_PROJECT_COMMISSION"),
        QStringLiteral("SELECT * FROM PROJECT_COMMISSION ORDER BY COMMISSION_KEY"), true);
    // The name is looked up in agents by COMMISSION_KEY, through the open agents dataset.
    TField &name
        = shares->AddLookupField(QStringLiteral("COMMISSION_NAME"), TFieldKind::Text, QStringLiteral("COMMISSION_KEY"),
            agents.get(), QStringLiteral("COMMISSION_KEY"), QStringLiteral("COMMISSION_NAME_KEY"));
    TField &doubled = shares->AddCalculatedField(QStringLiteral("DOUBLED"), TFieldKind::Number);
    int calculations = 0;
    shares->Events().OnCalcFields = [&](TDataSet &d) {
        ++calculations;
        d.FieldByName(QStringLiteral("DOUBLED"))
            .SetAsFloat(2 * d.FieldByName(QStringLiteral("PROJECT_COMMISSION_PERCENT")).AsFloat());
    };
    shares->Open();
    // The handler has already run for the open.
    QVERIFY(calculations > 0);
    QCOMPARE(name.AsString(), QStringLiteral("Smith"));
    QCOMPARE(doubled.AsFloat(), 20.0);
    // Rows a grid shows but the cursor is not on.
    QCOMPARE(shares->valueAt(1, name).toString(), QStringLiteral("Jones"));
    QCOMPARE(shares->valueAt(1, doubled).toDouble(), 40.0);
    QCOMPARE(name.AsString(), QStringLiteral("Smith"));

    shares->Next();
    QCOMPARE(name.AsString(), QStringLiteral("Jones"));
    // A calculated field refuses any value, whatever the dataset's state.
    QCOMPARE(thrownMessage([&] { doubled.SetAsFloat(1); }),
        QStringLiteral("wwQuery_PROJECT_COMMISSION: Field 'DOUBLED' cannot be modified."));

    // Fields the user may not type in: calculated, looked up, or made read-only.
    QVERIFY(name.ReadOnly() && doubled.ReadOnly());
    TField &rate = shares->FieldByName(QStringLiteral("PROJECT_COMMISSION_RATE"));
    rate.SetReadOnly(true);
    shares->Edit();
    QCOMPARE(thrownMessage([&] { rate.SetAsFloat(5); }),
        QStringLiteral("wwQuery_PROJECT_COMMISSION: Field 'PROJECT_COMMISSION_RATE' cannot be modified."));
    // The refused value left the read-only rate null.
    QVERIFY(rate.IsNull());
    shares->FieldByName(QStringLiteral("PROJECT_COMMISSION_PERCENT")).SetAsFloat(30);
    // DOUBLED is worked out again as soon as the percent changes.
    QCOMPARE(doubled.AsFloat(), 60.0);
    shares->FieldByName(QStringLiteral("COMMISSION_KEY")).SetAsInteger(99);
    // An agent key with no agent gives a null name; key 2 brings 'Jones' back.
    QVERIFY(name.IsNull());
    shares->FieldByName(QStringLiteral("COMMISSION_KEY")).SetAsInteger(2);
    QCOMPARE(name.AsString(), QStringLiteral("Jones"));
    // The row was agent 2's, so the update writes 30 under key 2.
    shares->Post();
    QCOMPARE(
        scalar(QStringLiteral("SELECT PROJECT_COMMISSION_PERCENT FROM PROJECT_COMMISSION WHERE COMMISSION_KEY = 2"))
            .toDouble(),
        30.0);

    // Defined once, they stay through closing and come after the columns.
    shares->Close();
    shares->Open();
    // The two added fields keep their objects and come after the table's columns, in the order
    // they were added.
    QCOMPARE(shares->Fields(shares->FieldCount() - 2), &name);
    QCOMPARE(shares->Fields(shares->FieldCount() - 1), &doubled);
    QCOMPARE(name.AsString(), QStringLiteral("Smith"));
    agents->Close();
    shares->Close();
    shares->Open();
    // The agents dataset is closed, and the lookup finds no name; the lookup does not open agents
    // itself.
    QVERIFY(name.IsNull());
}

void TestDataSet::locate_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariant>("values");
    QTest::addColumn<int>("options");
    // -1 means not found, and the cursor must stay on customer 3, where it starts.
    QTest::addColumn<int>("expected"); // customer key; -1: not found

    const QString last = QStringLiteral("CUSTOMER_LAST_NAME_KEY");
    const QString both = QStringLiteral("CUSTOMER_LAST_NAME_KEY;CUSTOMER_FIRST_NAME_KEY");
    const QString number = QStringLiteral("CUSTOMER_KEY");
    const int ci = loCaseInsensitive;
    const int partial = loPartialKey;
    QTest::newRow("exact") << last << QVariant("Smith") << 0 << 2;
    // The cursor starts on customer 3 ('smith'), yet a found row still counts one scroll.
    QTest::newRow("exact is case-sensitive") << last << QVariant("smith") << 0 << 3;
    QTest::newRow("case-insensitive takes the first") << last << QVariant("SMITH") << ci << 2;
    QTest::newRow("partial") << last << QVariant("Smi") << partial << 2;
    // With both options, 'smithE' is a case-blind prefix of 'Smithers' only.
    QTest::newRow("partial, case-insensitive") << last << QVariant("smithE") << (ci | partial) << 4;
    // Case is folded beyond ASCII: 'ZOË' matches 'Zoë'.
    QTest::newRow("non-ASCII, case-insensitive") << last << QVariant("ZOË") << ci << 5;
    QTest::newRow("quote") << last << QVariant("O'Brien") << 0 << 1;
    // The prefix '50' finds '50%'.
    QTest::newRow("percent is a plain character") << last << QVariant("50") << partial << 6;
    // 'Under_score' does not start with 'Under-', so nothing is found.
    QTest::newRow("underscore is a plain character") << last << QVariant("Under-") << partial << -1;
    QTest::newRow("two fields") << both << QVariant(QVariantList {"smith", "jane"}) << 0 << 3;
    QTest::newRow("two fields, case-insensitive") << both << QVariant(QVariantList {"SMITH", "JANE"}) << ci << 3;
    // Every field must match: 'Smith' with 'jane' is no customer.
    QTest::newRow("two fields, one differs") << both << QVariant(QVariantList {"Smith", "jane"}) << 0 << -1;
    QTest::newRow("number") << number << QVariant(4) << 0 << 4;
    QTest::newRow("number typed as text") << number << QVariant("5") << 0 << 5;
    // A prefix on a number field matches the key's digits as text: '1' finds key 1 before 12, and
    // '12' finds 12.
    QTest::newRow("number typed ahead") << number << QVariant("1") << partial << 1;
    QTest::newRow("number typed ahead further") << number << QVariant("12") << partial << 12;
    // Text that is not a number finds nothing on a number field, without throwing.
    QTest::newRow("not a number") << number << QVariant("abc") << 0 << -1;
    QTest::newRow("nobody") << last << QVariant("Nobody") << ci << -1;
}

void TestDataSet::locate()
{
    QFETCH(QString, fields);
    QFETCH(QVariant, values);
    QFETCH(int, options);
    QFETCH(int, expected);

    const QList<QPair<QString, QString>> people = {{"O'Brien", "Sean"}, {"Smith", "John"}, {"smith", "jane"},
        {"Smithers", "Waylon"}, {"Zoë", "Anna"}, {"50%", "Percent"}, {"Under_score", "Ursula"}};
    for (int i = 0; i < people.size(); ++i)
        QVERIFY(addCustomer(i + 1, people[i].first, people[i].second));
    QVERIFY(addCustomer(12, QStringLiteral("Twelve")));

    auto ds = customers(false);
    ds->Open();
    // The cursor is on customer 3 before the search.
    ds->MoveBy(2);
    int scrolls = 0;
    // Set after the move, so only a scroll caused by Locate is counted.
    ds->Events().AfterScroll = [&](TDataSet &) { ++scrolls; };

    const bool found = ds->Locate(fields, values, TLocateOptions(options));
    QCOMPARE(found, expected >= 0);
    QCOMPARE(key(*ds), expected >= 0 ? expected : 3);
    // A successful Locate scrolls exactly once; a failed one does not scroll, and the cursor
    // stays.
    QCOMPARE(scrolls, found ? 1 : 0);
}

void TestDataSet::bookmarksReturnToRows()
{
    QVERIFY(seedCustomers(500));
    auto ds = customers(true);
    ds->Open();
    // The bookmark is taken on the third row, key 3.
    ds->MoveBy(2);
    const TBookmark third = ds->GetBookmark();
    ds->Last();
    QCOMPARE(key(*ds), 500);
    ds->GotoBookmark(third);
    QCOMPARE(key(*ds), 3);

    // Rows before it come and go; the bookmark stays with its row.
    ds->First();
    const TBookmark first = ds->GetBookmark();
    // Deleting key 1 moves key 3 to row 2, and its bookmark follows it.
    ds->Delete();
    QCOMPARE(key(*ds), 2);
    ds->GotoBookmark(third);
    QCOMPARE(key(*ds), 3);
    QCOMPARE(ds->RecNo(), 2);
    // The deleted row's bookmark is invalid, and going to it throws and leaves the cursor where it
    // was.
    QVERIFY(!ds->BookmarkValid(first));
    QCOMPARE(thrownMessage([&] { ds->GotoBookmark(first); }), QStringLiteral("wwQuery_CUSTOMER: Record not found."));
    QCOMPARE(key(*ds), 3);

    // A row bookmarked while being inserted keeps its bookmark once posted.
    ds->Insert();
    // Taken before the key is typed and the row posted, it still finds the row afterwards.
    const TBookmark added = ds->GetBookmark();
    ds->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(1000);
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Added"));
    ds->Post();
    ds->Last();
    ds->GotoBookmark(added);
    QCOMPARE(key(*ds), 1000);

    ds->Close();
    ds->Open();
    // Bookmarks do not survive a reopen.
    QVERIFY(!ds->BookmarkValid(third));
}

void TestDataSet::awkwardTextKeysStoredAndFoundExactly_data()
{
    QTest::addColumn<QString>("noteKey");
    QTest::newRow("quote") << QStringLiteral("O'Brien");
    QTest::newRow("percent") << QStringLiteral("50%");
    // A statement-like key must be stored as text; the customer count below shows that nothing
    // else ran.
    QTest::newRow("statement") << QStringLiteral("a'; DROP TABLE CUSTOMER; --");
    QTest::newRow("non-ASCII") << QStringLiteral("Zoë");
    QTest::newRow("backslash") << QStringLiteral("back\\slash\\");
    QTest::newRow("underscore") << QStringLiteral("Under_score");
    // Text that looks like a parameter name must be stored as it stands, not bound.
    QTest::newRow("parameter-like") << QStringLiteral("see :NOTE_KEY here");
    QTest::newRow("double quotes") << QStringLiteral("\"quoted\"");
}

void TestDataSet::awkwardTextKeysStoredAndFoundExactly()
{
    QFETCH(QString, noteKey);

    QVERIFY(seedCustomers(1));
    // Near misses a pasted or pattern-matched key would hit.
    for (const QString &decoy : {QStringLiteral("O"), QStringLiteral("50"), QStringLiteral("a"),
             QStringLiteral("UnderXscore"), QStringLiteral("Zoe")})
        QVERIFY(run(QStringLiteral("INSERT INTO APPLICATION_NOTES (NOTE_KEY) VALUES (?)"), {decoy}));

    const QString select = QStringLiteral("SELECT * FROM APPLICATION_NOTES ORDER BY NOTE_KEY");
    // The dataset writes the key itself, and the counts below then look for it with a bound value.
    auto notes = makeQuery(QStringLiteral("wwQuery_APPLICATION_NOTES"), select, true);
    notes->Open();
    notes->Insert();
    notes->FieldByName(QStringLiteral("NOTE_KEY")).SetAsString(noteKey);
    notes->FieldByName(QStringLiteral("NOTE_BLOB")).SetAsString(QStringLiteral("text of ") + noteKey);
    notes->Post();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM APPLICATION_NOTES WHERE NOTE_KEY = ?"), {noteKey}), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 1);

    auto found = makeQuery(QStringLiteral("wwQuery_APPLICATION_NOTES"),
        QStringLiteral("SELECT * FROM APPLICATION_NOTES WHERE NOTE_KEY = :NOTE_KEY"), true);
    // Found through a parameter, the key must match exactly once and not hit a decoy.
    found->SetParamValue(QStringLiteral("NOTE_KEY"), noteKey);
    found->Open();
    QCOMPARE(found->RecordCount(), 1);
    QCOMPARE(found->FieldByName(QStringLiteral("NOTE_KEY")).AsString(), noteKey);
    QCOMPARE(found->FieldByName(QStringLiteral("NOTE_BLOB")).AsString(), QStringLiteral("text of ") + noteKey);

    // Changed and deleted by that same key.
    found->Edit();
    // Changing the key must find the row by the awkward key as read.
    found->FieldByName(QStringLiteral("NOTE_KEY")).SetAsString(noteKey + QLatin1Char('!'));
    found->Post();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM APPLICATION_NOTES WHERE NOTE_KEY = ?"), {noteKey}), 0);
    notes->Close();
    notes->Open();
    QVERIFY(notes->Locate(QStringLiteral("NOTE_KEY"), noteKey + QLatin1Char('!')));
    notes->Delete();
    // Only the five decoys are left, so the delete removed the changed row alone.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM APPLICATION_NOTES")), 5);
}

int main(int argc, char **argv)
{
    // A zone away from UTC, so that a date-time shifted on its way to the database shows.
    qputenv("TZ", "America/Chicago");
    QCoreApplication app(argc, argv);
    TestDataSet test;
    // qExec gets the arguments, so the usual QtTest command-line options still work.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dataset.moc"
