/*
 * Checks how HandleExceptsText and HandleExcepts turn a caught exception into the text of an error
 * box. Database errors come from running refused statements against a fresh test database that
 * init seeds with a customer, a project, a vendor and a supplies row. Known native codes become
 * fixed texts, or the open screen's own line for a refused delete. Unknown codes show the
 * operation, the message and the code. For the other texts, the flag or the shown trace window
 * puts the operation name first, and with HandleExcepts that name comes from the innermost
 * TraceScope. Each test leaves DataModule_Debug null and CurrentScreenCode at zero.
 */
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "records/Customer.h"
#include "screens/HandleExcepts.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"

#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

// Every database error here comes from a real statement refused by the real server.
class HandleExceptsTest : public QObject
{
    Q_OBJECT

private:
    // Created in init and released in cleanup, database first because it is built on the home, so
    // every test starts from the same seeded rows.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;

    // Runs sql on the open database and expects the server to refuse it. A statement that succeeds
    // aborts the whole run through qFatal, since every caller depends on a real refusal. The
    // returned error is built from the query's last error, the driver name and the statement.
    EDatabaseError failingStatement(const QString &sql)
    {
        QSqlQuery query(PldDatabase());
        if (query.exec(sql))
            qFatal("statement unexpectedly succeeded: %s", qPrintable(sql));
        return EDatabaseError::fromSqlError(query.lastError(), PldDatabase().driverName(), sql);
    }

