// A cut tag scanned into the number boxes: a scanner types the number it reads and then
// Enter. On the customer screen the list moves to the customer of the tag's project, on
// the project screen to the project; Enter goes no further than the box.

#include "../data/DataModuleTestSupport.h"
#include "ScriptedDialogs.h"
#include "TestSql.h"

#include "platform/IncrementalSearchBox.h"
#include "records/Customer.h"
#include "records/Project.h"
#include "trace/ScreenCodes.h"

#include <QtTest>

using namespace data_module_test;

namespace {

void SeedShop()
{
    for (const auto &[key, last] : {std::pair {1, "Alder"}, std::pair {2, "Birch"}, std::pair {3, "Cedar"}})
        QVERIFY(test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                              "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_BALANCE_OUTSTANDING, "
                                              "CUSTOMER_S_USE_FLAG) VALUES (?, ?, 'Ann', 0, '0')"),
            {key, QString::fromLatin1(last)}));
    // Project numbers run across customers: 27 is Cedar's, 3 Alder's.
    for (const auto &[customer, project] :
        {std::pair {1, 3}, std::pair {1, 10}, std::pair {1, 12}, std::pair {3, 27}, std::pair {2, 31}})
        QVERIFY(test_sql::Exec(
            QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                           "PROJECT_BALANCE_OUTSTANDING, EXPAND_CHAR10, EXPAND_CHAR16) "
                           "VALUES (?, ?, 'Deer', 'Shoulder', 'Alert', 0, '%', '%')"),
            {customer, project}));
}

// Counts the Enter keys that reach the screen itself.
class EnterWatch : public QObject
{
public:
    int reached = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                ++reached;
        }
        return false;
    }
};

void Scan(IncrementalSearchBox *box, const QString &number)
{
    box->setFocus();
    QTest::keyClicks(box, number);
    QTest::keyClick(box, Qt::Key_Return);
}

int CurrentKey(TDataSet &dataSet, const char *column)
{
    return int(dataSet.FieldByName(QString::fromLatin1(column)).AsInteger());
}

} // namespace

class TestTagScan : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        m_fixture = std::make_unique<ModuleFixture>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        TForm_Customer::ProjectScreen = nullptr;
        SeedShop();
    }
    void cleanup()
    {
        m_dialogs.reset();
        m_fixture.reset();
    }

    // Typing finds the customer of the number as typed; Enter reads it as a tag's project
    // number. A number no project has leaves the customer the typing found.
    void customerScreenFindsTheProjectsCustomer_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<int>("customer");
        QTest::newRow("Cedar's project") << "27" << 3;
        QTest::newRow("Alder's project 3, not customer 3") << "3" << 1;
        QTest::newRow("no such project: the customer typed") << "2" << 2;
    }
    void customerScreenFindsTheProjectsCustomer()
    {
        QFETCH(QString, scanned);
        QFETCH(int, customer);
        TForm_Customer screen;
        screen.show();
        EnterWatch watch;
        screen.installEventFilter(&watch);
        Scan(screen.wwIncrementalSearch_Number, scanned);
        QCOMPARE(CurrentKey(*DataModule_PLD->wwQuery_CUSTOMER, "CUSTOMER_KEY"), customer);
        QCOMPARE(watch.reached, 0);
        QVERIFY(screen.isVisible());
        // The next scan replaces the number.
        QCOMPARE(screen.wwIncrementalSearch_Number->selectedText(), scanned);
        Scan(screen.wwIncrementalSearch_Number, QStringLiteral("31"));
        QCOMPARE(CurrentKey(*DataModule_PLD->wwQuery_CUSTOMER, "CUSTOMER_KEY"), 2);
        QCOMPARE(screen.wwIncrementalSearch_Number->text(), QStringLiteral("31"));
    }

    // The project list of one customer: the number itself first, not the first number
    // starting with its digits; another customer's project is not found.
    void projectScreenFindsTheProject()
    {
        openUnder(ScreenCode_Customer, *DataModule_PLD->wwQuery_CUSTOMER, TForm_Customer::SortedSql(2));
        QVERIFY(DataModule_PLD->wwQuery_CUSTOMER->Locate(QStringLiteral("CUSTOMER_KEY"), 1));
        TForm_Project screen;
        screen.show();
        TDataSet &projects = *DataModule_PLD->wwQuery_PROJECT;
        QCOMPARE(CurrentKey(projects, "PROJECT_KEY"), 3);
        QCOMPARE(screen.wwIncrementalSearch_Number->toolTip(), QStringLiteral("Project number lookup"));
        EnterWatch watch;
        screen.installEventFilter(&watch);
        Scan(screen.wwIncrementalSearch_Number, QStringLiteral("12"));
        QCOMPARE(CurrentKey(projects, "PROJECT_KEY"), 12);
        QVERIFY(screen.wwIncrementalSearch_Number->LastSearchFound());
        Scan(screen.wwIncrementalSearch_Number, QStringLiteral("27"));
        QVERIFY(!screen.wwIncrementalSearch_Number->LastSearchFound());
        QCOMPARE(CurrentKey(projects, "PROJECT_KEY"), 12);
        QCOMPARE(watch.reached, 0);
        QVERIFY(screen.isVisible());
    }
};

QTEST_MAIN(TestTagScan)
#include "tst_tag_scan.moc"
