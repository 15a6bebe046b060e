// DDL generation and look-ups over the schema description of SchemaTables.cpp.

#include "data/Schema.h"
#include "data/SchemaOrder.h"
#include "data/SchemaUpgrade.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

// Defined in SchemaTables.cpp.
QList<TableDef> BuildSchemaTables();
QList<ViewDef> BuildSchemaViews(const QList<TableDef> &tables);

namespace {

// Built once and shared by every look-up below. The two hashes map each table or view name, as the
// description spells it, to its position in `tables` or `views`. If two entries have the same
// name, `insert` keeps only the later one.
struct Catalogue
{
    QList<TableDef> tables;
    QList<ViewDef> views;
    QHash<QString, int> tableIndex; // upper-case name -> index
    QHash<QString, int> viewIndex;

    // `views` is built from `tables` in the initialiser list. This works only because `tables` is
    // declared before `views`, and members are initialised in declaration order. If the two
    // declarations were swapped, `BuildSchemaViews` would receive a list that is not yet
    // constructed.
    Catalogue() : tables(BuildSchemaTables()), views(BuildSchemaViews(tables))
    {
        for (int i = 0; i < tables.size(); ++i)
            tableIndex.insert(tables[i].name, i);
        for (int i = 0; i < views.size(); ++i)
            viewIndex.insert(views[i].name, i);
    }
};

// A function-local static is built on the first call, and C++ makes that first construction happen
// once even across threads. It lives until the program exits, so the pointers and references
// handed out into `tables`, `views` and their columns stay valid for the program's whole run.
const Catalogue &catalogue()
{
    static const Catalogue c;
    return c;
}

// Linear scan that returns the first column whose name matches case-insensitively, or -1.
// `TableDef` and `ViewDef` share it.
int indexIn(const QList<ColumnDef> &columns, const QString &name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList namesOf(const QList<ColumnDef> &columns)
{
    QStringList names;
    names.reserve(columns.size());
    for (const ColumnDef &c : columns)
        names.append(c.name);
    return names;
}

QString joined(const QStringList &names)
{
    return names.join(QStringLiteral(", "));
}

// True when columns are the leading columns of the primary key or of a unique key, so
// the key's index already serves look-ups by them.
bool servedByKeyIndex(const TableDef &table, const QStringList &columns)
{
    // Works on a copy of the uniques with the primary key put first, so the identity is tried
    // before the unique sets. The match is an exact, case-sensitive, ordered prefix: a key (A, B,
    // C) serves (A, B) but not (B) or (B, A). An empty identity serves only an empty column list.
    QList<QStringList> keys = table.uniques;
    keys.prepend(table.identity);
    for (const QStringList &key : keys)
        if (key.size() >= columns.size() && key.mid(0, columns.size()) == columns)
            return true;
    return false;
}

// Tables in description order, moved only as far as needed so that every referenced
// table is created before the tables that refer to it (PostgreSQL insists).
QList<const TableDef *> creationOrder()
{
    // Each round takes the first pending table whose references all point to itself or to a table
    // already placed, then restarts from the front. This keeps description order wherever the
    // references allow it. Example: pending [B referring to A, A] places A first, then B.
    QList<const TableDef *> pending;
    for (const TableDef &t : catalogue().tables)
        pending.append(&t);
    QList<const TableDef *> ordered;
    QSet<QString> created;
    while (!pending.isEmpty()) {
        bool progressed = false;
        for (int i = 0; i < pending.size(); ++i) {
            const TableDef *t = pending[i];
            bool ready = true;
            for (const ReferenceDef &r : t->references)
                ready = ready && (r.targetTable == t->name || created.contains(r.targetTable));
            if (ready) {
                ordered.append(t);
                created.insert(t->name);
                pending.removeAt(i);
                progressed = true;
                break;
            }
        }
        // No pending table could be placed. Either the references form a cycle, or a reference
        // names a table that is not in the description; its `created` check can never succeed.
        // `qFatal` ends the program.
        if (!progressed)
            qFatal("schema description: references form a cycle");
    }
    return ordered;
}

QString functionStatement(const char *name, const QString &parameters, const ColumnDef &result,
                          const QString &body)
{
    // A PostgreSQL SQL function that returns a one-column table. The body is dollar-quoted, so the
    // quotes inside it need no escaping. The result column's type comes from `SqlType` for
    // PostgreSQL.
    return QStringLiteral("CREATE FUNCTION %1(%2) RETURNS TABLE (%3 %4) LANGUAGE SQL STABLE AS $$ %5 $$")
        .arg(QString::fromLatin1(name), parameters, result.name, SqlType(result, Dialect::PostgreSQL), body);
}

QStringList selectionFunctions()
{
    // Each function's result column takes its name and type from the key column of its control
    // table, so the function returns what the table declares.
    const ColumnDef *species = FindColumn(QStringLiteral("CONTROL_SPECIES"), QStringLiteral("SPECIES_KEY"));
    const ColumnDef *pose = FindColumn(QStringLiteral("CONTROL_POSE"), QStringLiteral("POSE_KEY"));
    const ColumnDef *action = FindColumn(QStringLiteral("CONTROL_ACTION"), QStringLiteral("ACTION_KEY"));
    // Table aliases keep the column references apart from the result column names.
    return {
        functionStatement("SPECIES_SELECT", QString(), *species,
            QStringLiteral("SELECT S.SPECIES_KEY FROM CONTROL_SPECIES S ORDER BY S.SPECIES_SORT, S.SPECIES_KEY")),
        functionStatement("POSE_SELECT", QStringLiteral("PASS_SPECIES VARCHAR"), *pose,
            QStringLiteral("SELECT P.POSE_KEY FROM CONTROL_POSE P "
                           "WHERE P.SPECIES_KEY = PASS_SPECIES ORDER BY P.POSE_SORT, P.POSE_KEY")),
        functionStatement("ACTION_SELECT", QStringLiteral("PASS_SPECIES VARCHAR, PASS_POSE VARCHAR"), *action,
            QStringLiteral("SELECT A.ACTION_KEY FROM CONTROL_ACTION A "
                           "WHERE A.SPECIES_KEY = PASS_SPECIES AND A.POSE_KEY = PASS_POSE "
                           "ORDER BY A.ACTION_SORT, A.ACTION_KEY")),
    };
}

} // namespace

int TableDef::indexOf(const QString &name) const
{
    return indexIn(columns, name);
}

const ColumnDef *TableDef::column(const QString &name) const
{
    const int i = indexOf(name);
    // The pointer points into `columns`. For catalogue entries it stays valid for the program's
    // run.
    return i < 0 ? nullptr : &columns[i];
}

QStringList TableDef::columnNames() const
{
    return namesOf(columns);
}

bool TableDef::isIdentityColumn(const QString &name) const
{
    return identity.contains(name, Qt::CaseInsensitive);
}

// Returns the first sort key whose name column matches. The empty string for "none" is what lets
// `ListOrderColumns` keep the name column itself.
QString TableDef::sortKeyOf(const QString &nameColumn) const
{
    for (const SortKeyDef &sortKey : sortKeys)
        if (sortKey.name.compare(nameColumn, Qt::CaseInsensitive) == 0)
            return sortKey.key;
    return QString();
}

bool TableDef::isSortKey(const QString &column) const
{
    // Unlike `sortKeyOf`, this matches the key column, not the name column it is made from.
    return std::any_of(sortKeys.cbegin(), sortKeys.cend(),
        [&](const SortKeyDef &sortKey) { return sortKey.key.compare(column, Qt::CaseInsensitive) == 0; });
}

int ViewDef::indexOf(const QString &name) const
{
    return indexIn(columns, name);
}

const ColumnDef *ViewDef::column(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &columns[i];
}

QStringList ViewDef::columnNames() const
{
    return namesOf(columns);
}

const QList<TableDef> &SchemaTables()
{
    return catalogue().tables;
}

const QList<ViewDef> &SchemaViews()
{
    return catalogue().views;
}

const TableDef *FindTable(const QString &name)
{
    const Catalogue &c = catalogue();
    // The name is trimmed and upper-cased before the hash look-up, so " customer " finds CUSTOMER.
    // This holds only while the description spells its names in upper case.
    const int i = c.tableIndex.value(name.trimmed().toUpper(), -1);
    return i < 0 ? nullptr : &c.tables[i];
}

const ViewDef *FindView(const QString &name)
{
    const Catalogue &c = catalogue();
    const int i = c.viewIndex.value(name.trimmed().toUpper(), -1);
    return i < 0 ? nullptr : &c.views[i];
}

const ColumnDef *FindColumn(const QString &table, const QString &column)
{
    // Tables are searched before views, so if a table and a view had the same name, the table's
    // column is the one returned.
    if (const TableDef *t = FindTable(table))
        return t->column(column);
    if (const ViewDef *v = FindView(table))
        return v->column(column);
    return nullptr;
}

QStringList IdentityColumns(const QString &table)
{
    const TableDef *t = FindTable(table);
    return t ? t->identity : QStringList();
}

int ColumnWidth(const QString &table, const QString &column)
{
    const ColumnDef *c = FindColumn(table, column);
    // Any other kind gives 0, including `RichText` and numbers, whatever their `width` field
    // holds.
    return c && c->kind == ColumnKind::Text ? c->width : 0;
}

Dialect DialectOf(const QSqlDatabase &db)
{
    // Any driver whose name starts with "QPSQL" counts as PostgreSQL. Every other driver is
    // treated as SQLite.
    return db.driverName().startsWith(QLatin1String("QPSQL")) ? Dialect::PostgreSQL : Dialect::SQLite;
}

QString DialectName(Dialect dialect)
{
    return dialect == Dialect::PostgreSQL ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

QString CatalogName(const QString &name, Dialect dialect)
{
    // This mirrors PostgreSQL folding unquoted identifiers to lower case: "CUSTOMER" becomes
    // "customer".
    return dialect == Dialect::PostgreSQL ? name.toLower() : name;
}

QString SqlType(const ColumnDef &column, Dialect dialect)
{
    const bool pg = dialect == Dialect::PostgreSQL;
    switch (column.kind) {
    case ColumnKind::Integer:
    case ColumnKind::Flag:
        return QStringLiteral("INTEGER");
    case ColumnKind::Text:
        // SQLite does not enforce the length; the program's TrimToWidth does.
        return QStringLiteral("VARCHAR(%1)").arg(column.width);
    case ColumnKind::Number:
    case ColumnKind::Money:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case ColumnKind::Date:
        return pg ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    case ColumnKind::DateTime:
        return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
    case ColumnKind::RichText:
        return QStringLiteral("TEXT");
    }
    // Reached only for a value outside the listed kinds.
    return QStringLiteral("TEXT");
}

QString ColumnSqlType(const TableDef &table, const ColumnDef &column, Dialect dialect)
{
    const QString type = SqlType(column, dialect);
    // Only sort key columns get the collation, and only on PostgreSQL. A text sort key becomes,
    // for example, `VARCHAR(22) COLLATE "C"`.
    return dialect == Dialect::PostgreSQL && table.isSortKey(column.name) ? type + QStringLiteral(" COLLATE \"C\"")
                                                                          : type;
}

QString SortKeyColumnName(const QString &nameColumn)
{
    const QString upper = nameColumn.toUpper();
    // `chopped(4)` removes the "_KEY" suffix after upper-casing. So "customer_key" becomes
    // "CUSTOMER_SORT", and "NAME" becomes "NAME_SORT".
    return (upper.endsWith(QLatin1String("_KEY")) ? upper.chopped(4) : upper) + QStringLiteral("_SORT");
}

QStringList ListOrderColumns(const QString &tableName, int order)
{
    const TableDef *table = FindTable(tableName);
    if (!table || order < 0 || order >= table->listOrders.size())
        return {};
    QStringList columns;
    // Example: an order [CUSTOMER_KEY] whose sort key is CUSTOMER_SORT, with identity
    // [CUSTOMER_KEY], gives [CUSTOMER_SORT]. The loop below then appends CUSTOMER_KEY. The
    // `contains` test below is case-sensitive.
    for (const QString &column : table->listOrders.at(order)) {
        const QString key = table->sortKeyOf(column);
        columns << (key.isEmpty() ? column : key);
    }
    // Names with equal keys ("Email", "email") still have one order: the identity's.
    for (const QString &column : table->identity)
        if (!columns.contains(column))
            columns << column;
    return columns;
}

QString ListOrderBy(const QString &table, int order)
{
    return QStringLiteral("ORDER BY ") + joined(ListOrderColumns(table, order));
}

QString CreateTableStatement(const TableDef &table, Dialect dialect)
{
    QStringList parts;
    for (const ColumnDef &c : table.columns) {
        // Each column line reads like "NAME VARCHAR(22) NOT NULL": the name, the dialect's type
        // (with the collation on sort keys) and, for identity columns, `NOT NULL`.
        QString line = c.name + QLatin1Char(' ') + ColumnSqlType(table, c, dialect);
        // Identity columns are never null. (PostgreSQL implies it from the primary key;
        // SQLite does not, except for a single INTEGER key, which becomes the rowid.)
        if (table.isIdentityColumn(c.name))
            line += QStringLiteral(" NOT NULL");
        parts.append(line);
    }
    // A table with no identity gets no PRIMARY KEY constraint at all.
    if (!table.identity.isEmpty())
        parts.append(QStringLiteral("CONSTRAINT PK_%1 PRIMARY KEY (%2)").arg(table.name, joined(table.identity)));
    for (const QStringList &unique : table.uniques)
        parts.append(QStringLiteral("CONSTRAINT UQ_%1_%2 UNIQUE (%3)")
                         .arg(table.name, unique.join(QLatin1Char('_')), joined(unique)));
    for (const ReferenceDef &r : table.references) {
        // Immediate (NOT DEFERRABLE): a delete that orphans rows fails at once (23503 on
        // PostgreSQL, 787 on SQLite), not later at commit.
        QString line = QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                           .arg(r.name, joined(r.columns), r.targetTable, joined(r.targetColumns));
        if (r.cascadeDelete)
            line += QStringLiteral(" ON DELETE CASCADE");
        line += QStringLiteral(" NOT DEFERRABLE");
        parts.append(line);
    }
    // The parts are joined one per line inside the parentheses.
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table.name, parts.join(QStringLiteral(",\n  ")));
}

// The dialect is not used: the same SELECT defines the view on both.
QString CreateViewStatement(const ViewDef &view, Dialect)
{
    return QStringLiteral("CREATE VIEW %1 (%2) AS %3").arg(view.name, joined(view.columnNames()), view.select);
}

QString GrantViewStatement(const ViewDef &view, Dialect dialect)
{
    if (dialect != Dialect::PostgreSQL)
        return QString();
    return QStringLiteral("GRANT ALL ON %1 TO PUBLIC").arg(view.name);
}

QStringList RecreateCustomerProjectViewStatements(Dialect dialect)
{
    const ViewDef *view = FindView(QStringLiteral("CUSTOMER_PROJECT_SELECTION_VIEW"));
    // A plain DROP VIEW, without IF EXISTS, so these statements expect the view to exist already.
    QStringList statements{QStringLiteral("DROP VIEW ") + view->name, CreateViewStatement(*view, dialect)};
    const QString grant = GrantViewStatement(*view, dialect);
    if (!grant.isEmpty())
        statements.append(grant);
    return statements;
}

QList<const TableDef *> TablesInCreationOrder()
{
    return creationOrder();
}

QStringList SchemaStatements(Dialect dialect)
{
    QStringList statements;
    // The order is computed once and reused for tables and both kinds of index, so all three
    // follow the same sequence.
    const QList<const TableDef *> order = creationOrder();
    for (const TableDef *t : order)
        statements.append(CreateTableStatement(*t, dialect));
    // Indexes for references whose columns no key index leads with, so that a cascade or
    // a refused delete does not scan the referring table.
    for (const TableDef *t : order)
        for (const ReferenceDef &r : t->references)
            if (!servedByKeyIndex(*t, r.columns))
                statements.append(QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%3)")
                                      .arg(t->name, r.columns.join(QLatin1Char('_')), joined(r.columns)));
    // Index names count from 1: list order 0 of table T becomes IX_T_LIST1. The indexed columns
    // are the ones `ListOrderColumns` gives, sort keys included.
    for (const TableDef *t : order)
        for (int i = 0; i < t->listOrders.size(); ++i)
            statements.append(QStringLiteral("CREATE INDEX IX_%1_LIST%2 ON %1 (%3)")
                                  .arg(t->name)
                                  .arg(i + 1)
                                  .arg(joined(ListOrderColumns(t->name, i))));
    // Views come after every table because their selects read the tables. The selection functions
    // below read the control tables.
    for (const ViewDef &v : SchemaViews())
        statements.append(CreateViewStatement(v, dialect));
    if (dialect == Dialect::PostgreSQL) {
        statements += selectionFunctions();
        statements.append(GrantViewStatement(*FindView(QStringLiteral("CUSTOMER_PROJECT_SELECTION_VIEW")), dialect));
    }
    return statements;
}

