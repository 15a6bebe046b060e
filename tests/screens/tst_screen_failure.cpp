/*
 * For each screen and each table it reads, renames the table so the screen fails to open. The test
 * then checks that the failure left no global pointer, no dataset registered or active in the data
 * module, and the screen code that was set underneath. It renames the table back and opens the
 * screen again, checking that the pointer is set while the screen is open and that closing it
 * clears the pointer, the datasets and the code. The data rows pair each screen with each of its
 * tables.
 */
#include "ScreenTable.h"
#include "ScriptedDialogs.h"
#include "ShopFixture.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "data/DataModule.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"

#include <QtTest>

using namespace screen_test;

// A screen whose table cannot be read fails to open and leaves nothing behind: no global
// pointer, no controls registered with the data module, no open dataset, the screen code
// of the screen underneath. The program then goes on: the same screen opens once the
// table is back.
class TestScreenFailure : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ShopFixture> m_shop;

    // The name the table is moved to; the second rename moves it back.
    static QString hidden(const QString &table) { return table + QStringLiteral("_GONE"); }

    // Names of the data module's datasets that are still open.
    static QStringList activeDataSets()
    {
        QStringList active;
        for (const TDataSet *dataSet : DataModule_PLD->findChildren<TDataSet *>())
            if (dataSet->Active())
                active << dataSet->Name();
        return active;
    }

    // Names of the data module's datasets that still hold registered screen controls.
    static QStringList registeredDataSets()
    {
        QStringList registered;
        for (const TDataSet *dataSet : DataModule_PLD->findChildren<TDataSet *>())
            if (DataModule_PLD->ScreenControls(*dataSet).registered())
                registered << dataSet->Name();
        return registered;
    }

private Q_SLOTS:
    void init()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_shop = std::make_unique<ShopFixture>();
    }
    void cleanup()
    {
        m_shop.reset();
        m_dialogs.reset();
    }

    void unreadableTableLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("table");
        for (int i = 0; i < Screens().size(); ++i)
            for (const QString &table : Screens().at(i).tables)
                QTest::newRow(qPrintable(QString::fromLatin1(Screens().at(i).row) + QStringLiteral(": ") + table))
                    << i << table;
    }
    void unreadableTableLeavesNothingBehind()
    {
        QFETCH(int, screen);
        QFETCH(QString, table);
        const ScreenEntry &entry = Screens().at(screen);
        // Renaming rather than dropping keeps the table's rows, so the same table can come back
        // afterwards.
        QVERIFY(test_sql::Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, hidden(table))));
        CurrentScreenCode = ScreenCode_Project; // the screen underneath

        bool failed = false;
        try {
            // If opening unexpectedly succeeds, the screen is deleted at once and failed stays
            // false, which fails the check below.
            delete entry.open();
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(entry.globalPointer(), nullptr);
        QCOMPARE(CurrentScreenCode, int(ScreenCode_Project));
        QCOMPARE(TScreenDialog::Current(), nullptr);
        QCOMPARE(registeredDataSets(), QStringList());
        QCOMPARE(activeDataSets(), QStringList());

        // Restores the table so the same entry can open.
        QVERIFY(test_sql::Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(hidden(table), table)));
        std::unique_ptr<TScreenDialog> again(entry.open());
        QCOMPARE(entry.globalPointer(), again.get());
        QVERIFY(again->MainDataSet().Active());
        again.reset();
        QCOMPARE(entry.globalPointer(), nullptr);
        // Closing the reopened screen restores the code that was set before it opened.
        QCOMPARE(CurrentScreenCode, int(ScreenCode_Project));
        QCOMPARE(registeredDataSets(), QStringList());
        QCOMPARE(activeDataSets(), QStringList());
    }
};

QTEST_MAIN(TestScreenFailure)
#include "tst_screen_failure.moc"
