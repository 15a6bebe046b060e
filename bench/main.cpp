// pelidor-bench: the data module's and the Customer screen's figures on a generated shop of 100,000 customers and
// 300,000 projects (SQLite), the customer export against sqlite3 -csv, backup and restore against tar, and the report
// engine's. Prints one "name: value" line per figure.
//
//   pelidor-bench [--home DIR] [--customers N] [--reports-only] [--catalogue-only] [--payments-only]
//                 [--projects-only] [--files-only] [--selection-only] [--worksheet-only] [--postgres]
//
// Without --home the shop is generated in a temporary folder and removed afterwards;
// with it, the home's database is reused when it exists and generated there otherwise.
// --postgres lays the generated shop out on a PostgreSQL server given as the tests are
// given one (PELIDOR_TEST_PG_HOST, _PORT, _USER, _PASSWORD), in a database of its own that
// is dropped afterwards, and measures the data module's and the customer screen's figures
// there (the export, backup and restore are measured on SQLite only).
#include "BackupFigures.h"
#include "BenchFigures.h"
#include "CustomerScreenFigures.h"
#include "ExportFigure.h"
#include "InvoiceLineFigure.h"
#include "PaymentApplyFigure.h"
#include "ProjectScreenFigures.h"
#include "ReportFigure.h"
#include "SelectionFigure.h"
#include "TemplateCopyFigure.h"
#include "WorksheetFigure.h"

#include "data/DataFolder.h"
#include "generator/Generator.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Lays out a new database and generates the shop in it.
void generate(QSqlDatabase db, int customers);