void CreateSchema(QSqlDatabase db)
{
    const Dialect dialect = DialectOf(db);
    // Every statement, the sort-key setup and both marker rows run in one transaction. Both SQLite
    // and PostgreSQL roll back DDL, so a failure leaves no partial schema.
    if (!db.transaction())
        throw EDatabaseError::fromSqlError(db.lastError(), db.driverName(), QStringLiteral("BEGIN"));
    try {
        for (const QString &statement : SchemaStatements(dialect))
            ExecSql(db, statement);
        // This must come after the tables exist, because it attaches triggers to them. On SQLite
        // it also fills the fold table.
        LayOutSortKeys(db);
        // The version key is bound as a value, not written into the SQL text.
        ExecSql(db, QStringLiteral("INSERT INTO SYS_USE (SYS_USE_KEY) VALUES ('CONVERTED')"));
        QSqlQuery version(db);
        version.prepare(QStringLiteral("INSERT INTO SYS_USE (SYS_USE_KEY) VALUES (?)"));
        version.addBindValue(SchemaVersionKey(CurrentSchemaVersion));
        if (!version.exec())
            throw EDatabaseError::fromSqlError(version.lastError(), db.driverName(), version.lastQuery());
        if (!db.commit())
            throw EDatabaseError::fromSqlError(db.lastError(), db.driverName(), QStringLiteral("COMMIT"));
    } catch (...) {
        // Any exception, including one from `ExecSql` or `LayOutSortKeys`, rolls the transaction
        // back and is rethrown unchanged. The result of the rollback itself is not checked.
        db.rollback();
        throw;
    }
}

