/*
 * Packs each row's values into one byte string: a one-byte tag per value, followed by fixed-width
 * machine-order binary for numbers and dates, or by a variable-length size and the bytes for text
 * and blobs. Reader walks that string in order, so reading one column means skipping every column
 * before it. TRowStore keeps the packed rows in a vector, each with an id from a counter that
 * starts at 1 and is never reused. Holes are unloaded rows with an empty byte string, which
 * unpacks to no values.
 */
#include "data/RowStore.h"

#include "trace/Exceptions.h"

#include <QDate>
#include <QDateTime>

#include <cstring>

namespace {

// The tag is the first byte of each packed value, and Reader switches on these numeric values
// directly.
enum Tag : char { Null, Integer, Double, Text, Date, DateTime, Bytes };

// Copies the value's bytes in machine order; Reader::get reads them back the same way, so a packed
// row is only meaningful within the process that packed it.
template <typename T> void put(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Seven bits per byte, low bits first, with the high bit set on every byte but the last. For
// example, 300 (0x12C) is written as 0xAC (44 with the high bit) followed by 0x02; lengths under
// 128 take a single byte.
void putLength(QByteArray &out, quint32 length)
{
    while (length >= 0x80) {
        out.append(char(length | 0x80));
        length >>= 7;
    }
    out.append(char(length));
}

// Null is tested before the type, so a null of any type packs as the bare Null tag. Integers are
// accepted only as LongLong; an int QVariant falls to the default case and throws.
void putValue(QByteArray &out, const QVariant &value)
{
    if (value.isNull()) {
        out.append(Null);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
        out.append(Integer);
        put<qint64>(out, value.toLongLong());
        return;
    case QMetaType::Double:
        out.append(Double);
        put<double>(out, value.toDouble());
        return;
    case QMetaType::QDate:
        out.append(Date);
        put<qint64>(out, value.toDate().toJulianDay());
        return;
    // Twelve bytes follow the tag: the Julian day, then milliseconds since midnight. No time zone
    // is stored, so the value comes back in local time.
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        out.append(DateTime);
        put<qint64>(out, dateTime.date().toJulianDay());
        put<qint32>(out, dateTime.time().msecsSinceStartOfDay());
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        out.append(Bytes);
        putLength(out, quint32(bytes.size()));
        out.append(bytes);
        return;
    }
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        out.append(Text);
        putLength(out, quint32(utf8.size()));
        out.append(utf8);
        return;
    }
    default:
        // Stored as text it would come back as another kind; ToKind converts first.
        throw EPelidor(QStringLiteral("A row cannot hold a value of type %1.").arg(QLatin1String(value.typeName())));
    }
}

// Walks the packed values of one row.
class Reader
{
public:
    explicit Reader(const QByteArray &packed) : m_at(packed.constData()), m_end(packed.constData() + packed.size()) { }

    bool atEnd() const { return m_at >= m_end; }

    // Advances past one value using the widths put wrote: 8 bytes for integer, double and date, 12
    // for date-time, and the varint plus that many bytes for text and bytes. A Null or unknown tag
    // costs only its tag byte.
    void skip()
    {
        if (atEnd())
            return;
        switch (*m_at++) {
        case Integer:
        case Double:
        case Date:
            m_at += 8;
            break;
        case DateTime:
            m_at += 12;
            break;
        case Text:
        case Bytes:
            m_at += length();
            break;
        default:
            break;
        }
    }

