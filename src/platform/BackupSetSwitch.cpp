/*
 * Carries out the switch from an earlier backup set to a new one. SwitchBackupSet saves a journal
 * holding the new set's volume count. putInPlace then renames each passing volume over its final
 * name, removes final volumes numbered past the count, syncs the folder, removes the journal and
 * syncs again. FinishBackupSetSwitch reads the count back from a surviving journal and reruns
 * putInPlace, which skips volumes whose passing file is already gone, so a repeated run resumes
 * where the earlier one stopped. BackupStep reports each completed step to one optional hook
 * shared by the whole process.
 */
#include "platform/BackupSetSwitch.h"

#include "platform/BackupArchive.h"

#include "data/SafeFile.h"
#include "trace/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A function-local static, so every caller in the process shares one hook, and it stays empty
// until SetBackupStepHook fills it.
std::function<void(const QString &)> &stepHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// The journal is a hidden file in the set's own folder, e.g. folder "/b" and base "data" give
// "/b/.data.switch", so the folder syncs below also cover it.
QString journalPath(const QString &folder, const QString &baseName)
{
    return QDir(folder).filePath(QStringLiteral(".%1.switch").arg(baseName));
}

QString finalVolume(const QString &folder, const QString &baseName, int number)
{
    return TUBackPro::VolumePath(folder, baseName, number);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A nonzero result of SyncFolder is taken as an errno value for the message. Syncing the folder
// itself is what makes its renames and removals persist.
bool syncFolder(const QString &folder, QString *error)
{
    if (const int code = SyncFolder(folder)) {
        *error = QStringLiteral("Cannot sync the folder ") + folder + QStringLiteral(": ") + systemError(code);
        return false;
    }
    return true;
}

// The renames and removals of a switch whose journal is saved. Each step may already
// have happened, so a cut-off switch is finished by running it again.
bool putInPlace(const QString &folder, const QString &baseName, int count, QString *error)
{
    // A missing passing volume counts as already renamed, which is what lets a rerun after a
    // cut-off continue from the first volume still waiting.
    for (int number = 1; number <= count; ++number) {
        const QString passing = PassingVolumePath(folder, baseName, number);
        if (!QFileInfo::exists(passing))
            continue; // already in place
        const QString target = finalVolume(folder, baseName, number);
        // rename(2) replaces the earlier volume in one step.
        if (std::rename(QFile::encodeName(passing).constData(), QFile::encodeName(target).constData()) != 0) {
            *error = QStringLiteral("Cannot name ") + target + QStringLiteral(": ") + systemError(errno);
            return false;
        }
        BackupStep(QStringLiteral("volume %1 in place").arg(number));
    }
    // Volumes of an earlier, longer set would be read as part of this one.
    for (int number = count + 1; QFileInfo::exists(finalVolume(folder, baseName, number)); ++number) {
        if (!QFile::remove(finalVolume(folder, baseName, number))) {
            *error = QStringLiteral("Cannot remove ") + finalVolume(folder, baseName, number);
            return false;
        }
        BackupStep(QStringLiteral("old volume %1 removed").arg(number));
    }
    // Renames and removals are synced before the journal goes; with the journal gone first, a
    // crash could leave a half-renamed set that nothing finishes.
    if (!syncFolder(folder, error))
        return false;
    if (!QFile::remove(journalPath(folder, baseName))) {
        *error = QStringLiteral("Cannot remove ") + journalPath(folder, baseName);
        return false;
    }
    BackupStep(QStringLiteral("journal removed"));
    // The second sync makes the journal's removal itself persist.
    return syncFolder(folder, error);
}

} // namespace

// With a journal present, the passing volumes are a switch in progress and are kept for
// FinishBackupSetSwitch. Removal goes from number 1 up to the first gap, and failures to remove
// are ignored.
void DropUnswitchedVolumes(const QString &folder, const QString &baseName)
{
    if (QFileInfo::exists(journalPath(folder, baseName)))
        return;
    for (int number = 1; QFileInfo::exists(PassingVolumePath(folder, baseName, number)); ++number)
        QFile::remove(PassingVolumePath(folder, baseName, number));
}

QString PassingVolumePath(const QString &folder, const QString &baseName, int number)
{
    // The number is zero-padded to three digits, e.g. base "data" and number 7 give
    // ".data.007.part".
    return QDir(folder).filePath(QStringLiteral(".%1.%2.part").arg(baseName).arg(number, 3, 10, QLatin1Char('0')));
}

bool SwitchBackupSet(const QString &folder, const QString &baseName, int count, QString *error)
{
    try {
        // The journal must exist before the first rename, so a cut-off switch is always found.
        // Save failures arrive as EPelidor and become false with its message.
        SaveFile(journalPath(folder, baseName), QByteArray::number(count) + '\n');
    } catch (const EPelidor &e) {
        *error = e.message();
        return false;
    }
    BackupStep(QStringLiteral("journal saved"));
    return putInPlace(folder, baseName, count, error);
}

bool FinishBackupSetSwitch(const QString &folder, const QString &baseName, QString *error)
{
    QFile journal(journalPath(folder, baseName));
    // No journal means no half-done switch, which counts as success.
    if (!journal.exists())
        return true;
    bool counted = false;
    int count = 0;
    // The count is the journal's first line as a decimal number; a journal that cannot be opened,
    // or that gives no number or one below 1, fails rather than guessing the set's size.
    if (journal.open(QIODevice::ReadOnly))
        count = journal.readLine().trimmed().toInt(&counted);
    // The journal is saved whole or not at all, so an unreadable one is a damaged medium.
    if (!counted || count < 1) {
        *error = QStringLiteral("Cannot read ") + journal.fileName();
        return false;
    }
    return putInPlace(folder, baseName, count, error);
}

void ForgetCachedFile(const QString &path)
{
    // The file is opened only to give the advice, and a file that cannot be opened is left alone.
    // Offset 0 and length 0 cover the whole file, and the advice's result is not checked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void SetBackupStepHook(std::function<void(const QString &step)> hook)
{
    // Passing an empty function turns reporting off again.
    stepHook() = std::move(hook);
}

void BackupStep(const QString &step)
{
    // Does nothing while no hook is set.
    if (stepHook())
        stepHook()(step);
}
