// A purchase invoice's total from its stored lines, charges and credits; a line's amount
// with its two roundings; receiving an invoice into the supplies on hand, all or nothing.
#include "RefusingTrigger.h"
#include "ShopFixture.h"
#include "TestSql.h"

#include "data/DatabaseError.h"
#include "data/InvoiceReceiving.h"
#include "data/InvoiceTotals.h"

#include <QDate>
#include <QtTest>

using namespace test_sql;

namespace {

// One vendor and one invoice are used by every test; a few tests add invoice 12 or vendor 4.
constexpr int Vendor = 3;
constexpr int Invoice = 11;

void seedVendor(int key)
{
    QVERIFY(Exec(QStringLiteral("INSERT INTO VENDOR (VENDOR_NAME_KEY, VENDOR_KEY) VALUES (?, ?)"),
        {QStringLiteral("Prairie Supply %1").arg(key), key}));
}

// The charges and credits of the worked example: tax 1.00, shipping 2.00, other expense
// 0.50, discount 1.00, other credit 0.25.
void seedInvoice(int key, const QString &id = QStringLiteral("A-100"))
{
    // The invoice starts with a stored total of 0 and not received (0). Any other total must come
    // from StoreInvoiceTotal, and receiving has to set the mark itself.
    QVERIFY(Exec(QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID, INVOICE_DATE, "
                                "INVOICE_TAX_AMT, INVOICE_SHIPPING_AMT, INVOICE_OTHER_NEG_AMT, INVOICE_DISCOUNT_AMT, "
                                "INVOICE_OTHER_POS_AMT, INVOICE_TOTAL, INVOICE_POOL_APPLIED, INVOICE_MODIFY_DATE) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Vendor, key, id, QDate(2024, 3, 1), 1.00, 2.00, 0.50, 1.00, 0.25, 0.0, 0, QDate(2024, 3, 1)}));
}

void addLine(
    int invoice, const QString &part, double quantity, double price, const QString &unit = QStringLiteral("ea"))
{
    // Every line belongs to Vendor; each line's description is its part number followed by "
    // description".
    QVERIFY(Exec(QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY, "
                                "INVOICE_PART_DESCRIPTION, INVOICE_PART_UNITS, INVOICE_PART_QUANTITY, "
                                "INVOICE_PART_PRICE, INVOICE_TAX_CATEGORY) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {Vendor, invoice, part, part + QStringLiteral(" description"), unit, quantity, price,
            QStringLiteral("Supplies")}));
}

void addSupply(const QString &part, double quantity)
{
    // A supply already on hand, with its own description and a "box" unit, so receiving shows
    // whether it keeps or overwrites them.
    QVERIFY(Exec(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_PART_DESCRIPTION, SUPPLY_UNIT, "
                                "SUPPLY_QUANTITY) VALUES (?, ?, ?, ?, ?)"),
        {Vendor, part, QStringLiteral("held ") + part, QStringLiteral("box"), quantity}));
}

QVariant invoiceColumn(int invoice, const QString &column)
{
    // The column name is put into the SQL text; the keys are bound as parameters.
    return Scalar(QStringLiteral("SELECT %1 FROM INVOICE WHERE VENDOR_KEY = ? AND INVOICE_KEY = ?").arg(column),
        {Vendor, invoice});
}

qint64 cents(const QVariant &amount)
{
    // Whole cents, so stored amounts compare exactly: 24.25 gives 2425.
    return qRound64(amount.toDouble() * 100);
}

} // namespace

