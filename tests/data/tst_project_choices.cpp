// The choosers of a project: species, the poses of a species, the actions of a species
// and pose, from the price catalogue through the selection procedures, in key order.
#include "ShopFixture.h"
#include "TestSql.h"

#include "data/DatabaseError.h"
#include "data/ProjectChoices.h"

#include <QtTest>

using namespace test_sql;

namespace {

// The apostrophe in this name tests that keys containing a quote still match their own rows.
const QString Goose = QStringLiteral("Ross's Goose");

// QVERIFY records a failure and returns only from this helper, so seeding goes on after a failed
// insert while the test is still marked as failed.
void seed(const QString &table, const QVariantList &values)
{
    QVERIFY(test_sql::InsertRow(table, values));
}

// The species are inserted out of key order (Elk, Bear, Deer, Goose) so that sorted results prove
// the selection does the ordering. Deer and Elk both have a pose called Head, and Bear gets no
// pose at all.
void seedCatalogue()
{
    for (const QString &species : {QStringLiteral("Elk"), QStringLiteral("Bear"), QStringLiteral("Deer"), Goose})
        seed(QStringLiteral("CONTROL_SPECIES"), {species, 0});
    for (const char *pose : {"Shoulder", "Full Body", "Head"})
        seed(QStringLiteral("CONTROL_POSE"), {QStringLiteral("Deer"), QString::fromLatin1(pose), 100.0, 0});
    seed(QStringLiteral("CONTROL_POSE"), {QStringLiteral("Elk"), QStringLiteral("Head"), 150.0, 0});
    seed(QStringLiteral("CONTROL_POSE"), {Goose, QStringLiteral("Flyin' High"), 90.0, 0});
    for (const char *action : {"Right", "Left"})
        seed(QStringLiteral("CONTROL_ACTION"),
            {QStringLiteral("Deer"), QStringLiteral("Head"), QString::fromLatin1(action)});
    seed(QStringLiteral("CONTROL_ACTION"),
        {QStringLiteral("Deer"), QStringLiteral("Full Body"), QStringLiteral("Leaping")});
    seed(QStringLiteral("CONTROL_ACTION"), {QStringLiteral("Elk"), QStringLiteral("Head"), QStringLiteral("Bugling")});
    seed(QStringLiteral("CONTROL_ACTION"), {Goose, QStringLiteral("Flyin' High"), QStringLiteral("Wings Up")});
    // A template is no choice for a project.
    for (const char *species : {"Antelope", "Deer"})
        seed(QStringLiteral("CONTROL_SPECIES_TEMPLATE"), {QString::fromLatin1(species), 0});
    // Deer exists both as a real species and as a template, and Rug is a template pose only, so a
    // choice list that read the template tables would show Antelope or Rug.
    seed(QStringLiteral("CONTROL_POSE_TEMPLATE"), {QStringLiteral("Deer"), QStringLiteral("Rug"), 80.0, 0});
}

} // namespace

class TestProjectChoices : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every test function and before every data row, so each case starts from a
    // new fixture and a freshly seeded catalogue.
    void init()
    {
        m_shop = std::make_unique<ShopFixture>();
        seedCatalogue();
    }
    // Resetting the fixture here lets the next init build a new one instead of adding rows on top
    // of old ones.
    void cleanup() { m_shop.reset(); }

    void speciesInKeyOrderWithoutTemplates()
    {
        // Bear is listed even though it has no poses, and Antelope, which exists only as a
        // template, is left out.
        QCOMPARE(SpeciesChoices(PldDatabase()), QStringList({"Bear", "Deer", "Elk", "Ross's Goose"}));
    }

    void posesOfOneSpecies_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<QStringList>("poses");
        // The poses were seeded as Shoulder, Full Body, Head, and they are expected sorted by key.
        QTest::newRow("three poses in order") << "Deer" << QStringList {"Full Body", "Head", "Shoulder"};
        // Only Elk's own Head is returned, not Deer's pose of the same name.
        QTest::newRow("a pose name shared with another species") << "Elk" << QStringList {"Head"};
        QTest::newRow("a species without poses") << "Bear" << QStringList {};
        QTest::newRow("a quote in the species") << Goose << QStringList {"Flyin' High"};
        // If this text were pasted into the query, the OR clause would match every pose. An empty
        // list shows it is compared as a literal species name.
        QTest::newRow("a quote is no SQL") << "Deer' OR '1'='1" << QStringList {};
        QTest::newRow("an empty species") << "" << QStringList {};
    }
    void posesOfOneSpecies()
    {
        QFETCH(QString, species);
        QTEST(PoseChoices(PldDatabase(), species), "poses");
    }

    void actionsOfOneSpeciesAndPose_data()
    {
        QTest::addColumn<QString>("species");
        QTest::addColumn<QString>("pose");
        QTest::addColumn<QStringList>("actions");
        // The actions were seeded as Right then Left and come back as Left, Right.
        QTest::newRow("two actions in order") << "Deer"
                                              << "Head" << QStringList {"Left", "Right"};
        QTest::newRow("another pose of the species") << "Deer"
                                                     << "Full Body" << QStringList {"Leaping"};
        // The pose key alone does not pick the actions: Elk's Head gives Bugling, not Deer's Left
        // and Right.
        QTest::newRow("the same pose of another species") << "Elk"
                                                          << "Head" << QStringList {"Bugling"};
        // Shoulder is a real Deer pose that has no actions, which is different from an unknown
        // pose, yet both give an empty list.
        QTest::newRow("a pose without actions") << "Deer"
                                                << "Shoulder" << QStringList {};
        QTest::newRow("quotes in both keys") << Goose << "Flyin' High" << QStringList {"Wings Up"};
        QTest::newRow("a quote is no SQL") << "Deer"
                                           << "Head' OR '1'='1" << QStringList {};
    }
    void actionsOfOneSpeciesAndPose()
    {
        QFETCH(QString, species);
        QFETCH(QString, pose);
        QTEST(ActionChoices(PldDatabase(), species, pose), "actions");
    }

    void aFailingSelectionRaises()
    {
        // Once the table is gone the selection itself fails, and the call must raise
        // EDatabaseError instead of returning an empty list that would look like a pose without
        // actions.
        QVERIFY(Exec(QStringLiteral("DROP TABLE CONTROL_ACTION")));
        QVERIFY_THROWS_EXCEPTION(
            EDatabaseError, ActionChoices(PldDatabase(), QStringLiteral("Deer"), QStringLiteral("Head")));
    }

private:
    std::unique_ptr<ShopFixture> m_shop;
};

QTEST_MAIN(TestProjectChoices)
#include "tst_project_choices.moc"
