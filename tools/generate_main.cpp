// pelidor-generate: fills the database of a program home with a made-up shop, for
// demonstrations and for measuring the program on a shop of a given size.
//
//   pelidor-generate --home DIR [--customers N] [--seed S] [--projects-per-customer X]
//
// A home without a database gets a new SQLite file laid out from the schema; otherwise
// the [Database] settings of the home's Pelidor.INI say where the data lives (an empty
// PostgreSQL database is laid out first).
#include "generator/Generator.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "trace/Exceptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString ConnectionName = QStringLiteral("pelidor_generate");

QSqlDatabase openHome(const QString &home)
{
    const QString dataPath = QDir(home).absoluteFilePath(QStringLiteral("DATA")) + QLatin1Char('/');
    const DatabaseSettings settings
        = DatabaseSettings::fromIni(QDir(home).absoluteFilePath(QStringLiteral("Pelidor.INI")), dataPath);
    QSqlDatabase db;
    if (!settings.isPostgres() && !QFileInfo::exists(settings.sqliteFile)) {
        QDir().mkpath(dataPath);
        db = OpenNewSqliteDatabase(settings.sqliteFile, ConnectionName);
    } else {
        db = OpenDatabase(settings, ConnectionName);
    }
    if (!db.tables().contains(CatalogName(QStringLiteral("CUSTOMER"), DialectOf(db))))
        CreateSchema(db);
    return db;
}

void printCounts(const GeneratedCounts &counts, qint64 milliseconds)
{
    for (auto it = counts.rows.cbegin(); it != counts.rows.cend(); ++it)
        std::printf("%-28s %10lld\n", qPrintable(it.key()), static_cast<long long>(it.value()));
    std::printf("%-28s %10lld\n", "rows", static_cast<long long>(counts.total()));
    std::printf("%-28s %10.1f\n", "seconds", milliseconds / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fills a Pelidor database with a made-up taxidermy shop."));
    parser.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("The program home."), QStringLiteral("DIR"));
    const QCommandLineOption customers(QStringLiteral("customers"), QStringLiteral("Number of customers."),
        QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption seed(
        QStringLiteral("seed"), QStringLiteral("Seed of the dice."), QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption perCustomer(QStringLiteral("projects-per-customer"),
        QStringLiteral("Average projects per customer."), QStringLiteral("X"), QStringLiteral("3"));
    parser.addOptions({home, customers, seed, perCustomer});
    parser.process(app);
    if (!parser.isSet(home)) {
        std::fprintf(stderr, "pelidor-generate: --home DIR is required\n");
        return 2;
    }
    GeneratorOptions options;
    bool ok[3] = {};
    options.customers = parser.value(customers).toInt(&ok[0]);
    options.seed = parser.value(seed).toUInt(&ok[1]);
    options.projectsPerCustomer = parser.value(perCustomer).toDouble(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2]) {
        std::fprintf(stderr, "pelidor-generate: --customers, --seed and --projects-per-customer take numbers\n");
        return 2;
    }
    int status = 0;
    try {
        QSqlDatabase db = openHome(parser.value(home));
        QElapsedTimer clock;
        clock.start();
        const GeneratedCounts counts = GenerateShop(db, options);
        printCounts(counts, clock.elapsed());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelidor-generate: %s\n", qPrintable(exceptionMessage(e)));
        status = 1;
    }
    CloseDatabase(ConnectionName);
    return status;
}
