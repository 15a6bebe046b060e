#include "data/StarterCatalogue.h"

#include "data/DatabaseError.h"
#include "data/MeasureUnits.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace {

const QStringList TemplateTables = {QStringLiteral("CONTROL_SPECIES_TEMPLATE"), QStringLiteral("CONTROL_POSE_TEMPLATE"),
    QStringLiteral("CONTROL_ACTION_TEMPLATE"), QStringLiteral("CONTROL_MATERIAL_TEMPLATE"),
    QStringLiteral("CONTROL_MEASURE_TEMPLATE")};

[[noreturn]] void refuse(const QString &why)
{
    throw EPelidor(QStringLiteral("The starter catalogue is not loaded: %1").arg(why));
}

QJsonObject readDocument(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("%1 cannot be read.").arg(file));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &error);
    if (!document.isObject())
        refuse(QStringLiteral("%1 is not valid (%2).").arg(file, error.errorString()));
    return document.object();
}

// A typed key as the screens store it; one that is blank or longer than its column is a
// fault of the file, not something to cut quietly.
QString key(const QJsonObject &row, const char *name, const QString &table, const QString &column)
{
    const QString text = row.value(QLatin1String(name)).toString();
    const int width = ColumnWidth(table, column);
    const QString stored = TrimToWidth(text, width);
    if (stored.isEmpty() || stored != text.trimmed())
        refuse(QStringLiteral("%1 \"%2\" is blank or longer than %3 characters.").arg(column, text).arg(width));
    return stored;
}

// One prepared INSERT per template table, values bound by position.
class TemplateWriter
{
public:
    TemplateWriter(QSqlDatabase db, const QString &table) : m_db(db), m_query(db), m_table(table)
    {
        const TableDef &def = *FindTable(table);
        // The database fills the sort keys itself.
        QStringList columns, marks;
        for (const QString &column : def.columnNames())
            if (!def.isSortKey(column)) {
                columns << column;
                marks << QStringLiteral("?");
            }
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (!m_query.prepare(m_sql))
            throw EDatabaseError::fromSqlError(m_query.lastError(), m_db.driverName(), m_sql);
    }

    void add(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &value = values.at(i);
            m_query.bindValue(
                i, value.metaType().id() == QMetaType::QString ? QVariant(TextForDatabase(value.toString())) : value);
        }
        if (!m_query.exec())
            throw EDatabaseError::fromSqlError(m_query.lastError(), m_db.driverName(), m_table);
        ++written;
    }

    int written = 0;

private:
    QSqlDatabase m_db;
    QSqlQuery m_query;
    QString m_table;
    QString m_sql;
};

struct Writers
{
    explicit Writers(QSqlDatabase db)
        : species(db, TemplateTables.at(0)),
          poses(db, TemplateTables.at(1)),
          actions(db, TemplateTables.at(2)),
          materials(db, TemplateTables.at(3)),
          measures(db, TemplateTables.at(4))
    { }

    TemplateWriter species, poses, actions, materials, measures;
};

void writeMeasures(Writers &w, const QString &species, const QString &pose, const QJsonArray &measures)
{
    int rateMeasures = 0;
    for (const QJsonValue &value : measures) {
        const QJsonObject measure = value.toObject();
        const QString unit = measure.value(QLatin1String("unit")).toString();
        if (!MeasureUnits().contains(unit))
            refuse(QStringLiteral("\"%1\" is not a unit of measure.").arg(unit));
        const bool itemRate = measure.value(QLatin1String("itemRate")).toBool();
        rateMeasures += itemRate ? 1 : 0;
        if (rateMeasures > 1)
            refuse(QStringLiteral("%1, %2 has more than one Item/Rate measure.").arg(species, pose));
        w.measures.add({species, pose, key(measure, "measure", TemplateTables.at(4), QStringLiteral("MEASURE_KEY")),
            itemRate ? 1 : 0, unit});
    }
}

