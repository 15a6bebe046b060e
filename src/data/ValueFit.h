#pragma once

#include "data/Schema.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// The values of one row of a copy, made to fit the database they are loaded into: text
// without the control characters neither database keeps (NUL first of all), and on
// PostgreSQL, which enforces the widths that SQLite only declares, cut to the column's
// width. Each change is written to the trace and added to changes (when given), naming
// the table, the row by its identity and the column, so the user can look at it after.
void FitRowToColumns(const TableDef &table, const QList<const ColumnDef *> &columns, QVariantList &values,
    Dialect target, QStringList *changes);
