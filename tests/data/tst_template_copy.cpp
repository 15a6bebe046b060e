// A template species copied into the plain tables: every detail row under the new key,
// column by column, all or nothing.
#include "RefusingTrigger.h"
#include "ShopFixture.h"
#include "TestSql.h"

#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/TemplateCopy.h"

#include <QSqlRecord>
#include <QtTest>

using namespace test_sql;

namespace {

// These are the four tables under a species. The first column of each is SPECIES_KEY, which rowsOf
// drops. CONTROL_SPECIES is added separately where needed.
const QStringList DetailTables = {QStringLiteral("CONTROL_POSE"), QStringLiteral("CONTROL_ACTION"),
    QStringLiteral("CONTROL_MATERIAL"), QStringLiteral("CONTROL_MEASURE")};

// QVERIFY returns from the function it is in, so a failed insert ends this helper, not the calling
// slot.
void insertRow(const QString &table, const QVariantList &values)
{
    QVERIFY(test_sql::InsertRow(table, values));
}

// A template duck with two poses, and a second template that must not come along.
void seedTemplates(const QString &species)
{
    const QString t = QStringLiteral("_TEMPLATE");
    insertRow(QStringLiteral("CONTROL_SPECIES") + t, {species, 1});
    // There are 9 detail rows per species: 2 poses, 3 actions, 2 materials and 2 measures. The
    // tests below check that figure.
    insertRow(QStringLiteral("CONTROL_POSE") + t, {species, QStringLiteral("Full Body"), 12.5, 0});
    insertRow(QStringLiteral("CONTROL_POSE") + t, {species, QStringLiteral("Wall Mount"), 7.25, 1});
    insertRow(QStringLiteral("CONTROL_ACTION") + t, {species, QStringLiteral("Full Body"), QStringLiteral("Flying")});
    insertRow(QStringLiteral("CONTROL_ACTION") + t, {species, QStringLiteral("Full Body"), QStringLiteral("Standing")});
    insertRow(QStringLiteral("CONTROL_ACTION") + t, {species, QStringLiteral("Wall Mount"), QStringLiteral("Flying")});
    insertRow(QStringLiteral("CONTROL_MATERIAL") + t,
        {species, QStringLiteral("Full Body"), QStringLiteral("Bird Body Form"), QStringLiteral("1"),
            QStringLiteral("BF-01")});
    insertRow(QStringLiteral("CONTROL_MATERIAL") + t,
        {species, QStringLiteral("Wall Mount"), QStringLiteral("Wall Panel"), QStringLiteral("2"), QVariant()});
    insertRow(QStringLiteral("CONTROL_MEASURE") + t,
        {species, QStringLiteral("Wall Mount"), QStringLiteral("Wing Span"), 1, QStringLiteral("inch")});
    insertRow(QStringLiteral("CONTROL_MEASURE") + t,
        {species, QStringLiteral("Wall Mount"), QStringLiteral("Bill Length"), 0, QStringLiteral("mm")});
}

// Every row of a species in a table, each column as text, in key order; the species key
// itself left out so template and copy compare.
QStringList rowsOf(const QString &table, const QString &species)
{
    // The schema definition is looked up under the plain name: chopped(9) removes the nine
    // characters of "_TEMPLATE". Rows are sorted by the identity columns so that template and copy
    // line up, and columns from index 1 on are joined with '|'.
    const TableDef &def = *FindTable(table.endsWith(QStringLiteral("_TEMPLATE")) ? table.chopped(9) : table);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE SPECIES_KEY = ? ORDER BY %3")
                            .arg(def.columnNames().join(QLatin1Char(',')), table, def.identity.join(QLatin1Char(',')));
    QStringList rows;
    for (const QVariantList &row : Rows(sql, {species})) {
        QStringList texts;
        for (int i = 1; i < row.size(); ++i)
            texts << (row.at(i).isNull() ? QStringLiteral("<null>") : row.at(i).toString());
        rows << texts.join(QLatin1Char('|'));
    }
    return rows;
}

// Counts one species' rows across the four detail tables. The species row itself is not counted.
int detailRowsOf(const QString &species)
{
    int total = 0;
    for (const QString &table : DetailTables)
        total += Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SPECIES_KEY = ?").arg(table), {species});
    return total;
}

} // namespace

