// Datasets that follow a master's current row, the notifications of data sources,
// DisableControls / EnableControls, and the trace line of a dataset's state.
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "trace/DebugModule.h"

#include <QSignalSpy>
#include <QtTest>

using namespace dataset_test;

namespace {

// Gives the PROJECT_KEY of each detail row in order, or an empty list when the detail is closed.
// RecordCount is taken first: the fetch tests show it leaves nothing more to fetch, so valueAt
// reaches every row from 0 to rows - 1.
QList<qlonglong> projectKeys(TDataSet &detail)
{
    QList<qlonglong> keys;
    if (!detail.Active())
        return keys;
    const int rows = detail.RecordCount();
    const TField &project = detail.FieldByName(QStringLiteral("PROJECT_KEY"));
    for (int row = 0; row < rows; ++row)
        keys << detail.valueAt(row, project).toLongLong();
    return keys;
}

using Keys = QList<qlonglong>;

} // namespace

// Each test starts from a fresh home and database seeded by init, with a customer master, its data
// source, and a project query whose master is that source.
class TestDataSetMaster : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void detailFollowsMaster();
    void detailPostsTypedValuesBeforeFollowing();
    void disabledControlsHoldBackNotificationsAndDetails();
    void dataSourceReportsChanges();
    void controlsWriteTypedValuesBeforePost();
    void debugStateMsg_data();
    void debugStateMsg();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    // The detail is bound to the source and the source to the master, so cleanup releases them
    // from the detail backwards.
    std::unique_ptr<TSqlDataSet> m_master;
    std::unique_ptr<TDataSource> m_masterSource;
    std::unique_ptr<TSqlDataSet> m_detail;
};

