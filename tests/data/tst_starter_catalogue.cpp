// The starter catalogue: loaded into an empty shop's template tables in one unit of work,
// never over a shop's own templates, and every species in it copies cleanly.
#include "ShopFixture.h"
#include "TestSql.h"

#include "data/StarterCatalogue.h"
#include "data/TemplateCopy.h"
#include "trace/Exceptions.h"

#include <QTemporaryDir>

#include <QtTest>
#include <functional>

using namespace test_sql;

namespace {

// Counts the rows of one table. The name is formatted into the statement text rather than bound,
// because a table name cannot be a bound parameter, so callers pass only the fixed table names
// used in this file.
int rowsIn(const QString &table)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
}

// Sums the rows in the five template tables. Tests take it before and after a load to show that a
// load wrote nothing. After the refusal test it is 1: the single Jackalope row.
int templateRows()
{
    int total = 0;
    // Each name gets the "_TEMPLATE" suffix, so "CONTROL_POSE" is counted as
    // "CONTROL_POSE_TEMPLATE".
    for (const char *table :
        {"CONTROL_SPECIES", "CONTROL_POSE", "CONTROL_ACTION", "CONTROL_MATERIAL", "CONTROL_MEASURE"})
        total += rowsIn(QString::fromLatin1(table) + QStringLiteral("_TEMPLATE"));
    return total;
}

