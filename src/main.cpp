/*
 * Reads the command line once and sends each start down one path: usage, version, starter
 * catalogue, initialisation, export, backup or restore on a console application, or else the
 * windowed program. Every console path sets the home, settles an interrupted restore and drops
 * save left-overs before its work. The windowed path does these only after it has become the
 * single running copy. Errors in the options end with code 2 before any application object exists.
 */
#include "app/FirstStart.h"
#include "app/MainWindow.h"
#include "app/PelidorApplication.h"
#include "app/ProgramHome.h"
#include "app/SingleInstance.h"
#include "app/SplashDlg.h"
#include "app/StarterCommand.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/SafeFile.h"
#include "platform/BackupArchive.h"
#include "platform/WidgetDialogs.h"
#include "reports/ReportModule.h"
#include "screens/HandleExcepts.h"
#include "screens/LocaleValues.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/DebugBoxWindow.h"
#include "utility/BackupCommand.h"
#include "utility/ExportCommand.h"
#include "utility/RestoreSwap.h"
#include "utility/ScheduledBackup.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QLocale>
#include <QTimer>

#include <cstdio>

namespace {

// Turns argv into strings by the local 8-bit encoding, program name included, since no application
// object exists yet to do it.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Every start first settles a restore that an earlier run could not finish, and drops
// what saves cut off by a crash left in the data folder.
void SetHome(const StartOptions &options)
{
    SetProgramPaths(ResolveProgramHome(options.home));
    RecoverInterruptedRestore();
    RemoveSaveLeftOvers(ProgramDataPath);
}

int loadStarterOnly(int argc, char **argv, const StartOptions &options)
{
    QCoreApplication app(argc, argv);
    SetHome(options);
    return RunLoadStarterCommand();
}

// Prints the database location and returns 0 when the home holds a database. A data folder with
// none is reported and left as it is (1), and so is any exception, whose message goes to stderr.
int initialiseOnly(int argc, char **argv, const StartOptions &options)
{
    QCoreApplication app(argc, argv);
    SetHome(options);
    try {
        const HomeDatabase database = InitialiseHome(HomeStart::Init);
        if (!database.present) {
            std::fprintf(stderr,
                "The data folder %s exists but holds no database; it is not recreated. Restore a backup into it.\n",
                qPrintable(ProgramDataPath));
            return 1;
        }
        std::printf("%s\n", qPrintable(database.location));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
}

// True when the program's window is open on this home on this machine.
bool programRunningHere()
{
    // The running window listens on a local socket named from the program path; a connection
    // within 500 ms counts as running, so a window that answers slower is taken as closed.
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketName(ProgramPath));
    return socket.waitForConnected(500);
}

// A scheduled backup wins over a backup folder, which wins over a restore. Only the restore checks
// for a running window, and returns BR_FileHeldOpen (4) when one answers.
int backupOrRestore(int argc, char **argv, const StartOptions &options)
{
    QCoreApplication app(argc, argv);
    SetHome(options);
    if (options.scheduledBackup)
        return RunScheduledBackup();
    if (!options.backupFolder.isEmpty())
        return RunBackupCommand(options.backupFolder, options.volumeSize);
    // A backup may run beside the open program; a restore must not pull its data away.
    if (programRunningHere()) {
        std::fprintf(stderr, "Restore has been terminated.\n%s\nClose the program first.\n",
            qPrintable(ReturnCodeMessage(BR_FileHeldOpen)));
        return BR_FileHeldOpen;
    }
    return RunRestoreCommand(options.restoreFolder);
}

int exportFile(int argc, char **argv, const StartOptions &options)
{
    QCoreApplication app(argc, argv);
    SetHome(options);
    ApplyLocale(QLocale()); // the dates and numbers the screen would write
    TExportType type = TExportType::Customer;
    ExportTypeFromName(options.exportType, type); // checked with the options
    return RunExportCommand(
        type, options.exportFile, options.exportQuoted ? TExportFields::Quoted : TExportFields::Plain);
}

int runProgram(int argc, char **argv, const StartOptions &options)
{
    PelidorApplication app(argc, argv);
    // The home is resolved before the instance check because the socket name is made from
    // ProgramPath. When forwardToRunningCopy succeeds or listen fails, the start ends with 0
    // before the data folder is touched.
    SetProgramPaths(ResolveProgramHome(options.home));
    SingleInstance instance(ProgramPath);
    if (instance.forwardToRunningCopy() || !instance.listen())
        return 0;
    RecoverInterruptedRestore(); // only the one running copy may settle it
    RemoveSaveLeftOvers(ProgramDataPath);
    WidgetDialogs widgetDialogs;
    SetDialogs(&widgetDialogs);
    ShowSplash();
    QCoreApplication::setApplicationName(QStringLiteral("Pelidor"));
    TDataModule_Debug debugModule(app.arguments());
    // DataModule_Debug points at a local, so it is valid only until runProgram returns.
    DataModule_Debug = &debugModule;
    AttachDebugBoxWindow();
    ApplyLocale(QLocale());
    try {
        InitialiseHome();
    } catch (const std::exception &e) {
        HandleExcepts(e); // the main window still opens; its log-on will fail
    }
    TDataModule_PLD dataModule; // DataModule_PLD while it exists
    TReportModule_PLD reportModule; // ReportModule_PLD while it exists
    // Declared after the modules, so it is destroyed before them (locals are destroyed in reverse
    // order).
    TPLDMainForm mainForm;
    instance.setWindow(&mainForm);
    mainForm.show();
    // Queued after the window's own log-on, which its showing queued.
    QTimer::singleShot(0, &mainForm, [&mainForm] {
        if (!PldDatabaseConnected())
            return;
        try {
            GuideFirstStart(&mainForm);
        } catch (const std::exception &e) {
            HandleExcepts(e);
        }
    });
    const int result = app.exec();
    // The dialogs are unset once the event loop ends because widgetDialogs is a local that goes
    // out of scope on return.
    SetDialogs(nullptr);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    // Options are parsed before any application object, so errors, help and version need no
    // display and end with 2 or 0.
    const StartOptions options = StartOptions::parse(argumentsOf(argc, argv));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }
    if (options.help) {
        std::printf("%s", qPrintable(UsageText()));
        return 0;
    }
    if (options.version) {
        std::printf("Pelidor %s\n", PELIDOR_VERSION);
        return 0;
    }
    // The order of these checks decides which work runs when several are given: starter catalogue,
    // then init, then export, then backup or restore.
    if (options.loadStarterCatalogue)
        return loadStarterOnly(argc, argv, options);
    if (options.init)
        return initialiseOnly(argc, argv, options);
    if (!options.exportType.isEmpty())
        return exportFile(argc, argv, options);
    if (options.scheduledBackup || !options.backupFolder.isEmpty() || !options.restoreFolder.isEmpty())
        return backupOrRestore(argc, argv, options);
    return runProgram(argc, argv, options);
}
