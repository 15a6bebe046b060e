#include "utility/RestoreSwap.h"

#include "data/Connection.h"
#include "data/SafeFile.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <optional>

namespace {

const QString markerConnection = QStringLiteral("pelidor_restore_marker");

struct Journal
{
    QString safetyCopy;
    QString marker; // empty for a shop whose tables are in the data folder
};

QString dataFolder()
{
    return QDir::cleanPath(ProgramDataPath);
}

QString journalFile()
{
    return ProgramPath + QStringLiteral("PLDv2_Restore.journal");
}

QString newSafetyCopyName()
{
    const QString base
        = dataFolder() + QStringLiteral(".before-restore-") + ProgramNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

std::optional<Journal> readJournal()
{
    QFile file(journalFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Journal journal;
    journal.safetyCopy = QString::fromUtf8(file.readLine().trimmed());
    journal.marker = QString::fromUtf8(file.readLine().trimmed());
    return journal;
}

// Whether the server holds the marker row: true, false, or unknown when unreachable.
std::optional<bool> serverHasMarker(const QString &marker, bool removeIt)
{
    std::optional<bool> found;
    try {
        QSqlDatabase db = OpenDatabase(DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath), markerConnection);
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM SYS_USE WHERE SYS_USE_KEY = ?"));
        query.addBindValue(marker);
        if (query.exec() && query.next())
            found = query.value(0).toInt() > 0;
        if (found.value_or(false) && removeIt) {
            QSqlQuery remove(db);
            remove.prepare(QStringLiteral("DELETE FROM SYS_USE WHERE SYS_USE_KEY = ?"));
            remove.addBindValue(marker);
            remove.exec();
        }
    } catch (const std::exception &) { }
    CloseDatabase(markerConnection);
    return found;
}

// The earlier backups taken before upgrades belong to the shop, not to one version of
// its data: they follow the data folder.
void carryOverBackups(const QString &safetyCopy)
{
    const QString from = safetyCopy + QStringLiteral("/backups");
    const QString to = dataFolder() + QStringLiteral("/backups");
    if (QFileInfo(from).isDir() && !QFileInfo::exists(to))
        QDir().rename(from, to);
}

// The two renames, each of which may already have happened.
bool swapFolders(const QString &safetyCopy)
{
    const QString staging = RestoreStagingFolder();
    if (QFileInfo::exists(dataFolder()) && QFileInfo::exists(staging)) {
        if (!QDir().rename(dataFolder(), safetyCopy))
            return false;
    }
    if (!QFileInfo::exists(dataFolder()) && !QDir().rename(staging, dataFolder())) {
        QDir().rename(safetyCopy, dataFolder());
        return false;
    }
    carryOverBackups(safetyCopy);
    return true;
}

} // namespace

QString RestoreStagingFolder()
{
    return dataFolder() + QStringLiteral(".restoring");
}

QString NewRestoreMarker()
{
    return QStringLiteral("RESTORE ") + ProgramNow().toString(QStringLiteral("yyyyMMddHHmmss"));
}

bool BeginRestoreSwap(const QString &marker, QString *error)
{
    try {
        SaveFile(journalFile(), newSafetyCopyName().toUtf8() + '\n' + marker.toUtf8() + '\n');
    } catch (const EPelidor &e) {
        *error = e.message();
        return false;
    }
    return true;
}

QString FinishRestoreSwap(QString *error)
{
    const std::optional<Journal> journal = readJournal();
    if (!journal || !swapFolders(journal->safetyCopy)) {
        *error = QStringLiteral("Cannot move the restored files into ") + dataFolder();
        // The journal goes only once the earlier data is back in place; a swap left half
        // done is finished by the next start.
        if (!journal || (QFileInfo::exists(dataFolder()) && !QFileInfo::exists(journal->safetyCopy)))
            QFile::remove(journalFile());
        return QString();
    }
    // The swap is lasting before its journal goes.
    SyncFolder(QFileInfo(dataFolder()).absolutePath());
    if (!journal->marker.isEmpty())
        serverHasMarker(journal->marker, true);
    QFile::remove(journalFile());
    return journal->safetyCopy;
}

void RecoverInterruptedRestore()
{
    const QString staging = RestoreStagingFolder();
    const std::optional<Journal> journal = readJournal();
    if (!journal) {
        // Cut off before the point of no return: the data folder was never touched.
        if (QFileInfo::exists(staging))
            QDir(staging).removeRecursively();
        return;
    }
    if (!journal->marker.isEmpty() && QFileInfo::exists(dataFolder())) {
        const std::optional<bool> loaded = serverHasMarker(journal->marker, false);
        if (!loaded)
            return; // the server cannot tell yet; the next start asks again
        if (!*loaded) {
            QDir(staging).removeRecursively();
            QFile::remove(journalFile());
            return;
        }
    }
    QString error;
    FinishRestoreSwap(&error);
}
