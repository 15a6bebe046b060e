// The supplies on hand: per vendor, items kept by hand with four decimals, the item
// required and unique per vendor, nothing inserted without a vendor.
#include "PurchasingTestSupport.h"
#include "ScriptedDialogs.h"
#include "ShopFixture.h"

#include "data/DataModule.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "purchasing/SuppliesOnHand.h"
#include "purchasing/SuppliesRules.h"

using namespace purchasing_test;
using namespace test_sql;

namespace {

// Each test reaches the supplies query through here; the pointer is used unchecked, so it can only
// be called while DataModule_PLD and its query exist.
TDataSet &Supplies()
{
    return *DataModule_PLD->wwQuery_SUPPLIES;
}

} // namespace

class TestSuppliesOnHand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, so each test gets a new
    // fixture and a new dialog recorder.
    void init()
    {
        m_shop = std::make_unique<ShopFixture>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The screen goes first, while the fixture and dialog recorder it may use still exist; the
        // other two go in reverse order of creation.
        m_screen.reset();
        m_dialogs.reset();
        m_shop.reset();
    }

    // A new supply belongs to the vendor chosen in the list; its item is stored trimmed
    // and its quantity keeps four decimals.
    void aSupplyIsStoredForTheCurrentVendor()
    {
        // Keys run against name order: Acme (key 2) sorts before Zenith (key 1), so VENDOR_KEY 2
        // shows the list opens on the first vendor by name.
        SeedVendor(1, QStringLiteral("Zenith Forms"));
        SeedVendor(2, QStringLiteral("Acme Glass Eyes"));
        openScreen();
        QCOMPARE(CurrentScreenCode, 6333);
        QCOMPARE(DataModule_PLD->wwQuery_VENDOR->FieldByName(QStringLiteral("VENDOR_KEY")).AsInteger(), 2);
        // The item is padded with blanks; the stored PART_KEY below has them trimmed.
        addSupply(QStringLiteral("  GE-10  "), 1.2345);
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
        const QList<QVariantList> rows
            = Rows(QStringLiteral("SELECT VENDOR_KEY, PART_KEY, SUPPLY_QUANTITY FROM SUPPLIES"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), 2);
        QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("GE-10"));
        // Compared as whole ten-thousandths, so 1.2345 * 10000 rounds to 12345 even if the
        // database returns the double inexactly.
        QCOMPARE(qRound64(rows.at(0).at(2).toDouble() * 10000), 12345);
        QCOMPARE(Supplies().FieldByName(QStringLiteral("SUPPLY_QUANTITY")).DisplayText(), QStringLiteral("1.2345"));
        QStringList labels;
        for (int c = 0; c < m_screen->wwDBGrid_Supplies->ColumnCount(); ++c)
            labels << m_screen->wwDBGrid_Supplies->ColumnField(c)->DisplayLabel();
        QCOMPARE(labels, QStringList({"Item", "Description", "Unit", "Quantity"}));
        QCOMPARE(m_screen->wwDBGrid_Vendor->ColumnCount(), 1);
    }

    void refusedSupplies_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank item") << QStringLiteral("   ") << QStringLiteral("Item cannot be blank");
        QTest::newRow("same item twice") << QStringLiteral("GE-10") << QStringLiteral("Duplicate key value");
    }
    void refusedSupplies()
    {
        QFETCH(QString, item);
        QFETCH(QString, message);
        SeedVendor(1, QStringLiteral("Acme Glass Eyes"));
        // An existing GE-10 for the vendor makes the second row a duplicate; for the blank row, it
        // is just the one row the count must still find.
        QVERIFY(Exec(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_QUANTITY) VALUES (?, ?, ?)"),
            {1, QStringLiteral("GE-10"), 3.0}));
        openScreen();
        addSupply(item, 1);
        QVERIFY2(m_dialogs->shownEndingWith(message), qPrintable(m_dialogs->texts().join(u'|')));
        // After the refusal the record stays in insert mode, so the user can correct it, and only
        // the seeded row exists.
        QCOMPARE(Supplies().State(), dsInsert);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM SUPPLIES")), 1);
    }

    void withoutAVendorNothingIsInserted()
    {
        // No vendor is seeded, so the insert is refused before any row is written.
        openScreen();
        addSupply(QStringLiteral("GE-10"), 1);
        QVERIFY(m_dialogs->shownEndingWith(
            QStringLiteral("Add entries to the Vendor screen before attempting to insert supplies.")));
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM SUPPLIES")), 0);
    }

    // Each vendor shows its own supplies.
    void theSuppliesFollowTheVendor()
    {
        // Acme (key 1) is first by name and has no supplies, while FM-20 belongs to Zenith, so the
        // list is empty until the vendor moves on.
        SeedVendor(1, QStringLiteral("Acme Glass Eyes"));
        SeedVendor(2, QStringLiteral("Zenith Forms"));
        QVERIFY(Exec(
            QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY) VALUES (?, ?)"), {2, QStringLiteral("FM-20")}));
        openScreen();
        QVERIFY(Supplies().IsEmpty());
        DataModule_PLD->wwQuery_VENDOR->Next();
        QCOMPARE(Supplies().FieldByName(QStringLiteral("PART_KEY")).AsString(), QStringLiteral("FM-20"));
        // Destroying the screen must clear the screen code and close the supplies query.
        m_screen.reset();
        QCOMPARE(CurrentScreenCode, 0);
        QVERIFY(!Supplies().Active());
    }

private:
    void openScreen()
    {
        m_screen = std::make_unique<TForm_SuppliesOnHand>();
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    void addSupply(const QString &item, double quantity)
    {
        // The item is passed as given, so trimming and the blank and duplicate checks all happen
        // at the post.
        m_screen->DBNavigator1->BtnClick(nbInsert);
        Supplies().FieldByName(QStringLiteral("PART_KEY")).SetAsString(item);
        Supplies().FieldByName(QStringLiteral("SUPPLY_QUANTITY")).SetAsFloat(quantity);
        PostAsClicked(Supplies());
    }

    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TForm_SuppliesOnHand> m_screen;
};

QTEST_MAIN(TestSuppliesOnHand)
#include "tst_supplies_on_hand.moc"
