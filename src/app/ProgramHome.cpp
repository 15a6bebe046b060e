/*
 * Turns the command line into StartOptions, finds the program home, sets the global paths under
 * it, and lays out the shop's database on a first start. parse reads the arguments left to right
 * and stops at the first usage error. It then checks the pairs of options that exclude or need
 * each other. ResolveProgramHome's result always ends in a slash and feeds SetProgramPaths;
 * InitialiseHome then works in ProgramDataPath and the settings file.
 */
#include "app/ProgramHome.h"

#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/Schema.h"
#include "data/StarterCatalogue.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"
#include "utility/ExportFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStandardPaths>

#include <cmath>

namespace {

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when absent.
bool optionValue(const QStringList &arguments, int &i, const QString &name, QString &value, QString &error)
{
    // Two spellings are accepted. "--home=/srv/shop" yields "/srv/shop" from the same argument.
    // "--home /srv/shop" takes the next argument and moves i onto it, so the parse loop skips that
    // value.
    const QString &arg = arguments.at(i);
    if (arg.startsWith(name + QLatin1Char('='))) {
        value = arg.mid(name.size() + 1);
        return true;
    }
    // An argument that is not this option returns false, so the caller's chain goes on to the next
    // option.
    if (arg != name)
        return false;
    // A trailing "--home" with nothing after it still returns true, with error set. The option
    // counts as recognised, so it is not also reported as unknown, and the parse loop stops on the
    // error.
    if (i + 1 >= arguments.size())
        error = name + QStringLiteral(" needs a value");
    else
        value = arguments.at(++i);
    return true;
}

// "--export TYPE FILE": the two values that follow; false when the option is another.
bool exportValues(const QStringList &arguments, int &i, StartOptions &options)
{
    if (arguments.at(i) != QLatin1String("--export"))
        return false;
    // Two values must follow. For "pelidor --export customer" (size 3, i at 1), 1 + 2 >= 3 gives
    // this error.
    if (i + 2 >= arguments.size()) {
        options.error = QStringLiteral("--export needs a kind (customer, expense or income) and a file");
        return true;
    }
    options.exportType = arguments.at(++i);
    options.exportFile = arguments.at(++i);
    // type only checks the name; the name itself stays in exportType. Both values are consumed
    // even when the kind is wrong.
    TExportType type;
    if (!ExportTypeFromName(options.exportType, type))
        options.error = QStringLiteral("--export needs customer, expense or income, not %1").arg(options.exportType);
    return true;
}

// Volumes from a floppy's size to a terabyte; anything else is a slip of the keyboard
// (a volume of a few bytes would cut the archive into millions of files).
constexpr double SmallestVolume = 1; // megabytes
// 1024 * 1024 megabytes, the 1048576 that the usage text and the error message show.
constexpr double LargestVolume = 1024 * 1024;

QString volumeSizeError(const QString &text, qint64 &bytes)
{
    bool ok = false;
    // Fractions are allowed and truncated to whole bytes: "650" gives 681574400 and "1.5" gives
    // 1572864. "0.5", "inf" or "abc" fall through to the error.
    const double megabytes = text.toDouble(&ok);
    if (ok && std::isfinite(megabytes) && megabytes >= SmallestVolume && megabytes <= LargestVolume) {
        bytes = qint64(megabytes * 1024 * 1024);
        return QString();
    }
    // The largest limit is formatted in fixed notation with no decimals, so it reads 1048576.
    return QStringLiteral("--volume-size needs a number of megabytes from %1 to %2, not \"%3\"")
        .arg(SmallestVolume)
        .arg(LargestVolume, 0, 'f', 0)
        .arg(text);
}

// Options that only mean something with another one.
QString optionWithoutItsOperation(const StartOptions &options, bool volumeSizeGiven)
{
    // Called only after every other check has passed. A dependent option given alone, such as
    // --quoted without --export, is a usage error rather than being ignored.
    if (volumeSizeGiven && options.backupFolder.isEmpty())
        return QStringLiteral("--volume-size goes with --backup");
    if (options.exportQuoted && options.exportType.isEmpty())
        return QStringLiteral("--quoted goes with --export");
    return QString();
}

} // namespace

