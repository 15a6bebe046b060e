#pragma once

// Makes the database itself refuse one row, so a test can fail a write half way the way a
// real server does (a constraint the program knows nothing of).

#include "TestDatabase.h"
#include "TestSql.h"

namespace test_sql {

// From now on an event (INSERT or UPDATE) of table giving a row whose column holds value
// fails with "row refused". The column is compared as text, so a key column works too.
inline void RefuseRowsOf(
    const TestDatabase &db, const QString &event, const QString &table, const QString &column, const QString &value)
{
    if (db.isPostgres()) {
        Exec(QStringLiteral("CREATE FUNCTION REFUSE_ROW() RETURNS trigger AS $$ BEGIN "
                            "IF NEW.%1::text = '%2' THEN RAISE EXCEPTION 'row refused'; END IF; RETURN NEW; END "
                            "$$ LANGUAGE plpgsql")
                 .arg(column.toLower(), value));
        Exec(QStringLiteral("CREATE TRIGGER REFUSE_ROW BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION REFUSE_ROW()")
                 .arg(event, table));
    } else {
        Exec(QStringLiteral("CREATE TRIGGER REFUSE_ROW BEFORE %1 ON %2 WHEN CAST(NEW.%3 AS TEXT) = '%4' "
                            "BEGIN SELECT RAISE(ABORT, 'row refused'); END")
                 .arg(event, table, column, value));
    }
}

inline void RefuseInsertsOf(const TestDatabase &db, const QString &table, const QString &column, const QString &value)
{
    RefuseRowsOf(db, QStringLiteral("INSERT"), table, column, value);
}

} // namespace test_sql
