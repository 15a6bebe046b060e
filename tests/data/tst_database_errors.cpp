// What the drivers really report for key violations and other failures, and how
// EDatabaseError normalises it: -803 unique key, -530 reference, otherwise the server's
// own number (or 0 when it has none).
//
// Observed with Qt 6.4: QSQLITE reports SQLite's extended codes ("1555" primary key,
// "2067" unique, "787" foreign key, "1299" not null, "1" syntax error or missing table),
// except on COMMIT, where the driver keeps only the text ("FOREIGN KEY constraint
// failed") and no code. QPSQL reports the SQLSTATE ("23505", "23503", "23502", "42601",
// "42P01") in nativeErrorCode() and appends it to databaseText().
#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

// Runs the statement on the main connection and returns its error, which has type NoError if the
// statement worked, so callers check the type. Without values the text runs directly; with values
// it is prepared and the values are bound by position, in order. A failed prepare skips exec and
// returns the prepare error.
QSqlError failing(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(PldDatabase());
    if (values.isEmpty()) {
        query.exec(sql);
        return query.lastError();
    }
    if (query.prepare(sql)) {
        for (const QVariant &v : values)
            query.addBindValue(v);
        query.exec();
    }
    return query.lastError();
}

// Builds the error as the program would, with the live connection's driver name choosing the
// rules. A non-empty context becomes a prefix of the message, as with "posting: " below.
EDatabaseError normalised(const QSqlError &error, const QString &context = {})
{
    return EDatabaseError::fromSqlError(error, PldDatabase().driverName(), context);
}

} // namespace

// Each test builds its own home and database in init and drops them in cleanup. The database is
// reset before the home it was made from.
class TestDatabaseErrors : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;

