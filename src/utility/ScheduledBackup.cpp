/*
 * Runs one scheduled backup while holding a lock file in the program home: it reads the [Backup]
 * settings, creates a new set folder named from the current time, backs up into it through
 * TShopBackup, and only after that succeeds prunes the older sets down to the kept number. Every
 * outcome goes through report, which prints a timestamped line on standard error and also rewrites
 * the log, keeping its newest lines. LastScheduledBackup reads the same log back from the newest
 * line to the oldest, so the words and time format written here are the ones it parses.
 */
#include "utility/ScheduledBackup.h"

#include "data/SafeFile.h"
#include "platform/BackupArchive.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"
#include "utility/BackupSets.h"
#include "utility/ShopBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <cstdio>

namespace {

// The log keeps the latest lines only; a year of nights is a few hundred.
constexpr qsizetype LogLinesKept = 2000;
// Only lines carrying one of these two words count as outcomes for LastScheduledBackup; START
// lines are passed over.
const QString succeededWord = QStringLiteral("OK");
const QString failedWord = QStringLiteral("FAILED");
// The date and time are separated by a single space, so with the word after them a log line splits
// on spaces into date, time, word and text.
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Returned when the run ends before any backup is attempted: the lock is held, the settings are
// unusable, or the set already exists.
constexpr int RunRefused = 1;

// A log that is missing or cannot be opened gives an empty list, so the next report starts a new
// log; empty lines are dropped.
QStringList logLines()
{
    QFile file(ScheduledBackupLogFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every line goes to standard error (the journal of the user's timer) and to the log.
void report(const QString &word, const QString &text)
{
    const QString line
        = QDateTime::currentDateTime().toString(timeFormat) + QLatin1Char(' ') + word + QLatin1Char(' ') + text;
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    // The whole log is read, extended and saved again. With 2000 lines already kept, the new line
    // makes 2001, and mid(1) drops the oldest one.
    QStringList lines = logLines();
    lines << line;
    if (lines.size() > LogLinesKept)
        lines = lines.mid(lines.size() - LogLinesKept);
    // A log that cannot be saved does not stop the run; its error only reaches standard error.
    try {
        SaveFile(ScheduledBackupLogFile(), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(exceptionMessage(e)));
    }
}

// Logs a FAILED line and hands back the code, so callers can report and return in one statement.
int failed(int code, const QString &text)
{
    report(failedWord, text);
    return code;
}

// Names the [Backup] group and the settings file, so the user knows where to make the correction.
QString settingsError(const QString &text)
{
    return text + QStringLiteral(" (under [Backup] in ") + PelidorIniFile() + QLatin1Char(')');
}

// Backs up into the new set; a set that failed is removed, so it is never counted as kept.
int backUpInto(const QString &set)
{
    TUBackPro archive;
    TShopBackup backup(archive);
    const int code = backup.Backup(set);
    if (code == BR_OK)
        return BR_OK;
    QDir(set).removeRecursively();
    // The message joins the set, the backup's result code text and, when there is one, the
    // backup's own detail.
    QString text = QStringLiteral("Backup into ") + set + QStringLiteral(" failed: ") + ReturnCodeMessage(code);
    if (!backup.Detail().isEmpty())
        text += QLatin1Char(' ') + backup.Detail();
    return failed(code, text);
}

// Said on standard error only: the log belongs to the run that holds the lock.
int refuseSecondRun(const QLockFile &lock)
{
    // If getLockInfo cannot read the lock, pid stays 0 and the message prints 0.
    qint64 pid = 0;
    QString host, application;
    lock.getLockInfo(&pid, &host, &application);
    std::fprintf(stderr, "Another scheduled backup of %s is running (process %lld); this one ends.\n",
        qPrintable(ProgramPath), static_cast<long long>(pid));
    return RunRefused;
}

} // namespace

// ProgramPath is joined directly to the file name, so it must already end with a separator.
QString ScheduledBackupLogFile()
{
    return ProgramPath + QStringLiteral("ScheduledBackup.log");
}

TScheduledBackupSettings ReadScheduledBackupSettings()
{
    TScheduledBackupSettings settings;
    QSettings ini(PelidorIniFile(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Backup"));
    settings.folder = ini.value(QStringLiteral("Folder")).toString().trimmed();
    const QString keep = ini.value(QStringLiteral("Keep")).toString().trimmed();
    bool ok = true;
    // A non-numeric Keep makes ok false; an empty Keep leaves the default. Only the first problem
    // is reported, checked in this order: no folder, a relative folder, then Keep. For example,
    // Keep=0 converts cleanly but fails the at-least-1 test.
    if (!keep.isEmpty())
        settings.keep = keep.toInt(&ok);
    if (settings.folder.isEmpty())
        settings.error = settingsError(QStringLiteral("No backup folder is set: put Folder=<folder>"));
    else if (QDir::isRelativePath(settings.folder))
        settings.error = settingsError(QStringLiteral("The backup folder must be a full path, not ") + settings.folder);
    else if (!ok || settings.keep < 1)
        settings.error = settingsError(QStringLiteral("Keep must be a whole number of at least 1, not ") + keep);
    return settings;
}

int RunScheduledBackup()
{
    // A lock of a process that has ended is taken over; only a live run refuses.
    const QString lockFile = ProgramPath + QStringLiteral("ScheduledBackup.lock");
    // The lock stays held until `lock` is destroyed when the function returns, so it covers the
    // backup and the pruning.
    QLockFile lock(lockFile);
    // A stale time of zero means age alone never frees the lock, however long a run takes.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        // LockFailedError means another process holds the lock; any other error, such as a lock
        // file that cannot be created, is logged as a failure.
        if (lock.error() == QLockFile::LockFailedError)
            return refuseSecondRun(lock);
        return failed(RunRefused, QStringLiteral("Cannot create the lock file ") + lockFile);
    }
    const TScheduledBackupSettings settings = ReadScheduledBackupSettings();
    if (!settings.error.isEmpty())
        return failed(RunRefused, settings.error);
    const QString set = QDir(settings.folder).filePath(BackupSetName(QDateTime::currentDateTime()));
    // An existing set is refused rather than written into, so an old set is never mixed with a new
    // one.
    if (QFileInfo::exists(set))
        return failed(RunRefused, QStringLiteral("The backup set ") + set + QStringLiteral(" exists already"));
    // mkpath also creates the backup folder itself when it does not exist yet.
    if (!QDir().mkpath(set))
        return failed(BR_CreateError, QStringLiteral("Cannot create the backup set ") + set);
    report(QStringLiteral("START"), QStringLiteral("Backup of ") + ProgramDataPath + QStringLiteral(" into ") + set);
    if (const int code = backUpInto(set))
        return code;
    // Only now, with the new set verified, may the oldest go.
    QString error;
    // Keep counts the new set as well; pruning problems come back in `error` rather than as the
    // result.
    const QStringList removed = PruneBackupSets(settings.folder, settings.keep, error);
    QString text = QStringLiteral("Backup into ") + set + QStringLiteral(" completed and verified");
    if (!removed.isEmpty())
        text += QStringLiteral("; removed the older sets ") + removed.join(QStringLiteral(", "));
    // The new set is intact, but a failed prune still makes the run fail, so the log shows sets
    // that may not have been removed.
    if (!error.isEmpty())
        return failed(BR_WriteError, text + QStringLiteral("; ") + error);
    report(succeededWord, text);
    return 0;
}

TScheduledBackupOutcome LastScheduledBackup()
{
    const QStringList lines = logLines();
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        // "<date> <time> <word> <text>"
        const QString word = line->section(QLatin1Char(' '), 2, 2);
        if (word != succeededWord && word != failedWord)
            continue;
        TScheduledBackupOutcome outcome;
        // Fields 0 and 1 are joined again with their space, which matches timeFormat.
        outcome.when = QDateTime::fromString(line->section(QLatin1Char(' '), 0, 1), timeFormat);
        outcome.succeeded = word == succeededWord;
        // Everything from field 3 onward, with its inner spaces kept.
        outcome.text = line->section(QLatin1Char(' '), 3);
        return outcome;
    }
    // A log with no outcome line gives an invalid `when` and succeeded false.
    return {};
}
