/*
 * Names backup set folders by their creation time, lists the subfolders whose names have that
 * shape, and prunes the oldest. BackupSetName's format and IsBackupSetName's pattern must describe
 * the same shape, or new sets would never be listed or pruned.
 */
#include "utility/BackupSets.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString setNameFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

} // namespace

QString BackupSetName(const QDateTime &made)
{
    return made.toString(setNameFormat);
}

bool IsBackupSetName(const QString &name)
{
    // Only the shape is checked: a name like 2026-13-99_99-99-99 also matches.
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}$"));
    return pattern.match(name).hasMatch();
}

QStringList BackupSets(const QString &folder)
{
    QStringList sets;
    // Fixed-width fields make name order the same as time order.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (IsBackupSetName(name))
            sets << name;
    }
    return sets;
}

QStringList PruneBackupSets(const QString &folder, int keep, QString &error)
{
    QStringList removed;
    const QStringList sets = BackupSets(folder);
    // Nothing is removed when keep is at least the count; e.g. 7 sets with keep 5 removes entries
    // 0 and 1. The first failure stops the loop, and newer sets are left in place.
    for (qsizetype i = 0; i < sets.size() - keep; ++i) {
        QDir set(QDir(folder).filePath(sets.at(i)));
        if (!set.removeRecursively()) {
            error = QStringLiteral("Cannot remove the old backup set ") + set.path();
            break;
        }
        removed << sets.at(i);
    }
    return removed;
}
