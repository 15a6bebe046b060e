#pragma once

#include <QString>
#include <QStringList>

// The program home: --home DIR, else $PELIDOR_HOME, else the user's data location.
// Sets ProgramPath, ProgramDataPath, ProgramTempPath and the help file.
struct StartOptions
{
    QString home;
    bool debug = false; // first argument "/DEBUG" in any letter case
    bool version = false; // --version
    bool init = false; // --init
    bool help = false; // --help
    bool loadStarterCatalogue = false; // --load-starter-catalogue
    QString backupFolder; // --backup DIR
    QString restoreFolder; // --restore DIR
    qint64 volumeSize = 0; // --volume-size MB, in bytes; 0: one volume
    bool scheduledBackup = false; // --scheduled-backup
    QString exportType; // --export customer|expense|income FILE [--quoted]
    QString exportFile;
    bool exportQuoted = false;
    QString error; // a usage error to report, if any

    static StartOptions parse(const QStringList &arguments);
};

// The text of --help, every option on its own line, ending with a newline.
QString UsageText();

QString ResolveProgramHome(const QString &requested);
void SetProgramPaths(const QString &home);

// First start: a home without DATA/ gets it and a new SQLite database laid out from the
// schema. A DATA/ folder without its database is left alone (the log-on then fails).
// On PostgreSQL the home gets its DATA/ folder (it holds the text tables); --init also
// lays out an empty server database, a normal start never touches the server here.
// Throws EPelidor when the home cannot be made.
struct HomeDatabase
{
    QString location; // the SQLite file, or host:port/name on PostgreSQL
    bool present; // false for a DATA/ folder that lost its database file
};
enum class HomeStart { Program, Init };
HomeDatabase InitialiseHome(HomeStart start = HomeStart::Program);
