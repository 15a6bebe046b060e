// The schema on a real database of each dialect: tables and columns as
// described, identities, references and cascades, views, the selection procedures and
// the marks CreateSchema leaves.
#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

namespace {

// Every helper below opens its queries on the connection PldDatabase returns, so seeding, counting
// and catalogue reads all act on the same database the running test checks.
QSqlDatabase db()
{
    return PldDatabase();
}

// Runs one statement with positional values; returns its error (type NoError on success).
QSqlError run(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db());
    // PostgreSQL prepares no DDL; statements without values run directly.
    if (values.isEmpty()) {
        query.exec(sql);
        return query.lastError();
    }
    // A statement that cannot be prepared returns the prepare error straight away, before any
    // value is bound, so the caller sees why preparation failed rather than a later exec error.
    if (!query.prepare(sql))
        return query.lastError();
    // Values bind positionally in list order, so their count and order must match the statement's
    // question marks; for example {customer, project, species} fills the three placeholders of the
    // PROJECT insert in seedProject.
    for (const QVariant &v : values)
        query.addBindValue(v);
    // The bool from exec is ignored on purpose: lastError reports NoError after a successful run,
    // so the returned error alone tells callers whether the statement went through.
    query.exec();
    return query.lastError();
}

// Fails the running test with the statement and the server's text.
void failWith(const QString &sql, const QSqlError &error)
{
    // QTest::qFail only records the failure and returns to the caller, which must therefore stop
    // or hand back a sentinel itself; the file and line reported are those of this helper, so the
    // statement text in the message is what locates the failing call.
    QTest::qFail(qPrintable(sql + QStringLiteral(" -> ") + error.text()), __FILE__, __LINE__);
}

// The macro is variadic so that a braced value list, whose commas would otherwise split macro
// arguments, reaches run as its second parameter. QVERIFY2 returns from the enclosing function on
// failure, so the macro works only in functions returning void. The do-while wrapper makes it one
// statement, which lets it stand unbraced after the if in seedProject.
#define RUN_OK(...)                                                                  \
    do {                                                                             \
        const QSqlError error_ = run(__VA_ARGS__);                                   \
        QVERIFY2(error_.type() == QSqlError::NoError, qPrintable(error_.text()));    \
    } while (false)

// QStringList(__VA_ARGS__) accepts either a braced list of statements or an existing QStringList,
// as duplicateIdentityRefused passes. Each statement runs without values, so it executes directly.
// The first failure reports that statement with the server text and returns from the test, leaving
// the remaining statements unrun.
#define SEED(...)                                                                    \
    do {                                                                             \
        for (const QString &sql_ : QStringList(__VA_ARGS__)) {                       \
            const QSqlError error_ = run(sql_);                                      \
            QVERIFY2(error_.type() == QSqlError::NoError,                            \
                     qPrintable(sql_ + QStringLiteral(" -> ") + error_.text()));     \
        }                                                                            \
    } while (false)

// The first value of a one-row query; -1 (and a failed test) when it cannot be read.
int count(const QString &sql, const QVariantList &values = {})
{
    // The statement is always prepared, even without values, so bound values and plain text take
    // the same path.
    QSqlQuery query(db());
    // A failed prepare is kept in ok instead of returning at once. Values are still bound to the
    // unprepared query, but the short-circuit below skips exec and reports the prepare error.
    bool ok = query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    // A query that runs but yields no row also counts as a failure, because there is then no first
    // value to return.
    if (!ok || !query.exec() || !query.next()) {
        failWith(sql, query.lastError());
        return -1;
    }
    // A value that is not a number converts to 0, so a wrong column type shows up as a failed
    // comparison rather than a crash.
    return query.value(0).toInt();
}

// Returns the first column of every result row, in the order the query delivers them. Named values
// bind by their key, for example ":PASS_SPECIES" mapped to "Deer". On failure the single entry
// "<failed>" comes back, so a comparison with an expected empty list, as for a species without
// poses, cannot pass by accident.
QStringList column(const QString &sql, const QVariantMap &named = {})
{
    QSqlQuery query(db());
    bool ok = query.prepare(sql);
    for (auto it = named.begin(); it != named.end(); ++it)
        query.bindValue(it.key(), it.value());
    if (!ok || !query.exec()) {
        failWith(sql, query.lastError());
        return {QStringLiteral("<failed>")};
    }
    QStringList values;
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

// The normalised code of a statement that must fail.
int failureCode(const QString &sql, const QVariantList &values = {})
{
    // A return of 0 means the statement succeeded, so QCOMPARE(failureCode(...), 0) asserts
    // success and a comparison with a violation code asserts refusal.
    const QSqlError error = run(sql, values);
    if (error.type() == QSqlError::NoError)
        return 0;
    // The driver name lets EDatabaseError map each dialect's native error to one shared code,
    // which allows the same expected value to serve both SQLite and PostgreSQL.
    const EDatabaseError e = EDatabaseError::fromSqlError(error, db().driverName(), sql);
    // For unique and reference violations the error must also carry its entry. When it does not, 1
    // comes back instead of the violation code, so a test expecting the violation fails even
    // though the server refused the statement.
    if (e.nativeCode() == EDatabaseError::UniqueViolation || e.nativeCode() == EDatabaseError::ReferenceViolation)
        if (!e.hasErrorEntry())
            return 1; // a key error must carry its entry
    return e.nativeCode();
}

// One column as the database catalogue reports it. databaseColumns fills it, and compareColumns
// compares it against the schema description.
struct DbColumn
{
    QString name;
    QString type;   // SQLite: declared type; PostgreSQL: information_schema data_type
    // Stays 0 on SQLite, and on PostgreSQL for columns without a character maximum length, because
    // the null value converts to 0.
    int length = 0; // PostgreSQL: character_maximum_length
};

// The database's own column list of a table or view, in its order.
QList<DbColumn> databaseColumns(const QString &table, Dialect dialect)
{
    // Catalogue errors are recorded with failWith but the function still returns. An empty or
    // partial list then fails the name comparison in compareColumns.
    QList<DbColumn> columns;
    QSqlQuery query(db());
    if (dialect == Dialect::SQLite) {
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            failWith(table, query.lastError());
        while (query.next())
            columns.append({query.value(1).toString(), query.value(2).toString(), 0});
    } else {
        // On PostgreSQL, information_schema is read for the current schema only, ordered by
        // ordinal_position, so the list follows the table's declared column order.
        query.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length "
                                     "FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND table_name = :t "
                                     "ORDER BY ordinal_position"));
        // The name is bound as CatalogName gives it for the dialect, since information_schema
        // holds names as the server stored them rather than as the description writes them.
        query.bindValue(QStringLiteral(":t"), CatalogName(table, dialect));
        if (!query.exec())
            failWith(table, query.lastError());
        while (query.next())
            columns.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()});
    }
    return columns;
}

// Maps a described kind to the text information_schema reports as data_type. Integer and Flag
// share "integer", and Number and Money share "double precision", so the type check alone cannot
// tell those pairs apart.
QString expectedPostgresType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        return QStringLiteral("integer");
    case ColumnKind::Text:
        return QStringLiteral("character varying");
    case ColumnKind::Number:
    case ColumnKind::Money:
        return QStringLiteral("double precision");
    case ColumnKind::Date:
        return QStringLiteral("date");
    case ColumnKind::DateTime:
        return QStringLiteral("timestamp without time zone");
    case ColumnKind::RichText:
        return QStringLiteral("text");
    }
    // Reached only for a kind not listed above. The empty text will not match any reported
    // data_type, so such a column fails the check.
    return {};
}

