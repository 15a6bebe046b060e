/*
 * Opens the home's database and prints the starter-catalogue counts text on standard output. On an
 * exception it prints the message on standard error and returns 1, and it closes the database in
 * both cases.
 */
#include "app/StarterCommand.h"

#include "data/Connection.h"
#include "data/StarterCatalogue.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <cstdio>

int RunLoadStarterCommand()
{
    int result = 0;
    try {
        const QSqlDatabase db = OpenDatabase(DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath));
        std::printf("%s\n", qPrintable(StarterCountsText(LoadStarterCatalogue(db))));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(exceptionMessage(e)));
        result = 1;
    }
    CloseDatabase();
    return result;
}
