// pldconvert: upgrades the shop's database to the layout of this version of the program
// and marks it "CONVERTED". The program starts it without arguments when it finds a
// database not yet converted; the program home comes from PELIDOR_HOME (or --home DIR).
#include "data/Connection.h"
#include "data/SchemaUpgrade.h"
#include "trace/Exceptions.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

QString homeFolder(const QStringList &arguments)
{
    const int option = arguments.indexOf(QStringLiteral("--home"));
    QString home
        = option > 0 && option + 1 < arguments.size() ? arguments.at(option + 1) : qEnvironmentVariable("PELIDOR_HOME");
    return home.isEmpty() ? QString() : QDir::cleanPath(QDir(home).absolutePath()) + QLatin1Char('/');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString home = homeFolder(app.arguments());
    if (home.isEmpty()) {
        std::fprintf(stderr, "pldconvert: no program home (set PELIDOR_HOME or give --home DIR)\n");
        return 2;
    }
    const QString connection = QStringLiteral("pldconvert");
    try {
        const DatabaseSettings settings
            = DatabaseSettings::fromIni(home + QStringLiteral("Pelidor.INI"), home + QStringLiteral("DATA/"));
        const int settled = UpgradeSchema(OpenDatabase(settings, connection));
        std::printf("Amounts settled to cents in %d rows\n", settled);
    } catch (const std::exception &e) {
        CloseDatabase(connection);
        std::fprintf(stderr, "pldconvert: %s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
    CloseDatabase(connection);
    std::printf("CONVERTED\n");
    return 0;
}
