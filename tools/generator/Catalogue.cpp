// The price catalogue: species, their poses with rates, actions, standard materials and
// measures; the template tables hold the starter catalogue a real new shop starts with,
// written by the same loader.
#include "ShopContext.h"
#include "ShopRandom.h"

#include "data/StarterCatalogue.h"

namespace {

// The five tables of the plain catalogue.
class CatalogueWriters
{
public:
    // The suffix is appended to every table name, and the plain catalogue passes an empty one.
    // Poses are declared dependent on species, and actions, materials and measures are declared
    // dependent on poses.
    CatalogueWriters(const QSqlDatabase &db, const QString &suffix)
        : species(db, QStringLiteral("CONTROL_SPECIES") + suffix,
            {QStringLiteral("SPECIES_KEY"), QStringLiteral("MIGRATORY_BIRD_FLAG")}),
          poses(db, QStringLiteral("CONTROL_POSE") + suffix,
              {QStringLiteral("SPECIES_KEY"), QStringLiteral("POSE_KEY"), QStringLiteral("POSE_RATE"),
                  QStringLiteral("POSE_PER_UNIT_FLAG")}),
          actions(db, QStringLiteral("CONTROL_ACTION") + suffix,
              {QStringLiteral("SPECIES_KEY"), QStringLiteral("POSE_KEY"), QStringLiteral("ACTION_KEY")}),
          materials(db, QStringLiteral("CONTROL_MATERIAL") + suffix,
              {QStringLiteral("SPECIES_KEY"), QStringLiteral("POSE_KEY"), QStringLiteral("MATERIAL_KEY"),
                  QStringLiteral("MATERIAL_QUANTITY"), QStringLiteral("MATERIAL_PART")}),
          measures(db, QStringLiteral("CONTROL_MEASURE") + suffix,
              {QStringLiteral("SPECIES_KEY"), QStringLiteral("POSE_KEY"), QStringLiteral("MEASURE_KEY"),
                  QStringLiteral("MEASURE_PER_RATE_FLAG"), QStringLiteral("MEASURE_UNIT")})
    {
        poses.dependsOn(species);
        for (TableWriter *detail : {&actions, &materials, &measures})
            detail->dependsOn(poses);
    }

    void writeSpecies(const SpeciesSpec &kind) { species.add({kind.name, kind.migratory ? 1 : 0}); }

    // Writes the pose row and then every action, material and measure of it; measures come from
    // the species group, so each pose of a group gets the same set.
    void writePose(const CatalogueEntry &entry)
    {
        const QString &speciesName = entry.species->name;
        const QString &poseName = entry.pose->name;
        poses.add({speciesName, poseName, entry.rate, entry.pose->perUnit ? 1 : 0});
        for (const QString &action : entry.actions)
            actions.add({speciesName, poseName, action});
        for (const MaterialSpec &material : entry.materials)
            materials.add({speciesName, poseName, material.name, material.quantity, material.partCode});
        for (const MeasureSpec &measure : entry.group->measures) {
            // Only a per-unit pose's rate measure is flagged as pricing the pose; all other
            // measures get 0.
            const bool pricesThePose = entry.pose->perUnit && measure.name == entry.pose->rateMeasure;
            measures.add({speciesName, poseName, measure.name, pricesThePose ? 1 : 0, measure.unit});
        }
    }

    void finish(ShopContext &shop)
    {
        // Finished in parent-before-child order: species, then poses, then the three detail
        // tables.
        for (TableWriter *writer : {&species, &poses, &actions, &materials, &measures})
            shop.finish(*writer);
    }

private:
    TableWriter species;
    TableWriter poses;
    TableWriter actions;
    TableWriter materials;
    TableWriter measures;
};

// The pose's list price scaled by the species' size and the shop's price level, in
// whole dollars of five (per-unit rates in quarters).
double poseRate(const PoseSpec &pose, const SpeciesSpec &species, int priceLevelPercent)
{
    // The product is taken in 64 bits and rounded half up to the step. For example, 45000 cents at
    // size 110 and level 95 gives 47025, then (47025 + 250) / 500 * 500 = 47000, which is 470.00;
    // a per-unit 1800 at 100 and 103 gives 1854, rounded to 1850, which is 18.50.
    const qint64 cents = qint64(pose.rateCents) * species.sizePercent * priceLevelPercent / 10000;
    const qint64 step = pose.perUnit ? 25 : 500;
    return double((cents + step / 2) / step * step) / 100.0;
}

QList<MaterialSpec> shopMaterials(const SpeciesGroup &group, int speciesIndex, int poseIndex)
{
    QList<MaterialSpec> materials;
    for (const MaterialSpec &material : group.materials) {
        // Each part code is the group's code, then the one-based species index and the one-based
        // pose index, each padded to two digits: code "EY", species 4 and pose 0 give "EY-0501".
        const QString part = QStringLiteral("%1-%2%3")
                                 .arg(material.partCode)
                                 .arg(speciesIndex + 1, 2, 10, QLatin1Char('0'))
                                 .arg(poseIndex + 1, 2, 10, QLatin1Char('0'));
        materials.append({material.name, material.quantity, part});
    }
    return materials;
}

} // namespace

void WriteCatalogue(ShopContext &shop)
{
    ShopRandom random(shop.options.seed, quint32(ShopPart::Catalogue));
    // One price level, 90 to 115 percent, applies to every rate of this shop.
    const int priceLevel = random.between(90, 115);
    CatalogueWriters plain(shop.db, QString());
    const QList<SpeciesSpec> &allSpecies = Vocabulary::Species();
    for (int s = 0; s < allSpecies.size(); ++s) {
        const SpeciesSpec &kind = allSpecies.at(s);
        const SpeciesGroup &group = Vocabulary::SpeciesGroups().at(kind.group);
        plain.writeSpecies(kind);
        for (int p = 0; p < group.poses.size(); ++p) {
            // Not every studio offers every pose of every species.
            if (p > 0 && !random.chance(85))
                continue;
            const PoseSpec &pose = group.poses.at(p);
            const CatalogueEntry entry {
                &kind, &group, &pose, poseRate(pose, kind, priceLevel), pose.actions, shopMaterials(group, s, p)};
            plain.writePose(entry);
            shop.catalogue.append(entry);
            // shop.catalogueWeights keeps running totals parallel to shop.catalogue, and a first
            // pose weighs four times the species' popularity. For example, popularity 3 with three
            // poses offered gives 12, 15, 18.
            const int weight = kind.popularity * (p == 0 ? 4 : 1);
            shop.catalogueWeights.append((shop.catalogueWeights.isEmpty() ? 0 : shop.catalogueWeights.last()) + weight);
        }
    }
    plain.finish(shop);
    // A database made by the program's first start already holds it.
    if (!TemplateTablesEmpty(shop.db))
        return;
    const TStarterCounts starter = LoadStarterCatalogue(shop.db);
    // LoadStarterCatalogue writes its rows itself, so its counts are added to the shop's totals
    // here.
    shop.counts.rows[QStringLiteral("CONTROL_SPECIES_TEMPLATE")] += starter.species;
    shop.counts.rows[QStringLiteral("CONTROL_POSE_TEMPLATE")] += starter.poses;
    shop.counts.rows[QStringLiteral("CONTROL_ACTION_TEMPLATE")] += starter.actions;
    shop.counts.rows[QStringLiteral("CONTROL_MATERIAL_TEMPLATE")] += starter.materials;
    shop.counts.rows[QStringLiteral("CONTROL_MEASURE_TEMPLATE")] += starter.measures;
}
