/*
 * Keeps ProgramDataPath an absolute folder ending in '/': SetDataFolder checks and normalises a
 * folder before storing it, and DataFolder and DataFolderFile check it again on every read,
 * throwing EPelidor when it is empty or relative.
 */
#include "data/DataFolder.h"

#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QDir>

namespace {

void refuseUnlessAbsolute(const QString &folder)
{
    if (folder.isEmpty())
        throw EPelidor(QStringLiteral("The data folder is not set, so the shop's files have no place; nothing is "
                                      "written into the folder the program was started from."));
    if (QDir::isRelativePath(folder))
        throw EPelidor(QStringLiteral("The data folder \"%1\" is not an absolute path; nothing is written into "
                                      "the folder the program was started from.")
                           .arg(folder));
}

} // namespace

void SetDataFolder(const QString &folder)
{
    refuseUnlessAbsolute(folder);
    // cleanPath removes a trailing separator and '.' or '..' parts, so "/shop/data/" and
    // "/shop/data" both become "/shop/data/". DataFolderFile can then simply append a name.
    ProgramDataPath = QDir::cleanPath(folder) + QLatin1Char('/');
}

QString DataFolder()
{
    refuseUnlessAbsolute(ProgramDataPath);
    return ProgramDataPath;
}

QString DataFolderFile(const QString &name)
{
    return DataFolder() + name;
}
