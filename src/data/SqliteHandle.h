#pragma once

#include <QSqlDatabase>

struct sqlite3;

// The SQLite handle under a QSQLITE connection; null for any other driver.
sqlite3 *SqliteHandle(QSqlDatabase db);
