/*
 * Reads available and total memory from /proc/meminfo by checking every line against both names,
 * and turns the pair into a whole-number percentage.
 */
#include "trace/widgets/SystemMemory.h"

#include <QFile>
#include <QList>

namespace {

// The number of a "Name:   1234 kB" line, or -1 when the line is not that name's.
qint64 MeminfoValue(const QByteArray &line, const QByteArray &name)
{
    if (!line.startsWith(name + ':'))
        return -1;
    // Example: "MemTotal:   16318460 kB" leaves "16318460 kB" after simplifying; its first part is
    // the number, and a part that is not a number gives -1.
    const QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
    bool ok = false;
    const qint64 value = parts.value(0).toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace

std::optional<TqivMemoryStatus> ReadSystemMemory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return std::nullopt;
    qint64 available = -1;
    qint64 total = -1;
    for (const QByteArray &line : meminfo.readAll().split('\n')) {
        // Lines that do not match give -1, so qMax keeps the matching line's value wherever it
        // appears.
        available = qMax(available, MeminfoValue(line, "MemAvailable"));
        total = qMax(total, MeminfoValue(line, "MemTotal"));
    }
    if (available < 0 || total <= 0)
        return std::nullopt;
    return TqivMemoryStatus{available, total};
}

int MemoryPercent(const TqivMemoryStatus &memory)
{
    const qint64 onePercent = memory.total / 100;
    if (onePercent <= 0)
        return 0;
    // Example: total 16000000 and available 4000000 give one percent as 160000 and a result of 25.
    return int(memory.available / onePercent);
}
