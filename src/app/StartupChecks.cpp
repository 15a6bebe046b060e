/*
 * Runs the start-up database checks on the open connection. AttemptDataConversion reads the
 * CONVERTED marker from SYS_USE and looks for a PLDCONVERT file in the conversion folder. Only
 * when the marker is absent and the program is found does it back the shop up, close the database,
 * run the program with PELIDOR_HOME set and reopen the database. DetermineDatabaseMaintenance
 * recreates the customer/project selection view when the view lacks EXPAND_DATE1. The directory
 * scan keeps its listing and position in file-level state between calls, so only one scan can be
 * under way at a time.
 */
#include "app/StartupChecks.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "platform/BackupArchive.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "utility/ShopBackup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The listing taken at "start" and the index of the next file to hand out; both are reset once the
// last file has been returned.
QStringList scanFiles;
int scanPosition = 0;

bool databaseConverted()
{
    QSqlDatabase db = PldDatabase();
    QSqlQuery query(db);
    const QString sql = QStringLiteral("SELECT SYS_USE_KEY FROM SYS_USE WHERE SYS_USE_KEY = ?");
    query.prepare(sql);
    query.addBindValue(QStringLiteral("CONVERTED"));
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    // Any row whose key reads exactly CONVERTED counts; with no such row the database is taken as
    // not converted.
    while (query.next()) {
        if (query.value(0).toString() == QLatin1String("CONVERTED"))
            return true;
    }
    return false;
}

// Looks for the conversion program, tracing every file of the folder on the way.
QString findConversionProgram()
{
    // This writes the shared scan folder, replacing any folder a caller had set for
    // DirectoryScanForFile.
    DirectoryScanFolder
        = ConversionProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ConversionProgramFolder;
    QString found;
    for (QString file = DirectoryScanForFile(QStringLiteral("start")); !file.isEmpty();
         file = DirectoryScanForFile(QStringLiteral("next"))) {
        AddLine(QStringLiteral("--- ") + file);
        if (IsConversionProgramName(QFileInfo(file).fileName()))
            found = file;
    }
    return found;
}

// An upgrade must never lose data: the shop is backed up and the backup read back first.
// Gives the backup's folder.
QString backUpBeforeConversion()
{
    const QString folder
        = ProgramDataPath + QStringLiteral("backups/") + ProgramNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    TUBackPro archive;
    archive.Comment = BackupComment() + QStringLiteral(" before conversion");
    TShopBackup backup(archive);
    const int code = backup.Backup(folder);
    AddLine(QStringLiteral("--- Backup before conversion: ") + folder + QStringLiteral(" (") + QString::number(code)
        + QLatin1Char(')'));
    // Any result other than BR_OK stops here, before the conversion program is looked at again or
    // started.
    if (code != BR_OK)
        throw EPelidor(
            QStringLiteral("The database was not converted: the backup before it failed. ") + ReturnCodeMessage(code));
    return folder;
}

// The operating system's text without trailing blanks, control characters and full stops.
QString cleanedFailure(QString text)
{
    // A text ending in ".\r\n" loses all three characters, so the caller's message can add its own
    // punctuation.
    while (
        !text.isEmpty() && (text.back().isSpace() || text.back() < QLatin1Char(' ') || text.back() == QLatin1Char('.')))
        text.chop(1);
    return text;
}

// A conversion that failed stops the start: the database stays closed, and the message
// says why and where the backup taken before it is.
[[noreturn]] void refuseFailedConversion(QProcess &process, const QString &program, const QString &backup)
{
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    const QString how = process.exitStatus() == QProcess::CrashExit
        ? QStringLiteral("crashed")
        : QStringLiteral("ended with code %1").arg(process.exitCode());
    AddLine(QStringLiteral("--- Conversion Program ") + how + QStringLiteral(": ") + said);
    throw EPelidor(QStringLiteral("The database was not converted: %1 %2.%3\nThe backup made before the conversion "
                                  "is kept in %4")
                       .arg(QDir::toNativeSeparators(program), how,
                           said.isEmpty() ? QString() : QStringLiteral("\n") + said, QDir::toNativeSeparators(backup)));
}

