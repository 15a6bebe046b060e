/*
 * Command-line backup and restore. Each entry point builds an archive, hooks a progress printer to
 * its statistic callback, and runs TShopBackup or TShopRestore on the absolute form of the given
 * folder. The result code then becomes lines on standard error and the return value. finish maps
 * BR_OK to 0 and passes every other code through unchanged.
 */
#include "utility/BackupCommand.h"

#include "platform/BackupArchive.h"
#include "trace/ProgramValues.h"
#include "utility/RestoreSwap.h"
#include "utility/ShopBackup.h"
#include "utility/ShopRestore.h"

#include <QDir>

#include <memory>

#include <cstdio>

namespace {

void printLine(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// A byte count a reader takes in at once: "265 bytes", "12.4 kB", "3.0 MB".
QString bytesText(qint64 bytes)
{
    // A trailing k or M suffix is turned into a unit word, e.g. "12.4k" gives "12.4 kB". Any other
    // count gets "byte" only when it is exactly 1, and "bytes" otherwise.
    const QString count = FormatByteCount(bytes).trimmed();
    if (count.endsWith(QLatin1Char('k')))
        return count.chopped(1) + QStringLiteral(" kB");
    if (count.endsWith(QLatin1Char('M')))
        return count.chopped(1) + QStringLiteral(" MB");
    return count + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
}

// Progress in steps of ten percent, so a log of a nightly run stays short. A backup
// counts the data folder's bytes it has read, a restore the archive's.
void reportProgress(TUBackPro &archive, const QString &doing, bool restore)
{
    // The shared counter lives in the callback stored in OnStatistic, so the last printed step
    // survives between calls. Starting at -1 makes the first report, at 0%, print.
    auto shown = std::make_shared<int>(-1);
    archive.OnStatistic = [shown, doing, restore](const TBackupStatistic &statistic, bool &) {
        // Integer division truncates to the band: 37 becomes 30 and 99 becomes 90, so each band
        // prints once while the percentage rises.
        const int step = statistic.percentDone / 10 * 10;
        if (step == *shown)
            return;
        *shown = step;
        const QString of
            = restore ? QStringLiteral("(%1 of the archive's %2)") : QStringLiteral("(%1 of the files' %2)");
        printLine(QStringLiteral("%1 %2%  ").arg(doing).arg(step)
            + of.arg(
                bytesText(restore ? statistic.archiveBytes : statistic.sourceBytes), bytesText(statistic.totalBytes)));
    };
}

// The operation text ends in "has ", so the line reads "Backup has completed." On failure the
// code's message and any non-empty detail follow, and the code itself becomes the exit status.
int finish(const QString &operation, int code, const QString &detail)
{
    if (code == BR_OK) {
        printLine(operation + QStringLiteral("completed."));
        return 0;
    }
    printLine(operation + QStringLiteral("been terminated."));
    printLine(ReturnCodeMessage(code));
    if (!detail.isEmpty())
        printLine(detail);
    return code;
}

} // namespace

int RunBackupCommand(const QString &destination, qint64 volumeSize)
{
    TUBackPro archive;
    archive.VolumeSize = volumeSize;
    reportProgress(archive, QStringLiteral("Backup in progress..."), false);
    TShopBackup backup(archive);
    // A relative destination is resolved against the current working directory.
    const int code = backup.Backup(QDir(destination).absolutePath());
    return finish(QStringLiteral("Backup has "), code, backup.Detail());
}

int RunRestoreCommand(const QString &source)
{
    TUBackPro archive;
    reportProgress(archive, QStringLiteral("Restore in progress..."), true);
    TShopRestore restore(archive);
    const int code = restore.Restore(QDir(source).absolutePath());
    // The safety copy and the changed values are printed only after a successful restore.
    if (code == BR_OK)
        printLine(SafetyCopyText(restore.SafetyCopy()));
    if (code == BR_OK && !restore.Changes().isEmpty())
        printLine(ChangedValuesText(restore.Changes()));
    // finish runs before RestoredText, so the outcome line comes before the closing line.
    const int result = finish(QStringLiteral("Restore has "), code, restore.Detail());
    // The last line says what is back.
    if (code == BR_OK)
        printLine(RestoredText(restore, ProgramDataPath));
    return result;
}
