#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The database schema as one C++ description (tables, columns in the order
// the program selects them, kinds and widths, identities, references, cascades, views),
// from which the DDL of both dialects is generated. The description lives in
// SchemaTables.cpp, the DDL generation and the look-ups in Schema.cpp.
//
// Names. The DDL is generated with UNQUOTED identifiers. SQLite keeps them as written
// (upper case); PostgreSQL folds them to lower case, so on PostgreSQL the field names of
// a QSqlRecord come back in lower case ("customer_key"). Every SQL text of the program
// may therefore name tables and columns unquoted in any case, and every caller that
// compares a field name from the database with a name of its own compares
// case-insensitively: QSqlRecord::indexOf / QSqlQuery::value(name) already do, and so do
// all look-ups of this header (FindTable, FindColumn, ColumnWidth, ...). Use the
// description's upper-case spelling (ColumnDef::name) whenever a name is shown or traced.
//
// Values by kind (the dataset layer converts by column kind, so callers always see
// QDate / QDateTime): SQLite stores dates as ISO text "yyyy-MM-dd" and date-times as ISO
// text "yyyy-MM-ddTHH:mm:ss[.zzz]"; PostgreSQL stores DATE and TIMESTAMP.

enum class Dialect { SQLite, PostgreSQL };

// Value kinds of the columns.
enum class ColumnKind {
    Integer,   // INTEGER
    Text,      // VARCHAR(width)
    Number,    // DOUBLE PRECISION (SQLite REAL)
    Money,     // DOUBLE PRECISION (SQLite REAL), shown with two decimals
    Date,      // DATE (SQLite TEXT, ISO date)
    DateTime,  // TIMESTAMP (SQLite TEXT, ISO date and time)
    Flag,      // INTEGER, 1 yes / 0 no
    RichText,  // TEXT of any length (the _BLOB columns)
};

struct ColumnDef
{
    QString name;       // upper case, as the program spells it
    ColumnKind kind = ColumnKind::Text;
    int width = 0;      // characters, text kind only (0 otherwise)

    bool isText() const { return kind == ColumnKind::Text || kind == ColumnKind::RichText; }
    bool isNumeric() const
    {
        return kind == ColumnKind::Integer || kind == ColumnKind::Number
            || kind == ColumnKind::Money || kind == ColumnKind::Flag;
    }
    bool isTemporal() const { return kind == ColumnKind::Date || kind == ColumnKind::DateTime; }
};

// A reference from columns of one table to the primary key or a unique column set of
// another. Without cascade, a delete (or key change) that would orphan rows fails at
// once with the reference error (-530); with cascade, deleting the referenced row deletes
// the referring rows. Key changes never cascade.
struct ReferenceDef
{
    QString name;              // constraint name
    QStringList columns;       // of the referring table
    QString targetTable;
    QStringList targetColumns; // of the referenced table, same order
    bool cascadeDelete = false;
};

// A program-kept sort key beside a name column (data/SortKey.h): the database fills it
// on every insert and on every change of the name, from any program, so lists order by it.
struct SortKeyDef
{
    QString key; // the key column, "<name without _KEY>_SORT"
    QString name; // the name column it is made from
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;          // in the order the program selects them
    QStringList identity;              // the primary key; empty for TEMP_CUSTOMER
    QList<QStringList> uniques;        // further unique column sets (PROJECT_KEY)
    QList<ReferenceDef> references;
    // The orders a screen lists the table in, an index each: a long list then opens
    // without sorting every row, and a row far down is found without reading those
    // before it. Written with the name columns; a name with a sort key orders by the key
    // (ListOrderColumns).
    QList<QStringList> listOrders;
    QList<SortKeyDef> sortKeys;

    int indexOf(const QString &column) const;            // case-insensitive, -1 if none
    const ColumnDef *column(const QString &column) const; // case-insensitive, null if none
    QStringList columnNames() const;
    bool isIdentityColumn(const QString &column) const;
    // The sort key of a name column; empty when it has none.
    QString sortKeyOf(const QString &nameColumn) const;
    bool isSortKey(const QString &column) const;
};

struct ViewDef
{
    QString name;
    QList<ColumnDef> columns;  // in order; kinds and widths of the source columns
    QString select;            // the SELECT the view is defined by (both dialects)

    int indexOf(const QString &column) const;
    const ColumnDef *column(const QString &column) const;
    QStringList columnNames() const;
};

