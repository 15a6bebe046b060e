// Reading an ordered SQL dataset by position: where a Locate's row lies is asked of the
// database, and rows are read around it, so that a long list need not be read from the
// top. Positions hold while the rows do not move in the database; screens read their
// lists again after every post and delete.
//
// On PostgreSQL a list of one table in a total order is read in windows from its open on.
// Sent bare, its statement is planned for every row: the server sorts the whole table
// (or reads it all by index) before the first row arrives, ~200 ms for 20,000 customers,
// and the driver then streams the rest whether wanted or not. A window lets it plan for
// the rows asked (the list order's index, a few ms), and a window read to its end leaves
// its read connection free for the next; a half-read stream would have to be closed.
#include "data/SqlDataSet.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FieldValue.h"
#include "data/Schema.h"
#include "data/SqlParameters.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace {

bool IsAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

const QString SeekAlias = QStringLiteral("PLD_POSITIONED");

// The first window: the first page and the chunk Locate reads before asking for a place.
constexpr int FirstWindow = 100;
// From this far down, rows are read from the key of the row at the place (found in the
// order's index) rather than past every row before it, which OFFSET reads whole.
constexpr int FarDown = 1000;

// Binds the values of an order tuple as :PLD_T0..; false when one is NULL (it compares
// as nothing).
bool BindTuple(const std::vector<QVariant> &tuple, QStringList &places, QVariantMap &bindings)
{
    for (size_t i = 0; i < tuple.size(); ++i) {
        if (tuple[i].isNull())
            return false;
        const QString name = QStringLiteral("PLD_T%1").arg(i);
        places << QLatin1Char(':') + name;
        bindings.insert(name, tuple[i]);
    }
    return true;
}

} // namespace

