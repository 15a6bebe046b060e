// pelidor-bench: the data module's and the Customer screen's figures on a generated shop of 100,000 customers and
// 300,000 projects (SQLite), the customer export against sqlite3 -csv, backup and restore against tar, and the report engine's. Prints one "name: value" line per
// figure.
//
//   pelidor-bench [--home DIR] [--customers N] [--reports-only] [--catalogue-only]
//
// Without --home the shop is generated in a temporary folder and removed afterwards;
// with it, the home's database is reused when it exists and generated there otherwise.
#include "BackupFigures.h"
#include "BenchFigures.h"
#include "CustomerScreenFigures.h"
#include "ExportFigure.h"
#include "ReportFigure.h"
#include "TemplateCopyFigure.h"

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

// Opens the home's database under the program's connection name, generating the shop
// when the database is new.
void openShop(const QString &home, int customers)
{
    ProgramPath = QDir(home).absolutePath() + QLatin1Char('/');
    ProgramDataPath = ProgramPath + QStringLiteral("DATA/");
    const QString file = ProgramDataPath + QStringLiteral("pelidor.gdb");
    if (QFileInfo::exists(file)) {
        DatabaseSettings settings;
        settings.sqliteFile = file;
        OpenDatabase(settings);
        return;
    }
    QDir().mkpath(ProgramDataPath);
    QSqlDatabase db = OpenNewSqliteDatabase(file, PLD_Data_Database);
    CreateSchema(db);
    GeneratorOptions options;
    options.customers = customers;
    options.projectsPerCustomer = 3.0;
    QElapsedTimer timer;
    timer.start();
    GenerateShop(db, options);
    std::printf("shop_generate_s: %.1f\n", double(timer.elapsed()) / 1000.0);
}

void print(const char *name, const std::function<double()> &figure)
{
    std::printf("%s: %.3f\n", name, figure());
    std::fflush(stdout);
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
    parser.process(app);

    try {
        print("template_copy_ratio", TemplateCopyRatio);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelidor-bench: %s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
    if (parser.isSet(catalogueOnly))
        return 0;
    print("report_1000_pages_ratio", ReportThousandPagesRatio);
    if (parser.isSet(reportsOnly))
        return 0;

    QTemporaryDir temporary;
    const QString home = parser.isSet(homeOption) ? parser.value(homeOption) : temporary.path();
    try {
        TDataModule_Debug debug({QStringLiteral("pelidor-bench")}); // trace window hidden, as in use
        DataModule_Debug = &debug;
        openShop(home, parser.value(customersOption).toInt());
        {
            TDataModule_PLD module;
            double openMs = 0;
            print("customer_open_first_page_ratio", [&] { return CustomerOpenFirstPageRatio(&openMs); });
            print("customer_open_first_page_ms", [&] { return openMs; });
            double refindRow = 0;
            print("customer_post_refind_ms", [&] { return CustomerPostRefindMs(&refindRow); });
            print("customer_post_refind_median_row", [&] { return refindRow; });
            print("project_detail_scroll_ms", ProjectDetailScrollMs);
            print("autoincrement_per_s", AutoIncrementPerSecond);
            print("customer_screen_open_ms", CustomerScreenOpenMs);
            print("customer_typeahead_ms", CustomerTypeaheadMs);
            double exportSeconds = 0;
            print("export_customers_ratio", [&] { return ExportCustomersRatio(&exportSeconds); });
            print("export_customers_s", [&] { return exportSeconds; });
        }
        CloseDatabase();
        double backupSeconds = 0, restoreSeconds = 0;
        print("backup_throughput_ratio", [&] { return BackupThroughputRatio(&backupSeconds); });
        print("backup_s", [&] { return backupSeconds; });
        print("restore_ratio", [&] { return RestoreRatio(&restoreSeconds); });
        print("restore_s", [&] { return restoreSeconds; });
        DataModule_Debug = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "pelidor-bench: %s\n", qPrintable(exceptionMessage(e)));
        return 1;
    }
    return 0;
}
