#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Runs one statement with its values bound in order and returns it, ready to read; a
// statement that cannot be prepared or run raises EDatabaseError.
//
// Its rows are the statement's whatever runs on the connection next. SQLite steps each
// statement apart. PostgreSQL's driver streams a forward-only result row by row and drops
// the rest of it as soon as another statement runs on the connection, so there the
// result is taken whole when the statement runs: a loop over a list that reads each
// row's record again by key, on the same connection, still reads the whole list.
QSqlQuery RunBound(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