void runConversionProgram(const QString &program, const QString &backup)
{
    // The database stays closed for the whole run and is reopened only after a successful exit;
    // after any throw it remains closed.
    CloseDatabase();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PELIDOR_HOME"), ProgramPath);
    process.setProcessEnvironment(environment);
    process.start(program, {});
    // A program that cannot be started throws the operating system's error text. By this point the
    // backup has already been taken.
    if (!process.waitForStarted())
        throw EPelidor(cleanedFailure(process.errorString()));
    // The window stays alive while the conversion runs; a shutdown ends the wait.
    while (!process.waitForFinished(100)) {
        QCoreApplication::processEvents();
        // A shutdown returns with the database closed, and destroying the QProcess then ends the
        // program that is still running.
        if (QCoreApplication::closingDown())
            return;
    }
    // A nonzero exit code counts as a failure even when the exit was normal.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        refuseFailedConversion(process, program, backup);
    AddLine(QStringLiteral("--- Conversion Program ended: ")
        + QString::fromUtf8(process.readAllStandardOutput()).trimmed());
    OpenDatabase(DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath));
}

} // namespace

bool IsConversionProgramName(const QString &fileName)
{
    // Only the part before the first dot is compared, so "pldconvert.old.exe" matches but
    // "PLDCONVERT2.EXE" does not.
    const QString upper = fileName.toUpper();
    const int extension = upper.indexOf(QLatin1Char('.'));
    return (extension < 0 ? upper : upper.left(extension)) == QLatin1String("PLDCONVERT");
}

QString DirectoryScanForFile(const QString &word)
{
    PLD_TRACE("DirectoryScanForFile");
    if (word == QLatin1String("start")) {
        QString folder = DirectoryScanFolder;
        // The slash only shows in the traced text, since QDir reads the folder either way.
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        AddLine(QStringLiteral("SrcStr = ") + folder);
        scanFiles.clear();
        const QFileInfoList files
            = QDir(folder).entryInfoList({DirectoryScanMask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &file : files)
            scanFiles << file.absoluteFilePath();
        scanPosition = 0;
    }
    // After the last file the listing is dropped, so continuing without a new "start" keeps
    // returning empty text.
    if (scanPosition >= scanFiles.size()) {
        scanFiles.clear();
        scanPosition = 0;
        return QString();
    }
    return scanFiles.at(scanPosition++);
}

void AttemptDataConversion()
{
    PLD_TRACE("EVALUATEDATABASECONVERSION.AttemptDataConversion");
    const bool converted = databaseConverted();
    AddLine(converted ? QStringLiteral("--- DB Converted") : QStringLiteral("--- DB NOT Converted"));
    const QString program = findConversionProgram();
    AddLine(program.isEmpty() ? QStringLiteral("--- Conversion Program NOT Found")
                              : QStringLiteral("--- Conversion Program Found"));
    if (converted || program.isEmpty())
        return;
    // The backup argument is evaluated first, so a failed backup throws before the program is
    // started.
    runConversionProgram(program, backUpBeforeConversion());
}

void DetermineDatabaseMaintenance()
{
    PLD_TRACE("EVALUATEDBMAINTENANCE.DetermineDatabaseMaintenance");
    QSqlDatabase db = PldDatabase();
    // Set to true once any column name of the view, upper-cased, is EXPAND_DATE1.
    bool ok = false;
    {
        QSqlQuery query(db);
        const QString sql = QStringLiteral("SELECT * FROM CUSTOMER_PROJECT_SELECTION_VIEW");
        if (!query.exec(sql))
            throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            // PostgreSQL reports the names folded to lower case.
            const QString name = record.fieldName(i).toUpper();
            AddLine(QStringLiteral("---") + name);
            ok = ok || name == QLatin1String("EXPAND_DATE1");
        }
    }
    if (ok) {
        AddLine(QStringLiteral("--- No SQL View maintenance required."));
        return;
    }
    AddLine(QStringLiteral("--- Drop SQL View and re-create with EXPAND_DATE1 added."));
    // The statements are chosen for the connection's dialect. All three step lines are always
    // traced, but a step runs only when the list has a statement at that position, so a
    // two-statement list skips the grant.
    const QStringList statements = RecreateCustomerProjectViewStatements(DialectOf(db));
    const QStringList steps = {QStringLiteral("--- --- Step 1) Drop SQL View"),
        QStringLiteral("--- --- Step 2) Create SQL View"), QStringLiteral("--- --- Step 3) Grant access to SQL View")};
    for (int i = 0; i < steps.size(); ++i) {
        AddLine(steps.at(i));
        // SQLite has no grants: there every connection may read every view.
        if (i < statements.size())
            ExecSql(db, statements.at(i));
    }
}

void UpgradeConvertedLayout()
{
    QSqlDatabase db = PldDatabase();
    const int version = DatabaseSchemaVersion(db);
    // Version 0 is left to the conversion program, which backs the shop up first.
    if (version >= 1 && version < CurrentSchemaVersion) {
        const int settled = UpgradeSchema(db);
        AddLine(QStringLiteral("Amounts settled to cents in %1 rows").arg(settled));
    }
}