// Every QCOMPARE or QVERIFY2 failure in this helper returns from the helper only, not from the
// test, so callers must check QTest::currentTestFailed afterwards.
void compareColumns(const QString &name, const QList<ColumnDef> &described, Dialect dialect)
{
    const QList<DbColumn> actual = databaseColumns(name, dialect);
    QStringList actualNames, describedNames;
    // Catalogue names are upper-cased before comparing because PostgreSQL reports unquoted names
    // in lower case, while the description lists them as the comparison expects.
    for (const DbColumn &c : actual)
        actualNames.append(c.name.toUpper());
    for (const ColumnDef &c : described)
        describedNames.append(c.name);
    // On a mismatch this returns from compareColumns, so the index loop below runs only when both
    // lists have the same length and actual[i] exists for every described column.
    QCOMPARE(actualNames, describedNames);
    for (int i = 0; i < described.size(); ++i) {
        const ColumnDef &d = described[i];
        const QString where = name + QLatin1Char('.') + d.name;
        if (dialect == Dialect::SQLite) {
            // SQLite keeps the declared type text as written, so it must equal SqlType for the
            // column, apart from letter case.
            QVERIFY2(actual[i].type.compare(SqlType(d, dialect), Qt::CaseInsensitive) == 0,
                     qPrintable(where + QStringLiteral(": ") + actual[i].type));
        } else {
            QVERIFY2(actual[i].type == expectedPostgresType(d.kind), qPrintable(where + QStringLiteral(": ") + actual[i].type));
            // Width is checked only for Text columns, the only kind that carries a character
            // maximum length; for every other kind, length stays 0.
            if (d.kind == ColumnKind::Text)
                QVERIFY2(actual[i].length == d.width, qPrintable(where));
        }
    }
}

} // namespace

// init builds a fresh TestHome and TestDatabase before each test function and each data row, and
// cleanup drops them afterwards. The database a test sees therefore holds only what that test
// seeds, plus what CreateSchema leaves.
class TestSchema : public QObject
{
    Q_OBJECT

private:
    // Declared before m_db because m_db is constructed over *m_home; cleanup resets them in the
    // reverse order.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    // Dereferences m_db, so this is valid only between init and cleanup.
    Dialect dialect() const { return m_db->dialect(); }

    // A customer with one project (and its user field), keys as given.
    void seedProject(int customer, int project, const QString &species = QStringLiteral("Deer"))
    {
        // The customer is inserted only when missing, so seedProject(1, 10) followed by
        // seedProject(1, 11) adds one customer and two projects without a duplicate key. Names
        // follow the key, so customer 2 gets "Last2" and "First2", which
        // selectionViewListsCustomerPerProject reads back.
        if (count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {customer}) == 0)
            RUN_OK(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                        "CUSTOMER_FIRST_NAME_KEY) VALUES (?, ?, ?)"),
                         {customer, QStringLiteral("Last%1").arg(customer), QStringLiteral("First%1").arg(customer)});
        // Pose and action are fixed at 'Head' and 'Left'; only species varies, which keeps the
        // five-column identity of different projects apart through PROJECT_KEY.
        RUN_OK(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                    "ACTION_KEY) VALUES (?, ?, ?, 'Head', 'Left')"),
                     {customer, project, species});
    }