// Customers 1, 2 and 3; projects 10 and 11 of the first, none of the second, 30 of the third.
void TestDataSetMaster::init()
{
    // The database is built on the home, so the home must exist first.
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    QVERIFY(seedCustomers(3));
    QVERIFY(addProject(1, 10));
    QVERIFY(addProject(1, 11));
    QVERIFY(addProject(3, 30));
    m_master = customers(false);
    m_masterSource = std::make_unique<TDataSource>(m_master.get());
    // The :CUSTOMER_KEY parameter is what ties each detail read to the master's current customer,
    // as detailFollowsMaster checks.
    m_detail = makeQuery(QStringLiteral("wwQuery_PROJECT"),
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY PROJECT_KEY"), true);
    // The detail follows the master through its data source, not through the dataset directly.
    m_detail->SetMasterSource(m_masterSource.get());
}

void TestDataSetMaster::cleanup()
{
    // The detail goes before the source it points at, the source before its dataset, and every
    // dataset before the database and home they read.
    m_detail.reset();
    m_masterSource.reset();
    m_master.reset();
    m_db.reset();
    m_home.reset();
}

void TestDataSetMaster::detailFollowsMaster()
{
    m_master->Open();
    m_detail->Open();
    // The master opens on customer 1, whose projects are 10 and 11.
    QCOMPARE(projectKeys(*m_detail), Keys({10, 11}));
    int detailOpens = 0;
    m_detail->Events().AfterOpen = [&](TDataSet &) { ++detailOpens; };

    // Customer 2 has no projects: the detail is reopened (one AfterOpen) and stays active but
    // empty. Moves to 2 and 3 and the Locate back to 1 make three reopens.
    m_master->Next();
    QVERIFY(m_detail->Active());
    QVERIFY(m_detail->IsEmpty());
    QCOMPARE(detailOpens, 1);
    m_master->Next();
    QCOMPARE(projectKeys(*m_detail), Keys({30}));
    QVERIFY(m_master->Locate(QStringLiteral("CUSTOMER_KEY"), 1));
    QCOMPARE(projectKeys(*m_detail), Keys({10, 11}));
    QCOMPARE(detailOpens, 3);

    // A closed master leaves the detail open and empty; reopened, it is followed again.
    m_master->Close();
    // A closed master does not close the detail; it only empties it.
    QVERIFY(m_detail->Active());
    QVERIFY(m_detail->IsEmpty());
    m_master->Open();
    QCOMPARE(projectKeys(*m_detail), Keys({10, 11}));

    // A master SQL that matches no rows leaves the detail empty as well.
    m_master->SetSQL(QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY < 0"));
    m_master->Open();
    QVERIFY(m_master->IsEmpty());
    QVERIFY(m_detail->IsEmpty());
}

void TestDataSetMaster::detailPostsTypedValuesBeforeFollowing()
{
    m_master->Open();
    m_detail->Open();
    // The edit is left pending, so the master's move must post it before the detail is re-read for
    // customer 2.
    m_detail->Edit();
    m_detail->FieldByName(QStringLiteral("PROJECT_HUNTING_TAG")).SetAsString(QStringLiteral("T-1"));

    m_master->Next();
    QCOMPARE(scalar(QStringLiteral("SELECT PROJECT_HUNTING_TAG FROM PROJECT WHERE PROJECT_KEY = 10")).toString(),
        QStringLiteral("T-1"));
    QCOMPARE(m_detail->State(), dsBrowse);
    QVERIFY(m_detail->IsEmpty());
}

void TestDataSetMaster::disabledControlsHoldBackNotificationsAndDetails()
{
    m_master->Open();
    m_detail->Open();
    QSignalSpy resets(m_masterSource.get(), &TDataSource::dataSetChanged);
    QSignalSpy rowChanges(m_masterSource.get(), &TDataSource::dataChanged);
    QSignalSpy states(m_masterSource.get(), &TDataSource::stateChanged);
    int hookCalls = 0;
    m_masterSource->Events().OnDataChange = [&](TDataSource &, TField *) { ++hookCalls; };
    int detailOpens = 0;
    m_detail->Events().AfterOpen = [&](TDataSet &) { ++detailOpens; };

    // Disabling nests. The first EnableControls only undoes the inner call, so nothing is told and
    // the detail still shows customer 1's projects, although the master is on 3.
    m_master->DisableControls();
    m_master->DisableControls();
    m_master->Next();
    m_master->Next();
    QVERIFY(m_master->Locate(QStringLiteral("CUSTOMER_KEY"), 3));
    QCOMPARE(detailOpens, 0);
    QCOMPARE(projectKeys(*m_detail), Keys({10, 11}));
    m_master->EnableControls();
    QCOMPARE(resets.count() + rowChanges.count() + hookCalls, 0);
    QCOMPARE(detailOpens, 0);

    // The last EnableControls tells once, and the detail catches up once.
    m_master->EnableControls();
    // The outer EnableControls gives one reset, one row change and one hook call. The state is
    // browse, as it was at disabling, so no state change is told.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(rowChanges.count(), 1);
    QCOMPARE(hookCalls, 1);
    QCOMPARE(states.count(), 0);
    QCOMPARE(detailOpens, 1);
    QCOMPARE(projectKeys(*m_detail), Keys({30}));

    // A re-read while disabled ends in the state it started in: the rows are told, the
    // state is not.
    m_master->DisableControls();
    // Close and Open while disabled end in browse again, so no state change is told. The reopened
    // master is on customer 1, and the detail catches up to it on enabling.
    m_master->Close();
    m_master->Open();
    QCOMPARE(states.count(), 0);
    QCOMPARE(projectKeys(*m_detail), Keys({30}));
    m_master->EnableControls();
    QCOMPARE(states.count(), 0);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(projectKeys(*m_detail), Keys({10, 11}));

    // A state that differs from the one at disabling is told once afterwards.
    m_master->DisableControls();
    // This time the master ends closed, unlike the browse state at disabling, so EnableControls
    // tells one state change. The Open that follows tells another.
    m_master->Close();
    m_master->Open();
    m_master->Close();
    QCOMPARE(states.count(), 0);
    m_master->EnableControls();
    QCOMPARE(states.count(), 1);
    m_master->Open();
    QCOMPARE(states.count(), 2);

    // Nothing happened, nothing is told.
    const int before = resets.count();
    // With nothing in between, EnableControls adds no reset.
    m_master->DisableControls();
    m_master->EnableControls();
    QCOMPARE(resets.count(), before);
}

void TestDataSetMaster::dataSourceReportsChanges()
{
    auto ds = customers(true);
    ds->Open();
    TDataSource source(ds.get());
    QSignalSpy inserted(&source, &TDataSource::rowsInserted);
    QSignalSpy removed(&source, &TDataSource::rowsRemoved);
    QSignalSpy layouts(&source, &TDataSource::layoutChanged);
    QStringList states;
    source.Events().OnStateChange = [&](TDataSource &s) { states << DataSetStateName(s.State()); };
    QList<TField *> changes;
    source.Events().OnDataChange = [&](TDataSource &, TField *field) { changes << field; };

    // A move reports a null field, meaning the whole row changed.
    ds->Next();
    QCOMPARE(changes, QList<TField *> {nullptr});

    // The cursor is on row 2, so the new row goes in at zero-based index 1, and the insert state
    // is told.
    ds->Insert();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first(), (QVariantList {1, 1}));
    QCOMPARE(states, QStringList {QStringLiteral("dsInsert")});
    changes.clear();
    TField &last = ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
    // A change to one field reports that field.
    last.SetAsString(QStringLiteral("New"));
    QCOMPARE(changes, QList<TField *> {&last});

    // Observers of a move or a removal find the cursor, Bof and Eof already in place.
    QStringList seen;
    const auto where = [&] {
        seen << QStringLiteral("%1%2%3").arg(ds->RecNo()).arg(ds->Bof() ? " bof" : "").arg(ds->Eof() ? " eof" : "");
    };
    // Connected only after the insert, so the observer sees the Cancel alone.
    connect(&source, &TDataSource::rowsRemoved, this, where);
    // Cancel removes the inserted row at index 1. When that is told, the cursor is already back on
    // RecNo 2, with neither Bof nor Eof set.
    ds->Cancel();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first(), (QVariantList {1, 1}));
    QCOMPARE(states.last(), QStringLiteral("dsBrowse"));
    QCOMPARE(ds->RecNo(), 2);
    QCOMPARE(seen, QStringList {QStringLiteral("2")});
    connect(&source, &TDataSource::dataChanged, this, where);
    seen.clear();
    // With three customers, Last is seen as "3 eof" and First as "1 bof".
    ds->Last();
    ds->First();
    QCOMPARE(seen, (QStringList {QStringLiteral("3 eof"), QStringLiteral("1 bof")}));

    // Hiding the field and moving it are each one layout change.
    last.SetVisible(false);
    last.SetIndex(2);
    QCOMPARE(layouts.count(), 2);

    // A source moved off its dataset says so once and hears no more of it.
    changes.clear();
    // Detaching tells one whole-row change and leaves the source inactive. The Next after it adds
    // nothing, so the list holds that single null.
    source.SetDataSet(nullptr);
    QCOMPARE(source.State(), dsInactive);
    ds->Next();
    QCOMPARE(changes, QList<TField *> {nullptr});
}

