#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Declared here so callers can build and seed databases; the description itself
// (tables, columns, widths, references, views) lives in Schema.cpp.
enum class Dialect { SQLite, PostgreSQL };

Dialect DialectOf(const QSqlDatabase &db);
// Every statement that lays out an empty database, in order.
QStringList SchemaStatements(Dialect dialect);
// Lays out an empty database in one transaction and marks it "CONVERTED".
void CreateSchema(QSqlDatabase db);
// Declared width of a text column; 0 when the column is not a text of fixed width.
int ColumnWidth(const QString &table, const QString &column);
