/*
 * Explains in user words why a file cannot be written, checking from the folder down: whether it
 * exists and is a folder, whether its volume is read-only or full, whether a test file can
 * actually be made in it, and finally the file's own write permission. The first fault found wins.
 * CannotWriteFileMessage wraps that reason, the verb, the path and the system's text into one
 * sentence.
 */
#include "data/FileFaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace {

// Asked by trying: permission bits say nothing to a user who may write anywhere.
bool folderTakesFiles(const QString &folder)
{
    // The probe gets a random suffix, so it cannot clash with an existing file, and it is removed
    // when it goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.pelidor-probe-XXXXXX"));
    return probe.open();
}

} // namespace

QString FileWriteFault(const QString &filePath)
{
    const QFileInfo file(filePath);
    const QString folder = file.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists())
        return QStringLiteral("the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(folder));
    if (!folderInfo.isDir())
        return QStringLiteral("\"%1\" is not a folder").arg(QDir::toNativeSeparators(folder));
    const QStorageInfo storage(folder);
    // The volume checks count only when QStorageInfo recognized the volume; otherwise the probe
    // decides.
    if (storage.isValid() && storage.isReadOnly())
        return QStringLiteral("the folder is read-only");
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return QStringLiteral("the disk is full");
    // A probe that fails for any reason is reported as a read-only folder.
    if (!folderTakesFiles(folder))
        return QStringLiteral("the folder is read-only");
    if (file.exists() && !file.isWritable())
        return QStringLiteral("the file is read-only");
    return {};
}

QString CannotWriteFileMessage(const QString &verb, const QString &filePath, const QString &systemText)
{
    const QString reason = FileWriteFault(filePath);
    QString message = QStringLiteral("Cannot %1 file \"%2\"").arg(verb, filePath);
    // A found reason is written as ": <reason>."; without one, the sentence just ends with a
    // period.
    message += reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": %1.").arg(reason);
    if (!systemText.isEmpty())
        message += QLatin1Char(' ') + systemText;
    return message;
}
