// The rows of a statement read once, forward, as the files are written: the same values
// the SQL module gives, texts as UTF-8, and a read that fails part way is a failure,
// never the end of the rows.
#include "TestDatabase.h"
#include "TestSql.h"

#include "data/DatabaseError.h"
#include "data/RowReader.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

class TestRowReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_db = std::make_unique<TestDatabase>(*m_home);
    }
    void cleanup()
    {
        m_db.reset();
        m_home.reset();
    }

    // Texts with commas, quotes, line breaks and letters beyond ASCII, nulls, whole
    // numbers, amounts, dates and notes come out as the SQL module reads them.
    void valuesAreThoseOfTheSqlModule()
    {
        const QString insert = QStringLiteral(
            "INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_P_CITY, "
            "CUSTOMER_S_USE_FLAG, CUSTOMER_ENTRY_DATE, CUSTOMER_BLOB, CUSTOMER_BALANCE_OUTSTANDING) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        QVERIFY(test_sql::Exec(insert,
            {1, QStringLiteral("Brünnhilde, \"Bee\""), QStringLiteral("Zoë"), QStringLiteral("Line\r\nbreak"), 1,
                QDate(2024, 2, 29), QStringLiteral("{\\rtf1 notes}"), 1234.56}));
        QVERIFY(test_sql::Exec(
            insert, {2, QStringLiteral("Ng"), QVariant(), QVariant(), 0, QVariant(), QVariant(), QVariant()}));
        const QString select
            = QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_P_CITY, "
                             "CUSTOMER_S_USE_FLAG, CUSTOMER_ENTRY_DATE, CUSTOMER_BLOB, CUSTOMER_BALANCE_OUTSTANDING "
                             "FROM CUSTOMER ORDER BY CUSTOMER_KEY");
        QSqlQuery expected(m_db->db());
        QVERIFY2(expected.exec(select), qPrintable(expected.lastError().text()));
        const int columns = expected.record().count();
        TRowReader rows(m_db->db(), select);
        int read = 0;
        while (rows.Next()) {
            QVERIFY(expected.next());
            ++read;
            for (int column = 0; column < columns; ++column) {
                const QVariant value = expected.value(column);
                QCOMPARE(rows.IsNull(column), value.isNull());
                QCOMPARE(rows.Value(column), value);
            }
            // Once as text: the value is then read as bytes, not converted again.
            for (const int column : {1, 2, 3, 6}) {
                const QVariant value = expected.value(column);
                QCOMPARE(rows.Utf8(column).toByteArray(), value.isNull() ? QByteArray() : value.toString().toUtf8());
            }
        }
        QCOMPARE(read, 2);
        QVERIFY(!expected.next());
    }

    // A statement that cannot run, and one whose second row fails, each throw; the rows
    // read before the failure are not taken as all there were.
    void failuresThrowInsteadOfEndingTheRows()
    {
        QVERIFY_THROWS_EXCEPTION(
            EDatabaseError, TRowReader(m_db->db(), QStringLiteral("SELECT NO_SUCH_COLUMN FROM CUSTOMER")));
        // SQLite fails on the row itself (abs() of the smallest whole number overflows);
        // PostgreSQL already when the statement runs.
        const QString failingOnRowTwo = m_db->isPostgres()
            ? QStringLiteral("SELECT 1 / X FROM (VALUES (1), (0)) AS V(X)")
            : QStringLiteral("SELECT abs(X) FROM (SELECT 1 AS X UNION ALL SELECT -9223372036854775807 - 1)");
        int read = 0;
        bool ended = false;
        bool failed = false;
        try {
            TRowReader rows(m_db->db(), failingOnRowTwo);
            while (rows.Next())
                ++read;
            ended = true;
        } catch (const EDatabaseError &) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!ended);
        QVERIFY(read <= 1);
    }
};

QTEST_GUILESS_MAIN(TestRowReader)
#include "tst_row_reader.moc"
