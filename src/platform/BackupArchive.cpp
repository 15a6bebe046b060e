/*
 * Backup hands the settings to a writer. Restore checks them, finishes a half-done set switch and
 * hands a reader the volume paths. Both clear the last error detail first. Result codes are also
 * turned into messages here, and byte counts into fixed-width text.
 */
#include "platform/BackupArchive.h"

#include "platform/BackupReader.h"
#include "platform/BackupSetSwitch.h"
#include "platform/BackupWriter.h"
#include "trace/DebugModule.h"

#include <QDir>

QString TUBackPro::VolumePath(const QString &folder, const QString &baseName, int number)
{
    // Numbers get at least three digits with leading zeros: base PLDv2_Backup with number 7 gives
    // <folder>/PLDv2_Backup.007, and from 1000 on the name has four digits.
    return QDir(folder).filePath(QStringLiteral("%1.%2").arg(baseName).arg(number, 3, 10, QLatin1Char('0')));
}

int TUBackPro::Backup()
{
    m_errorDetail.clear();
    TBackupWriter writer(*this);
    return writer.run();
}

// Returns BR_IllegalParameters (1) when the base name, destination or restore folder is empty, and
// BR_TempFileError (11) when the restore folder cannot be made. The comment is cleared first, so a
// failed restore leaves none.
int TUBackPro::Restore()
{
    m_errorDetail.clear();
    m_restoredComment.clear();
    if (ArchiveBaseName.isEmpty() || BackupDestination.isEmpty() || RestoreTo.isEmpty())
        return BR_IllegalParameters;
    if (!QDir().mkpath(RestoreTo))
        return BR_TempFileError;
    // A backup cut off while it switched sets is finished before the set is read.
    if (!FinishBackupSetSwitch(BackupDestination, ArchiveBaseName, &m_errorDetail))
        return BR_ArchiveReadError;
    // The folder is read at every volume: a disk prompt's handler may change it.
    TBackupReader reader(*this, [this](int number) { return VolumePath(BackupDestination, ArchiveBaseName, number); });
    return reader.run(RestoreTo);
}

// Codes without a case, 0 among them, fall to the default text with the number: 0 gives "Other
// error (Error code 0).".
QString ReturnCodeMessage(int code)
{
    PLD_TRACE("ReturnCodeMessage");
    switch (code) {
    case 1:
        return QStringLiteral("Error due to illegal values of parameters.");
    case 2:
        return QStringLiteral("Error due to a full disk.");
    case 3:
        return QStringLiteral("Internal error compressing the data.");
    case 4:
        return QStringLiteral("Error due to a file which was held open by another process.");
    case 5:
        return QStringLiteral("Error during read of a file.");
    case 6:
        return QStringLiteral("Error during writing data to the backup archive.");
    case 7:
        return QStringLiteral("Error creating the backup archive.");
    case 8:
        return QStringLiteral(
            "Error because backup archive contained no valid header and is probably no or a damaged archive.");
    case 9:
        return QStringLiteral("Error during read of a backup archive.");
    case 10:
        return QStringLiteral("Error using the tape device.");
    case 11:
        return QStringLiteral("Error during creation of a temporary file.");
    case 12:
        return QStringLiteral("Terminated by user request.");
    case 13:
        return QStringLiteral("Failed to detect first medium.");
    case 14:
        return QStringLiteral("Password used must be at least 8 characters long");
    case 15:
        return QStringLiteral("Failed to connect/write to FTP server");
    case 98:
        return QStringLiteral("Error during verification of files.");
    case 99:
        return QStringLiteral("Other error with no specific reason.");
    default:
        return QStringLiteral("Other error (Error code %1).").arg(code);
    }
}

// Below 2048 the bytes themselves; below 2 MiB kibibytes with one decimal (3072 gives "   3.0k");
// above that mebibytes (3145728 gives "   3.0M"). The number fills six characters, so a suffix
// makes seven.
QString FormatByteCount(qint64 count)
{
    if (count < 2048)
        return QString::asprintf("%6.0f", double(count));
    if (count < 2097152)
        return QString::asprintf("%6.1f", double(count) / 1024.0) + QLatin1Char('k');
    return QString::asprintf("%6.1f", double(count) / 1048576.0) + QLatin1Char('M');
}
