/*
 * Loads a catalogue from a JSON resource into five template tables inside one unit of work.
 * readDocument parses the file, writeCatalogue walks the species, looks up each species' kind
 * through posesByKind, and feeds rows to one TemplateWriter per table through writePose and
 * writeMeasures. Any malformed entry throws through refuse. When the tables already hold rows, the
 * same walk runs in plan-only mode: nothing is inserted, and the load is reported as already done
 * only if every table's keys equal the planned keys; otherwise it throws.
 */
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
#include <QSet>
#include <QSqlQuery>

namespace {

// Writers and the write functions pick tables by index, so the order here must stay species,
// poses, actions, materials, measures.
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
    // A missing field reads as empty text and so is refused as blank.
    if (stored.isEmpty() || stored != text.trimmed())
        refuse(QStringLiteral("%1 \"%2\" is blank or longer than %3 characters.").arg(column, text).arg(width));
    return stored;
}

// One prepared INSERT per template table, values bound by position. A writer that only
// plans keeps the keys of the rows it would write, to tell whether they are there.
class TemplateWriter
{
public:
    // The non-sort-key columns are kept in the table definition's order, and every value list
    // passed to add must follow that order, since values are bound by position. m_identity holds
    // indexes into m_columns. A plan-only writer returns before preparing, so it never builds or
    // prepares an INSERT.
    TemplateWriter(QSqlDatabase db, const QString &table, bool planOnly)
        : m_db(db), m_query(db), m_table(table), m_planOnly(planOnly)
    {
        const TableDef &def = *FindTable(table);
        // The database fills the sort keys itself.
        QStringList marks;
        for (const QString &column : def.columnNames())
            if (!def.isSortKey(column)) {
                m_columns << column;
                marks << QStringLiteral("?");
            }
        for (const QString &column : def.identity)
            m_identity << int(m_columns.indexOf(column));
        if (m_planOnly)
            return;
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, m_columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (!m_query.prepare(m_sql))
            throw EDatabaseError::fromSqlError(m_query.lastError(), m_db.driverName(), m_sql);
    }

    void add(const QVariantList &values)
    {
        // Counted in both modes, so a plan-only pass reports how many rows the catalogue holds.
        ++written;
        if (m_planOnly) {
            // The identity values are joined with the same separator plannedAreStored uses, so the
            // planned and stored keys compare as equal strings.
            QStringList key;
            for (int at : std::as_const(m_identity))
                key << values.value(at).toString();
            m_plannedKeys.insert(key.join(QChar(0x1f)));
            return;
        }
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &value = values.at(i);
            // Only string values go through TextForDatabase; other values, including the empty
            // QVariant used for a missing quantity or part, are bound unchanged.
            m_query.bindValue(
                i, value.metaType().id() == QMetaType::QString ? QVariant(TextForDatabase(value.toString())) : value);
        }
        if (!m_query.exec())
            throw EDatabaseError::fromSqlError(m_query.lastError(), m_db.driverName(), m_table);
    }

    // The planned rows are the table's rows, key for key.
    bool plannedAreStored() const
    {
        QStringList identity;
        for (int at : std::as_const(m_identity))
            identity << m_columns.at(at);
        QSqlQuery query(m_db);
        const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(identity.join(QStringLiteral(", ")), m_table);
        if (!query.exec(sql))
            throw EDatabaseError::fromSqlError(query.lastError(), m_db.driverName(), sql);
        // Keys are collected in sets, so a catalogue row listed twice counts once, and a single
        // extra or missing stored row makes the sets differ.
        QSet<QString> stored;
        while (query.next()) {
            QStringList key;
            for (int i = 0; i < identity.size(); ++i)
                key << query.value(i).toString();
            stored.insert(key.join(QChar(0x1f)));
        }
        return stored == m_plannedKeys;
    }

    int written = 0;

private:
    QSqlDatabase m_db;
    QSqlQuery m_query;
    QString m_table;
    QString m_sql;
    bool m_planOnly = false;
    QStringList m_columns;
    QList<int> m_identity;
    QSet<QString> m_plannedKeys;
};

struct Writers
{
    // Members are built in their declaration order, which matches the TemplateTables indexes
    // passed here.
    explicit Writers(QSqlDatabase db, bool planOnly = false)
        : species(db, TemplateTables.at(0), planOnly),
          poses(db, TemplateTables.at(1), planOnly),
          actions(db, TemplateTables.at(2), planOnly),
          materials(db, TemplateTables.at(3), planOnly),
          measures(db, TemplateTables.at(4), planOnly)
    { }

    TStarterCounts counts() const
    {
        TStarterCounts counts;
        counts.species = species.written;
        counts.poses = poses.written;
        counts.actions = actions.written;
        counts.materials = materials.written;
        counts.measures = measures.written;
        return counts;
    }
    bool plannedAreStored() const
    {
        // Evaluation stops at the first table that differs, so later tables are not queried.
        return species.plannedAreStored() && poses.plannedAreStored() && actions.plannedAreStored()
            && materials.plannedAreStored() && measures.plannedAreStored();
    }

    TemplateWriter species, poses, actions, materials, measures;
};