QString SelectionProcedureSql(SelectionProcedure procedure, Dialect dialect)
{
    // The functions give names only: order by the key made from them, byte for byte.
    const auto byKey = [](const char *name) {
        // Example: `byKey("POSE_KEY")` gives `PLD_SORT_KEY(POSE_KEY) COLLATE "C", POSE_KEY`. Rows
        // are ordered by the folded key first, then by the name as a tie-break. On SQLite the
        // branches order instead by the stored _SORT columns that the triggers keep.
        return QStringLiteral("PLD_SORT_KEY(%1) COLLATE \"C\", %1").arg(QString::fromLatin1(name));
    };
    const bool pg = dialect == Dialect::PostgreSQL;
    switch (procedure) {
    case SelectionProcedure::Species:
        return pg ? QStringLiteral("SELECT SPECIES_KEY FROM SPECIES_SELECT() ORDER BY ") + byKey("SPECIES_KEY")
                  : QStringLiteral("SELECT SPECIES_KEY FROM CONTROL_SPECIES ORDER BY SPECIES_SORT, SPECIES_KEY");
    case SelectionProcedure::Pose:
        return pg ? QStringLiteral("SELECT POSE_KEY FROM POSE_SELECT(:PASS_SPECIES) ORDER BY ") + byKey("POSE_KEY")
                  : QStringLiteral("SELECT POSE_KEY FROM CONTROL_POSE WHERE SPECIES_KEY = :PASS_SPECIES "
                                   "ORDER BY POSE_SORT, POSE_KEY");
    case SelectionProcedure::Action:
        return pg ? QStringLiteral("SELECT ACTION_KEY FROM ACTION_SELECT(:PASS_SPECIES, :PASS_POSE) ORDER BY ")
                + byKey("ACTION_KEY")
                  : QStringLiteral("SELECT ACTION_KEY FROM CONTROL_ACTION WHERE SPECIES_KEY = :PASS_SPECIES "
                                   "AND POSE_KEY = :PASS_POSE ORDER BY ACTION_SORT, ACTION_KEY");
    }
    // Reached only for a value outside the three procedures.
    return QString();
}
