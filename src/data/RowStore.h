#pragma once

#include <QByteArray>
#include <QVariant>

#include <vector>

// The rows a dataset has fetched. Each row is packed into one byte array (texts as
// UTF-8, numbers and dates as plain binary), a fraction of the memory a list of
// QVariants takes, so a few hundred thousand cached rows stay affordable. Every row
// carries an id that stays with it while it is cached, which is what a bookmark holds.
//
// A row can also be a hole: a place whose values have not been read yet (rows read by
// position, around a row found far down a list). A hole's values read as NULL.
//
// Values must already be in their kind's representation (see ToKind): QString,
// qlonglong, double, QDate, QDateTime, QByteArray or NULL; any other type is refused
// (EPelidor) and the store is left as it was.
class TRowStore
{
public:
    using Values = std::vector<QVariant>;

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    void clear() { m_rows.clear(); }

    void append(const Values &values);
    void insert(int row, const Values &values);
    void replace(int row, const Values &values); // keeps the row's id
    void remove(int row);

    void appendHoles(int count);
    bool isLoaded(int row) const { return m_rows[size_t(row)].loaded; }
    void fill(int row, const Values &values); // a hole gets its values; keeps the id
    // The run of holes around a hole: its first row, and the row after its last.
    int holeRunStart(int row) const;
    int holeRunEnd(int row) const;

    Values values(int row) const;
    QVariant value(int row, int column) const;

    quint64 id(int row) const { return m_rows[size_t(row)].id; }
    int indexOfId(quint64 id) const; // -1 when the row is no longer cached

    static QByteArray pack(const Values &values);
    static Values unpack(const QByteArray &packed);
    static QVariant unpackColumn(const QByteArray &packed, int column);

private:
    struct Row
    {
        quint64 id;
        QByteArray packed;
        bool loaded = true;
    };
    std::vector<Row> m_rows;
    quint64 m_nextId = 1;
};