TSqlDataSet::TOrderedSql TSqlDataSet::orderedText() const
{
    static const QRegularExpression orderBy(
        QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plainOrder(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)(\\s+ASC)?(\\s*,\\s*([A-Za-z_][A-Za-z0-9_]*)(\\s+ASC)?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    TOrderedSql result;
    qsizetype at = -1;
    for (QRegularExpressionMatchIterator it = orderBy.globalMatch(m_sql); it.hasNext();)
        at = it.next().capturedStart();
    if (at < 0)
        return result;
    // Static: asked on every seek and read by position, and compiling them costs more.
    static const QRegularExpression by(QStringLiteral("\\bBY\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString order = m_sql.mid(at).section(by, 1);
    if (!plainOrder.match(order).hasMatch())
        return result;
    QStringList columns;
    for (const QString &item : order.split(QLatin1Char(',')))
        columns << item.trimmed().section(spaces, 0, 0).toUpper();
    result.core = m_sql.left(at);
    result.order = QStringLiteral(" ORDER BY ") + columns.join(QStringLiteral(", "));
    result.orderColumns = columns;
    return result;
}

TSqlDataSet::TOrderedSql TSqlDataSet::orderedSql() const
{
    const TOrderedSql ordered = orderedText();
    // The outer statement sees only the columns the text selects.
    for (const QString &column : ordered.orderColumns) {
        if (!FindField(column) || FindField(column)->Calculated())
            return {};
    }
    return ordered;
}

// Windows read one after another meet end to end only when the order is total: rows
// that tie may come in another order in each statement. It is when the text reads one
// table and orders by its identity too (the schema's list orders do).
bool TSqlDataSet::readsInWindows(QSqlDatabase db) const
{
    return DialectOf(db) == Dialect::PostgreSQL && inTotalOrder();
}

bool TSqlDataSet::inTotalOrder() const
{
    static const QRegularExpression oneTable(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(\\bWHERE\\b.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const TOrderedSql ordered = orderedText();
    const QRegularExpressionMatch from = oneTable.match(ordered.core);
    if (!ordered.valid() || !from.hasMatch() || from.captured(1).toUpper() != TableName())
        return false;
    const QStringList identity = IdentityColumns(TableName());
    return !identity.isEmpty() && std::all_of(identity.cbegin(), identity.cend(), [&](const QString &column) {
        return ordered.orderColumns.contains(column.toUpper());
    });
}

std::vector<TDataSet::TFieldDef> TSqlDataSet::openWindows()
{
    // Each window is a statement of its own in autocommit: nothing stays open while the
    // list waits for the user. The next window goes on from the last row's order key, so
    // rows written meanwhile neither come twice nor go missing where windows meet.
    m_windowed = true;
    QSqlRecord record;
    std::vector<Values> rows = readRows(m_sql + QStringLiteral(" LIMIT %1").arg(FirstWindow), {}, -1, &record, true);
    noteOrderColumns(record);
    if (m_orderIndexes.empty()) {
        // Without the order's values nothing can be read on from a row: all at once.
        rows = readRows(m_sql, {}, -1, &record, true);
        m_windowSize = 0;
    } else {
        m_windowSize = int(rows.size()) < FirstWindow ? 0 : 2 * FirstWindow;
    }
    if (!rows.empty())
        m_lastWindowRow = rows.back();
    m_window.assign(rows.begin(), rows.end());
    return fieldDefs(record);
}

void TSqlDataSet::noteOrderColumns(const QSqlRecord &record)
{
    m_orderIndexes.clear();
    for (const QString &column : orderedText().orderColumns)
        m_orderIndexes.push_back(record.indexOf(column));
    if (std::find(m_orderIndexes.cbegin(), m_orderIndexes.cend(), -1) != m_orderIndexes.cend())
        m_orderIndexes.clear();
}

bool TSqlDataSet::fetchWindowRow(Values &values)
{
    while (m_window.empty() && m_windowSize > 0) {
        const std::vector<Values> rows = readRowsNextTo(m_lastWindowRow, true, m_windowSize, true);
        m_windowSize = int(rows.size()) < m_windowSize ? 0 : 2 * m_windowSize;
        if (!rows.empty())
            m_lastWindowRow = rows.back();
        for (const Values &row : rows) {
            if (!writtenHere(row))
                m_window.push_back(row);
        }
    }
    if (m_window.empty()) {
        m_atEnd = true;
        return false;
    }
    values = std::move(m_window.front());
    m_window.pop_front();
    return true;
}

bool TSqlDataSet::readsByKey() const
{
    return !m_orderIndexes.empty() && int(m_orderIndexes.size()) <= DataFieldCount();
}

std::vector<QVariant> TSqlDataSet::orderTuple(const Values &row) const
{
    std::vector<QVariant> tuple;
    for (const int index : m_orderIndexes) {
        const TFieldKind kind = index < DataFieldCount() ? DataField(index).Kind() : TFieldKind::Text;
        tuple.push_back(index < int(row.size()) ? ToKind(kind, row[size_t(index)]) : QVariant());
    }
    return tuple;
}

// Rows after (or before) a tuple in the list's order. PostgreSQL sorts NULL after every
// value, SQLite before; columns that are never NULL compare as one row value, which the
// order's index serves.
QString TSqlDataSet::keyComparison(const std::vector<QVariant> &tuple, bool after, QVariantMap &bindings) const
{
    const TOrderedSql ordered = orderedSql();
    const TableDef *table = FindTable(TableName());
    const bool nullsLast = DialectOf(database()) == Dialect::PostgreSQL;
    QStringList places;
    if (table && ordersByKey() && BindTuple(tuple, places, bindings)) {
        return QStringLiteral("(%1) %2 (%3)")
            .arg(ordered.orderColumns.join(QStringLiteral(", ")), after ? QStringLiteral(">") : QStringLiteral("<"),
                places.join(QStringLiteral(", ")));
    }
    QStringList alternatives;
    QStringList equalSoFar;
    for (size_t i = 0; i < tuple.size(); ++i) {
        const QString &column = ordered.orderColumns.at(qsizetype(i));
        const QString name = QStringLiteral("PLD_T%1").arg(i);
        bindings.insert(name, tuple[i]);
        QString beyond;
        if (tuple[i].isNull())
            beyond = (after == nullsLast) ? QStringLiteral("1 = 0") : column + QStringLiteral(" IS NOT NULL");
        else if (after == nullsLast)
            beyond = QStringLiteral("(%1 %2 :%3 OR %1 IS NULL)")
                         .arg(column, after ? QStringLiteral(">") : QStringLiteral("<"), name);
        else
            beyond = QStringLiteral("%1 %2 :%3").arg(column, after ? QStringLiteral(">") : QStringLiteral("<"), name);
        alternatives << QStringLiteral("(") + (equalSoFar + QStringList {beyond}).join(QStringLiteral(" AND "))
                + QStringLiteral(")");
        equalSoFar << (tuple[i].isNull() ? column + QStringLiteral(" IS NULL")
                                         : column + QStringLiteral(" = :") + name);
    }
    return QStringLiteral("(") + alternatives.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// Up to count rows next to a row in the list's order, nearest first when reading
// backwards; returned in the list's order.
std::vector<TDataSet::Values> TSqlDataSet::readRowsNextTo(
    const Values &row, bool after, int count, bool committed) const
{
    const TOrderedSql ordered = orderedText();
    QVariantMap bindings;
    const QString condition = keyComparison(orderTuple(row), after, bindings);
    const QString order = after
        ? ordered.order
        : QStringLiteral(" ORDER BY ") + ordered.orderColumns.join(QStringLiteral(" DESC, ")) + QStringLiteral(" DESC");
    std::vector<Values> rows = readRows(QStringLiteral("SELECT * FROM (") + ordered.core + QStringLiteral(") ")
            + SeekAlias + QStringLiteral(" WHERE ") + condition + order + QStringLiteral(" LIMIT %1").arg(count),
        bindings, DataFieldCount(), nullptr, committed);
    if (!after)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// The rows for places next to rows held, read on from those rows. When the read reaches
// the row held on the other side too, it must meet it exactly; nullopt when it does not.
std::optional<std::vector<TDataSet::Values>> TSqlDataSet::readRowsBetween(
    int position, int count, const TNeighbours &neighbours) const
{
    std::vector<Values> rows;
    if (neighbours.before) {
        rows = readRowsNextTo(*neighbours.before, true, count + (neighbours.after ? 1 : 0));
        if (!neighbours.after)
            return rows;
        if (int(rows.size()) != count + 1 || orderTuple(rows.back()) != orderTuple(*neighbours.after))
            return std::nullopt;
        rows.pop_back();
        return rows;
    }
    rows = readRowsNextTo(*neighbours.after, false, position == 0 ? count + 1 : count);
    if (int(rows.size()) != count)
        return std::nullopt;
    return rows;
}

bool TSqlDataSet::writtenHere(const Values &row) const
{
    if (m_written.isEmpty())
        return false;
    QStringList key;
    for (const QString &column : m_keyColumns) {
        const int index = dataFieldIndex(column);
        if (index < 0 || index >= int(row.size()))
            return false;
        key << row[size_t(index)].toString();
    }
    return m_written.contains(key.join(QChar(0x1f)));
}

void TSqlDataSet::noteWritten(const Values &values)
{
    if (!m_windowed)
        return;
    QStringList key;
    for (const QString &column : m_keyColumns) {
        const int index = dataFieldIndex(column);
        if (index < 0)
            return;
        key << ToKind(DataField(index).Kind(), values[size_t(index)]).toString();
    }
    m_written.insert(key.join(QChar(0x1f)));
}

void TSqlDataSet::inOnePicture(const std::function<void()> &reads) const
{
    TReadConnection lease = TReadConnection::Acquire(database());
    const bool postgres = DialectOf(database()) == Dialect::PostgreSQL;
    ExecSql(lease.database(),
        postgres ? QStringLiteral("START TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")
                 : QStringLiteral("BEGIN"));
    m_picture = &lease;
    try {
        reads();
    } catch (...) {
        m_picture = nullptr;
        QSqlQuery(lease.database()).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    m_picture = nullptr;
    ExecSql(lease.database(), QStringLiteral("COMMIT"));
    lease.Release(true);
}

QString TSqlDataSet::RowIdentityFields() const
{
    return readsByKey() ? orderedText().orderColumns.join(QLatin1Char(';')) : QString();
}

// The condition a row must meet to match one locate value, as KeyMatcher compares it;
// empty when the database cannot compare it the same way.
QString TSqlDataSet::seekCondition(
    const TField &field, const QVariant &value, TLocateOptions options, int index, QVariantMap &bindings) const
{
    const QString name = QStringLiteral("PLD_V%1").arg(index);
    const bool partial = options.testFlag(loPartialKey);
    const bool anyCase = options.testFlag(loCaseInsensitive);
    if (field.Kind() == TFieldKind::Integer && !partial) {
        bool ok = false;
        const QVariant number = ToKind(TFieldKind::Integer, value, &ok);
        if (!ok)
            return {};
        bindings.insert(name, number);
        return field.FieldName() + QStringLiteral(" = :") + name;
    }
    if (field.Kind() != TFieldKind::Text)
        return {};
    const QString text = value.toString();
    if (anyCase && !IsAscii(text))
        return {}; // the database folds only plain letters
    bindings.insert(name, text);
    if (partial && !anyCase && isSortKey(field))
        return sortKeyPrefixCondition(field, text, index, bindings);
    const QString column
        = partial ? QStringLiteral("SUBSTR(%1, 1, %2)").arg(field.FieldName()).arg(text.size()) : field.FieldName();
    return anyCase ? QStringLiteral("UPPER(%1) = UPPER(:%2)").arg(column, name)
                   : column + QStringLiteral(" = :") + name;
}

bool TSqlDataSet::isSortKey(const TField &field) const
{
    const TableDef *table = FindTable(TableName());
    return table && table->isSortKey(field.FieldName());
}

// Sort keys compare byte for byte on both dialects, so the keys beginning with a text lie
// in one range of their index: the first of them is read without scanning those before.
QString TSqlDataSet::sortKeyPrefixCondition(
    const TField &field, const QString &prefix, int index, QVariantMap &bindings) const
{
    const QString name = QStringLiteral("PLD_V%1").arg(index);
    const QString end = QStringLiteral("PLD_E%1").arg(index);
    bindings.insert(end, prefix + QString(QChar::highSurrogate(0x10FFFF)) + QChar::lowSurrogate(0x10FFFF));
    return QStringLiteral("(%1 >= :%2 AND %1 < :%3 AND SUBSTR(%1, 1, %4) = :%2)")
        .arg(field.FieldName(), name, end)
        .arg(prefix.size());
}

int TSqlDataSet::SeekPosition(const QList<TField *> &fields, const QVariantList &values, TLocateOptions options)
{
    // Rows read so far come from the forward read; a transaction that has written would
    // count rows that read never saw.
    if (!Active() || m_readThroughMain || MustReadThroughConnection(database()))
        return -2;
    const TOrderedSql ordered = orderedSql();
    if (!ordered.valid())
        return -2;
    QVariantMap bindings;
    QStringList conditions;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i]->Calculated() || values[i].isNull())
            return -2;
        const QString condition = seekCondition(*fields[i], values[i], options, i, bindings);
        if (condition.isEmpty())
            return -2;
        conditions << condition;
    }
    const QString from = QStringLiteral(" FROM (") + ordered.core + QStringLiteral(") ") + SeekAlias;
    const QString columns = ordered.orderColumns.join(QStringLiteral(", "));
    try {
        int position = -2;
        inOnePicture([&] { position = seekInPicture(ordered, from, columns, conditions, bindings); });
        return position;
    } catch (const EDatabaseError &e) {
        // The rows are read from the top instead, which is slow on a long list: say why.
        AddLine(QStringLiteral("*** ERROR *** ") + exceptionMessage(e));
        return -2;
    }
}

// The first row matching and the number of rows before it, read in one snapshot.
int TSqlDataSet::seekInPicture(const TOrderedSql &ordered, const QString &from, const QString &columns,
    const QStringList &conditions, const QVariantMap &bindings)
{
    const std::vector<Values> first = readRows(QStringLiteral("SELECT ") + columns + from + QStringLiteral(" WHERE ")
            + conditions.join(QStringLiteral(" AND ")) + ordered.order + QStringLiteral(" LIMIT 1"),
        bindings, int(ordered.orderColumns.size()));
    if (first.empty())
        return -1;
    // Typing on in a box mostly finds the same row again: its place is known.
    if (m_anchor.position >= 0 && m_anchor.tuple == first.front())
        return m_anchor.position;
    // Rows sorting before the first match come before it; a NULL compares as nothing,
    // so the count can only fall short, never overshoot.
    QStringList places;
    QVariantMap tuple;
    if (!BindTuple(first.front(), places, tuple))
        return -2;
    const std::vector<Values> count = readRows(QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" WHERE (")
            + columns + QStringLiteral(") < (") + places.join(QStringLiteral(", ")) + QStringLiteral(")"),
        tuple, 1);
    if (count.empty())
        return -2;
    const int position = count.front().front().toInt();
    m_anchor = ordersByKey() ? TAnchor {first.front(), position} : TAnchor {};
    return position;
}

bool TSqlDataSet::FetchRowsAt(int position, int count, const TNeighbours &neighbours, std::vector<Values> &rows)
{
    if (!orderedSql().valid() || count <= 0)
        return false;
    if (!readsByKey() || (!neighbours.before && !neighbours.after)) {
        rows = readRowsAt(position, count);
        return true;
    }
    if (std::optional<std::vector<Values>> read = readRowsBetween(position, count, neighbours)) {
        rows = std::move(*read);
        return true;
    }
    rows.clear();
    ListChanged();
    return true;
}

std::vector<TDataSet::Values> TSqlDataSet::readRowsAt(int position, int count, bool committed) const
{
    // A window goes on in the list's own snapshot; the anchor was placed in the latest.
    if (!committed && DialectOf(database()) == Dialect::PostgreSQL) {
        if (std::optional<std::vector<Values>> rows = readRowsNearAnchor(position, count))
            return *rows;
    }
    if (position >= FarDown && DialectOf(database()) == Dialect::PostgreSQL) {
        if (std::optional<std::vector<Values>> rows = readRowsFromBoundary(position, count, committed))
            return *rows;
    }
    return readRows(m_sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(position), {}, DataFieldCount(),
        nullptr, committed);
}

// The row at the place gives the boundary tuple, read from the order's index alone; rows
// before it are those sorting lower plus the ties at its start, which the read skips.
// Only for orders of the table's identity and sort keys, which the database keeps from
// being NULL: a row holding a NULL compares as nothing and would be missed.
std::optional<std::vector<TDataSet::Values>> TSqlDataSet::readRowsFromBoundary(
    int position, int count, bool committed) const
{
    const TOrderedSql ordered = orderedSql();
    const TableDef *table = FindTable(TableName());
    if (!ordered.valid() || !table)
        return std::nullopt;
    for (const QString &column : ordered.orderColumns) {
        if (!table->isIdentityColumn(column) && !table->isSortKey(column))
            return std::nullopt;
    }
    const QString from = QStringLiteral(" FROM (") + ordered.core + QStringLiteral(") ") + SeekAlias;
    const QString columns = ordered.orderColumns.join(QStringLiteral(", "));
    const std::vector<Values> boundary = readRows(
        QStringLiteral("SELECT ") + columns + from + ordered.order + QStringLiteral(" LIMIT 1 OFFSET %1").arg(position),
        {}, int(ordered.orderColumns.size()), nullptr, committed);
    if (boundary.empty())
        return std::vector<Values>();
    QStringList places;
    QVariantMap tuple;
    if (!BindTuple(boundary.front(), places, tuple))
        return std::nullopt;
    const QString tupleText = QStringLiteral("(") + places.join(QStringLiteral(", ")) + QStringLiteral(")");
    const std::vector<Values> before = readRows(QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" WHERE (")
            + columns + QStringLiteral(") < ") + tupleText,
        tuple, 1, nullptr, committed);
    const qlonglong ties = position - (before.empty() ? 0 : before.front().front().toLongLong());
    if (before.empty() || ties < 0)
        return std::nullopt;
    return readRows(QStringLiteral("SELECT *") + from + QStringLiteral(" WHERE (") + columns + QStringLiteral(") >= ")
            + tupleText + ordered.order + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(ties),
        tuple, DataFieldCount(), nullptr, committed);
}

// A total order of the table's own columns that are never NULL: every row has its own
// tuple, and each compares with every other, so rows can be counted from any of them.
bool TSqlDataSet::ordersByKey() const
{
    const TableDef *table = FindTable(TableName());
    const TOrderedSql ordered = orderedSql();
    if (!table || !ordered.valid() || !inTotalOrder())
        return false;
    return std::all_of(ordered.orderColumns.cbegin(), ordered.orderColumns.cend(),
        [&](const QString &column) { return table->isIdentityColumn(column) || table->isSortKey(column); });
}

// The rows at the places asked, read from the anchor's key in one statement: those before
// it backwards down the order's index, those from it forwards, so no index entries are
// skipped beyond the distance between the place asked and the anchor.
std::optional<std::vector<TDataSet::Values>> TSqlDataSet::readRowsNearAnchor(int position, int count) const
{
    const int anchor = m_anchor.position;
    const int end = position + count;
    if (anchor < 0 || position > anchor + FarDown || end < anchor - FarDown || !ordersByKey())
        return std::nullopt;
    QStringList places;
    QVariantMap tuple;
    if (!BindTuple(m_anchor.tuple, places, tuple))
        return std::nullopt;
    const TOrderedSql ordered = orderedSql();
    const QString from = QStringLiteral(" FROM (") + ordered.core + QStringLiteral(") ") + SeekAlias;
    const QString where = QStringLiteral(" WHERE (") + ordered.orderColumns.join(QStringLiteral(", "))
        + QStringLiteral(") %1 (") + places.join(QStringLiteral(", ")) + QStringLiteral(")");
    QStringList parts;
    if (position < anchor) {
        const int last = std::min(end, anchor);
        parts << QStringLiteral("(SELECT *") + from + where.arg(QLatin1Char('<')) + QStringLiteral(" ORDER BY ")
                + ordered.orderColumns.join(QStringLiteral(" DESC, ")) + QStringLiteral(" DESC")
                + QStringLiteral(" LIMIT %1 OFFSET %2)").arg(last - position).arg(anchor - last);
    }
    if (end > anchor) {
        const int first = std::max(position, anchor);
        parts << QStringLiteral("(SELECT *") + from + where.arg(QStringLiteral(">=")) + ordered.order
                + QStringLiteral(" LIMIT %1 OFFSET %2)").arg(end - first).arg(first - anchor);
    }
    return readRows(QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL "))
            + QStringLiteral(") PLD_NEAR") + ordered.order,
        tuple, DataFieldCount());
}

std::vector<TDataSet::Values> TSqlDataSet::readRows(
    const QString &sql, const QVariantMap &extra, int columns, QSqlRecord *record, bool committed) const
{
    try {
        return readRowsOnce(sql, extra, columns, record, committed);
    } catch (const EDatabaseError &e) {
        // A read connection the server dropped while it was idle: once more on a new one.
        if (!e.serverUnreachable() || m_picture)
            throw;
        CloseReadConnections(m_connectionName); // all idle ones are from before
        return readRowsOnce(sql, extra, columns, record, committed);
    }
}

std::vector<TDataSet::Values> TSqlDataSet::readRowsOnce(
    const QString &sql, const QVariantMap &extra, int columns, QSqlRecord *record, bool committed) const
{
    // Inside a transaction that has written, only the connection itself sees its rows.
    const QSqlDatabase main = database();
    TReadConnection own;
    if (!m_picture && (committed || !MustReadThroughConnection(main)))
        own = TReadConnection::Acquire(main);
    const TReadConnection *reader = m_picture ? m_picture : own.isNull() ? nullptr : &own;
    QSqlDatabase db = reader ? reader->database() : main;
    std::vector<Values> rows;
    {
        const TSqlWithParameters parsed = ParseSqlParameters(sql);
        // A row read again after every post: its statement is kept with the read connection.
        const bool kept = !parsed.names.isEmpty() && reader;
        bool ok = true;
        std::shared_ptr<QSqlQuery> statement;
        if (kept) {
            statement = reader->PreparedStatement(parsed.sql, &ok);
        } else {
            statement = std::make_shared<QSqlQuery>(db);
            statement->setForwardOnly(true);
        }
        QSqlQuery &query = *statement;
        if (parsed.names.isEmpty()) {
            // Nothing to bind: sent at once, without the driver's prepare and release trips.
            ok = query.exec(parsed.sql);
        } else {
            ok = ok && (kept || query.prepare(parsed.sql));
            for (int i = 0; ok && i < parsed.names.size(); ++i) {
                const QString &name = parsed.names.at(i);
                query.bindValue(i, ToDatabase(extra.contains(name) ? extra.value(name) : boundParamValue(name)));
            }
            ok = ok && query.exec();
        }
        if (ok && columns < 0) {
            *record = query.record();
            columns = int(record->count());
        }
        while (ok && query.next()) {
            Values values(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i)
                values[size_t(i)] = query.value(i);
            rows.push_back(std::move(values));
        }
        if (!ok || query.lastError().isValid()) {
            const QSqlError error = query.lastError();
            if (kept)
                reader->DropStatement(parsed.sql);
            throw EDatabaseError::fromSqlError(error, db.driverName(), Name());
        }
        query.finish();
    }
    if (!own.isNull())
        own.Release(true);
    return rows;
}
