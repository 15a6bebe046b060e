// Reading an ordered SQL dataset by position: where a Locate's row lies is asked of the
// database, and rows are read around it, so that a long list need not be read from the
// top. Positions hold while the rows do not move in the database; screens read their
// lists again after every post and delete.
#include "data/SqlDataSet.h"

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

} // namespace

TSqlDataSet::TOrderedSql TSqlDataSet::orderedSql() const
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
    const QString order = m_sql.mid(at).section(
        QRegularExpression(QStringLiteral("\\bBY\\b"), QRegularExpression::CaseInsensitiveOption), 1);
    if (!plainOrder.match(order).hasMatch())
        return result;
    QStringList columns;
    for (const QString &item : order.split(QLatin1Char(','))) {
        const QString column = item.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
        // The outer statement sees only the columns the text selects.
        if (!FindField(column) || FindField(column)->Calculated())
            return result;
        columns << column;
    }
    result.core = m_sql.left(at);
    result.order = QStringLiteral(" ORDER BY ") + columns.join(QStringLiteral(", "));
    result.orderColumns = columns;
    return result;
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
        const std::vector<Values> first
            = readRows(QStringLiteral("SELECT ") + columns + from + QStringLiteral(" WHERE ")
                    + conditions.join(QStringLiteral(" AND ")) + ordered.order + QStringLiteral(" LIMIT 1"),
                bindings, int(ordered.orderColumns.size()));
        if (first.empty())
            return -1;
        // Rows sorting before the first match come before it; a NULL compares as nothing,
        // so the count can only fall short, never overshoot.
        QStringList places;
        QVariantMap tuple;
        for (int i = 0; i < ordered.orderColumns.size(); ++i) {
            if (first.front()[size_t(i)].isNull())
                return -2;
            places << QStringLiteral(":PLD_T%1").arg(i);
            tuple.insert(QStringLiteral("PLD_T%1").arg(i), first.front()[size_t(i)]);
        }
        const std::vector<Values> count = readRows(QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" WHERE (")
                + columns + QStringLiteral(") < (") + places.join(QStringLiteral(", ")) + QStringLiteral(")"),
            tuple, 1);
        return count.empty() ? -2 : count.front().front().toInt();
    } catch (const EDatabaseError &e) {
        // The rows are read from the top instead, which is slow on a long list: say why.
        AddLine(QStringLiteral("*** ERROR *** ") + exceptionMessage(e));
        return -2;
    }
}

bool TSqlDataSet::FetchRowsAt(int position, int count, std::vector<Values> &rows)
{
    if (!orderedSql().valid() || count <= 0)
        return false;
    rows = readRows(m_sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(position), {}, DataFieldCount());
    return true;
}

std::vector<TDataSet::Values> TSqlDataSet::readRows(const QString &sql, const QVariantMap &extra, int columns) const
{
    // Inside a transaction that has written, only the connection itself sees its rows.
    const QSqlDatabase main = database();
    TReadConnection reader;
    if (!MustReadThroughConnection(main))
        reader = TReadConnection::Acquire(main);
    QSqlDatabase db = reader.isNull() ? main : reader.database();
    std::vector<Values> rows;
    {
        const TSqlWithParameters parsed = ParseSqlParameters(sql);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        bool ok = query.prepare(parsed.sql);
        for (int i = 0; ok && i < parsed.names.size(); ++i) {
            const QString &name = parsed.names.at(i);
            query.bindValue(i, ToDatabase(extra.contains(name) ? extra.value(name) : boundParamValue(name)));
        }
        ok = ok && query.exec();
        while (ok && query.next()) {
            Values values(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i)
                values[size_t(i)] = query.value(i);
            rows.push_back(std::move(values));
        }
        if (!ok || query.lastError().isValid())
            throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), Name());
    }
    if (!reader.isNull())
        reader.Release(true);
    return rows;
}