void writeMeasures(Writers &w, const QString &species, const QString &pose, const QJsonArray &measures)
{
    // Counts only within one pose's measures; a second measure marked itemRate under the same pose
    // is refused.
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
        // The value order species, pose, measure key, rate flag, unit has to line up with the
        // measure writer's columns.
        w.measures.add({species, pose, key(measure, "measure", TemplateTables.at(4), QStringLiteral("MEASURE_KEY")),
            itemRate ? 1 : 0, unit});
    }
}

void writePose(Writers &w, const QString &species, const QJsonObject &pose)
{
    const QString name = key(pose, "pose", TemplateTables.at(1), QStringLiteral("POSE_KEY"));
    const bool perUnit = pose.value(QLatin1String("perUnit")).toBool();
    // The values follow the pose writer's column order.
    w.poses.add({species, name, 0.0, perUnit ? 1 : 0});
    for (const QJsonValue &action : pose.value(QLatin1String("actions")).toArray()) {
        // Actions are plain strings in the file; wrapping each in an object lets key() check it
        // like the other typed keys.
        const QJsonObject row {{QStringLiteral("action"), action}};
        w.actions.add({species, name, key(row, "action", TemplateTables.at(2), QStringLiteral("ACTION_KEY"))});
    }
    for (const QJsonValue &value : pose.value(QLatin1String("materials")).toArray()) {
        const QJsonObject material = value.toObject();
        const QString quantity = material.value(QLatin1String("quantity")).toString();
        const QString part = material.value(QLatin1String("part")).toString();
        // An empty quantity or part is passed as an empty QVariant rather than as empty text.
        w.materials.add({species, name, key(material, "material", TemplateTables.at(3), QStringLiteral("MATERIAL_KEY")),
            quantity.isEmpty() ? QVariant() : QVariant(quantity), part.isEmpty() ? QVariant() : QVariant(part)});
    }
    writeMeasures(w, species, name, pose.value(QLatin1String("measures")).toArray());
}

// A kind listed twice keeps its last entry, since insert replaces the earlier one; a kind without
// poses maps to an empty array.
QHash<QString, QJsonArray> posesByKind(const QJsonObject &document)
{
    QHash<QString, QJsonArray> kinds;
    for (const QJsonValue &value : document.value(QLatin1String("kinds")).toArray()) {
        const QJsonObject kind = value.toObject();
        kinds.insert(kind.value(QLatin1String("kind")).toString(), kind.value(QLatin1String("poses")).toArray());
    }
    return kinds;
}

// Each species gets every pose of its kind, so a kind shared by three species has its poses,
// actions, materials and measures written three times, once under each species name.
void writeCatalogue(Writers &w, const QJsonObject &document)
{
    const QHash<QString, QJsonArray> kinds = posesByKind(document);
    for (const QJsonValue &value : document.value(QLatin1String("species")).toArray()) {
        const QJsonObject species = value.toObject();
        const QString name = key(species, "species", TemplateTables.at(0), QStringLiteral("SPECIES_KEY"));
        const QString kind = species.value(QLatin1String("kind")).toString();
        // A species whose kind is not listed stops the whole walk with an exception, even when
        // earlier species were already passed to the writers.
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
    // Returns false at the first table that has a row; a count query that fails or returns no row
    // throws.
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
    // Registers the resource collection holding the default file, so that a ":/starter/..." path
    // can be opened; it runs before readDocument for that reason.
    Q_INIT_RESOURCE(starter);
    PLD_TRACE("LoadStarterCatalogue");
    // The file is read and parsed before the unit of work starts, so an unreadable or invalid file
    // throws before any database work.
    const QJsonObject document = readDocument(file);
    TStarterCounts counts;
    RunUnitOfWork(db, [&] {
        // Asked inside the unit, so no other writer can add templates in between.
        if (!TemplateTablesEmpty(db)) {
            // The catalogue itself (a new shop got it at its start) is no reason to refuse.
            Writers planned(db, true);
            writeCatalogue(planned, document);
            if (!planned.plannedAreStored())
                refuse(QStringLiteral("the template tables already hold the shop's own rows."));
            // The counts come from the plan, so the "already loaded" text shows the catalogue's
            // totals rather than zeros.
            counts = planned.counts();
            counts.alreadyLoaded = true;
            return;
        }
        // Reached only when all five tables are empty, so every row is inserted.
        Writers w(db);
        writeCatalogue(w, document);
        counts = w.counts();
    });
    return counts;
}

QString StarterCountsText(const TStarterCounts &counts)
{
    // Both texts take the same five counts in the same order, filled by the arg chain below.
    const QString format = counts.alreadyLoaded
        ? QStringLiteral("The starter catalogue is already loaded in the template tables: %1 species, %2 poses, "
                         "%3 actions, %4 materials, %5 measures.")
        : QStringLiteral("Loaded the starter catalogue into the template tables: %1 species, %2 poses, %3 actions, "
                         "%4 materials, %5 measures.");
    return format.arg(counts.species).arg(counts.poses).arg(counts.actions).arg(counts.materials).arg(counts.measures);
}
