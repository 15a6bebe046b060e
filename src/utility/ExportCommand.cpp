/*
 * Runs an export with no window: opens the database from the ini settings, writes the file, and
 * closes the database on both the success and the failure path.
 */
#include "utility/ExportCommand.h"

#include "data/Connection.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <cstdio>

int RunExportCommand(TExportType type, const QString &fileName, TExportFields fields)
{
    try {
        const QSqlDatabase db = OpenDatabase(DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath));
        WriteExportFile(db, type, fileName, fields);
    } catch (const std::exception &e) {
        // Closed before the message, as on success.
        CloseDatabase();
        std::fprintf(stderr, "Export has been terminated.\n%s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
    CloseDatabase();
    return 0;
}
