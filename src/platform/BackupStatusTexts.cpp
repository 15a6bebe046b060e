/*
 * Turns one progress statistic into display strings: bytes done and left, elapsed and estimated
 * remaining time, throughput per minute, the compression ratio and the percentage.
 */
#include "platform/BackupStatusTexts.h"

#include <cmath>

QString DurationText(qint64 milliseconds)
{
    // Negative durations show as 00:00:00. For example, 3723000 ms is 3723 s and shows "01:02:03",
    // and 90000 s (25 hours) shows "01:00:00".
    const qint64 seconds = qMax<qint64>(0, milliseconds / 1000);
    return QString::asprintf("%02lld:%02lld:%02lld", (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
}

TBackupStatusTexts BackupStatusTexts(const TBackupStatistic &statistic, bool restore, qint64 elapsedMs)
{
    TBackupStatusTexts texts;
    const qint64 processed = restore ? statistic.archiveBytes : statistic.sourceBytes;
    texts.bytesProcessed = FormatByteCount(processed);
    qint64 remaining = statistic.totalBytes - processed;
    // Clamped to zero when processed bytes exceed the scanned total, and forced to zero at 100
    // percent.
    if (remaining < 0 || statistic.percentDone == 100)
        remaining = 0;
    texts.bytesRemaining = FormatByteCount(remaining);
    texts.timeProcessed = DurationText(elapsedMs);
    const qint64 oneHour = 3600 * 1000;
    // Linear projection from the elapsed time, e.g. 25 percent after 60000 ms gives 75 * 60000 /
    // 25 = 180000 ms left.
    const qint64 left = statistic.percentDone == 0
        ? oneHour
        : qint64(double(100 - statistic.percentDone) * double(elapsedMs) / statistic.percentDone);
    texts.timeRemaining = DurationText(left);
    if (elapsedMs > 0) {
        // Scales to a minute, e.g. 3,000,000 bytes in 30000 ms gives 6,000,000 per minute.
        const double perMinute = double(processed) / (double(elapsedMs) / 60000.0);
        texts.speed = FormatByteCount(qint64(std::llround(perMinute))) + QStringLiteral("/min");
    } else {
        texts.speed = QStringLiteral("0/min");
    }
    // Source bytes per archive byte, so 10 MB packed into 4 MB shows "1:2.5"; the ratio is 0.0
    // until an archive byte exists.
    const double ratio
        = statistic.archiveBytes > 0 ? double(statistic.sourceBytes) / double(statistic.archiveBytes) : 0.0;
    texts.compression = QStringLiteral("1:") + QString::asprintf("%3.1f", ratio);
    texts.percent = QString::number(statistic.percentDone) + QLatin1Char('%');
    return texts;
}
