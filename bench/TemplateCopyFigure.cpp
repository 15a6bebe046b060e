/*
 * Compares AddTemplateInformation with copying the same template rows through one INSERT ...
 * SELECT per detail table, on a fresh SQLite database in a temporary folder. The schema is created
 * and one template species is seeded. Each run then adds a new target species and times one copy
 * by each path, alternately. The species keys "Copy n" and "Select n" differ on every run, so no
 * copy lands on rows from an earlier one.
 */
#include "TemplateCopyFigure.h"

#include "BenchFigures.h"

#include "data/Connection.h"
#include "data/Schema.h"
#include "data/TemplateCopy.h"
#include "data/UnitOfWork.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

const QString Connection = QStringLiteral("bench_template_copy");
const QString Template = QStringLiteral("White-tailed Deer");
const int Runs = 15;

// Binds values by position in list order. Because of short-circuiting, exec is skipped when
// prepare failed, and either failure throws with the statement and the driver's error text.
void exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!ok || !query.exec())
        throw std::runtime_error(qPrintable(QStringLiteral("failed: %1: %2").arg(sql, query.lastError().text())));
}

void seedTemplate(QSqlDatabase &db)
{
    // All seeding goes into one unit of work: 1 species, 12 poses, 48 actions, 60 materials and 36
    // measures, 157 rows in all.
    RunUnitOfWork(db, [&] {
        exec(db,
            QStringLiteral("INSERT INTO CONTROL_SPECIES_TEMPLATE (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES (?, 0)"),
            {Template});
        for (int p = 0; p < 12; ++p) {
            const QString pose = QStringLiteral("Pose %1").arg(p);
            exec(db,
                QStringLiteral(
                    "INSERT INTO CONTROL_POSE_TEMPLATE (SPECIES_KEY, POSE_KEY, POSE_RATE, POSE_PER_UNIT_FLAG) "
                    "VALUES (?, ?, 0, 0)"),
                {Template, pose});
            for (int a = 0; a < 4; ++a)
                exec(db,
                    QStringLiteral(
                        "INSERT INTO CONTROL_ACTION_TEMPLATE (SPECIES_KEY, POSE_KEY, ACTION_KEY) VALUES (?, ?, ?)"),
                    {Template, pose, QStringLiteral("Action %1").arg(a)});
            for (int m = 0; m < 5; ++m)
                exec(db,
                    QStringLiteral("INSERT INTO CONTROL_MATERIAL_TEMPLATE (SPECIES_KEY, POSE_KEY, MATERIAL_KEY, "
                                   "MATERIAL_QUANTITY, MATERIAL_PART) VALUES (?, ?, ?, '1', NULL)"),
                    {Template, pose, QStringLiteral("Material %1").arg(m)});
            for (int m = 0; m < 3; ++m)
                exec(db,
                    QStringLiteral("INSERT INTO CONTROL_MEASURE_TEMPLATE (SPECIES_KEY, POSE_KEY, MEASURE_KEY, "
                                   "MEASURE_PER_RATE_FLAG, MEASURE_UNIT) VALUES (?, ?, ?, 0, 'inch')"),
                    {Template, pose, QStringLiteral("Measure %1").arg(m)});
        }
    });
}

// The floor: the database copying the rows by itself.
void copyBySelect(QSqlDatabase &db, const QString &species)
{
    RunUnitOfWork(db, [&] {
        for (const QString &table : TemplateDetailTables()) {
            // The target column list keeps every name. In the select list the first column becomes
            // a placeholder, so each copied row takes the new species there and copies its other
            // columns as stored.
            QStringList columns = FindTable(table)->columnNames();
            const QString target = columns.join(QLatin1Char(','));
            columns.replace(0, QStringLiteral("?"));
            exec(db,
                QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1_TEMPLATE WHERE SPECIES_KEY = ?")
                    .arg(table, target, columns.join(QLatin1Char(','))),
                {species, Template});
        }
    });
}

double timedMs(QSqlDatabase &db, const QString &species, bool bySelect)
{
    // The target species row is inserted before the timer starts, so both paths time only the
    // detail copy.
    exec(db, QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES (?, 0)"), {species});
    QElapsedTimer timer;
    timer.start();
    if (bySelect)
        copyBySelect(db, species);
    else
        AddTemplateInformation(db, Template, species);
    // Nanoseconds to milliseconds: 2,500,000 ns gives 2.5 ms.
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

double TemplateCopyRatio()
{
    QTemporaryDir dir;
    double ratio = 0;
    {
        QSqlDatabase db = OpenNewSqliteDatabase(dir.filePath(QStringLiteral("copy.gdb")), Connection);
        CreateSchema(db);
        seedTemplate(db);
        QList<double> program, floor;
        for (int run = 0; run < Runs; ++run) {
            program << timedMs(db, QStringLiteral("Copy %1").arg(run), false);
            floor << timedMs(db, QStringLiteral("Select %1").arg(run), true);
        }
        // Above 1 means AddTemplateInformation takes longer than the database copying the rows by
        // itself.
        ratio = Median(program) / Median(floor);
    }
    CloseDatabase(Connection);
    return ratio;
}