// The description, read-only. Tables in their documented order.
const QList<TableDef> &SchemaTables();
const QList<ViewDef> &SchemaViews();
// Case-insensitive look-ups; null when unknown.
const TableDef *FindTable(const QString &name);
const ViewDef *FindView(const QString &name);
// A column of a table or of a view; null when unknown.
const ColumnDef *FindColumn(const QString &table, const QString &column);
// The identity (primary key) columns of a table; empty when unknown or none.
QStringList IdentityColumns(const QString &table);
// Declared width of a text column; 0 when the column is not a text of fixed width.
int ColumnWidth(const QString &table, const QString &column);

Dialect DialectOf(const QSqlDatabase &db);
QString DialectName(Dialect dialect);
// The name under which the database's own catalogue knows a table or view: folded to
// lower case on PostgreSQL, unchanged on SQLite. Pass it to QSqlDatabase::record() and
// compare it with QSqlDatabase::tables(): Qt's PostgreSQL driver looks names up there
// case-sensitively, so db.record("CUSTOMER") is empty while db.record("customer") is not.
QString CatalogName(const QString &name, Dialect dialect);

// The column type of a column in a dialect ("VARCHAR(22)", "DOUBLE PRECISION", ...).
QString SqlType(const ColumnDef &column, Dialect dialect);
// The type a table declares for one of its columns: SqlType, and on PostgreSQL a sort key
// compares byte for byte (COLLATE "C") whatever the server's locale, as on SQLite.
QString ColumnSqlType(const TableDef &table, const ColumnDef &column, Dialect dialect);

// The sort key column of a name column: "_KEY" at its end becomes "_SORT" ("_SORT" is
// added to a name without it).
QString SortKeyColumnName(const QString &nameColumn);
// The columns of one of a table's list orders as the database orders them: each name
// column with a sort key replaced by the key, then the identity columns not yet in it, so
// the order is total. Empty when the table or order is unknown.
QStringList ListOrderColumns(const QString &table, int order = 0);
// "ORDER BY <ListOrderColumns>" for a list's SQL; the list selects the key columns too
// where it is read by position (a long list).
QString ListOrderBy(const QString &table, int order = 0);
// The statements that keep the sort keys (PostgreSQL: the key function, a trigger function
// and a trigger per table; SQLite: the fold table and two triggers per table). Each can run
// again on a database that has them: CREATE OR REPLACE, or a DROP ... IF EXISTS before.
QStringList SortKeyStatements(Dialect dialect);
// Lays out the sort keys' statements and, on SQLite, fills the fold table (values bound).
// CreateSchema and UpgradeSchema call it inside their transactions.
void LayOutSortKeys(QSqlDatabase db);
// Sets every row's sort keys from its names again: for rows written before the keys
// existed. Part of the upgrade.
void RefreshSortKeys(QSqlDatabase db);
// CREATE TABLE for one table (columns, primary key, uniques, references).
QString CreateTableStatement(const TableDef &table, Dialect dialect);
// CREATE VIEW for one view; the grant on it (PostgreSQL only, empty on SQLite).
QString CreateViewStatement(const ViewDef &view, Dialect dialect);
QString GrantViewStatement(const ViewDef &view, Dialect dialect);
// The three statements of the start-up view maintenance (drop, create, grant), without
// the grant on SQLite, which has none.
QStringList RecreateCustomerProjectViewStatements(Dialect dialect);

// Every statement that lays out an empty database, in order: tables (parents before
// children), indexes on reference columns, views, and on PostgreSQL the three selection
// functions and the grant on CUSTOMER_PROJECT_SELECTION_VIEW. The sort keys' statements
// follow them (SortKeyStatements, through LayOutSortKeys).
QStringList SchemaStatements(Dialect dialect);
// Lays out an empty database in one transaction and marks it "CONVERTED" (in the same
// transaction). AUTO_INCREMENT stays empty. Throws EDatabaseError on failure, leaving the
// database as it was.
void CreateSchema(QSqlDatabase db);

// The three selectable procedures. PostgreSQL has them as SQL functions
// SPECIES_SELECT(), POSE_SELECT(PASS_SPECIES), ACTION_SELECT(PASS_SPECIES, PASS_POSE);
// SQLite has no procedures, so there the same rows come from a plain select of the
// control tables. Either way the text below returns one column (SPECIES_KEY, POSE_KEY or
// ACTION_KEY), ordered by its sort key, and takes the named parameters :PASS_SPECIES and
// :PASS_POSE, so callers prepare it and bind the same way on both dialects.
enum class SelectionProcedure { Species, Pose, Action };
QString SelectionProcedureSql(SelectionProcedure procedure, Dialect dialect);