StartOptions StartOptions::parse(const QStringList &arguments)
{
    StartOptions options;
    // arguments.at(0) is the program itself. /DEBUG counts only at position 1 and is compared
    // after toUpper, so /debug and /Debug match too; the loop then starts past it.
    options.debug = arguments.size() > 1 && arguments.at(1).toUpper() == QLatin1String("/DEBUG");
    QString volumeSize;
    bool volumeSizeGiven = false;
    // The loop condition ends parsing at the first error, so later arguments are never examined
    // and only one error is reported. A repeated option overwrites its earlier value.
    for (int i = options.debug ? 2 : 1; i < arguments.size() && options.error.isEmpty(); ++i) {
        const QString &arg = arguments.at(i);
        // exportValues and optionValue advance i past the values they consume, so a value is never
        // read as an option. For example, "--home --init" makes "--init" the home folder.
        if (arg == QLatin1String("--version"))
            options.version = true;
        else if (arg == QLatin1String("--init"))
            options.init = true;
        else if (arg == QLatin1String("--load-starter-catalogue"))
            options.loadStarterCatalogue = true;
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            options.help = true;
        else if (arg == QLatin1String("--scheduled-backup"))
            options.scheduledBackup = true;
        else if (arg == QLatin1String("--quoted"))
            options.exportQuoted = true;
        else if (exportValues(arguments, i, options))
            continue;
        else if (optionValue(arguments, i, QStringLiteral("--volume-size"), volumeSize, options.error))
            volumeSizeGiven = true;
        else if (optionValue(arguments, i, QStringLiteral("--home"), options.home, options.error)
            || optionValue(arguments, i, QStringLiteral("--backup"), options.backupFolder, options.error)
            || optionValue(arguments, i, QStringLiteral("--restore"), options.restoreFolder, options.error))
            continue;
        else
            options.error = QStringLiteral("Unknown option: %1 (pelidor --help lists the options)").arg(arg);
    }
    // The volume size is validated once, after the loop, so with --volume-size given twice only
    // the last text is checked.
    if (options.error.isEmpty() && volumeSizeGiven)
        options.error = volumeSizeError(volumeSize, options.volumeSize);
    // Each later check runs only while no error is set, so the first rule that fails is the one
    // reported.
    if (options.error.isEmpty() && !options.backupFolder.isEmpty() && !options.restoreFolder.isEmpty())
        options.error = QStringLiteral("--backup and --restore cannot be run together");
    if (options.error.isEmpty() && options.scheduledBackup
        && !(options.backupFolder.isEmpty() && options.restoreFolder.isEmpty()))
        options.error = QStringLiteral("--scheduled-backup takes its folder from the settings file and runs alone");
    if (options.error.isEmpty())
        options.error = optionWithoutItsOperation(options, volumeSizeGiven);
    return options;
}

// The volume limits in this text agree with SmallestVolume and LargestVolume.
QString UsageText()
{
    return QStringLiteral("Usage: pelidor [/DEBUG] [options]\n"
                          "Without options, opens the shop's main window.\n"
                          "\n"
                          "  --home DIR          use DIR as the program home (default: $PELIDOR_HOME,\n"
                          "                      else ~/.local/share/Pelidor)\n"
                          "  --init              create the program home and its database if missing,\n"
                          "                      print where the database is, and end\n"
                          "  --load-starter-catalogue\n"
                          "                      fill the shop's empty template tables with the starter\n"
                          "                      catalogue, say what was loaded, and end\n"
                          "  --backup DIR        back up the data folder into DIR (volumes PLDv2_Backup.001, ...)\n"
                          "  --volume-size MB    with --backup: cut the archive into volumes of MB megabytes\n"
                          "                      (from 1 to 1048576)\n"
                          "  --scheduled-backup  back up the data folder into a new dated set under Folder= of\n"
                          "                      [Backup] in the settings file, verify it, then remove the\n"
                          "                      oldest sets beyond Keep= (default 14); the nightly timer runs\n"
                          "                      it: systemctl --user enable --now pelidor-backup.timer\n"
                          "  --restore DIR       restore the data folder from the backup in DIR; the data as it\n"
                          "                      was is kept as a dated safety copy beside it\n"
                          "  --export KIND FILE  write the export file of KIND (customer, expense or income)\n"
                          "                      to FILE, replacing it, and end\n"
                          "  --quoted            with --export: quote every field and keep commas (standard CSV)\n"
                          "  --version           print the program's version and end\n"
                          "  --help              print this text and end\n"
                          "  /DEBUG              (first argument) show the trace window\n"
                          "\n"
                          "--backup and --restore never ask anything: progress goes to standard error, and the\n"
                          "exit status is 0 or the backup's result code. --scheduled-backup writes what it did\n"
                          "to standard error and to ScheduledBackup.log in the program home, and ends with\n"
                          "status 0 or non-zero when it failed or another one was running. --export ends with\n"
                          "status 0, or prints why it failed and ends with status 1. A usage error ends with\n"
                          "status 2.\n");
}