class TestTemplateCopy : public QObject
{
    Q_OBJECT

private slots:
    // Two templates are seeded, Mallard and Wood Duck. Gadwall is a plain species with no details
    // and is the target of the copies.
    void init()
    {
        m_shop = std::make_unique<ShopFixture>();
        seedTemplates(QStringLiteral("Mallard"));
        seedTemplates(QStringLiteral("Wood Duck"));
        insertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Gadwall"), 1});
    }
    void cleanup() { m_shop.reset(); }

    // Every detail table must be non-empty and must equal Mallard's template rows without the key.
    // The 9 is the total of 2 + 3 + 2 + 2.
    void everyDetailRowArrivesUnderTheNewKey()
    {
        AddTemplateInformation(PldDatabase(), QStringLiteral("Mallard"), QStringLiteral("Gadwall"));
        for (const QString &table : DetailTables) {
            const QStringList copied = rowsOf(table, QStringLiteral("Gadwall"));
            QVERIFY2(!copied.isEmpty(), qPrintable(table));
            QCOMPARE(copied, rowsOf(table + QStringLiteral("_TEMPLATE"), QStringLiteral("Mallard")));
        }
        QCOMPARE(detailRowsOf(QStringLiteral("Gadwall")), 9);
        QCOMPARE(detailRowsOf(QStringLiteral("Wood Duck")), 0); // the other template stays where it is
    }

    // The copy goes by position: it is right only while each template table has the
    // plain table's columns in the same order, which the schema guarantees.
    void templateColumnsAreThePlainColumnsInOrder()
    {
        // Catalogue names depend on the dialect. Field names are compared in upper case, so only
        // name and position count, not the letter case the database reports.
        const Dialect dialect = DialectOf(PldDatabase());
        for (const QString &table : QStringList {QStringLiteral("CONTROL_SPECIES")} + DetailTables) {
            const QSqlRecord plain = PldDatabase().record(CatalogName(table, dialect));
            const QSqlRecord templ = PldDatabase().record(CatalogName(table + QStringLiteral("_TEMPLATE"), dialect));
            QVERIFY2(plain.count() > 0, qPrintable(table));
            QCOMPARE(templ.count(), plain.count());
            for (int i = 0; i < plain.count(); ++i)
                QCOMPARE(templ.fieldName(i).toUpper(), plain.fieldName(i).toUpper());
        }
    }

    void aRefusedRowLeavesNoCopiedRows()
    {
        // The database is made to refuse the Bill Length measure row. The copy must throw
        // EDatabaseError, no Gadwall detail row may remain, and the Gadwall species row that
        // existed before must stay.
        RefuseInsertsOf(*m_shop->db, QStringLiteral("CONTROL_MEASURE"), QStringLiteral("MEASURE_KEY"),
            QStringLiteral("Bill Length"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
            AddTemplateInformation(PldDatabase(), QStringLiteral("Mallard"), QStringLiteral("Gadwall")));
        QCOMPARE(detailRowsOf(QStringLiteral("Gadwall")), 0);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_SPECIES WHERE SPECIES_KEY = ?"),
                     {QStringLiteral("Gadwall")}),
            1);
    }

    // Keys are bound, so a quote in a name is just a character.
    void keysWithQuotesCopy()
    {
        // The template name holds an apostrophe. The target holds a quote followed by a SQL
        // comment marker, and it still receives all 9 rows.
        seedTemplates(QStringLiteral("Ross's Goose"));
        insertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Snow Goose' --"), 1});
        AddTemplateInformation(PldDatabase(), QStringLiteral("Ross's Goose"), QStringLiteral("Snow Goose' --"));
        QCOMPARE(detailRowsOf(QStringLiteral("Snow Goose' --")), 9);
    }

    // A template key with no rows copies nothing, and the call returns without throwing.
    void anUnknownTemplateCopiesNothing()
    {
        AddTemplateInformation(PldDatabase(), QStringLiteral("Dodo"), QStringLiteral("Gadwall"));
        QCOMPARE(detailRowsOf(QStringLiteral("Gadwall")), 0);
    }

private:
    std::unique_ptr<ShopFixture> m_shop;
};

QTEST_MAIN(TestTemplateCopy)
#include "tst_template_copy.moc"
