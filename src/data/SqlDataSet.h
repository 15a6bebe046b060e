#pragma once

#include "data/DataSet.h"
#include "data/ReadConnections.h"
#include "data/SqlParameters.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

// A dataset over an SQL text with :NAME parameters, always bound, never pasted in.
// Parameters not given a value take the value of the master source's field of the same
// name (in that field's type), or NULL while the master has no current row.
//
// Rows are read forward only, in chunks, through a read connection of their own (see
// ReadConnections.h), so a large result costs little until it is scrolled through and
// never stands in the way of writes. On PostgreSQL a text of one table ordered by plain
// columns and its identity is read in windows instead, each a statement of its own with
// LIMIT read to its end, each window from the order key of the last row before it: the
// server plans a bare statement for all its rows, sorting them before sending the first,
// one left half read costs its connection, and no transaction stays open while the list
// does (SqlDataSetPositions.cpp). A text ending in ORDER BY plain columns of its own
// select list can also be read by position (SqlDataSetPositions.cpp): Locate asks the
// database where its row lies and reads the rows around it; with an index on the order
// (the schema's list orders) that costs a few milliseconds however far down it is. Rows
// read later next to rows already held are read on from those rows' keys, so rows
// another workstation inserts or deletes meanwhile never show twice or go missing: where
// the rows no longer meet, the list is read again.
//
// A dataset opened with RequestLive set writes to its TableName (taken from the first
// FROM of its SQL when not set) through INSERT, UPDATE and DELETE statements. Only the
// table's own columns are written; an update writes the columns that changed. Update and
// delete find the row by its KeyFields (the table's identity when not set) with the
// values the row had when it was read, so a key column can be changed too. Both are
// optimistic: an update also needs the columns it changes, a delete every column read,
// to hold the values read; otherwise the write is refused (EWriteConflict). The switch
// counts from the next open: the data module sets it in BeforeOpen.
class TSqlDataSet : public TDataSet
{
    Q_OBJECT
public:
    explicit TSqlDataSet(const QString &name, QObject *parent = nullptr);
    ~TSqlDataSet() override;

    const QString &SQL() const { return m_sql; }
    // Closes the dataset when it is open.
    void SetSQL(const QString &sql);

    // Parameter names of the SQL text, upper case, each once, in order.
    QStringList ParamNames() const;
    void SetParamValue(const QString &name, const QVariant &value);
    QVariant ParamValue(const QString &name) const;
    void ClearParamValues() { m_paramValues.clear(); }

    const QString &ConnectionName() const { return m_connectionName; }
    void SetConnectionName(const QString &name) { m_connectionName = name; }
    QString TableName() const;
    void SetTableName(const QString &table) { m_tableName = table.toUpper(); }
    const QString &KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString &keyFields) { m_keyFields = keyFields; }
    bool RequestLive() const { return m_requestLive; }
    void SetRequestLive(bool live) { m_requestLive = live; }
    bool CanModify() const override { return Active() && m_live; }

protected:
    std::vector<TFieldDef> OpenCursor() override;
    bool FetchRow(Values &values) override;
    void CloseCursor() override;
    bool FetchAllOnOpen() const override { return m_readThroughMain; }
    void WriteInsert(const Values &values) override;
    void WriteUpdate(const Values &original, const Values &values) override;
    void WriteDelete(const Values &original) override;
    void WriteUnit(const std::function<void()> &write) override;
    bool ReadRowAgain(const Values &row, Values &stored) override;
    int SeekPosition(const QList<TField *> &fields, const QVariantList &values, TLocateOptions options) override;
    bool FetchRowsAt(int position, int count, const TNeighbours &neighbours, std::vector<Values> &rows) override;
    QString RowIdentityFields() const override;