    // Customer key 1 is already taken by init's row, so this insert is refused as a duplicate key.
    EDatabaseError duplicateCustomer()
    {
        return failingStatement(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                               "CUSTOMER_FIRST_NAME_KEY) VALUES (1, 'Again', 'Ann')"));
    }
    // Project 1 still refers to customer 1, so this delete is refused because dependent records
    // exist.
    EDatabaseError customerWithProjects()
    {
        return failingStatement(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 1"));
    }
    // A misspelt keyword gives a syntax error whose native code is neither zero nor the
    // unique-violation code.
    EDatabaseError syntaxError() { return failingStatement(QStringLiteral("SELEC 1")); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_db = std::make_unique<TestDatabase>(*m_home);
        // Seeds the rows that the refused statements rely on: customer 1 with project 1 under it,
        // and vendor 7 with a supplies row for part EYE-12. This makes deleting either parent
        // fail.
        test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) VALUES (1, 'Smith', 'Ann')"));
        test_sql::Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES (1, 1, 'Deer', 'Shoulder', 'Alert')"));
        test_sql::Exec(QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (7, 'Hides Inc')"));
        test_sql::Exec(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY) VALUES (7, 'EYE-12')"));
    }
    void cleanup()
    {
        m_db.reset();
        m_home.reset();
        // The screen code is a global. Zeroing it keeps a code set by hand in one test from
        // reaching the next.
        CurrentScreenCode = 0;
    }

    // The screen's own line for a refused delete replaces the general one; a duplicate
    // key reads the same everywhere.
    void databaseCodesBecomeTheirTexts_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("screenLine");
        QTest::addColumn<QString>("expected");
        const QString vendorLine
            = QStringLiteral("Cannot delete because there are supplies or invoices for this vendor.");
        // A duplicate key ignores the screen line passed in. The vendor line is given, but the
        // fixed duplicate text comes out.
        QTest::newRow("duplicate") << "duplicate" << vendorLine << "Duplicate key value";
        QTest::newRow("customer with projects")
            << "customer" << TForm_Customer::DependentRecordsText << TForm_Customer::DependentRecordsText;
        QTest::newRow("vendor with supplies") << "vendor" << vendorLine << vendorLine;
        // With an empty screen line, the refused customer delete falls back to the general
        // dependent-records text.
        QTest::newRow("reference, no line of the screen's own")
            << "customer" << QString() << "Cannot alter because other records are dependent on the original key value";
    }
    void databaseCodesBecomeTheirTexts()
    {
        QFETCH(QString, error);
        QFETCH(QString, screenLine);
        QFETCH(QString, expected);
        // Picks the refused statement that the row names. Any value other than duplicate or
        // customer deletes vendor 7, which its supplies row holds in place.
        const EDatabaseError e = error == QLatin1String("duplicate") ? duplicateCustomer()
            : error == QLatin1String("customer")
            ? customerWithProjects()
            : failingStatement(QStringLiteral("DELETE FROM VENDOR WHERE VENDOR_KEY = 7"));
        // Same error both ways. False gives the bare text; true puts the operation name and a
        // newline in front, e.g. TForm_X.Op, a newline, then Duplicate key value.
        QCOMPARE(HandleExceptsText(e, false, QStringLiteral("TForm_X.Op"), screenLine), expected);
        QCOMPARE(HandleExceptsText(e, true, QStringLiteral("TForm_X.Op"), screenLine),
            QStringLiteral("TForm_X.Op\n") + expected);
    }

    void unknownCodeNamesOperationMessageAndCode()
    {
        const EDatabaseError e = syntaxError();
        // A refusal from the real server carries an error entry with a nonzero code. The expected
        // text is built from that error's own message and code, so it holds for whichever driver
        // runs the test.
        QVERIFY(e.hasErrorEntry());
        QVERIFY(e.nativeCode() != 0);
        QVERIFY(e.nativeCode() != EDatabaseError::UniqueViolation);
        const QString expected
            = QStringLiteral("TForm_X.Op\n") + e.message() + QLatin1Char(' ') + QString::number(e.nativeCode());
        // The operation is named even while the trace window is hidden.
        QCOMPARE(HandleExceptsText(e, false, QStringLiteral("TForm_X.Op")), expected);
    }

    void databaseErrorWithoutEntry()
    {
        DatabaseSettings missing;
        // This file is expected to be missing under the home's DATA folder. Opening it throws an
        // EDatabaseError with no error entry, whose text is the operation and the message with no
        // code after it.
        missing.sqliteFile = m_home->path() + QStringLiteral("DATA/none.gdb");
        try {
            OpenDatabase(missing, QStringLiteral("missing"));
            QFAIL("a missing database file opened");
        } catch (const EDatabaseError &e) {
            QVERIFY(!e.hasErrorEntry());
            QCOMPARE(HandleExceptsText(e, false, QStringLiteral("Op")), QStringLiteral("Op\n") + e.message());
        }
    }

    void otherExceptionsShowTheirMessage()
    {
        const EPelidor e(QStringLiteral("Last Name cannot be blank"));
        QCOMPARE(HandleExceptsText(e, false, QStringLiteral("Op")), QStringLiteral("Last Name cannot be blank"));
        QCOMPARE(HandleExceptsText(e, true, QStringLiteral("Op")), QStringLiteral("Op\nLast Name cannot be blank"));
        // A standard exception that is not an EPelidor still shows its what() text alone when the
        // flag is off.
        const std::runtime_error plain("disk full");
        QCOMPARE(HandleExceptsText(plain, false, QStringLiteral("Op")), QStringLiteral("disk full"));
    }

    void boxesAndTraceLinesFollowTheTraceWindow_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden") << false;
        QTest::newRow("shown") << true;
    }
    void boxesAndTraceLinesFollowTheTraceWindow()
    {
        QFETCH(bool, shown);
        // Passing /DEBUG in the argument list is what shows the trace window; without it the
        // window stays hidden.
        TDataModule_Debug debug(shown ? QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")}
                                      : QStringList {QStringLiteral("pelidor")});
        // HandleExcepts finds the trace window through this global. It points at the local module
        // for this test and is nulled before the module goes out of scope.
        DataModule_Debug = &debug;
        ScriptedDialogs dialogs;
        // The data module and an open customer screen make the refused delete read as the customer
        // screen's own line.
        TDataModule_PLD module;
        TForm_Customer screen;
        if (shown)
            debug.qivDebugBox1()->ClearLines();
        try {
            // The name of the innermost scope is what the box shows as the operation in front of
            // the text.
            const TraceScope scope(QStringLiteral("TForm_Customer.DBNavigator1Click"));
            throw customerWithProjects();
        } catch (const std::exception &e) {
            HandleExcepts(e);
        }
        const QString text = QStringLiteral("Cannot delete because there are projects for this customer.");
        if (shown) {
            // With the window shown there are two boxes: the error with the operation name in
            // front, then a second box whose text is HandleExcepts called.
            QCOMPARE(dialogs.texts(),
                (QStringList {QStringLiteral("TForm_Customer.DBNavigator1Click\n") + text,
                    QStringLiteral("HandleExcepts called ")}));
            QCOMPARE(dialogs.shown().at(0).kind, DialogService::Kind::Error);
            const QStringList lines = debug.qivDebugBox1()->Lines();
            // The third-last line is the bare marker. The next line is the marker plus more text,
            // since the marker alone is 14 characters.
            QCOMPARE(lines.mid(lines.size() - 3, 1), QStringList {QStringLiteral("*** ERROR *** ")});
            QVERIFY(lines.at(lines.size() - 2).startsWith(QStringLiteral("*** ERROR *** ")));
            QVERIFY(lines.at(lines.size() - 2).size() > 14);
        } else {
            // Hidden, the box shows only the bare text, and nothing is written to the window.
            QCOMPARE(dialogs.texts(), QStringList {text});
            QVERIFY(debug.qivDebugBox1()->Lines().isEmpty());
        }
        DataModule_Debug = nullptr;
    }

    // Each box names the step that failed, not one that failed before it and left its
    // name on the stack.
    void laterBoxesNameTheirOwnOperation()
    {
        // The trace window is shown, so each box carries an operation name in front of its
        // message.
        TDataModule_Debug debug({QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
        DataModule_Debug = &debug;
        ScriptedDialogs dialogs;
        {
            const TraceScope menu(QStringLiteral("TForm_Main.MenuClick"));
            try {
                const TraceScope status(QStringLiteral("TForm_Status.StartBackup"));
                const TraceScope backup(QStringLiteral("TShopBackup.Backup"));
                throw EPelidor(QStringLiteral("backup failed"));
            } catch (const std::exception &e) {
                HandleExcepts(e);
            }
            // The failed names stay on the stack; the program goes on.
            QCOMPARE(CurrentTraceName(), QStringLiteral("TShopBackup.Backup"));
            {
                // A scope is opened and closed between the two failures. The check below expects
                // the second box to name TForm_Main.MenuClick, not the stale TShopBackup.Backup
                // left by the first.
                const TraceScope next(QStringLiteral("TForm_Main.Refresh"));
            }
            try {
                throw EPelidor(QStringLiteral("menu failed"));
            } catch (const std::exception &e) {
                HandleExcepts(e);
            }
        }
        // Filtering on failed drops the other boxes that the shown window produces, leaving one
        // box per throw, in order.
        QCOMPARE(dialogs.texts().filter(QStringLiteral("failed")),
            (QStringList {QStringLiteral("TShopBackup.Backup\nbackup failed"),
                QStringLiteral("TForm_Main.MenuClick\nmenu failed")}));
        DataModule_Debug = nullptr;
    }

    // The line for a refused delete is the open screen's; with that screen closed (or a
    // code set by hand with no screen of it open) it is the general one.
    void dependentLineFollowsTheOpenScreen()
    {
        ScriptedDialogs dialogs;
        TDataModule_PLD module;
        const QString general
            = QStringLiteral("Cannot alter because other records are dependent on the original key value");
        {
            TForm_Customer screen;
            // Constructing a screen makes it current, and its destruction at the closing brace
            // clears that.
            QCOMPARE(TScreenDialog::Current(), &screen);
            HandleExcepts(customerWithProjects());
        }
        QCOMPARE(TScreenDialog::Current(), nullptr);
        // With no screen open, the same refusal gives the general text.
        HandleExcepts(customerWithProjects());
        // A code set by hand with no screen of it open still gives the general text, so the line
        // follows the open screen, not the code.
        CurrentScreenCode = ScreenCode_Customer;
        HandleExcepts(customerWithProjects());
        QCOMPARE(dialogs.texts(), (QStringList {TForm_Customer::DependentRecordsText, general, general}));
    }
};

QTEST_MAIN(HandleExceptsTest)
#include "tst_handle_excepts.moc"
