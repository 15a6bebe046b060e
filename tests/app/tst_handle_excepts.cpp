/*
 * Tests how HandleExceptsText and HandleExcepts turn exceptions into the text the user sees. init
 * builds a fresh home and database per test, with customer 1 owning a project and vendor 7 owning
 * supplies, so that failingStatement can provoke real refusals from the server and wrap them as
 * EDatabaseError. The text is checked against the screen code in CurrentScreenCode or passed in,
 * which picks the message for a database error. It is also checked against the trace flag, which
 * puts the operation name and a newline in front. The last test drives HandleExcepts itself
 * through scripted dialogs, once with the trace window hidden and once shown.
 */
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include "app/HandleExcepts.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

// Every database error here comes from a real statement refused by the real server.
class HandleExceptsTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test; the database is made from this home, so cleanup resets m_db before
    // m_home.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;

    // Runs the statement on the shared connection and keeps the server's refusal, with driver name
    // and statement text, as an EDatabaseError. A statement that succeeds aborts the whole run,
    // since there would be no error to test.
    EDatabaseError failingStatement(const QString &sql)
    {
        QSqlQuery query(PldDatabase());
        if (query.exec(sql))
            qFatal("statement unexpectedly succeeded: %s", qPrintable(sql));
        return EDatabaseError::fromSqlError(query.lastError(), PldDatabase().driverName(), sql);
    }

    // Key 1 already exists from init, so this insert is refused as a duplicate.
    EDatabaseError duplicateCustomer()
    {
        return failingStatement(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) VALUES (1, 'Again', 'Ann')"));
    }
    // Refused because init gave customer 1 a project.
    EDatabaseError customerWithProjects()
    {
        return failingStatement(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 1"));
    }
    // A misspelt keyword, so the error code is none of those the handler has its own text for.
    EDatabaseError syntaxError() { return failingStatement(QStringLiteral("SELEC 1")); }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_db = std::make_unique<TestDatabase>(*m_home);
        // These four rows are what the duplicate and delete statements collide with; each test
        // starts from them again.
        test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) VALUES (1, 'Smith', 'Ann')"));
        test_sql::Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES (1, 1, 'Deer', 'Shoulder', 'Alert')"));
        test_sql::Exec(QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (7, 'Hides Inc')"));
        test_sql::Exec(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY) VALUES (7, 'EYE-12')"));
    }
    void cleanup()
    {
        m_db.reset();
        m_home.reset();
        // CurrentScreenCode is global and the last test sets it to 2000; zero keeps it from
        // leaking into the next test.
        CurrentScreenCode = 0;
    }

    void databaseCodesBecomeTheirTexts_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("screenCode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("duplicate") << "duplicate" << 1520 << "Duplicate key value";
        QTest::newRow("customer with projects") << "customer" << 2000
                                                << "Cannot delete because there are projects for this customer.";
        QTest::newRow("vendor with supplies") << "vendor" << 4000
                                              << "Cannot delete because there are supplies or invoices for this vendor.";
        // The same customer error gives another text under screen code 3100, so the screen code,
        // not the error alone, picks the message.
        QTest::newRow("reference elsewhere") << "customer" << 3100
                                             << "Cannot alter because other records are dependent on the original key value";
    }
    void databaseCodesBecomeTheirTexts()
    {
        QFETCH(QString, error);
        QFETCH(int, screenCode);
        QFETCH(QString, expected);
        // Any name other than "duplicate" or "customer" falls to the last branch, deleting vendor
        // 7, which has supplies from init.
        const EDatabaseError e = error == QLatin1String("duplicate") ? duplicateCustomer()
                               : error == QLatin1String("customer") ? customerWithProjects()
                                                                    : failingStatement(QStringLiteral("DELETE FROM VENDOR WHERE VENDOR_KEY = 7"));
        QCOMPARE(HandleExceptsText(e, false, QStringLiteral("TForm_X.Op"), screenCode), expected);
        // With the trace flag the operation name comes first on its own line, followed by the same
        // text.
        QCOMPARE(HandleExceptsText(e, true, QStringLiteral("TForm_X.Op"), screenCode),
                 QStringLiteral("TForm_X.Op\n") + expected);
    }

    void unknownCodeNamesOperationMessageAndCode()
    {
        const EDatabaseError e = syntaxError();
        QVERIFY(e.hasErrorEntry());
        QVERIFY(e.nativeCode() != 0);
        QVERIFY(e.nativeCode() != EDatabaseError::UniqueViolation);
        // For an unknown code the text is operation, newline, server message, a space and the
        // native code, whatever the trace flag.
        const QString expected = QStringLiteral("TForm_X.Op\n") + e.message() + QLatin1Char(' ') + QString::number(e.nativeCode());
        // The operation is named even while the trace window is hidden.
        QCOMPARE(HandleExceptsText(e, false, QStringLiteral("TForm_X.Op"), 0), expected);
    }

    void databaseErrorWithoutEntry()
    {
        // A database file that does not exist under the home's DATA folder, so opening it must
        // throw.
        DatabaseSettings missing;
        missing.sqliteFile = m_home->path() + QStringLiteral("DATA/none.gdb");
        try {
            OpenDatabase(missing, QStringLiteral("missing"));
            QFAIL("a missing database file opened");
        } catch (const EDatabaseError &e) {
            // This error carries no server entry, so only the operation and message make the text,
            // with no code.
            QVERIFY(!e.hasErrorEntry());
            QCOMPARE(HandleExceptsText(e, false, QStringLiteral("Op"), 0), QStringLiteral("Op\n") + e.message());
        }
    }

    void otherExceptionsShowTheirMessage()
    {
        const EPelidor e(QStringLiteral("Last Name cannot be blank"));
        // A plain program exception shows its message alone unless the trace flag adds the
        // operation line; a standard library exception is treated the same way.
        QCOMPARE(HandleExceptsText(e, false, QStringLiteral("Op"), 0), QStringLiteral("Last Name cannot be blank"));
        QCOMPARE(HandleExceptsText(e, true, QStringLiteral("Op"), 0), QStringLiteral("Op\nLast Name cannot be blank"));
        const std::runtime_error plain("disk full");
        QCOMPARE(HandleExceptsText(plain, false, QStringLiteral("Op"), 0), QStringLiteral("disk full"));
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
        // The "/DEBUG" argument is what makes this the shown case.
        TDataModule_Debug debug(shown ? QStringList{QStringLiteral("pelidor"), QStringLiteral("/DEBUG")}
                                      : QStringList{QStringLiteral("pelidor")});
        // HandleExcepts reaches the trace through this global; it is cleared at the end because
        // the module lives only on this stack frame.
        DataModule_Debug = &debug;
        ScriptedDialogs dialogs;
        // Code 2000 selects the customer-with-projects text.
        CurrentScreenCode = 2000;
        try {
            // The scope is left by the throw before HandleExcepts runs, yet the expected box still
            // starts with this name.
            const TraceScope scope(QStringLiteral("TForm_Customer.DBNavigator1Click"));
            throw customerWithProjects();
        } catch (const std::exception &e) {
            HandleExcepts(e);
        }
        const QString text = QStringLiteral("Cannot delete because there are projects for this customer.");
        if (shown) {
            // Shown: an error box with the operation line, then a second box reporting the call.
            QCOMPARE(dialogs.texts(), (QStringList{QStringLiteral("TForm_Customer.DBNavigator1Click\n") + text,
                                                   QStringLiteral("HandleExcepts called ")}));
            QCOMPARE(dialogs.shown().at(0).kind, DialogService::Kind::Error);
            const QStringList lines = debug.qivDebugBox1()->Lines();
            // The third-last trace line is the bare "*** ERROR *** " marker (14 characters); the
            // next one must carry more after the same marker.
            QCOMPARE(lines.mid(lines.size() - 3, 1), QStringList{QStringLiteral("*** ERROR *** ")});
            QVERIFY(lines.at(lines.size() - 2).startsWith(QStringLiteral("*** ERROR *** ")));
            QVERIFY(lines.at(lines.size() - 2).size() > 14);
        } else {
            QCOMPARE(dialogs.texts(), QStringList{text});
            // Hidden: only the message box, and nothing written to the trace box.
            QVERIFY(debug.qivDebugBox1()->Lines().isEmpty());
        }
        DataModule_Debug = nullptr;
    }
};

QTEST_MAIN(HandleExceptsTest)
#include "tst_handle_excepts.moc"