private:
    // An SQL text ending in ORDER BY plain columns, split into the statement before the
    // order and those columns; empty when the text is not of that form.
    struct TOrderedSql
    {
        QString core;
        QStringList orderColumns;
        QString order;
        bool valid() const { return !orderColumns.isEmpty(); }
    };
    // The text's own order, whether or not its columns are selected; orderedSql() only
    // when they are, as comparisons by position need.
    TOrderedSql orderedText() const;
    TOrderedSql orderedSql() const;
    // One table read in a total order (its identity among the order's columns).
    bool inTotalOrder() const;
    bool readsInWindows(QSqlDatabase db) const;
    // Where the order's columns are among those read, for reading on from a row.
    void noteOrderColumns(const QSqlRecord &record);
    std::vector<TFieldDef> openWindows();
    bool fetchWindowRow(Values &values);
    // Reading on from rows held, by their order key: possible when the order is total and
    // its columns are read.
    bool readsByKey() const;
    std::vector<QVariant> orderTuple(const Values &row) const;
    QString keyComparison(const std::vector<QVariant> &tuple, bool after, QVariantMap &bindings) const;
    std::vector<Values> readRowsNextTo(const Values &row, bool after, int count, bool committed = false) const;
    std::optional<std::vector<Values>> readRowsBetween(int position, int count, const TNeighbours &neighbours) const;
    bool writtenHere(const Values &row) const;
    void noteWritten(const Values &values);
    int seekInPicture(const TOrderedSql &ordered, const QString &from, const QString &columns,
        const QStringList &conditions, const QVariantMap &bindings);
    // Runs reads in one snapshot of one read connection, committed when they are done.
    void inOnePicture(const std::function<void()> &reads) const;
    // committed: through a read connection even inside a transaction that has written, as
    // a window continuing the list's read must (it must not see rows the list never had).
    std::vector<Values> readRowsAt(int position, int count, bool committed = false) const;
    std::optional<std::vector<Values>> readRowsFromBoundary(int position, int count, bool committed) const;
    bool ordersByKey() const;
    std::optional<std::vector<Values>> readRowsNearAnchor(int position, int count) const;
    QString seekCondition(
        const TField &field, const QVariant &value, TLocateOptions options, int index, QVariantMap &bindings) const;
    bool isSortKey(const TField &field) const;
    QString sortKeyPrefixCondition(const TField &field, const QString &prefix, int index, QVariantMap &bindings) const;
    // Runs a statement of this dataset's parameters (and extra ones) on a read connection;
    // the rows' first columns values each (every column when columns < 0, the result's
    // columns then described in *record).
    std::vector<Values> readRows(const QString &sql, const QVariantMap &extra, int columns,
        QSqlRecord *record = nullptr, bool committed = false) const;
    std::vector<Values> readRowsOnce(
        const QString &sql, const QVariantMap &extra, int columns, QSqlRecord *record, bool committed) const;

    QSqlDatabase database() const;
    QVariant boundParamValue(const QString &name) const;
    void execQuery(QSqlDatabase db);
    std::vector<TFieldDef> fieldDefs(const QSqlRecord &record) const;
    void prepareWriting(const std::vector<TFieldDef> &defs);
    void releaseCursor();

    QString keyCondition(const Values &original, QVariantList &bindings) const;
    int dataFieldIndex(const QString &name) const;
    void execWrite(const QString &sql, const QVariantList &bindings, bool oneRow) const;

    QString m_sql;
    TSqlWithParameters m_parsedSql; // parsed once per statement, not per open
    QStringList m_paramOrder;
    QHash<QString, QVariant> m_paramValues;
    QString m_connectionName;
    QString m_tableName;
    QString m_keyFields;
    bool m_requestLive = false;

    // Per open.
    bool m_live = false;
    bool m_readThroughMain = false;
    bool m_atEnd = false;
    QSet<QString> m_tableColumns;
    QStringList m_keyColumns;
    // Reading in windows: the rows read and not yet handed out, the last row read, from
    // whose order key the next window is read, and its size (each twice the last); no
    // next window once one came back short.
    bool m_windowed = false;
    std::deque<Values> m_window;
    Values m_lastWindowRow;
    int m_windowSize = 0;
    // Where the order's columns are among those read; empty when some are not read.
    std::vector<int> m_orderIndexes;
    // The identity of the rows this dataset wrote since it was opened: a later window
    // does not bring them again.
    QSet<QString> m_written;
    // The read connection of inOnePicture while it runs.
    mutable const TReadConnection *m_picture = nullptr;
    // The row the last seek found, by its order tuple and its place: the rows around it
    // are read from that key instead of looking the place up again. Dropped at every open
    // and write, which may move rows.
    struct TAnchor
    {
        std::vector<QVariant> tuple;
        int position = -1;
    };
    TAnchor m_anchor;
    TReadConnection m_reader; // declared before the query: outlives it
    std::shared_ptr<QSqlQuery> m_query; // may be kept by the read connection
};

// The connection is about to close: closes its open SQL datasets (with their events)
// and its read connections. CloseDatabase calls it.
void CloseConnectionDataSets(const QString &connectionName);

// A condition that the column holds the value bound at the marker ("?" or ":NAME"), NULL
// matching NULL; dates compare as dates on SQLite, which keeps them as text.
QString HoldsValueCondition(QSqlDatabase db, const QString &column, TFieldKind kind, const QString &marker);