// Opens the home's database under the program's connection name, generating the shop
// when the database is new.
void openShop(const QString &home, int customers)
{
    ProgramPath = QDir(home).absolutePath() + QLatin1Char('/');
    SetDataFolder(ProgramPath + QStringLiteral("DATA/"));
    const QString file = ProgramDataPath + QStringLiteral("pelidor.gdb");
    if (QFileInfo::exists(file)) {
        DatabaseSettings settings;
        settings.sqliteFile = file;
        // A shop at rest: its log folded into the file, as after a day's last close.
        ExecSql(OpenDatabase(settings), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return;
    }
    QDir().mkpath(ProgramDataPath);
    generate(OpenNewSqliteDatabase(file, PLD_Data_Database), customers);
}

void generate(QSqlDatabase db, int customers)
{
    CreateSchema(db);
    GeneratorOptions options;
    options.customers = customers;
    options.projectsPerCustomer = 3.0;
    QElapsedTimer timer;
    timer.start();
    GenerateShop(db, options);
    std::printf("shop_generate_s: %.1f\n", double(timer.elapsed()) / 1000.0);
    if (db.driverName() == QLatin1String("QSQLITE"))
        ExecSql(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

QString environment(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

DatabaseSettings serverSettings(const QString &database)
{
    DatabaseSettings settings;
    settings.driver = QStringLiteral("QPSQL");
    settings.host = environment("PELIDOR_TEST_PG_HOST", "127.0.0.1");
    settings.port = environment("PELIDOR_TEST_PG_PORT", "5432").toInt();
    settings.user = environment("PELIDOR_TEST_PG_USER", "postgres");
    settings.password = qEnvironmentVariable("PELIDOR_TEST_PG_PASSWORD");
    settings.databaseName = database;
    return settings;
}

const QString BenchDatabase = QStringLiteral("pld_bench_%1").arg(QCoreApplication::applicationPid());

// Creates or drops the bench's database through the server's own one.
void onServer(const QString &statement)
{
    const QString connection = QStringLiteral("pelidor_bench_admin");
    ExecSql(OpenDatabase(serverSettings(QStringLiteral("postgres")), connection), statement);
    CloseDatabase(connection);
}

void openServerShop(int customers)
{
    onServer(QStringLiteral("CREATE DATABASE ") + BenchDatabase);
    generate(OpenDatabase(serverSettings(BenchDatabase)), customers);
}

void print(const char *name, const std::function<double()> &figure)
{
    std::printf("%s: %.3f\n", name, figure());
    std::fflush(stdout);
}

void ProjectScreenFigures()
{
    double openMs = 0;
    print("project_screen_open_ratio", [&] { return ProjectScreenOpenRatio(&openMs); });
    print("project_screen_open_ms", [&] { return openMs; });
    print("project_post_ratio", ProjectPostRatio);
}

void BackupAndRestoreFigures()
{
    double backupSeconds = 0, restoreSeconds = 0;
    print("backup_throughput_ratio", [&] { return BackupThroughputRatio(&backupSeconds); });
    print("backup_s", [&] { return backupSeconds; });
    print("restore_ratio", [&] { return RestoreRatio(&restoreSeconds); });
    print("restore_s", [&] { return restoreSeconds; });
}

void WorksheetFigures()
{
    double programSeconds = 0, bareSeconds = 0;
    print("worksheet_1000_ratio", [&] { return WorksheetThousandRatio(&programSeconds, &bareSeconds); });
    print("worksheet_1000_s", [&] { return programSeconds; });
    print("worksheet_1000_bare_s", [&] { return bareSeconds; });
}

void SelectionFigures()
{
    double screenMs = 0, bareMs = 0;
    print("selection_open_ratio", [&] { return SelectionOpenRatio(&screenMs, &bareMs); });
    print("selection_open_ms", [&] { return screenMs; });
    print("selection_bare_first_50_ms", [&] { return bareMs; });
    double viewMs = 0;
    print("selection_view_ratio", [&] { return SelectionViewRatio(&viewMs); });
    print("selection_plain_view_ms", [&] { return viewMs; });
}

} // namespace

int main(int argc, char **argv)
{
    // The report figure measures text, which needs fonts; without a display, go offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the data module on a generated shop."));
    parser.addHelpOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"), QStringLiteral("Program home to reuse."), QStringLiteral("DIR"));
    parser.addOption(homeOption);
    const QCommandLineOption reportsOnly(
        QStringLiteral("reports-only"), QStringLiteral("Measure the report engine alone."));
    parser.addOption(reportsOnly);
    const QCommandLineOption customersOption(QStringLiteral("customers"),
        QStringLiteral("Customers of a newly generated shop (100000)."), QStringLiteral("N"), QStringLiteral("100000"));
    parser.addOption(customersOption);
    const QCommandLineOption catalogueOnly(
        QStringLiteral("catalogue-only"), QStringLiteral("Measure the template copy alone."));
    parser.addOption(catalogueOnly);
    const QCommandLineOption projectsOnly(
        QStringLiteral("projects-only"), QStringLiteral("Measure the project screen alone (on the generated shop)."));
    parser.addOption(projectsOnly);
    const QCommandLineOption selectionOnly(QStringLiteral("selection-only"),
        QStringLiteral("Measure the Income report screen alone (on the generated shop)."));
    parser.addOption(selectionOnly);
    const QCommandLineOption worksheetOnly(QStringLiteral("worksheet-only"),
        QStringLiteral("Measure the project worksheet of 1,000 projects alone (on the generated shop)."));
    parser.addOption(worksheetOnly);
    const QCommandLineOption postgresOption(
        QStringLiteral("postgres"), QStringLiteral("Measure on the PostgreSQL server of the tests' variables."));
    parser.addOption(postgresOption);
    const QCommandLineOption paymentsOnly(
        QStringLiteral("payments-only"), QStringLiteral("Measure the payment spread alone."));
    parser.addOption(paymentsOnly);
    const QCommandLineOption filesOnly(QStringLiteral("files-only"),
        QStringLiteral("Measure the export, the backup and the restore alone (on the generated shop)."));
    parser.addOption(filesOnly);
    parser.process(app);
    const bool onlyFiles = parser.isSet(filesOnly);
    // These open the generated shop at once and measure one thing.
    const bool onlyProjects
        = parser.isSet(projectsOnly) || onlyFiles || parser.isSet(selectionOnly) || parser.isSet(worksheetOnly);
    try {
        if (!onlyProjects)
            print("payment_apply_ratio", PaymentApplyRatio);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelidor-bench: %s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
    if (parser.isSet(paymentsOnly))
        return 0;
    const bool postgres = parser.isSet(postgresOption);
    try {
        if (!onlyProjects)
            print("template_copy_ratio", TemplateCopyRatio);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelidor-bench: %s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
    if (parser.isSet(catalogueOnly))
        return 0;
    if (!onlyProjects)
        print("report_1000_pages_ratio", ReportThousandPagesRatio);
    if (parser.isSet(reportsOnly))
        return 0;

    QTemporaryDir temporary;
    const QString home = parser.isSet(homeOption) ? parser.value(homeOption) : temporary.path();
    try {
        TDataModule_Debug debug({QStringLiteral("pelidor-bench")}); // trace window hidden, as in use
        DataModule_Debug = &debug;
        std::printf("dialect: %s\n", postgres ? "PostgreSQL" : "SQLite");
        ProgramPath = QDir(home).absolutePath() + QLatin1Char('/');
        // The screens' text tables go to the home's data folder on either dialect.
        SetDataFolder(ProgramPath + QStringLiteral("DATA/"));
        QDir().mkpath(ProgramDataPath);
        if (postgres)
            openServerShop(parser.value(customersOption).toInt());
        else
            openShop(home, parser.value(customersOption).toInt());
        if (parser.isSet(selectionOnly) || parser.isSet(worksheetOnly)) {
            {
                TDataModule_PLD module;
                if (parser.isSet(selectionOnly))
                    SelectionFigures();
                else
                    WorksheetFigures();
            }
            // The server's database goes; a home's is kept for the next run.
            CloseDatabase();
            if (postgres)
                onServer(QStringLiteral("DROP DATABASE ") + BenchDatabase);
            DataModule_Debug = nullptr;
            return 0;
        }
        {
            TDataModule_PLD module;
            if (onlyFiles) {
                double exportSeconds = 0;
                print("export_customers_ratio", [&] { return ExportCustomersRatio(&exportSeconds); });
                print("export_customers_s", [&] { return exportSeconds; });
            } else if (onlyProjects) {
                ProjectScreenFigures();
                return 0;
            }
        }
        if (onlyFiles) {
            BackupAndRestoreFigures();
            DataModule_Debug = nullptr;
            return 0;
        }
        {
            TDataModule_PLD module;
            double openMs = 0, bareMs = 0;
            print("customer_open_first_page_ratio", [&] { return CustomerOpenFirstPageRatio(&openMs, &bareMs); });
            print("customer_open_first_page_ms", [&] { return openMs; });
            print("customer_bare_first_page_ms", [&] { return bareMs; });
            double refindRow = 0;
            print("customer_post_refind_ms", [&] { return CustomerPostRefindMs(&refindRow); });
            print("customer_post_refind_median_row", [&] { return refindRow; });
            print("project_detail_scroll_ms", ProjectDetailScrollMs);
            print("autoincrement_per_s", AutoIncrementPerSecond);
            print("customer_screen_open_ms", CustomerScreenOpenMs);
            print("customer_typeahead_ms", CustomerTypeaheadMs);
            print("invoice_line_post_ratio", InvoiceLinePostRatio);
            WorksheetFigures();
            // The export is measured against sqlite3 reading the database file.
            if (!postgres) {
                double exportSeconds = 0;
                print("export_customers_ratio", [&] { return ExportCustomersRatio(&exportSeconds); });
                print("export_customers_s", [&] { return exportSeconds; });
            }
            // Last: they give one customer 40 projects.
            ProjectScreenFigures();
        }
        CloseDatabase();
        if (postgres) {
            onServer(QStringLiteral("DROP DATABASE ") + BenchDatabase);
            DataModule_Debug = nullptr;
            return 0;
        }
        BackupAndRestoreFigures();
        DataModule_Debug = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelidor-bench: %s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
    return 0;
}