void writePose(Writers &w, const QString &species, const QJsonObject &pose)
{
    const QString name = key(pose, "pose", TemplateTables.at(1), QStringLiteral("POSE_KEY"));
    const bool perUnit = pose.value(QLatin1String("perUnit")).toBool();
    w.poses.add({species, name, 0.0, perUnit ? 1 : 0});
    for (const QJsonValue &action : pose.value(QLatin1String("actions")).toArray()) {
        const QJsonObject row {{QStringLiteral("action"), action}};
        w.actions.add({species, name, key(row, "action", TemplateTables.at(2), QStringLiteral("ACTION_KEY"))});
    }
    for (const QJsonValue &value : pose.value(QLatin1String("materials")).toArray()) {
        const QJsonObject material = value.toObject();
        const QString quantity = material.value(QLatin1String("quantity")).toString();
        const QString part = material.value(QLatin1String("part")).toString();
        w.materials.add({species, name, key(material, "material", TemplateTables.at(3), QStringLiteral("MATERIAL_KEY")),
            quantity.isEmpty() ? QVariant() : QVariant(quantity), part.isEmpty() ? QVariant() : QVariant(part)});
    }
    writeMeasures(w, species, name, pose.value(QLatin1String("measures")).toArray());
}

QHash<QString, QJsonArray> posesByKind(const QJsonObject &document)
{
    QHash<QString, QJsonArray> kinds;
    for (const QJsonValue &value : document.value(QLatin1String("kinds")).toArray()) {
        const QJsonObject kind = value.toObject();
        kinds.insert(kind.value(QLatin1String("kind")).toString(), kind.value(QLatin1String("poses")).toArray());
    }
    return kinds;
}

void writeCatalogue(Writers &w, const QJsonObject &document)
{
    const QHash<QString, QJsonArray> kinds = posesByKind(document);
    for (const QJsonValue &value : document.value(QLatin1String("species")).toArray()) {
        const QJsonObject species = value.toObject();
        const QString name = key(species, "species", TemplateTables.at(0), QStringLiteral("SPECIES_KEY"));
        const QString kind = species.value(QLatin1String("kind")).toString();
        if (!kinds.contains(kind))
            refuse(QStringLiteral("%1 names the unknown kind \"%2\".").arg(name, kind));
        w.species.add({name, species.value(QLatin1String("migratoryBird")).toBool() ? 1 : 0});
        for (const QJsonValue &pose : kinds.value(kind))
            writePose(w, name, pose.toObject());
    }
}

} // namespace

QString StarterCatalogueFile()
{
    return QStringLiteral(":/starter/starter_catalogue.json");
}

bool TemplateTablesEmpty(QSqlDatabase db)
{
    for (const QString &table : TemplateTables) {
        QSqlQuery query(db);
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
        if (!query.exec(sql) || !query.next())
            throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
        if (query.value(0).toInt() > 0)
            return false;
    }
    return true;
}

TStarterCounts LoadStarterCatalogue(QSqlDatabase db, const QString &file)
{
    Q_INIT_RESOURCE(starter);
    PLD_TRACE("LoadStarterCatalogue");
    const QJsonObject document = readDocument(file);
    TStarterCounts counts;
    RunUnitOfWork(db, [&] {
        // Asked inside the unit, so no other writer can add templates in between.
        if (!TemplateTablesEmpty(db))
            refuse(QStringLiteral("the template tables already hold the shop's own rows."));
        Writers w(db);
        writeCatalogue(w, document);
        counts = {w.species.written, w.poses.written, w.actions.written, w.materials.written, w.measures.written};
    });
    return counts;
}

QString StarterCountsText(const TStarterCounts &counts)
{
    return QStringLiteral("Loaded the starter catalogue into the template tables: %1 species, %2 poses, %3 actions, "
                          "%4 materials, %5 measures.")
        .arg(counts.species)
        .arg(counts.poses)
        .arg(counts.actions)
        .arg(counts.materials)
        .arg(counts.measures);
}
