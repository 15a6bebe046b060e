#include "app/ProgramHome.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

StartOptions StartOptions::parse(const QStringList &arguments)
{
    StartOptions options;
    options.debug = arguments.size() > 1 && arguments.at(1).toUpper() == QLatin1String("/DEBUG");
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--version"))
            options.version = true;
        else if (arg == QLatin1String("--init"))
            options.init = true;
        else if (arg == QLatin1String("--home")) {
            if (i + 1 >= arguments.size())
                options.error = QStringLiteral("--home needs a folder");
            else
                options.home = arguments.at(++i);
        } else if (arg.startsWith(QLatin1String("--home=")))
            options.home = arg.mid(7);
    }
    return options;
}

QString ResolveProgramHome(const QString &requested)
{
    QString home = requested;
    if (home.isEmpty())
        home = qEnvironmentVariable("PELIDOR_HOME");
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pelidor");
    return QDir::cleanPath(QDir(home).absolutePath()) + QLatin1Char('/');
}

void SetProgramPaths(const QString &home)
{
    ProgramPath = home;
    ProgramDataPath = home + QStringLiteral("DATA/");
    ProgramTempPath = QDir::tempPath() + QLatin1Char('/');
    ProgramHelpFile = QStringLiteral("qrc:/help/index.html");
}

HomeDatabase InitialiseHome()
{
    const DatabaseSettings settings = DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath);
    if (settings.isPostgres())
        return {settings.serverName(), true};
    if (QFileInfo::exists(ProgramDataPath))
        return {settings.sqliteFile, QFileInfo::exists(settings.sqliteFile)};
    if (!QDir().mkpath(ProgramDataPath))
        throw EPelidor(QStringLiteral("Cannot create the data folder ") + ProgramDataPath);
    const QString connection = QStringLiteral("pelidor_first_start");
    try {
        CreateSchema(OpenNewSqliteDatabase(settings.sqliteFile, connection));
    } catch (...) {
        CloseDatabase(connection);
        QFile::remove(settings.sqliteFile);
        QDir().rmdir(ProgramDataPath);
        throw;
    }
    CloseDatabase(connection);
    return {settings.sqliteFile, true};
}