private slots:
    // The database is built over the home, so the home must exist first.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_db = std::make_unique<TestDatabase>(*m_home);
    }

    // The database goes first because it was built over the home.
    void cleanup()
    {
        m_db.reset();
        m_home.reset();
    }

    // The description itself: identities, references and reserve columns are consistent.
    void descriptionIsConsistent()
    {
        // The expected count pins the described tables at 39. Adding or removing a table changes
        // this number and the table-count checks below.
        QCOMPARE(SchemaTables().size(), 39);
        for (const TableDef &t : SchemaTables()) {
            // Lookup by the lower-case name must return a pointer to this very entry. That holds
            // only when FindTable ignores case and points into the same list SchemaTables returns.
            QVERIFY2(FindTable(t.name.toLower()) == &t, qPrintable(t.name));
            QSet<QString> seen;
            for (const ColumnDef &c : t.columns) {
                // A column name may appear once per table; the message names table and column, for
                // example "PROJECT.PROJECT_KEY".
                QVERIFY2(!seen.contains(c.name), qPrintable(t.name + QLatin1Char('.') + c.name));
                seen.insert(c.name);
                // A column has a positive width exactly when it is Text, so every other kind has
                // width 0 and every Text column has a width.
                QCOMPARE(c.kind == ColumnKind::Text, c.width > 0);
            }
            // Every identity column must exist in its own table.
            for (const QString &k : t.identity)
                QVERIFY2(t.column(k), qPrintable(t.name + QLatin1Char('.') + k));
            // For each reference the target table must exist, the column lists must pair one to
            // one, and each pair must have the same kind and width, so a value accepted on one
            // side fits the other.
            for (const ReferenceDef &r : t.references) {
                const TableDef *target = FindTable(r.targetTable);
                QVERIFY2(target, qPrintable(r.name));
                QCOMPARE(r.columns.size(), r.targetColumns.size());
                for (int i = 0; i < r.columns.size(); ++i) {
                    QVERIFY(t.column(r.columns[i]) && target->column(r.targetColumns[i]));
                    QCOMPARE(t.column(r.columns[i])->kind, target->column(r.targetColumns[i])->kind);
                    QCOMPARE(t.column(r.columns[i])->width, target->column(r.targetColumns[i])->width);
                }
                // Referenced columns are the target's identity or one of its unique keys.
                QVERIFY2(target->identity == r.targetColumns || target->uniques.contains(r.targetColumns),
                         qPrintable(r.name));
            }
        }
        // Eleven reserve columns, each required in all eight tables listed below.
        const QStringList reserve{"EXPAND_CHAR24", "EXPAND_CHAR22", "EXPAND_CHAR16", "EXPAND_CHAR10",
                                  "EXPAND_NUMBER1", "EXPAND_NUMBER2", "EXPAND_INT1", "EXPAND_INT2",
                                  "EXPAND_DATE1", "EXPAND_DATE2", "EXPAND_VERSION"};
        for (const char *name : {"CUSTOMER", "VENDOR", "PROJECT", "PROJECT_LINE_ITEM", "PROJECT_PAYMENT",
                                 "INVOICE_PART", "CONTROL_GRAPHIC", "CONTROL_TEXT"})
            for (const QString &r : reserve)
                QVERIFY2(FindColumn(QString::fromLatin1(name), r), qPrintable(QString::fromLatin1(name) + r));
        // Reserve columns with a meaning keep their place in the listed order.
        const TableDef *project = FindTable(QStringLiteral("PROJECT"));
        // EXPAND_DATE1 must sit directly after PROJECT_DATE_START in PROJECT, so its index is the
        // start date's index plus one.
        QCOMPARE(project->indexOf(QStringLiteral("EXPAND_DATE1")),
                 project->indexOf(QStringLiteral("PROJECT_DATE_START")) + 1);
        // EXPAND_INT1 in PROJECT is described as a Flag rather than plain Integer; both still map
        // to "integer" on PostgreSQL.
        QCOMPARE(project->column(QStringLiteral("EXPAND_INT1"))->kind, ColumnKind::Flag);
        // EXPAND_VERSION closes PROJECT's column list.
        QCOMPARE(project->columns.last().name, QStringLiteral("EXPAND_VERSION"));
        QCOMPARE(project->identity, QStringList({"CUSTOMER_KEY", "PROJECT_KEY", "SPECIES_KEY", "POSE_KEY", "ACTION_KEY"}));
        // PROJECT_KEY alone is unique besides the five-column identity; project details reference
        // it, and duplicateIdentityRefused exercises it.
        QCOMPARE(project->uniques, QList<QStringList>{QStringList{"PROJECT_KEY"}});
        QCOMPARE(FindTable(QStringLiteral("CUSTOMER"))->columns.size(), 33); // with the two names' sort keys
        // PROJECT_PAYMENT starts with its three identity columns, then the payment item, then
        // EXPAND_CHAR10 at index 4, ahead of the amount.
        QCOMPARE(FindTable(QStringLiteral("PROJECT_PAYMENT"))->columnNames().mid(0, 6),
                 QStringList({"CUSTOMER_KEY", "PROJECT_KEY", "DATETIME_KEY", "PROJECT_PAYMENT_ITEM",
                              "EXPAND_CHAR10", "PROJECT_PAYMENT_AMOUNT"}));
        // TEMP_CUSTOMER has no identity, which is why tempCustomerTakesRepeats can insert the same
        // row twice.
        QVERIFY(FindTable(QStringLiteral("TEMP_CUSTOMER"))->identity.isEmpty());
    }

    // Table and column names match regardless of case, and ColumnWidth returns 0 for a non-text
    // column as well as for an unknown table or column, so 0 alone does not tell those cases
    // apart.
    void lookupsAreCaseInsensitive()
    {
        QCOMPARE(ColumnWidth(QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER_LAST_NAME_KEY")), 20);
        QCOMPARE(ColumnWidth(QStringLiteral("customer"), QStringLiteral("customer_first_name_key")), 14);
        QCOMPARE(ColumnWidth(QStringLiteral("Project"), QStringLiteral("Species_Key")), 22);
        QCOMPARE(ColumnWidth(QStringLiteral("PROJECT_LINE_ITEM"), QStringLiteral("PROJECT_LINE_ITEM_OPTION_TAX")), 26);
        QCOMPARE(ColumnWidth(QStringLiteral("CONTROL_GRAPHIC"), QStringLiteral("GRAPHIC_FILENAME")), 128);
        // View columns answer ColumnWidth too, with the width of the underlying text column.
        QCOMPARE(ColumnWidth(QStringLiteral("VENDOR_SUPPLIES_SELECTION_VIEW"), QStringLiteral("PART_KEY")), 20);
        QCOMPARE(ColumnWidth(QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER_KEY")), 0);   // integer
        QCOMPARE(ColumnWidth(QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER_BLOB")), 0);  // rich text
        QCOMPARE(ColumnWidth(QStringLiteral("CUSTOMER"), QStringLiteral("NO_SUCH_COLUMN")), 0);
        QCOMPARE(ColumnWidth(QStringLiteral("NO_SUCH_TABLE"), QStringLiteral("CUSTOMER_KEY")), 0);
        QVERIFY(!FindTable(QStringLiteral("NO_SUCH_TABLE")));
        // FindColumn also searches views, as the following check on
        // CUSTOMER_PROJECT_SELECTION_VIEW shows.
        QCOMPARE(FindColumn(QStringLiteral("project_payment"), QStringLiteral("datetime_key"))->kind, ColumnKind::DateTime);
        QCOMPARE(FindColumn(QStringLiteral("CUSTOMER_PROJECT_SELECTION_VIEW"), QStringLiteral("expand_date1"))->kind,
                 ColumnKind::Date);
        // Identity columns come back in their described order, under upper-case names, even for a
        // lower-case table name.
        QCOMPARE(IdentityColumns(QStringLiteral("invoice_part")), QStringList({"VENDOR_KEY", "INVOICE_KEY", "PART_KEY"}));
        QVERIFY(IdentityColumns(QStringLiteral("NO_SUCH_TABLE")).isEmpty());
    }

    // Every table and view exists with its columns in order and of its kind.
    void tablesAndColumnsInOrder()
    {
        // Tables are compared first, then views; each group is also checked as a set of catalogue
        // names, so a table or view present in the database but missing from the description fails
        // as well.
        const Dialect d = dialect();
        QSet<QString> expected;
        for (const TableDef &t : SchemaTables()) {
            compareColumns(t.name, t.columns, d);
            // compareColumns returns on its first failure without ending this test, so the test
            // stops here to avoid piling failures from later tables on the first one.
            if (QTest::currentTestFailed())
                return;
            expected.insert(CatalogName(t.name, d));
        }
        // SQLite holds one extra table beyond the description, and the set comparison below would
        // fail without it.
        if (d == Dialect::SQLite)
            expected.insert(QStringLiteral("SORT_FOLD")); // the sort keys' fold table
        // The driver's list is compared as a set because the catalogue order need not follow the
        // description's order.
        QStringList tables = db().tables(QSql::Tables);
        QCOMPARE(QSet<QString>(tables.begin(), tables.end()), expected);

        expected.clear();
        for (const ViewDef &v : SchemaViews()) {
            compareColumns(v.name, v.columns, d);
            if (QTest::currentTestFailed())
                return;
            expected.insert(CatalogName(v.name, d));
        }
        const QStringList views = db().tables(QSql::Views);
        QCOMPARE(QSet<QString>(views.begin(), views.end()), expected);

        // The driver's record of a table under its catalogue name, as later code reads it.
        const QSqlRecord record = db().record(CatalogName(QStringLiteral("CUSTOMER"), d));
        // The record must have as many fields as the description has CUSTOMER columns.
        QCOMPARE(record.count(), FindTable(QStringLiteral("CUSTOMER"))->columns.size());
        // QSqlRecord::indexOf matches field names without regard to case, so the upper-case name
        // finds the column on PostgreSQL too; index 2 pins CUSTOMER_KEY as the third column.
        QCOMPARE(record.indexOf(QStringLiteral("CUSTOMER_KEY")), 2);
    }

    void projectForMissingCustomerRefused()
    {
        // Customer 77 was never inserted, so the PROJECT row's reference to CUSTOMER is refused.
        QCOMPARE(failureCode(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                            "ACTION_KEY) VALUES (77, 1, 'Deer', 'Head', 'Left')")),
                 EDatabaseError::ReferenceViolation);
        // The refused insert leaves no row behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PROJECT")), 0);
    }

    void deleteCustomerWithProjectsRefused()
    {
        // Customers 1 and 2 each get a project, customer 3 gets none, and customers 1 and 3 each
        // get one user field. This lets the test separate refused deletes from cascading ones.
        seedProject(1, 10);
        seedProject(2, 20);
        SEED({QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (3, 'Nobody')"),
              QStringLiteral("INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY) "
                             "VALUES (3, 'Phone', '555')"),
              QStringLiteral("INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY) "
                             "VALUES (1, 'Phone', '556')")});
        // Customer 1 still owns project 10, so the delete is refused.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 1")),
                 EDatabaseError::ReferenceViolation);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 1")), 1);
        // The refused delete removes nothing at all: customer 1's user field survives even though
        // user fields would otherwise go with their customer.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER WHERE CUSTOMER_KEY = 1")), 1);
        // A key change that would orphan the projects is refused as well.
        QCOMPARE(failureCode(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_KEY = 9 WHERE CUSTOMER_KEY = 2")),
                 EDatabaseError::ReferenceViolation);
        // A customer without projects goes, and its user fields with it.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 3")), 0);
        // The user field of customer 3 went with its customer, so CUSTOMER_USER cascades on
        // delete.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER WHERE CUSTOMER_KEY = 3")), 0);
        // Once the projects are gone, so can the customer be.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM PROJECT WHERE CUSTOMER_KEY = 1")), 0);
        // With project 10 deleted, nothing references customer 1 any longer, so its delete now
        // succeeds.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM CUSTOMER WHERE CUSTOMER_KEY = 1")), 0);
        // Customer 3's user field went earlier and customer 1's goes now, leaving none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_USER")), 0);
    }

    void deleteProjectRemovesDetails()
    {
        // Commission agent 5 must exist before the PROJECT_COMMISSION rows below reference it;
        // otherwise those inserts are refused.
        SEED({QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (5, 'Agent')")});
        // The seven detail tables, each of which receives one row per project and must lose
        // project 10's row when that project is deleted.
        const QStringList details{"PROJECT_MATERIAL", "PROJECT_MEASURE", "PROJECT_LINE_ITEM", "PROJECT_PAYMENT",
                                  "PROJECT_RETAINED", "PROJECT_COMMISSION", "PROJECT_USER"};
        seedProject(1, 10);
        seedProject(1, 11);
        // Both projects get identical details, so the checks can show that deleting project 10
        // removes exactly its rows and leaves project 11's alone.
        for (int project : {10, 11}) {
            const QVariantList keys{1, project};
            RUN_OK(QStringLiteral("INSERT INTO PROJECT_MATERIAL (CUSTOMER_KEY, PROJECT_KEY, MATERIAL_KEY, "
                                        "PROJECT_MATERIAL_QUANTITY) VALUES (?, ?, 'Eyes', '2')"), keys);
            RUN_OK(QStringLiteral("INSERT INTO PROJECT_MEASURE (CUSTOMER_KEY, PROJECT_KEY, MEASURE_KEY, "
                                        "PROJECT_MEASURE_VALUE) VALUES (?, ?, 'Neck', 18.5)"), keys);
            RUN_OK(QStringLiteral("INSERT INTO PROJECT_LINE_ITEM (CUSTOMER_KEY, PROJECT_KEY, LINE_ITEM_KEY, "
                                        "PROJECT_LINE_ITEM_RATE) VALUES (?, ?, 'Base', 25)"), keys);
            // The payment time is bound as a QDateTime because DATETIME_KEY is part of the
            // payment's identity.
            RUN_OK(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                                        "PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, 100)"),
                         {1, project, QDateTime(QDate(2024, 3, 5), QTime(10, 30))});
            RUN_OK(QStringLiteral("INSERT INTO PROJECT_RETAINED (CUSTOMER_KEY, PROJECT_KEY, RETAINED_KEY, "
                                        "RETAINED_COUNT) VALUES (?, ?, 'Antlers', 2)"), keys);
            RUN_OK(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, "
                                        "PROJECT_COMMISSION_PERCENT) VALUES (?, ?, 5, 10)"), keys);
            RUN_OK(QStringLiteral("INSERT INTO PROJECT_USER (CUSTOMER_KEY, PROJECT_KEY, PROJECT_USER_ID_KEY, "
                                        "PROJECT_USER_VALUE_KEY) VALUES (?, ?, 'Tag', 'X')"), keys);
        }
        // Deleting the project succeeds even though seven tables hold rows for it, because those
        // rows cascade.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM PROJECT WHERE PROJECT_KEY = 10")), 0);
        // For each detail table, project 10 now has 0 rows and project 11 still has 1.
        for (const QString &table : details) {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PROJECT_KEY = 10").arg(table)), 0);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PROJECT_KEY = 11").arg(table)), 1);
        }
        // The cascade runs only downwards: the commission agent and the customer the project
        // referenced both stay.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM COMMISSION")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 1);
        // A detail row for a project that does not exist is refused.
        QCOMPARE(failureCode(QStringLiteral("INSERT INTO PROJECT_MATERIAL (CUSTOMER_KEY, PROJECT_KEY, MATERIAL_KEY) "
                                            "VALUES (1, 10, 'Eyes')")),
                 EDatabaseError::ReferenceViolation);
    }

    // Changing a project's species, pose or action keeps its details (they hang on
    // PROJECT_KEY alone).
    void projectKeyChangeKeepsDetails()
    {
        // One project with one material row, the detail that must survive the key change.
        seedProject(1, 10);
        SEED({QStringLiteral("INSERT INTO PROJECT_MATERIAL (CUSTOMER_KEY, PROJECT_KEY, MATERIAL_KEY) VALUES (1, 10, 'Eyes')")});
        // Changing SPECIES_KEY changes the project's five-column identity but not PROJECT_KEY, so
        // the update is allowed.
        QCOMPARE(failureCode(QStringLiteral("UPDATE PROJECT SET SPECIES_KEY = 'Elk' WHERE PROJECT_KEY = 10")), 0);
        // The material row, which references PROJECT_KEY, is still there after the update.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_MATERIAL WHERE PROJECT_KEY = 10")), 1);
    }

    // The same test body runs twice: once on the CONTROL_* tables and once on their _TEMPLATE
    // copies, which must behave alike.
    void deleteSpeciesCascades_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain") << QString();
        QTest::newRow("template") << QStringLiteral("_TEMPLATE");
    }

    void deleteSpeciesCascades()
    {
        QFETCH(QString, suffix);
        // Appends the row's suffix, so "CONTROL_POSE" becomes "CONTROL_POSE_TEMPLATE" in the
        // template row.
        const auto t = [&](const char *name) { return QString::fromLatin1(name) + suffix; };
        // Per species the loops insert 1 species row, 2 poses, 4 actions (Left and Right for each
        // pose), 2 materials and 2 measures; the Elk counts checked later are exactly these
        // numbers.
        for (const char *species : {"Deer", "Elk"}) {
            const QString s = QString::fromLatin1(species);
            RUN_OK(QStringLiteral("INSERT INTO %1 (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES (?, 0)")
                             .arg(t("CONTROL_SPECIES")), {s});
            for (const char *pose : {"Head", "Full"}) {
                const QVariantList keys{s, QString::fromLatin1(pose)};
                RUN_OK(QStringLiteral("INSERT INTO %1 (SPECIES_KEY, POSE_KEY, POSE_RATE, POSE_PER_UNIT_FLAG) "
                                            "VALUES (?, ?, 100, 0)").arg(t("CONTROL_POSE")), keys);
                RUN_OK(QStringLiteral("INSERT INTO %1 (SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES (?, ?, 'Left')")
                                 .arg(t("CONTROL_ACTION")), keys);
                RUN_OK(QStringLiteral("INSERT INTO %1 (SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES (?, ?, 'Right')")
                                 .arg(t("CONTROL_ACTION")), keys);
                RUN_OK(QStringLiteral("INSERT INTO %1 (SPECIES_KEY, POSE_KEY, MATERIAL_KEY) VALUES (?, ?, 'Form')")
                                 .arg(t("CONTROL_MATERIAL")), keys);
                RUN_OK(QStringLiteral("INSERT INTO %1 (SPECIES_KEY, POSE_KEY, MEASURE_KEY, MEASURE_PER_RATE_FLAG) "
                                            "VALUES (?, ?, 'Neck', 1)").arg(t("CONTROL_MEASURE")), keys);
            }
        }
        // Counts one species' rows in the suffixed table, with the species bound as a value.
        const auto rows = [&](const char *table, const char *species) {
            return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SPECIES_KEY = ?").arg(t(table)),
                         {QString::fromLatin1(species)});
        };
        // A pose alone takes its actions, materials and measures.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM %1 WHERE SPECIES_KEY = 'Deer' AND POSE_KEY = 'Full'")
                                 .arg(t("CONTROL_POSE"))), 0);
        // After Deer/Full is deleted, Deer keeps its species row, 1 pose, 2 actions (Head's Left
        // and Right), 1 material and 1 measure; Full's rows went with the pose.
        QCOMPARE(rows("CONTROL_POSE", "Deer"), 1);
        QCOMPARE(rows("CONTROL_ACTION", "Deer"), 2);
        QCOMPARE(rows("CONTROL_MATERIAL", "Deer"), 1);
        QCOMPARE(rows("CONTROL_MEASURE", "Deer"), 1);
        // The species takes everything below it.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM %1 WHERE SPECIES_KEY = 'Deer'").arg(t("CONTROL_SPECIES"))), 0);
        // Deleting the species row leaves no Deer row in any of the five tables.
        for (const char *table : {"CONTROL_SPECIES", "CONTROL_POSE", "CONTROL_ACTION", "CONTROL_MATERIAL", "CONTROL_MEASURE"})
            QCOMPARE(rows(table, "Deer"), 0);
        // Elk keeps every row it was given: 1, 2, 4, 2 and 2.
        QCOMPARE(rows("CONTROL_SPECIES", "Elk"), 1);
        QCOMPARE(rows("CONTROL_POSE", "Elk"), 2);
        QCOMPARE(rows("CONTROL_ACTION", "Elk"), 4);
        QCOMPARE(rows("CONTROL_MATERIAL", "Elk"), 2);
        QCOMPARE(rows("CONTROL_MEASURE", "Elk"), 2);
        // A pose for a missing species is refused; the other family is no parent.
        QCOMPARE(failureCode(QStringLiteral("INSERT INTO %1 (SPECIES_KEY, POSE_KEY) VALUES ('Moose', 'Head')")
                                 .arg(t("CONTROL_POSE"))), EDatabaseError::ReferenceViolation);
        // Picks the other family: the template tables for the plain row, and the plain tables for
        // the template row.
        const QString other = suffix.isEmpty() ? QStringLiteral("_TEMPLATE") : QString();
        // Bear exists only in the other family's species table.
        SEED({QStringLiteral("INSERT INTO CONTROL_SPECIES%1 (SPECIES_KEY) VALUES ('Bear')").arg(other)});
        // A pose for Bear is refused in this family, so the pose table's reference points only at
        // its own family's species table.
        QCOMPARE(failureCode(QStringLiteral("INSERT INTO %1 (SPECIES_KEY, POSE_KEY) VALUES ('Bear', 'Head')")
                                 .arg(t("CONTROL_POSE"))), EDatabaseError::ReferenceViolation);
    }

    // Projects name species by text only: deleting a species leaves its projects alone.
    void speciesNotReferencedByProjects()
    {
        // Deer exists as a species; Unicorn does not, yet the project naming Unicorn is still
        // accepted by seedProject.
        SEED({QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY) VALUES ('Deer')")});
        seedProject(1, 10, QStringLiteral("Deer"));
        seedProject(1, 11, QStringLiteral("Unicorn"));
        // Removing every species succeeds while projects name one of them.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM CONTROL_SPECIES")), 0);
        // Both projects remain, so PROJECT has no reference to CONTROL_SPECIES and no cascade from
        // it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PROJECT")), 2);
    }

    void deleteVendorRefused()
    {
        // Vendor 1 has supplies, vendor 2 an invoice, and vendor 3 only a user field; only vendor
        // 3 may be deleted.
        SEED({QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (1, 'Supplies Inc')"),
              QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (2, 'Forms Ltd')"),
              QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (3, 'Eyes Co')"),
              QStringLiteral("INSERT INTO VENDOR_USER (VENDOR_KEY, VENDOR_USER_ID_KEY, VENDOR_USER_VALUE_KEY) "
                             "VALUES (3, 'Phone', '555')"),
              QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_QUANTITY) VALUES (1, 'P-1', 2.5)"),
              QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID) VALUES (2, 1, 'A-100')")});
        // SUPPLIES rows keep vendor 1.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM VENDOR WHERE VENDOR_KEY = 1")), EDatabaseError::ReferenceViolation);
        // An INVOICE row keeps vendor 2.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM VENDOR WHERE VENDOR_KEY = 2")), EDatabaseError::ReferenceViolation);
        // Both refused vendors are still present.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VENDOR WHERE VENDOR_KEY IN (1, 2)")), 2);
        // Vendor 3 has only a user field, so its delete succeeds.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM VENDOR WHERE VENDOR_KEY = 3")), 0);
        // Vendor 3's user field went with it, so VENDOR_USER cascades.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM VENDOR_USER")), 0);
        // Supplies and invoices need an existing vendor.
        QCOMPARE(failureCode(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY) VALUES (9, 'P-1')")),
                 EDatabaseError::ReferenceViolation);
        // Vendor 9 does not exist, so the invoice is refused just like the supply above.
        QCOMPARE(failureCode(QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY) VALUES (9, 2)")),
                 EDatabaseError::ReferenceViolation);
    }

    void deleteInvoiceRemovesLines()
    {
        // Invoice 1 has two part lines, P-1 and P-2, and invoice 2 has one, so deleting invoice 1
        // must remove exactly two lines.
        SEED({QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (1, 'Supplies Inc')"),
              QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID) VALUES (1, 1, 'A-100')"),
              QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID) VALUES (1, 2, 'A-101')"),
              QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY, INVOICE_PART_QUANTITY, "
                             "INVOICE_PART_PRICE) VALUES (1, 1, 'P-1', 2, 3.5)"),
              QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY) VALUES (1, 1, 'P-2')"),
              QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY) VALUES (1, 2, 'P-1')")});
        // Deleting an invoice succeeds despite its part lines, because those lines cascade.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM INVOICE WHERE INVOICE_KEY = 1")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVOICE_PART WHERE INVOICE_KEY = 1")), 0);
        // Invoice 2's line is untouched, since the cascade follows the full invoice key.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVOICE_PART WHERE INVOICE_KEY = 2")), 1);
        // A part line for the deleted invoice 1 is refused, because INVOICE_PART references
        // INVOICE.
        QCOMPARE(failureCode(QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY) "
                                            "VALUES (1, 1, 'P-3')")),
                 EDatabaseError::ReferenceViolation);
    }

    void deleteNamedCommissionAgentRefused()
    {
        // Agent 5 is named by a commission line of project 10; agent 6 is named by nothing. Both
        // agents have a user field.
        seedProject(1, 10);
        SEED({QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (5, 'Agent')"),
              QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (6, 'Other')"),
              QStringLiteral("INSERT INTO COMMISSION_USER (COMMISSION_KEY, COMMISSION_USER_ID_KEY) VALUES (5, 'Phone')"),
              QStringLiteral("INSERT INTO COMMISSION_USER (COMMISSION_KEY, COMMISSION_USER_ID_KEY) VALUES (6, 'Phone')"),
              QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, "
                             "PROJECT_COMMISSION_PERCENT) VALUES (1, 10, 5, 10)")});
        // A project commission line still names agent 5, so the delete is refused.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM COMMISSION WHERE COMMISSION_KEY = 5")),
                 EDatabaseError::ReferenceViolation);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM COMMISSION WHERE COMMISSION_KEY = 5")), 1);
        // The refused delete also keeps agent 5's user field.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM COMMISSION_USER WHERE COMMISSION_KEY = 5")), 1);
        // Agent 6 has no project lines, so its delete succeeds.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM COMMISSION WHERE COMMISSION_KEY = 6")), 0);
        // Agent 6's user field went with it, so COMMISSION_USER cascades.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM COMMISSION_USER WHERE COMMISSION_KEY = 6")), 0);
        // Agent 7 does not exist, so the commission line is refused.
        QCOMPARE(failureCode(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY) "
                                            "VALUES (1, 10, 7)")),
                 EDatabaseError::ReferenceViolation);
        // Once the project is gone (its commission lines with it), the agent can go.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM PROJECT")), 0);
        // The commission line went with the project, so agent 5 is no longer referenced and can be
        // deleted.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM COMMISSION WHERE COMMISSION_KEY = 5")), 0);
    }

    void selectionViewListsCustomerPerProject()
    {
        // Three projects across customers 1 and 2, plus customer 3 without any; the expected rows
        // show the view yields one row per project and leaves customer 3 out.
        seedProject(1, 10);
        seedProject(1, 11, QStringLiteral("Elk"));
        seedProject(2, 20);
        SEED({QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (3, 'NoProjects')")});
        // Dates set on project 20 only, so the values read back from the view can be tied to that
        // one row.
        RUN_OK(QStringLiteral("UPDATE PROJECT SET PROJECT_DATE_IN = ?, EXPAND_DATE1 = ? WHERE PROJECT_KEY = 20"),
                     {QDate(2024, 2, 1), QDate(2024, 6, 30)});

        // SELECT * is used so the record shows every column the view exposes, in its own order.
        QSqlQuery query(db());
        QVERIFY(query.exec(QStringLiteral("SELECT * FROM CUSTOMER_PROJECT_SELECTION_VIEW ORDER BY PROJECT_KEY")));
        const QSqlRecord record = query.record();
        QStringList names;
        // Field names are upper-cased because PostgreSQL reports them in lower case.
        for (int i = 0; i < record.count(); ++i)
            names.append(record.fieldName(i).toUpper());
        QCOMPARE(names, QStringList({"CUSTOMER_KEY", "CUSTOMER_LAST_NAME_KEY", "CUSTOMER_FIRST_NAME_KEY", "PROJECT_KEY",
                                     "SPECIES_KEY", "POSE_KEY", "ACTION_KEY", "PROJECT_DATE_COLLECTED",
                                     "PROJECT_DATE_IN", "PROJECT_DATE_OUT", "PROJECT_DATE_START",
                                     "PROJECT_DATE_FINISH", "EXPAND_DATE1"}));
        QList<QPair<int, int>> rows;
        while (query.next()) {
            // Collects (customer, project) pairs in PROJECT_KEY order for the comparison at the
            // end.
            rows.append({query.value(QStringLiteral("CUSTOMER_KEY")).toInt(), query.value(QStringLiteral("PROJECT_KEY")).toInt()});
            // Project 20's row must carry its customer's name and the two dates set above.
            if (query.value(QStringLiteral("PROJECT_KEY")).toInt() == 20) {
                QCOMPARE(query.value(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).toString(), QStringLiteral("Last2"));
                QCOMPARE(query.value(QStringLiteral("EXPAND_DATE1")).toDate(), QDate(2024, 6, 30));
                QCOMPARE(query.value(QStringLiteral("PROJECT_DATE_IN")).toDate(), QDate(2024, 2, 1));
            }
        }
        // Exactly the three projects appear, each with its own customer; customer 3, which has no
        // project, is absent.
        QCOMPARE(rows, (QList<QPair<int, int>>{{1, 10}, {1, 11}, {2, 20}}));

        // The supplies view: one row per supply with its vendor.
        SEED({QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (1, 'Supplies Inc')"),
              QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (2, 'Empty Vendor')"),
              QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_PART_DESCRIPTION, SUPPLY_QUANTITY) "
                             "VALUES (1, 'P-1', 'Glass eyes', 4.25)"),
              QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_PART_DESCRIPTION, SUPPLY_QUANTITY) "
                             "VALUES (1, 'P-2', 'Forms', 1)")});
        // Five columns with the vendor name second; vendor 2 has no supplies, so only vendor 1's
        // two supply rows appear, P-1 first because of ORDER BY PART_KEY.
        QSqlQuery supplies(db());
        QVERIFY(supplies.exec(QStringLiteral("SELECT * FROM VENDOR_SUPPLIES_SELECTION_VIEW ORDER BY PART_KEY")));
        QCOMPARE(supplies.record().count(), 5);
        QCOMPARE(supplies.record().fieldName(1).toUpper(), QStringLiteral("VENDOR_NAME_KEY"));
        QVERIFY(supplies.next());
        QCOMPARE(supplies.value(QStringLiteral("VENDOR_NAME_KEY")).toString(), QStringLiteral("Supplies Inc"));
        QCOMPARE(supplies.value(QStringLiteral("SUPPLY_PART_DESCRIPTION")).toString(), QStringLiteral("Glass eyes"));
        QCOMPARE(supplies.value(QStringLiteral("SUPPLY_QUANTITY")).toDouble(), 4.25);
        QVERIFY(supplies.next());
        // No third row: the vendor without supplies yields nothing.
        QVERIFY(!supplies.next());
    }

    // The start-up view maintenance runs on a laid-out database.
    void selectionViewCanBeRecreated()
    {
        // The view is rebuilt over a database that already holds a project, as maintenance would
        // find it.
        seedProject(1, 10);
        // The statements run in the order given, each one having to succeed.
        for (const QString &sql : RecreateCustomerProjectViewStatements(dialect()))
            RUN_OK(sql);
        // The rebuilt view reads the existing project.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER_PROJECT_SELECTION_VIEW")), 1);
        // The rebuilt view must still have the described columns, in order and of the described
        // types.
        compareColumns(QStringLiteral("CUSTOMER_PROJECT_SELECTION_VIEW"),
                       FindView(QStringLiteral("CUSTOMER_PROJECT_SELECTION_VIEW"))->columns, dialect());
        // On PostgreSQL the rebuilt view must again grant SELECT, INSERT, UPDATE and DELETE to
        // PUBLIC, one row each in role_table_grants, hence 4.
        if (dialect() == Dialect::PostgreSQL)
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM information_schema.role_table_grants "
                                          "WHERE table_name = 'customer_project_selection_view' AND grantee = 'PUBLIC' "
                                          "AND privilege_type IN ('SELECT', 'INSERT', 'UPDATE', 'DELETE')")),
                     4);
    }

    // Each row gives setup statements, an insert that must succeed, and a second insert that must
    // collide with it on a key.
    void duplicateIdentityRefused_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QString customer = QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (1, 'A')");
        QTest::newRow("CUSTOMER") << QStringList() << customer
                                  << QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY) VALUES (1, 'B')");
        // The same five identity values twice.
        QTest::newRow("PROJECT identity") << QStringList{customer}
            << QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                              "VALUES (1, 10, 'Deer', 'Head', 'Left')")
            << QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                              "VALUES (1, 10, 'Deer', 'Head', 'Left')");
        // Different identity values but the same PROJECT_KEY, which collides on PROJECT's unique
        // key rather than its identity.
        QTest::newRow("PROJECT_KEY unique") << QStringList{customer}
            << QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                              "VALUES (1, 10, 'Deer', 'Head', 'Left')")
            << QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                              "VALUES (1, 10, 'Elk', 'Full', 'Right')");
        // The second row differs only in a non-key value, so the collision comes from the
        // three-column identity alone.
        QTest::newRow("PROJECT_MEASURE") << QStringList{customer,
                                           QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, "
                                                          "POSE_KEY, ACTION_KEY) VALUES (1, 10, 'Deer', 'Head', 'Left')")}
            << QStringLiteral("INSERT INTO PROJECT_MEASURE (CUSTOMER_KEY, PROJECT_KEY, MEASURE_KEY) VALUES (1, 10, 'Neck')")
            << QStringLiteral("INSERT INTO PROJECT_MEASURE (CUSTOMER_KEY, PROJECT_KEY, MEASURE_KEY, PROJECT_MEASURE_VALUE) "
                              "VALUES (1, 10, 'Neck', 3)");
        QTest::newRow("CONTROL_POSE") << QStringList{QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY) VALUES ('Deer')")}
            << QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY, POSE_RATE) VALUES ('Deer', 'Head', 1)")
            << QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY, POSE_RATE) VALUES ('Deer', 'Head', 2)");
        QTest::newRow("SUPPLIES") << QStringList{QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY) VALUES (1)")}
            << QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY) VALUES (1, 'P-1')")
            << QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_QUANTITY) VALUES (1, 'P-1', 3)");
        QTest::newRow("CONTROL_USER_CUSTOMER") << QStringList()
            << QStringLiteral("INSERT INTO CONTROL_USER_CUSTOMER (USER_CUSTOMER_DEFINE_KEY) VALUES ('Phone')")
            << QStringLiteral("INSERT INTO CONTROL_USER_CUSTOMER (USER_CUSTOMER_DEFINE_KEY) VALUES ('Phone')");
        // AUTO_INCREMENT starts empty after CreateSchema, so the first 'CUSTOMER' row goes in and
        // the second collides.
        QTest::newRow("AUTO_INCREMENT") << QStringList()
            << QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES ('CUSTOMER', 1)")
            << QStringLiteral("INSERT INTO AUTO_INCREMENT (AUTOINCREMENT_KEY, AUTOINCREMENT_VALUE) VALUES ('CUSTOMER', 2)");
        // 'X' is new, but CreateSchema already stored 'CONVERTED', so the second insert collides
        // with that existing row rather than with the first.
        QTest::newRow("SYS_USE") << QStringList() << QStringLiteral("INSERT INTO SYS_USE (SYS_USE_KEY) VALUES ('X')")
                                 << QStringLiteral("INSERT INTO SYS_USE (SYS_USE_KEY) VALUES ('CONVERTED')");
    }

    // Rows run one at a time with a fresh database each, so the setup of one row never affects
    // another.
    void duplicateIdentityRefused()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // SEED accepts the fetched list as is, because QStringList(setup) copies it.
        SEED(setup);
        // The first insert must succeed, so the refusal below comes from the duplicate key rather
        // than from a broken statement.
        QCOMPARE(failureCode(first), 0);
        QCOMPARE(failureCode(second), EDatabaseError::UniqueViolation);
    }

    // DATETIME_KEY is part of the payment identity, so two payments for one project may not share
    // the same instant.
    void duplicatePaymentTimeRefused()
    {
        seedProject(1, 10);
        const QDateTime when(QDate(2024, 3, 5), QTime(10, 30, 15));
        const QString sql = QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                                           "PROJECT_PAYMENT_AMOUNT) VALUES (1, 10, ?, ?)");
        QCOMPARE(failureCode(sql, {when, 10.0}), 0);
        // One second later is a different key, so the stored value keeps seconds.
        QCOMPARE(failureCode(sql, {when.addSecs(1), 20.0}), 0);
        // The same instant as the first payment, with a different amount, is refused.
        QCOMPARE(failureCode(sql, {when, 30.0}), EDatabaseError::UniqueViolation);
    }

    // TEMP_CUSTOMER takes a customer once per billed project.
    void tempCustomerTakesRepeats()
    {
        // With no identity, the same statement can run twice and both rows stay.
        const QString sql = QStringLiteral("INSERT INTO TEMP_CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                           "CUSTOMER_FIRST_NAME_KEY) VALUES (1, 'Smith', 'Ann')");
        QCOMPARE(failureCode(sql), 0);
        QCOMPARE(failureCode(sql), 0);
        // Both identical rows are kept.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TEMP_CUSTOMER")), 2);
    }

    // Species and poses are inserted out of order, and template rows are added alongside, so the
    // expected lists show that the procedures sort their output and read only the non-template
    // tables.
    void selectionProcedures()
    {
        SEED({QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY) VALUES ('Elk')"),
              QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY) VALUES ('Bear')"),
              QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY) VALUES ('Deer')"),
              QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY) VALUES ('Deer', 'Shoulder')"),
              QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY) VALUES ('Deer', 'Full')"),
              QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY) VALUES ('Deer', 'Head')"),
              QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY) VALUES ('Elk', 'Rug')"),
              QStringLiteral("INSERT INTO CONTROL_ACTION (SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES ('Deer', 'Head', 'Right')"),
              QStringLiteral("INSERT INTO CONTROL_ACTION (SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES ('Deer', 'Head', 'Left')"),
              QStringLiteral("INSERT INTO CONTROL_ACTION (SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES ('Deer', 'Full', 'Leaping')"),
              QStringLiteral("INSERT INTO CONTROL_ACTION (SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES ('Elk', 'Rug', 'Flat')"),
              // Templates are no choice for a project.
              QStringLiteral("INSERT INTO CONTROL_SPECIES_TEMPLATE (SPECIES_KEY) VALUES ('Antelope')"),
              QStringLiteral("INSERT INTO CONTROL_POSE_TEMPLATE (SPECIES_KEY, POSE_KEY) VALUES ('Antelope', 'Head')")});
        const Dialect d = dialect();
        // Named placeholders, including their colon, as column binds them by key.
        const QString species = QStringLiteral(":PASS_SPECIES"), pose = QStringLiteral(":PASS_POSE");
        // Sorted alphabetically, and without the template-only 'Antelope'.
        QCOMPARE(column(SelectionProcedureSql(SelectionProcedure::Species, d)), QStringList({"Bear", "Deer", "Elk"}));
        QCOMPARE(column(SelectionProcedureSql(SelectionProcedure::Pose, d), {{species, QStringLiteral("Deer")}}),
                 QStringList({"Full", "Head", "Shoulder"}));
        // Bear has no poses, which gives an empty list rather than an error.
        QCOMPARE(column(SelectionProcedureSql(SelectionProcedure::Pose, d), {{species, QStringLiteral("Bear")}}),
                 QStringList());
        // Two values narrow actions to one species and pose; Deer/Full's 'Leaping' is left out.
        QCOMPARE(column(SelectionProcedureSql(SelectionProcedure::Action, d),
                        {{species, QStringLiteral("Deer")}, {pose, QStringLiteral("Head")}}),
                 QStringList({"Left", "Right"}));
        QCOMPARE(column(SelectionProcedureSql(SelectionProcedure::Action, d),
                        {{species, QStringLiteral("Elk")}, {pose, QStringLiteral("Rug")}}),
                 QStringList({"Flat"}));
        // One column, named after the key.
        QSqlQuery query(db());
        // The species SQL is run once more, this time to inspect the result's shape rather than
        // its values.
        QVERIFY(query.exec(SelectionProcedureSql(SelectionProcedure::Species, d)));
        QCOMPARE(query.record().count(), 1);
        QCOMPARE(query.record().fieldName(0).toUpper(), QStringLiteral("SPECIES_KEY"));
        // On PostgreSQL the three procedures are server functions, so they can be called directly
        // with literal arguments.
        if (d == Dialect::PostgreSQL) {
            // The procedures exist as such on the server and can be called directly too.
            QCOMPARE(column(QStringLiteral("SELECT POSE_KEY FROM POSE_SELECT('Elk')")), QStringList({"Rug"}));
            QCOMPARE(column(QStringLiteral("SELECT ACTION_KEY FROM ACTION_SELECT('Deer', 'Full')")),
                     QStringList({"Leaping"}));
        }
    }

    void createSchemaMarksConverted()
    {
        // CreateSchema leaves exactly two SYS_USE rows, listed here in key order.
        QCOMPARE(column(QStringLiteral("SELECT SYS_USE_KEY FROM SYS_USE ORDER BY SYS_USE_KEY")),
            QStringList({"CONVERTED", "SCHEMA VERSION 5"}));
        // AUTO_INCREMENT holds no counters yet.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AUTO_INCREMENT")), 0);
        // Every table except SYS_USE is empty right after CreateSchema.
        for (const TableDef &t : SchemaTables())
            if (t.name != QLatin1String("SYS_USE"))
                QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name)) == 0, qPrintable(t.name));
    }

    // The customer list's name orders read through an index: no sort of every row.
    void customerListOrdersUseAnIndex_data()
    {
        // Each order lists both name sort keys and then CUSTOMER_KEY, and must match an index on
        // CUSTOMER column for column.
        QTest::addColumn<QString>("order");
        QTest::newRow("last name") << QStringLiteral("CUSTOMER_LAST_NAME_SORT, CUSTOMER_FIRST_NAME_SORT, CUSTOMER_KEY");
        QTest::newRow("first name") << QStringLiteral(
            "CUSTOMER_FIRST_NAME_SORT, CUSTOMER_LAST_NAME_SORT, CUSTOMER_KEY");
    }

    void customerListOrdersUseAnIndex()
    {
        QFETCH(QString, order);
        // The LIKE pattern ends with the column list in parentheses, for example
        // "%(customer_last_name_sort, customer_first_name_sort, customer_key)", so only an index
        // on exactly these columns, in this order, counts.
        if (dialect() == Dialect::PostgreSQL) {
            // With a few rows the planner prefers a sort; the index must be there to choose.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'customer' "
                                          "AND indexdef LIKE ?"),
                           {QStringLiteral("%(") + order.toLower() + QLatin1Char(')')}),
                     1);
            return;
        }
        // On SQLite the plan is read instead; field 3 of each EXPLAIN QUERY PLAN row holds the
        // step's description.
        QSqlQuery query(db());
        QVERIFY(query.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM CUSTOMER ORDER BY ") + order));
        QStringList plan;
        while (query.next())
            plan << query.value(3).toString();
        // An empty plan would pass the check below vacuously, so it must have at least one step.
        QVERIFY(!plan.isEmpty());
        // A plan step mentioning TEMP B-TREE means SQLite sorts the rows itself; its absence means
        // the rows come out in index order.
        QVERIFY2(!plan.join(u'|').contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan.join(u'|')));
    }

    // References are immediate: nothing is deferred to the commit.
    void referencesAreImmediate()
    {
        // The statements are only read as text here; the database under test was laid out by
        // TestDatabase.
        const QStringList statements = SchemaStatements(dialect());
        int references = 0;
        for (const TableDef &t : SchemaTables())
            references += t.references.size();
        // Pins the described references at 23, which the statement text and the database
        // catalogues must both match.
        QCOMPARE(references, 23);
        // Each described reference appears as exactly one FOREIGN KEY clause in the generated
        // statements.
        QCOMPARE(statements.join(QLatin1Char('\n')).count(QStringLiteral("FOREIGN KEY")), references);
        // No reference is created deferred, so a violation is reported by the statement that
        // causes it.
        QCOMPARE(statements.join(QLatin1Char('\n')).count(QStringLiteral("INITIALLY DEFERRED")), 0);
        if (dialect() == Dialect::PostgreSQL) {
            // The PostgreSQL catalogue holds exactly the described number of foreign keys in the
            // current schema.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f' "
                                          "AND connamespace = current_schema()::regnamespace")), references);
            // No foreign key is even deferrable.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pg_constraint WHERE contype = 'f' AND condeferrable")), 0);
            // Lower-case names because PostgreSQL stores unquoted function names that way; all
            // three selection functions exist.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE proname IN "
                                          "('species_select', 'pose_select', 'action_select')")), 3);
        } else {
            // SQLite statements contain no functions and no grants, both of which exist only on
            // PostgreSQL.
            QVERIFY(!statements.join(QLatin1Char('\n')).contains(QStringLiteral("FUNCTION")));
            QVERIFY(!statements.join(QLatin1Char('\n')).contains(QStringLiteral("GRANT")));
            for (const TableDef &t : SchemaTables())
                QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT id) FROM pragma_foreign_key_list('%1')").arg(t.name)),
                         int(t.references.size()));
        }
        // Within a transaction a refused delete fails at once, not at the commit.
        seedProject(1, 10);
        // Inside an open transaction, a deferred check would only fail at commit, so a failure
        // here shows the check is immediate.
        QVERIFY(db().transaction());
        // The delete fails right away because customer 1 still owns project 10.
        QCOMPARE(failureCode(QStringLiteral("DELETE FROM CUSTOMER")), EDatabaseError::ReferenceViolation);
        // Rolling back closes the transaction before the count below.
        db().rollback();
        // The customer survives both the refused delete and the rollback.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 1);
    }
};

