/*
 * Times the program's customer CSV export against the sqlite3 tool running the same export query
 * on the same database file. The two alternate over seven runs, and the result is the ratio of
 * their medians.
 */
#include "ExportFigure.h"

#include "BenchFigures.h"

#include "data/Connection.h"
#include "trace/ProgramValues.h"
#include "utility/ExportFile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace {

void sqliteCsv(const QString &database, const QString &file)
{
    QProcess tool;
    tool.setStandardOutputFile(file);
    tool.start(QStringLiteral("sqlite3"),
        {QStringLiteral("-csv"), QStringLiteral("-header"), database, ExportQuery(TExportType::Customer)});
    // A crash, a non-zero exit or a failure to finish throws.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw std::runtime_error("sqlite3 -csv failed (is sqlite3 installed?)");
}

} // namespace

double ExportCustomersRatio(double *exportSeconds)
{
    // Both output files live in this temporary folder and are removed with it on return.
    QTemporaryDir folder;
    // ProgramDataPath is joined without a separator, so it must end in one.
    const QString database = ProgramDataPath + QStringLiteral("pelidor.gdb");
    const QString ours = folder.filePath(QStringLiteral("Customer.CSV"));
    const QString theirs = folder.filePath(QStringLiteral("sqlite.csv"));
    sqliteCsv(database, theirs); // both read a warm file from here on
    QList<double> exportTimes, toolTimes;
    for (int run = 0; run < 7; ++run) {
        exportTimes << SecondsOf(
            [&] { WriteExportFile(PldDatabase(), TExportType::Customer, ours, TExportFields::Plain); });
        toolTimes << SecondsOf([&] { sqliteCsv(database, theirs); });
    }
    *exportSeconds = Median(exportTimes);
    return *exportSeconds / Median(toolTimes);
}
