#include "utility/BackupCommand.h"

#include "platform/BackupArchive.h"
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

// Progress in steps of ten percent, so a log of a nightly run stays short.
void reportProgress(TUBackPro &archive, const QString &doing)
{
    auto shown = std::make_shared<int>(-1);
    archive.OnStatistic = [shown, doing](const TBackupStatistic &statistic, bool &) {
        const int step = statistic.percentDone / 10 * 10;
        if (step == *shown)
            return;
        *shown = step;
        printLine(QStringLiteral("%1 %2%  %3 processed")
                      .arg(doing)
                      .arg(step)
                      .arg(FormatByteCount(statistic.sourceBytes).trimmed()));
    };
}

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
    reportProgress(archive, QStringLiteral("Backup in progress..."));
    TShopBackup backup(archive);
    const int code = backup.Backup(QDir(destination).absolutePath());
    return finish(QStringLiteral("Backup has "), code, backup.Detail());
}

int RunRestoreCommand(const QString &source)
{
    TUBackPro archive;
    reportProgress(archive, QStringLiteral("Restore in progress..."));
    TShopRestore restore(archive);
    const int code = restore.Restore(QDir(source).absolutePath());
    if (code == BR_OK)
        printLine(SafetyCopyText(restore.SafetyCopy()));
    if (code == BR_OK && !restore.Changes().isEmpty())
        printLine(ChangedValuesText(restore.Changes()));
    return finish(QStringLiteral("Restore has "), code, restore.Detail());
}