// A database on which the layout cannot be completed is left as it was.
class TestCreateSchemaAtomic : public QObject
{
    Q_OBJECT

private slots:
    // The database is built without running CreateSchema here: the checks below expect only the
    // table this test creates, and the test calls CreateSchema itself.
    void failureLeavesNothing()
    {
        TestHome home;
        TestDatabase database(home, false);
        const Dialect d = database.dialect();
        // The last table of the description already exists with another layout.
        RUN_OK(QStringLiteral("CREATE TABLE TEMP_CUSTOMER (X INTEGER)"));
        bool failed = false;
        // CreateSchema reports failure by throwing EDatabaseError; the flag records that it did.
        try {
            CreateSchema(PldDatabase());
        } catch (const EDatabaseError &e) {
            failed = true;
            // The thrown error must carry a message.
            QVERIFY(!e.message().isEmpty());
        }
        QVERIFY(failed);
        // Only the table created before the attempt remains, so everything CreateSchema made
        // before failing was removed again.
        QCOMPARE(PldDatabase().tables(QSql::Tables), QStringList{CatalogName(QStringLiteral("TEMP_CUSTOMER"), d)});
        // No view survives the failed attempt either.
        QVERIFY(PldDatabase().tables(QSql::Views).isEmpty());
        // And the connection is usable afterwards.
        RUN_OK(QStringLiteral("DROP TABLE TEMP_CUSTOMER"));
        // With the conflicting table gone, a second run on the same connection must succeed; any
        // thrown error fails the test with its message.
        try {
            CreateSchema(PldDatabase());
        } catch (const EDatabaseError &e) {
            QFAIL(qPrintable(e.message()));
        }
        // And the sort keys' fold table on SQLite.
        QCOMPARE(PldDatabase().tables(QSql::Tables).size(), SchemaTables().size() + (d == Dialect::SQLite ? 1 : 0));
    }
};

// The two test classes run one after the other over the same arguments, each in its own scope, so
// the first is destroyed before the second starts.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Called before any test object exists, so no test runs when no database is available.
    TestDatabase::skipUnlessAvailable();
    // Results are combined with OR, so the exit status is nonzero if either class had a failure.
    int status = 0;
    {
        TestSchema test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestCreateSchemaAtomic test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "tst_schema.moc"