void TestDataSetMaster::controlsWriteTypedValuesBeforePost()
{
    auto ds = customers(true);
    ds->Open();
    TDataSource source(ds.get());
    QString typedInEditBox = QStringLiteral("FromEditBox");
    // OnUpdateData stands in for an edit box writing its text into the field before the row is
    // posted.
    source.Events().OnUpdateData = [&](TDataSource &s) {
        s.DataSet()->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(typedInEditBox);
    };

    ds->Edit();
    ds->Post();
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).toString(),
        typedInEditBox);

    // Moving away from a row whose edit box holds new text posts that text.
    typedInEditBox = QStringLiteral("Typed later");
    // Leaving a row that is still in edit posts it, and OnUpdateData supplies the text typed
    // since.
    ds->Edit();
    ds->Next();
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = 1")).toString(),
        typedInEditBox);
}

void TestDataSetMaster::debugStateMsg_data()
{
    // operations is matched by substring, so "open,edit" runs Open and then Edit. line is the
    // middle line expected between the BEGIN and END markers.
    QTest::addColumn<QString>("operations");
    QTest::addColumn<QString>("line");
    QTest::newRow("inactive") << ""
                              << "wwQuery_CUSTOMER State is dsInactive";
    QTest::newRow("browse") << "open"
                            << "wwQuery_CUSTOMER State is dsBrowse";
    QTest::newRow("edit") << "open,edit"
                          << "wwQuery_CUSTOMER State is dsEdit";
    QTest::newRow("insert") << "open,insert"
                            << "wwQuery_CUSTOMER State is dsInsert";
}

void TestDataSetMaster::debugStateMsg()
{
    QFETCH(QString, operations);
    QFETCH(QString, line);

    TDataModule_Debug module({QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    // DebugStateMsg writes to the global module. The pointer is cleared before the local module
    // goes out of scope.
    DataModule_Debug = &module;
    auto ds = customers(true);
    if (operations.contains(QLatin1String("open")))
        ds->Open();
    if (operations.contains(QLatin1String("edit")))
        ds->Edit();
    if (operations.contains(QLatin1String("insert")))
        ds->Insert();
    // Lines written while opening or editing are cleared, so only DebugStateMsg's three lines are
    // compared.
    module.qivDebugBox1()->ClearLines();

    DebugStateMsg(*ds);
    DataModule_Debug = nullptr;
    QCOMPARE(module.qivDebugBox1()->Lines(),
        (QStringList {QStringLiteral("BEGIN  DebugStateMsg"), line, QStringLiteral("END    DebugStateMsg")}));
}

QTEST_GUILESS_MAIN(TestDataSetMaster)
#include "tst_dataset_master.moc"