// Precedence is the --home value, then PELIDOR_HOME, then GenericDataLocation plus "/Pelidor"; an
// empty value at any step falls through to the next. The result is absolute, cleaned and ends in
// '/': "shop/../x" run from /home/u gives "/home/u/x/".
QString ResolveProgramHome(const QString &requested)
{
    QString home = requested;
    if (home.isEmpty())
        home = qEnvironmentVariable("PELIDOR_HOME");
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pelidor");
    return QDir::cleanPath(QDir(home).absolutePath()) + QLatin1Char('/');
}

// home must end in '/', as ResolveProgramHome's result does, because "DATA/" is appended directly.
void SetProgramPaths(const QString &home)
{
    ProgramPath = home;
    SetDataFolder(home + QStringLiteral("DATA/"));
    ProgramTempPath = QDir::tempPath() + QLatin1Char('/');
    ProgramHelpFile = QStringLiteral("qrc:/help/index.html");
}

namespace {

// An empty server database gets the shop's tables; one that has them is left alone.
void layOutServerDatabase(const DatabaseSettings &settings)
{
    // The catch closes the named connection before rethrowing, so a failed layout leaves no open
    // connection under this name. db lives only inside the try, so no handle to it remains when
    // CloseDatabase runs.
    const QString connection = QStringLiteral("pelidor_first_start");
    try {
        QSqlDatabase db = OpenDatabase(settings, connection);
        // A server database laid out here is new: it gets the starter templates, as a new file does.
        if (!db.tables().contains(QStringLiteral("sys_use"), Qt::CaseInsensitive)) {
            // The sys_use table is the marker of a laid-out database, matched without regard to
            // letter case.
            CreateSchema(db);
            LoadStarterCatalogue(db);
        }
    } catch (...) {
        CloseDatabase(connection);
        throw;
    }
    CloseDatabase(connection);
}

} // namespace

HomeDatabase InitialiseHome(HomeStart start)
{
    const DatabaseSettings settings = DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath);
    // The text tables live in DATA/ even when the rows are on the server.
    if (settings.isPostgres()) {
        // On PostgreSQL a normal start never contacts the server here, and present is reported
        // true without a check.
        if (!QDir().mkpath(ProgramDataPath))
            throw EPelidor(QStringLiteral("Cannot create the data folder ") + ProgramDataPath);
        if (start == HomeStart::Init)
            layOutServerDatabase(settings);
        return {settings.serverName(), true};
    }
    // An existing data folder is not changed here. present only reflects whether the SQLite file
    // exists, and a missing file is not recreated.
    if (QFileInfo::exists(ProgramDataPath))
        return {settings.sqliteFile, QFileInfo::exists(settings.sqliteFile)};
    if (!QDir().mkpath(ProgramDataPath))
        throw EPelidor(QStringLiteral("Cannot create the data folder ") + ProgramDataPath);
    const QString connection = QStringLiteral("pelidor_first_start");
    try {
        const QSqlDatabase db = OpenNewSqliteDatabase(settings.sqliteFile, connection);
        CreateSchema(db);
        // A new shop starts with templates to copy from; only here, never on a later start.
        LoadStarterCatalogue(db);
    } catch (...) {
        // On any failure the partly written file and the new folder are removed, so the next start
        // again finds no data folder and retries the first start. rmdir only removes the folder if
        // it is empty.
        CloseDatabase(connection);
        QFile::remove(settings.sqliteFile);
        QDir().rmdir(ProgramDataPath);
        throw;
    }
    CloseDatabase(connection);
    return {settings.sqliteFile, true};
}