// Returns the path of catalogue.json in the temporary folder. It returns an empty string when the
// file cannot be opened or is written short, which the caller checks with isEmpty before loading
// from it.
QString writeFile(const QTemporaryDir &dir, const QByteArray &json)
{
    const QString path = dir.filePath(QStringLiteral("catalogue.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return {};
    return path;
}

// Runs a load and returns the text of any std::exception it throws, made by exceptionMessage. A
// load that returns normally yields "<not refused>", so a QCOMPARE against the expected message
// fails showing a readable value instead of passing silently.
QString refusal(const std::function<void()> &load)
{
    try {
        load();
    } catch (const std::exception &e) {
        return exceptionMessage(e);
    }
    return QStringLiteral("<not refused>");
}

} // namespace

class TestStarterCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Every slot starts from a new ShopFixture. loadsIntoAnEmptyShop and aFaultyFileWritesNothing
    // rely on its template tables being empty.
    void init() { m_shop = std::make_unique<ShopFixture>(); }
    void cleanup() { m_shop.reset(); }

    // The counts the load returns must match the rows actually written to each template table, so
    // they report what was stored. The floor of 25 species stops a nearly empty catalogue from
    // passing.
    void loadsIntoAnEmptyShop()
    {
        QVERIFY(TemplateTablesEmpty(PldDatabase()));
        const TStarterCounts counts = LoadStarterCatalogue(PldDatabase());
        QVERIFY(counts.species >= 25);
        QCOMPARE(rowsIn(QStringLiteral("CONTROL_SPECIES_TEMPLATE")), counts.species);
        QCOMPARE(rowsIn(QStringLiteral("CONTROL_POSE_TEMPLATE")), counts.poses);
        QCOMPARE(rowsIn(QStringLiteral("CONTROL_ACTION_TEMPLATE")), counts.actions);
        QCOMPARE(rowsIn(QStringLiteral("CONTROL_MATERIAL_TEMPLATE")), counts.materials);
        QCOMPARE(rowsIn(QStringLiteral("CONTROL_MEASURE_TEMPLATE")), counts.measures);
        QCOMPARE(rowsIn(QStringLiteral("CONTROL_SPECIES")), 0); // the shop's own list stays its own
        QVERIFY(!TemplateTablesEmpty(PldDatabase()));
    }

    void catalogueIsWhatAShopExpects()
    {
        LoadStarterCatalogue(PldDatabase());
        // Each listed species must have exactly one template row under its key. The species name
        // is the failure message, so a missing species is named in the output.
        for (const char *species : {"White-tailed Deer", "Mule Deer", "Elk", "Moose", "Pronghorn", "Black Bear",
                 "Wild Turkey", "Ring-necked Pheasant", "Mallard", "Wood Duck", "Canada Goose", "Largemouth Bass",
                 "Walleye", "Rainbow Trout", "Bobcat", "Coyote", "Red Fox"})
            QVERIFY2(Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_SPECIES_TEMPLATE WHERE SPECIES_KEY = ?"),
                         {QString::fromLatin1(species)})
                    == 1,
                species);
        const QString migratory
            = QStringLiteral("SELECT MIGRATORY_BIRD_FLAG FROM CONTROL_SPECIES_TEMPLATE WHERE SPECIES_KEY = ?");
        // The migratory bird flag is 1 for Canada Goose and 0 for Wild Turkey, checking both
        // values of the flag.
        QCOMPARE(Scalar(migratory, {QStringLiteral("Canada Goose")}).toInt(), 1);
        QCOMPARE(Scalar(migratory, {QStringLiteral("Wild Turkey")}).toInt(), 0);
        // No template pose carries a price: the count of poses with a nonzero POSE_RATE must be 0.
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_POSE_TEMPLATE WHERE POSE_RATE <> 0")), 0);
        // Fish by the inch and rugs by the foot: each per-unit pose has exactly one rate measure.
        QCOMPARE(
            Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_POSE_TEMPLATE P WHERE P.POSE_PER_UNIT_FLAG = 1 "
                                 "AND (SELECT COUNT(*) FROM CONTROL_MEASURE_TEMPLATE M WHERE M.SPECIES_KEY = "
                                 "P.SPECIES_KEY AND M.POSE_KEY = P.POSE_KEY AND M.MEASURE_PER_RATE_FLAG = 1) <> 1")),
            0);
        // Scalar returns one value, and the check above makes the rate measure unique per per-unit
        // pose. So this reads the single unit: "inch" for a walleye skin mount here, and "foot"
        // for a black bear rug below.
        QCOMPARE(Scalar(QStringLiteral("SELECT MEASURE_UNIT FROM CONTROL_MEASURE_TEMPLATE WHERE SPECIES_KEY = ? AND "
                                       "POSE_KEY = ? AND MEASURE_PER_RATE_FLAG = 1"),
                     {QStringLiteral("Walleye"), QStringLiteral("Skin Mount")})
                     .toString(),
            QStringLiteral("inch"));
        QCOMPARE(Scalar(QStringLiteral("SELECT MEASURE_UNIT FROM CONTROL_MEASURE_TEMPLATE WHERE SPECIES_KEY = ? AND "
                                       "POSE_KEY = ? AND MEASURE_PER_RATE_FLAG = 1"),
                     {QStringLiteral("Black Bear"), QStringLiteral("Rug")})
                     .toString(),
            QStringLiteral("foot"));
    }

    // A single shop row in a template table is enough to refuse the load. Afterwards
    // templateRows() is still 1, so no catalogue rows were added beside it.
    void refusesAShopWithTemplateRows()
    {
        // Values are positional: species key "Jackalope" and a migratory flag of 0.
        QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES_TEMPLATE"), {QStringLiteral("Jackalope"), 0}));
        QCOMPARE(refusal([] { LoadStarterCatalogue(PldDatabase()); }),
            QStringLiteral(
                "The starter catalogue is not loaded: the template tables already hold the shop's own rows."));
        QCOMPARE(templateRows(), 1);
    }

    // A second load finds the catalogue in place: nothing is written, and it says so
    // rather than taking the catalogue for the shop's own rows.
    void loadingTwiceFindsItAlreadyLoaded()
    {
        // A load into empty tables reports alreadyLoaded false. The row total taken just after it
        // shows that the second load adds nothing.
        const TStarterCounts first = LoadStarterCatalogue(PldDatabase());
        QVERIFY(!first.alreadyLoaded);
        const int loaded = templateRows();
        const TStarterCounts second = LoadStarterCatalogue(PldDatabase());
        QVERIFY(second.alreadyLoaded);
        QCOMPARE(second.species, first.species);
        QCOMPARE(second.measures, first.measures);
        QCOMPARE(templateRows(), loaded);
        // The full text is passed as the failure message. A second load is worded "already loaded"
        // with the species count, while a first load starts "Loaded the starter catalogue into".
        QVERIFY2(StarterCountsText(second).startsWith(
                     QStringLiteral("The starter catalogue is already loaded in the template tables: %1 species, ")
                         .arg(first.species)),
            qPrintable(StarterCountsText(second)));
        QVERIFY(StarterCountsText(first).startsWith(QStringLiteral("Loaded the starter catalogue into")));
    }

    // The catalogue changed by the shop (a pose added, a species dropped) is the shop's own.
    void aChangedCatalogueIsTheShopsOwn_data()
    {
        // Each row is a statement that makes the loaded catalogue differ from the shipped one: one
        // extra Elk pose, or one species removed.
        QTest::addColumn<QString>("change");
        QTest::newRow("a pose added") << QStringLiteral(
            "INSERT INTO CONTROL_POSE_TEMPLATE (SPECIES_KEY, POSE_KEY, POSE_RATE, POSE_PER_UNIT_FLAG) "
            "VALUES ('Elk', 'Bugling Diorama', 0, 0)");
        QTest::newRow("a species dropped")
            << QStringLiteral("DELETE FROM CONTROL_SPECIES_TEMPLATE WHERE SPECIES_KEY = 'Red Fox'");
    }

    // After the change, a second load must be refused exactly like a shop that never loaded the
    // catalogue. The row total taken after the change must not move.
    void aChangedCatalogueIsTheShopsOwn()
    {
        QFETCH(QString, change);
        LoadStarterCatalogue(PldDatabase());
        QVERIFY(Exec(change));
        const int rows = templateRows();
        QVERIFY(refusal([] { LoadStarterCatalogue(PldDatabase()); }).endsWith(QStringLiteral("the shop's own rows.")));
        QCOMPARE(templateRows(), rows);
    }

    // A file that breaks a rule half way leaves nothing behind.
    void aFaultyFileWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        // This is the shared start of one kind "k" with a single Skin Mount pose. Each row closes
        // it with its own measures list, then adds the species list.
        const QByteArray kind = R"({"kind": "k", "poses": [{"pose": "Skin Mount", "actions": ["Swimming"], )";
        // Two measures on the same pose are both flagged itemRate.
        QTest::newRow("two Item/Rate measures")
            << (R"({"kinds": [)" + kind + R"("measures": [{"measure": "Length", "unit": "inch", "itemRate": true},
                        {"measure": "Girth", "unit": "inch", "itemRate": true}]}]}],
                  "species": [{"species": "Walleye", "kind": "k"}]})");
        // Perch is valid, so the file fails only at the second species. An empty table afterwards
        // shows Perch's rows were not kept.
        QTest::newRow("key too long") << (R"({"kinds": [)" + kind + R"("measures": []}]}],
                  "species": [{"species": "Perch", "kind": "k"}, {"species": "A species name far too long", "kind": "k"}]})");
        // "furlong" is not a unit the loader accepts.
        QTest::newRow("unknown unit") << (R"({"kinds": [)" + kind
            + R"("measures": [{"measure": "Length", "unit": "furlong"}]}]}],
                  "species": [{"species": "Walleye", "kind": "k"}]})");
        // The species names kind "x", but no kinds are declared.
        QTest::newRow("unknown kind") << QByteArray(
            R"({"kinds": [], "species": [{"species": "Walleye", "kind": "x"}]})");
        // The text is not parseable as JSON at all.
        QTest::newRow("not JSON") << QByteArray("species: walleye");
    }

    // A load from a file must throw EPelidor and leave every template table empty, whether parsing
    // fails or a rule fails after earlier rows were read.
    void aFaultyFileWritesNothing()
    {
        QFETCH(QByteArray, json);
        QTemporaryDir dir;
        const QString file = writeFile(dir, json);
        QVERIFY(!file.isEmpty());
        QVERIFY_THROWS_EXCEPTION(EPelidor, LoadStarterCatalogue(PldDatabase(), file));
        QCOMPARE(templateRows(), 0);
    }

    // Each template species is copied to CONTROL_SPECIES with INSERT ... SELECT *, and
    // AddTemplateInformation then copies its details under the same name. At the end, every plain
    // table must hold as many rows as its template table.
    void everyTemplateSpeciesCopiesCleanly()
    {
        LoadStarterCatalogue(PldDatabase());
        const QList<QVariantList> species = Rows(QStringLiteral("SELECT SPECIES_KEY FROM CONTROL_SPECIES_TEMPLATE"));
        QVERIFY(species.size() >= 25);
        for (const QVariantList &row : species) {
            const QString name = row.at(0).toString();
            // SELECT * depends on the template and plain species tables having the same columns in
            // the same order.
            QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_SPECIES SELECT * FROM CONTROL_SPECIES_TEMPLATE "
                                        "WHERE SPECIES_KEY = ?"),
                {name}));
            // Source and target names are the same, so the detail rows keep the catalogue's
            // species key.
            AddTemplateInformation(PldDatabase(), name, name);
        }
        for (const char *table :
            {"CONTROL_SPECIES", "CONTROL_POSE", "CONTROL_ACTION", "CONTROL_MATERIAL", "CONTROL_MEASURE"}) {
            const QString plain = QString::fromLatin1(table);
            QCOMPARE(rowsIn(plain), rowsIn(plain + QStringLiteral("_TEMPLATE")));
        }
    }

private:
    // Owns the fixture. It is created in init and released in cleanup, once per test.
    std::unique_ptr<ShopFixture> m_shop;
};

QTEST_MAIN(TestStarterCatalogue)
#include "tst_starter_catalogue.moc"