    // Past the end it returns an invalid QVariant, which is how a column beyond a row's count, or
    // any column of a hole, reads. A Null tag also comes back invalid, through the default case.
    QVariant read()
    {
        if (atEnd())
            return QVariant();
        switch (*m_at++) {
        case Integer:
            return QVariant(qlonglong(get<qint64>()));
        case Double:
            return QVariant(get<double>());
        case Date:
            return QVariant(QDate::fromJulianDay(get<qint64>()));
        case DateTime: {
            // The date is read in its own statement, so it is taken before the time, in the order
            // put wrote them.
            const QDate date = QDate::fromJulianDay(get<qint64>());
            return QVariant(QDateTime(date, QTime::fromMSecsSinceStartOfDay(get<qint32>())));
        }
        case Text: {
            const quint32 size = length();
            const QString text = QString::fromUtf8(m_at, qsizetype(size));
            m_at += size;
            return QVariant(text);
        }
        case Bytes: {
            const quint32 size = length();
            const QByteArray bytes(m_at, qsizetype(size));
            m_at += size;
            return QVariant(bytes);
        }
        default:
            return QVariant();
        }
    }

private:
    // memcpy is used because m_at may not be aligned for T.
    template <typename T> T get()
    {
        T value;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }

    // Decodes putLength's varint: each byte adds its low seven bits at the next higher position,
    // until a byte without the high bit ends the value.
    quint32 length()
    {
        quint32 result = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = quint8(*m_at++);
            result |= quint32(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return result;
        }
    }

    const char *m_at;
    const char *m_end;
};

} // namespace

QByteArray TRowStore::pack(const Values &values)
{
    // Rows are built in one buffer that keeps its capacity, then copied out at their
    // exact size: one allocation per row. Datasets live on the window thread only.
    static QByteArray buffer;
    buffer.resize(0);
    // When putValue throws partway through, only the static buffer holds the partial row, and
    // nothing reaches m_rows.
    for (const QVariant &value : values)
        putValue(buffer, value);
    return QByteArray(buffer.constData(), buffer.size());
}

TRowStore::Values TRowStore::unpack(const QByteArray &packed)
{
    Values values;
    Reader reader(packed);
    while (!reader.atEnd())
        values.push_back(reader.read());
    return values;
}

// The cost grows with the column number: reading column 5 first skips five values.
QVariant TRowStore::unpackColumn(const QByteArray &packed, int column)
{
    Reader reader(packed);
    for (int i = 0; i < column; ++i)
        reader.skip();
    return reader.read();
}

// Ids come from m_nextId, so a row inserted anywhere gets a higher id than every row made before
// it.
void TRowStore::append(const Values &values)
{
    m_rows.push_back(Row {m_nextId++, pack(values), true});
}

void TRowStore::insert(int row, const Values &values)
{
    m_rows.insert(m_rows.begin() + row, Row {m_nextId++, pack(values), true});
}

void TRowStore::replace(int row, const Values &values)
{
    m_rows[size_t(row)].packed = pack(values);
    m_rows[size_t(row)].loaded = true;
}

void TRowStore::remove(int row)
{
    m_rows.erase(m_rows.begin() + row);
}

// Each hole gets its own id immediately, so a bookmark can name it before fill gives it values.
void TRowStore::appendHoles(int count)
{
    for (int i = 0; i < count; ++i)
        m_rows.push_back(Row {m_nextId++, QByteArray(), false});
}

void TRowStore::fill(int row, const Values &values)
{
    Row &target = m_rows[size_t(row)];
    target.packed = pack(values);
    target.loaded = true;
}

// Walks back while the previous row is a hole. With rows loaded, hole, hole, hole, loaded,
// holeRunStart(3) is 1 and holeRunEnd(3) is 4.
int TRowStore::holeRunStart(int row) const
{
    while (row > 0 && !m_rows[size_t(row - 1)].loaded)
        --row;
    return row;
}

int TRowStore::holeRunEnd(int row) const
{
    while (row < size() && !m_rows[size_t(row)].loaded)
        ++row;
    return row;
}

TRowStore::Values TRowStore::values(int row) const
{
    return unpack(m_rows[size_t(row)].packed);
}

QVariant TRowStore::value(int row, int column) const
{
    return unpackColumn(m_rows[size_t(row)].packed, column);
}

// A linear scan, because inserts and removes shift rows, so an id says nothing about its row's
// position.
int TRowStore::indexOfId(quint64 id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id)
            return int(i);
    }
    return -1;
}
