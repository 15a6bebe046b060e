#pragma once

// Plain SQL for tests: seeding rows and reading the database behind the program's back.
// One failure policy for all of them: a statement that cannot be prepared or run fails
// the running test with the statement and the database's message, and what the helper
// then returns (false, an invalid value, -1, no rows) is never a plausible result. A
// broken query can therefore never pass as "no rows" or "count is 0".

#include "data/Connection.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace test_sql {

// Runs one statement with positional values; false (and a failed test) when it fails.
bool Exec(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = PldDatabase());
// One row of a table the schema describes, its values for the table's first columns in
// order; the sort keys are left to the database. False (and a failed test) when it fails.
bool InsertRow(const QString &table, const QVariantList &values, QSqlDatabase db = PldDatabase());
// Every row of a query, each as its column values.
QList<QVariantList> Rows(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = PldDatabase());
// The first column of the only row a query must give; invalid (and a failed test) when
// the query fails or gives no row.
QVariant Scalar(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = PldDatabase());
// A scalar that must be a whole number (COUNT(*) and the like); -1 and a failed test
// when it cannot be read.
int Count(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = PldDatabase());

} // namespace test_sql