private slots:
    // Seeds the rows that the failures below collide with: customer 1, its project 10, and the tax
    // category 'Supplies'.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_db = std::make_unique<TestDatabase>(*m_home);
        try {
            ExecSql(PldDatabase(), QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) "
                                                  "VALUES (1, 'Smith')"));
            ExecSql(PldDatabase(), QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                                  "ACTION_KEY) VALUES (1, 10, 'Deer', 'Head', 'Left')"));
            ExecSql(PldDatabase(), QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES ('Supplies')"));
        } catch (const EDatabaseError &e) {
            // ExecSql reports failure by throwing EDatabaseError, and QFAIL turns that into a
            // failed test showing the message.
            QFAIL(qPrintable(e.message()));
        }
    }

    void cleanup()
    {
        m_db.reset();
        m_home.reset();
    }

    // Each row repeats a key that init seeded, once written into the SQL and once bound, so both
    // the plain and the prepared path are covered. The project row uses another species, pose and
    // action, so only its key clashes.
    void uniqueViolation_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("integer key") << QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY) VALUES (1)") << QVariantList();
        QTest::newRow("integer key, bound") << QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY) VALUES (?)")
                                            << QVariantList{1};
        QTest::newRow("text key") << QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES ('Supplies')")
                                  << QVariantList();
        QTest::newRow("text key, bound") << QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES (?)")
                                         << QVariantList{QStringLiteral("Supplies")};
        QTest::newRow("unique project number")
            << QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                              "VALUES (1, 10, 'Elk', 'Full', 'Right')")
            << QVariantList();
    }

    // Besides the code, the error must have an error entry, the server's text, and a message that
    // starts with the context and ": ". normalisedCode on the bare QSqlError must agree with the
    // code.
    void uniqueViolation()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        const QSqlError error = failing(sql, values);
        QVERIFY(error.type() != QSqlError::NoError);
        const EDatabaseError e = normalised(error, QStringLiteral("posting"));
        QCOMPARE(e.nativeCode(), EDatabaseError::UniqueViolation);
        QVERIFY(e.hasErrorEntry());
        QVERIFY(!e.serverText().isEmpty());
        QVERIFY(e.message().startsWith(QStringLiteral("posting: ")));
        QCOMPARE(EDatabaseError::normalisedCode(error, PldDatabase().driverName()), EDatabaseError::UniqueViolation);
    }

    // The orphan rows name customer 2, which does not exist. The delete and the key change hit
    // customer 1, to which project 10 refers. The UPDATE has no WHERE, but customer 1 is the only
    // row.
    void referenceViolation_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("orphan insert") << QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, "
                                                         "POSE_KEY, ACTION_KEY) VALUES (2, 11, 'Deer', 'Head', 'Left')")
                                       << QVariantList();
        QTest::newRow("orphan insert, bound") << QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, "
                                                                "POSE_KEY, ACTION_KEY) VALUES (?, ?, 'Deer', 'Head', 'Left')")
                                              << QVariantList{2, 11};
        QTest::newRow("parent delete") << QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 1") << QVariantList();
        QTest::newRow("parent delete, bound") << QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = ?")
                                              << QVariantList{1};
        QTest::newRow("parent key change") << QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_KEY = 5") << QVariantList();
    }

    void referenceViolation()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        const QSqlError error = failing(sql, values);
        QVERIFY(error.type() != QSqlError::NoError);
        const EDatabaseError e = normalised(error);
        QCOMPARE(e.nativeCode(), EDatabaseError::ReferenceViolation);
        QVERIFY(e.hasErrorEntry());
        // Without a context, the message is the server text alone.
        QCOMPARE(e.message(), e.serverText());
    }

    // Other failures keep the server's own number (non-zero) or 0, never a key code.
    void otherFailures_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("sqliteCode");
        QTest::addColumn<int>("postgresCode");
        QTest::newRow("syntax") << QStringLiteral("SELEC 1") << 1 << 42601;
        // 42P01 is not all digits, and the code expected for it is 0, as in the mapping test.
        QTest::newRow("missing table") << QStringLiteral("SELECT * FROM NO_SUCH_TABLE") << 1 << 0; // 42P01
        QTest::newRow("missing column") << QStringLiteral("SELECT NO_SUCH_COLUMN FROM CUSTOMER") << 1 << 42703;
        // A NULL key is no key clash, so it keeps its own number, 1299 or 23502, instead of a key
        // code.
        QTest::newRow("null key") << QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES (NULL)")
                                  << 1299 << 23502;
    }

    void otherFailures()
    {
        QFETCH(QString, sql);
        QFETCH(int, sqliteCode);
        QFETCH(int, postgresCode);
        const QSqlError error = failing(sql);
        QVERIFY(error.type() != QSqlError::NoError);
        const EDatabaseError e = normalised(error, sql);
        // The test database runs on one dialect, and the expected code is chosen for it.
        const int expected = m_db->isPostgres() ? postgresCode : sqliteCode;
        QCOMPARE(e.nativeCode(), expected);
        // An error entry exists exactly when the code is non-zero, so a syntax error on SQLite has
        // one and a missing table on PostgreSQL does not.
        QCOMPARE(e.hasErrorEntry(), expected != 0);
        QVERIFY(!e.serverText().isEmpty());
        // The SQL passed as context leads the message, and the server text must appear within it.
        QVERIFY(e.message().contains(e.serverText()));
    }

    // SQLite checks a deferred reference only at COMMIT, and Qt then keeps the text but
    // not the code: it is still told as a reference violation. (The schema's references
    // are immediate; a program could defer them for one transaction.)
    void deferredReferenceAtCommit()
    {
        if (m_db->isPostgres())
            QSKIP("PostgreSQL references are NOT DEFERRABLE; nothing is checked at commit");
        QSqlDatabase db = PldDatabase();
        QVERIFY(db.transaction());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA defer_foreign_keys = ON")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                          "ACTION_KEY) VALUES (3, 12, 'Deer', 'Head', 'Left')")));
        // Releases the statement before COMMIT is attempted.
        query.finish();
        // The commit fails on the deferred check, and the transaction is left for the rollback
        // below.
        QVERIFY(!db.commit());
        const QSqlError error = db.lastError();
        const EDatabaseError e = normalised(error, QStringLiteral("COMMIT"));
        QCOMPARE(e.nativeCode(), EDatabaseError::ReferenceViolation);
        QVERIFY(e.hasErrorEntry());
        QVERIFY(db.rollback());
        QSqlQuery count(db);
        QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM PROJECT")) && count.next());
        // Only init's project remains, so the orphan went with the rollback.
        QCOMPARE(count.value(0).toInt(), 1);
    }

    // The mapping itself, for errors as each driver builds them.
    void mapping_data()
    {
        // The errors are built by hand, so both drivers' rules are tested whichever database runs.
        // Code 19, or an empty SQLite code, is decided by the text. Other numeric codes pass
        // through. An empty code with unknown text, or a code that is not all digits, gives 0.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("nativeCode");
        QTest::addColumn<QString>("databaseText");
        QTest::addColumn<int>("code");
        QTest::newRow("sqlite primary key") << "QSQLITE" << "1555" << "UNIQUE constraint failed: CUSTOMER.CUSTOMER_KEY" << -803;
        QTest::newRow("sqlite unique") << "QSQLITE" << "2067" << "UNIQUE constraint failed: PROJECT.PROJECT_KEY" << -803;
        QTest::newRow("sqlite plain constraint, unique") << "QSQLITE" << "19" << "UNIQUE constraint failed: X.Y" << -803;
        QTest::newRow("sqlite foreign key") << "QSQLITE" << "787" << "FOREIGN KEY constraint failed" << -530;
        QTest::newRow("sqlite plain constraint, reference") << "QSQLITE" << "19" << "FOREIGN KEY constraint failed" << -530;
        QTest::newRow("sqlite commit, no code") << "QSQLITE" << "" << "FOREIGN KEY constraint failed" << -530;
        QTest::newRow("sqlite not null") << "QSQLITE" << "1299" << "NOT NULL constraint failed: X.Y" << 1299;
        QTest::newRow("sqlite busy") << "QSQLITE" << "5" << "database is locked" << 5;
        QTest::newRow("sqlite nothing") << "QSQLITE" << "" << "" << 0;
        QTest::newRow("pg unique") << "QPSQL" << "23505" << "ERROR:  duplicate key value violates unique constraint" << -803;
        QTest::newRow("pg foreign key") << "QPSQL" << "23503" << "ERROR:  update or delete violates foreign key" << -530;
        QTest::newRow("pg serialization") << "QPSQL" << "40001" << "ERROR:  could not serialize access" << 40001;
        QTest::newRow("pg undefined table") << "QPSQL" << "42P01" << "ERROR:  relation does not exist" << 0;
        QTest::newRow("pg no connection") << "QPSQL" << "" << "could not connect to server" << 0;
    }

    void mapping()
    {
        QFETCH(QString, driver);
        QFETCH(QString, nativeCode);
        QFETCH(QString, databaseText);
        QFETCH(int, code);
        // The driver text and the type are fixed; only the driver, the code and the database text
        // vary between rows.
        const QSqlError error(QStringLiteral("driver text"), databaseText, QSqlError::StatementError, nativeCode);
        QCOMPARE(EDatabaseError::normalisedCode(error, driver), code);
        const EDatabaseError e = EDatabaseError::fromSqlError(error, driver);
        QCOMPARE(e.nativeCode(), code);
        QCOMPARE(e.hasErrorEntry(), code != 0);
        // With no database text, the server text falls back to QSqlError::text(), which then holds
        // only the driver text.
        QCOMPARE(e.serverText(), databaseText.isEmpty() ? error.text() : databaseText);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseErrors)
#include "tst_database_errors.moc"
