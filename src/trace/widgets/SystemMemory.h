#pragma once

#include <QtGlobal>
#include <optional>

// Physical memory in any unit, as long as both figures use the same one.
struct TqivMemoryStatus
{
    qint64 available = 0;
    qint64 total = 0;
};

// MemAvailable and MemTotal from /proc/meminfo; nothing where the system has no such file.
std::optional<TqivMemoryStatus> ReadSystemMemory();

// Available memory in percent of the total: total divided by 100, then available divided
// by that (whole numbers). A total under 100 units gives 0.
int MemoryPercent(const TqivMemoryStatus &memory);
