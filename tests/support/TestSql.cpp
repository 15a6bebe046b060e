/*
 * Runs SQL straight against the database for tests. Every helper goes through run(), which
 * executes statements without values as they are, and prepares and binds the others. Any failure
 * is reported through failTest before the helper returns. InsertRow builds its statement from the
 * schema's table definition; Rows, Scalar and Count read results, with Count building on Scalar.
 */
#include "TestSql.h"

#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace test_sql {

namespace {

void failTest(const QString &sql, const QString &why)
{
    // The failure carries the statement text and the database's message. QTest::qFail only records
    // it, so each caller still has to return on its own.
    QTest::qFail(qPrintable(sql + QStringLiteral(" -> ") + why), __FILE__, __LINE__);
}

// Prepares, binds and runs; on failure the test has failed and false is returned.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // PostgreSQL prepares no schema statements: those without values run as they are.
    if (values.isEmpty()) {
        const bool ok = query.exec(sql);
        if (!ok)
            failTest(sql, query.lastError().text());
        return ok;
    }
    bool ok = query.prepare(sql);
    // Values bind to the ? marks by position, and binding stops as soon as prepare has failed.
    for (int i = 0; ok && i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    ok = ok && query.exec();
    if (!ok)
        failTest(sql, query.lastError().text());
    return ok;
}

} // namespace

bool Exec(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery query(db);
    return run(query, sql, values);
}

bool InsertRow(const QString &table, const QVariantList &values, QSqlDatabase db)
{
    const TableDef *def = FindTable(table);
    if (!def) {
        failTest(table, QStringLiteral("no such table in the schema"));
        return false;
    }
    QStringList columns, marks;
    // Columns follow the schema's order with sort keys skipped, and stop at one per value. Values
    // {"Smith", "Oslo"} for columns ID (a sort key), NAME, CITY, ZIP give (NAME,CITY) VALUES
    // (?,?).
    for (const QString &column : def->columnNames())
        if (!def->isSortKey(column) && columns.size() < values.size()) {
            columns << column;
            marks << QStringLiteral("?");
        }
    return Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values, db);
}

QList<QVariantList> Rows(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery query(db);
    QList<QVariantList> rows;
    if (!run(query, sql, values))
        return rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    // A fetch that fails part way ends the loop just as the last row would; only this error check
    // tells the two apart.
    if (query.lastError().isValid())
        failTest(sql, query.lastError().text());
    return rows;
}

QVariant Scalar(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!run(query, sql, values))
        return QVariant();
    // Only the first row is read; any further rows are ignored.
    if (!query.next()) {
        failTest(sql, query.lastError().isValid() ? query.lastError().text() : QStringLiteral("no row"));
        return QVariant();
    }
    return query.value(0);
}

int Count(const QString &sql, const QVariantList &values, QSqlDatabase db)
{
    const QVariant value = Scalar(sql, values, db);
    // An invalid value means Scalar has already failed the test.
    if (!value.isValid())
        return -1;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok) {
        failTest(sql, QStringLiteral("not a whole number: ") + value.toString());
        return -1;
    }
    return number;
}

} // namespace test_sql
