#pragma once

#include "platform/BackupArchive.h"

#include <QString>

// The texts the progress window shows for one statistic of the archive component.
struct TBackupStatusTexts
{
    QString bytesProcessed; // FormatByteCount
    QString bytesRemaining;
    QString timeProcessed; // "hh:mm:ss"
    QString timeRemaining; // one hour while nothing is done yet
    QString speed; // bytes per minute, "/min"
    QString compression; // "1:" and the ratio, "%3.1f"
    QString percent; // "42%"
};

// `restore` counts archive bytes as processed, a backup the source-file bytes.
// `elapsedMs` is the time since the operation's start.
TBackupStatusTexts BackupStatusTexts(const TBackupStatistic &statistic, bool restore, qint64 elapsedMs);

// A duration as "hh:mm:ss" (hours past a day wrap, as a time of day does).
QString DurationText(qint64 milliseconds);
