/*
 * Times the program's backup and restore of the shop's data folder against tar doing the same
 * work, alternating each run of ours with one of the tool's and returning our median divided by
 * the tool's, so a value above 1 means the program is slower. Every file lives in one temporary
 * folder: backups go to its media folder, and tar writes or unpacks beside it. RestoreRatio
 * restores from the volumes BackupThroughputRatio leaves in the media folder, so it is meant to
 * run after it.
 */
#include "BackupFigures.h"

#include "BenchFigures.h"

#include "platform/BackupArchive.h"
#include "trace/ProgramValues.h"
#include "utility/ShopBackup.h"
#include "utility/ShopRestore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace {

// Static, so the folder is made on first use and kept, with everything in it, until the program
// exits.
QTemporaryDir &workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString media()
{
    return workFolder().filePath(QStringLiteral("media"));
}

QString tarball()
{
    return workFolder().filePath(QStringLiteral("shop.tar.gz"));
}

// Runs the command through sh -c and waits with no time limit; it throws when the shell does not
// finish or exits non-zero.
void runTool(const QString &command)
{
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        throw std::runtime_error(qPrintable(QStringLiteral("failed: ") + command));
}

} // namespace

// Each figure is the median of runs made in alternation with the tool's, so a change of
// the machine's load meets both sides alike.
constexpr int Runs = 5;

double BackupThroughputRatio(double *backupSeconds)
{
    QList<double> ours, tar;
    for (int run = 0; run < Runs; ++run) {
        ours << SecondsOf([] {
            TUBackPro archive;
            TShopBackup backup(archive);
            if (backup.Backup(media()) != BR_OK)
                throw std::runtime_error(qPrintable(backup.Detail()));
        });
        tar << SecondsOf([] {
            // The tool packs every entry of the data folder except its backups folder.
            runTool(QStringLiteral("cd '%1' && tar czf '%2' --exclude=backups *").arg(ProgramDataPath, tarball()));
        });
    }
    *backupSeconds = Median(ours);
    return Median(ours) / Median(tar);
}

double RestoreRatio(double *restoreSeconds)
{
    const QString unpacked = workFolder().filePath(QStringLiteral("unpacked"));
    QList<double> ours, tar;
    for (int run = 0; run < Runs; ++run) {
        ours << SecondsOf([] {
            TUBackPro archive;
            TShopRestore restore(archive);
            if (restore.Restore(media()) != BR_OK)
                throw std::runtime_error(qPrintable(restore.Detail()));
            // Removing the safety copy lies inside the timed work, so it is counted in our figure.
            QDir(restore.SafetyCopy()).removeRecursively();
        });
        // The unpack folder is emptied and made again before each tar run, outside the timing.
        QDir(unpacked).removeRecursively();
        QDir().mkpath(unpacked);
        // The same archive: the volumes joined are one .tar.gz.
        tar << SecondsOf([&] {
            runTool(QStringLiteral("cat '%1'/PLDv2_Backup.* | tar xzf - -C '%2'").arg(media(), unpacked));
        });
    }
    *restoreSeconds = Median(ours);
    return Median(ours) / Median(tar);
}