class TestInvoiceTotals : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a fresh shop with the vendor and invoice A-100 and no lines.
    void init()
    {
        m_shop = std::make_unique<ShopFixture>();
        seedVendor(Vendor);
        seedInvoice(Invoice);
    }
    void cleanup() { m_shop.reset(); }

    void theWorkedExampleTotals24_25()
    {
        // 2 × 3.50 = 7.00 and 1.5 × 10.00 = 15.00, so lines sum to 22. Adding 1.00 + 2.00 + 0.50 −
        // 1.00 − 0.25 = 2.25 gives 24.25.
        addLine(Invoice, QStringLiteral("GE-10"), 2, 3.50);
        addLine(Invoice, QStringLiteral("FM-20"), 1.5, 10.00);
        QCOMPARE(InvoiceLineSum(PldDatabase(), Vendor, Invoice), 22.0);
        QCOMPARE(StoreInvoiceTotal(PldDatabase(), Vendor, Invoice), 24.25);
        QCOMPARE(cents(invoiceColumn(Invoice, QStringLiteral("INVOICE_TOTAL"))), 2425);
        QCOMPARE(invoiceColumn(Invoice, QStringLiteral("INVOICE_MODIFY_DATE")).toDate(), ProgramToday());
        QCOMPARE(InvoiceLineAmount(2, 3.50), 7.00);
        QCOMPARE(InvoiceLineAmount(1.5, 10.00), 15.00);
    }

    // Only this invoice's lines count, and removing one lowers the stored total.
    void aRemovedLineLowersTheTotal()
    {
        // Invoice 12's line of 10000 must not enter invoice 11's total.
        seedInvoice(12, QStringLiteral("B-7"));
        addLine(Invoice, QStringLiteral("GE-10"), 2, 3.50);
        addLine(Invoice, QStringLiteral("FM-20"), 1.5, 10.00);
        addLine(12, QStringLiteral("GE-10"), 100, 100);
        QCOMPARE(StoreInvoiceTotal(PldDatabase(), Vendor, Invoice), 24.25);
        QVERIFY(Exec(QStringLiteral("DELETE FROM INVOICE_PART WHERE INVOICE_KEY = ? AND PART_KEY = ?"),
            {Invoice, QStringLiteral("FM-20")}));
        // Without FM-20, 7.00 + 2.25 = 9.25.
        QCOMPARE(StoreInvoiceTotal(PldDatabase(), Vendor, Invoice), 9.25);
        QCOMPARE(cents(invoiceColumn(Invoice, QStringLiteral("INVOICE_TOTAL"))), 925);
    }

    // Charges and credits alone when there are no lines; a credit larger than the rest
    // gives a negative total rather than being cut.
    void anInvoiceWithoutLinesTotalsItsAdjustments()
    {
        // 1.00 + 2.00 + 0.50 − 1.00 − 0.25 = 2.25 with no lines.
        QCOMPARE(StoreInvoiceTotal(PldDatabase(), Vendor, Invoice), 2.25);
        QVERIFY(Exec(QStringLiteral("UPDATE INVOICE SET INVOICE_DISCOUNT_AMT = 10 WHERE INVOICE_KEY = ?"), {Invoice}));
        // With discount 10: 1.00 + 2.00 + 0.50 − 10 − 0.25 = −6.75.
        QCOMPARE(StoreInvoiceTotal(PldDatabase(), Vendor, Invoice), -6.75);
    }

    void theTotalIsRoundedHalfAwayFromZero_data()
    {
        QTest::addColumn<double>("lineSum");
        QTest::addColumn<double>("total");
        // Each row's line sum is added to the 2.25 adjustments. Here 2.255 rounds up to 2.26.
        QTest::newRow("half a cent up") << 0.005 << 2.26;
        // 2.675 is slightly below that in binary, but rounding must go by the decimal digits:
        // 2.68.
        QTest::newRow("2.675 on its decimal digits") << 0.425 << 2.68;
        QTest::newRow("under half") << 0.0049 << 2.25;
        // −4.505 + 2.25 = −2.255, rounded away from zero to −2.26.
        QTest::newRow("negative half away") << -4.505 << -2.26;
    }
    void theTotalIsRoundedHalfAwayFromZero()
    {
        QFETCH(double, lineSum);
        QFETCH(double, total);
        const InvoiceAdjustments adjustments {1.00, 2.00, 0.50, 1.00, 0.25};
        QCOMPARE(InvoiceTotal(lineSum, adjustments), total);
    }

    // Four decimals first, then two, halves to the even digit each time.
    void theLineAmountRoundsTwiceHalfToEven_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount");
        QTest::newRow("half down to even") << 1.0 << 0.125 << 0.12;
        QTest::newRow("half up to even") << 1.0 << 0.375 << 0.38;
        // 0.12505 becomes 0.1250 at four places (half to even), then 0.12. A single rounding to
        // two places would give 0.13.
        QTest::newRow("two roundings") << 1.0 << 0.12505 << 0.12;
        // 1.0050 at four places, then 1.00 because 0 is even.
        QTest::newRow("decimal digits, not binary") << 1.0 << 1.005 << 1.00;
        QTest::newRow("plain product") << 3.0 << 2.99 << 8.97;
    }
    void theLineAmountRoundsTwiceHalfToEven()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, amount);
        QCOMPARE(InvoiceLineAmount(quantity, price), amount);
    }

    void anUnknownInvoiceIsAnError()
    {
        // Invoice 404 was never inserted.
        QVERIFY_THROWS_EXCEPTION(EPelidor, StoreInvoiceTotal(PldDatabase(), Vendor, 404));
    }

    // ---- receiving into stock ---------------------------------------------------------

    void receivingAddsToItemsOnHandAndCreatesNewOnes()
    {
        // 1.2345 on hand plus 2 received gives 3.2345, checked as 32345 ten-thousandths. FM-20 has
        // no supply row, so one row is added to and one created.
        addSupply(QStringLiteral("GE-10"), 1.2345);
        addLine(Invoice, QStringLiteral("GE-10"), 2, 3.50);
        addLine(Invoice, QStringLiteral("FM-20"), 1.5, 10.00, QStringLiteral("sheet"));
        const SuppliesReceived received = ReceiveInvoiceIntoSupplies(PldDatabase(), Vendor, Invoice);
        QCOMPARE(received.added, 1);
        QCOMPARE(received.created, 1);
        const QList<QVariantList> supplies = Rows(QStringLiteral(
            "SELECT PART_KEY, SUPPLY_PART_DESCRIPTION, SUPPLY_UNIT, SUPPLY_QUANTITY FROM SUPPLIES ORDER BY PART_KEY"));
        QCOMPARE(supplies.size(), 2);
        QCOMPARE(supplies.at(0).at(0).toString(), QStringLiteral("FM-20"));
        QCOMPARE(supplies.at(0).at(1).toString(), QStringLiteral("FM-20 description"));
        QCOMPARE(supplies.at(0).at(2).toString(), QStringLiteral("sheet"));
        QCOMPARE(supplies.at(0).at(3).toDouble(), 1.5);
        // The existing row keeps its own description; the created FM-20 row takes the line's
        // description and unit.
        QCOMPARE(supplies.at(1).at(1).toString(), QStringLiteral("held GE-10")); // description kept
        QCOMPARE(qRound64(supplies.at(1).at(3).toDouble() * 10000), 32345);
        QCOMPARE(invoiceColumn(Invoice, QStringLiteral("INVOICE_POOL_APPLIED")).toInt(), 1);
    }

    // Another vendor's item of the same number is not this vendor's supply.
    void receivingKeepsToTheInvoicesVendor()
    {
        // Vendor 4 holds its own GE-10. Receiving vendor 3's line must create a new row and leave
        // vendor 4's 5.0 unchanged.
        seedVendor(4);
        QVERIFY(Exec(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_QUANTITY) VALUES (?, ?, ?)"),
            {4, QStringLiteral("GE-10"), 5.0}));
        addLine(Invoice, QStringLiteral("GE-10"), 2, 3.50);
        QCOMPARE(ReceiveInvoiceIntoSupplies(PldDatabase(), Vendor, Invoice).created, 1);
        QCOMPARE(Scalar(QStringLiteral("SELECT SUPPLY_QUANTITY FROM SUPPLIES WHERE VENDOR_KEY = 4")).toDouble(), 5.0);
    }

    void aSecondReceivingIsRefusedAndChangesNothing()
    {
        addSupply(QStringLiteral("GE-10"), 1);
        addLine(Invoice, QStringLiteral("GE-10"), 2, 3.50);
        // The first receiving brings the quantity from 1 to 3, and the refused second one must
        // leave it at 3.
        ReceiveInvoiceIntoSupplies(PldDatabase(), Vendor, Invoice);
        try {
            ReceiveInvoiceIntoSupplies(PldDatabase(), Vendor, Invoice);
            QFAIL("the second receiving went through");
        } catch (const EPelidor &refused) {
            QCOMPARE(refused.message(), InvoiceAlreadyReceivedMessage);
        }
        QCOMPARE(Scalar(QStringLiteral("SELECT SUPPLY_QUANTITY FROM SUPPLIES")).toDouble(), 3.0);
    }

    void anInvoiceWithoutLinesIsNotReceived()
    {
        // With no lines nothing is received, and the invoice stays unmarked.
        QVERIFY_THROWS_EXCEPTION(EPelidor, ReceiveInvoiceIntoSupplies(PldDatabase(), Vendor, Invoice));
        QCOMPARE(invoiceColumn(Invoice, QStringLiteral("INVOICE_POOL_APPLIED")).toInt(), 0);
    }

    // A supply row the database refuses half way leaves every quantity and the invoice's
    // mark as they were.
    void aRefusedSupplyRowLeavesEverythingAsItWas()
    {
        addSupply(QStringLiteral("AA-1"), 1);
        addLine(Invoice, QStringLiteral("AA-1"), 2, 1);
        addLine(Invoice, QStringLiteral("ZZ-9"), 3, 1);
        // The trigger makes the database reject the ZZ-9 supply insert. Receiving must then undo
        // the AA-1 addition and leave the invoice unmarked.
        RefuseInsertsOf(*m_shop->db, QStringLiteral("SUPPLIES"), QStringLiteral("PART_KEY"), QStringLiteral("ZZ-9"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, ReceiveInvoiceIntoSupplies(PldDatabase(), Vendor, Invoice));
        QCOMPARE(
            Scalar(QStringLiteral("SELECT SUPPLY_QUANTITY FROM SUPPLIES WHERE PART_KEY = 'AA-1'")).toDouble(), 1.0);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM SUPPLIES")), 1);
        QCOMPARE(invoiceColumn(Invoice, QStringLiteral("INVOICE_POOL_APPLIED")).toInt(), 0);
    }

private:
    std::unique_ptr<ShopFixture> m_shop;
};

// Creates the application and runs every slot, each between init and cleanup.
QTEST_MAIN(TestInvoiceTotals)
#include "trace/ProgramClock.h"
#include "tst_invoice_totals.moc"
