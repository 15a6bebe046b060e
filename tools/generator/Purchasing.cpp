// The shop's business partners: commission agents (guides and outfitters who send
// hunters), and vendors with their supplies and purchase invoices.
#include "Addresses.h"
#include "ShopContext.h"
#include "ShopRandom.h"

#include "data/InvoiceTotals.h"
#include "data/Money.h"
#include "data/ValueRoutines.h"

namespace {

QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result << QString::fromLatin1(item);
    return result;
}

// A negative request means "automatic": one item per customersEach customers, kept within lowest
// to highest. For example, with lowest 5, 3000 customers at 500 each give 6, and 1000 customers
// give 2, raised to 5.
int automaticCount(int asked, int customers, int customersEach, int lowest, int highest)
{
    return asked >= 0 ? asked : std::clamp(customers / customersEach, lowest, highest);
}

QDate entryDay(const ShopContext &shop, ShopRandom &random)
{
    return random.dayBetween(shop.firstDay, shop.options.lastDay);
}

// A place and a kind of business; in a long list the later ones carry a number, as
// branches do.
QString companyName(ShopRandom &random, const QStringList &kinds, int index)
{
    const QString place = random.pick(Vocabulary::CompanyPlaces());
    const QString kind = random.pick(kinds);
    // Keys 40 and up get their index appended, such as "Place Kind 41", which makes repeated
    // place-and-kind pairs less likely to collide.
    return index < 40 ? place + QLatin1Char(' ') + kind : QStringLiteral("%1 %2 %3").arg(place, kind).arg(index);
}

// Keeps the ASCII capitals in order and returns the first three, so "North Ridge Supply" gives
// "NRS". A name without capitals gives an empty prefix.
QString partPrefix(const QString &vendorName)
{
    QString prefix;
    for (const QChar c : vendorName)
        if (c.isLetter() && c.isUpper() && c.unicode() < 128)
            prefix += c;
    return prefix.left(3);
}

class VendorMaker
{
public:
    explicit VendorMaker(ShopContext &shop)
        : m_shop(shop),
          m_random(shop.options.seed, quint32(ShopPart::Vendors)),
          m_vendors(shop.db, QStringLiteral("VENDOR"),
              list({"VENDOR_NAME_KEY", "VENDOR_KEY", "VENDOR_ADDRESS1", "VENDOR_ADDRESS2", "VENDOR_CITY",
                  "VENDOR_STATE", "VENDOR_ZIP", "VENDOR_COUNTRY", "VENDOR_ENTRY_DATE", "VENDOR_MODIFY_DATE"})),
          m_supplies(shop.db, QStringLiteral("SUPPLIES"),
              list({"VENDOR_KEY", "PART_KEY", "SUPPLY_PART_DESCRIPTION", "SUPPLY_UNIT", "SUPPLY_QUANTITY"})),
          m_invoices(shop.db, QStringLiteral("INVOICE"),
              list({"VENDOR_KEY", "INVOICE_KEY", "INVOICE_ID", "INVOICE_DATE", "INVOICE_TAX_AMT",
                  "INVOICE_SHIPPING_AMT", "INVOICE_OTHER_POS_AMT", "INVOICE_DISCOUNT_AMT", "INVOICE_OTHER_NEG_AMT",
                  "INVOICE_TOTAL", "INVOICE_POOL_APPLIED", "INVOICE_ENTRY_DATE", "INVOICE_MODIFY_DATE"})),
          m_parts(shop.db, QStringLiteral("INVOICE_PART"),
              list({"VENDOR_KEY", "INVOICE_KEY", "PART_KEY", "INVOICE_PART_DESCRIPTION", "INVOICE_PART_UNITS",
                  "INVOICE_PART_QUANTITY", "INVOICE_PART_PRICE", "INVOICE_TAX_CATEGORY"}))
    {
        // Supplies and invoices refer to vendors, and invoice parts refer to invoices; flushing a
        // child writer therefore writes these parents' pending rows first.
        m_supplies.dependsOn(m_vendors);
        m_invoices.dependsOn(m_vendors);
        m_parts.dependsOn(m_invoices);
    }

    void makeAll()
    {
        const int count = automaticCount(m_shop.options.vendors, m_shop.options.customers, 500, 5, 200);
        for (int key = 1; key <= count; ++key)
            make(key);
        // Flushes whatever each writer still buffers and records its row count.
        for (TableWriter *writer : {&m_vendors, &m_supplies, &m_invoices, &m_parts})
            m_shop.finish(*writer);
    }

private:
    // Pairs the vendor's part number with the shared catalogue entry that it prices and describes.
    struct Supply
    {
        QString part;
        const SupplySpec *entry;
    };

    void make(int key)
    {
        const QString name = companyName(m_random, Vocabulary::SupplierKinds(), key);
        const Address address = MakeAddress(m_random, m_random.pick(Vocabulary::Places()));
        const QDate since = entryDay(m_shop, m_random);
        m_vendors.add({name, key, address.line1, address.line2, address.city, address.state, address.zip,
            address.country, since, since});
        const QList<Supply> supplies = addSupplies(key, partPrefix(name));
        // Each vendor gets between one invoice and three per year of the run.
        const int invoices = m_random.between(1, 3 * m_shop.options.years);
        for (int i = 0; i < invoices; ++i)
            addInvoice(key, supplies, since);
    }

    QList<Supply> addSupplies(int vendorKey, const QString &prefix)
    {
        QList<const SupplySpec *> all;
        for (const SupplySpec &entry : Vocabulary::Supplies())
            all.append(&entry);
        QList<Supply> supplies;
        const int count = m_random.between(4, 12);
        for (const SupplySpec *entry : m_random.pickSome(all, count)) {
            // The number follows the entry's position in the full supply list, so index 2 gives
            // "NRS-1074". One supply keeps its number at every vendor, with only the prefix
            // differing.
            const QString part = QStringLiteral("%1-%2").arg(prefix).arg(1000 + 37 * int(all.indexOf(entry)));
            // Stock on hand runs from 0.00 to 40.00 in hundredths.
            const double onHand = m_random.between(0, 4000) / 100.0;
            m_supplies.add({vendorKey, part, entry->description, entry->unit, onHand});
            supplies.append({part, entry});
        }
        return supplies;
    }

    // The lines first, for the total; written after the invoice they belong to.
    void addInvoice(int vendorKey, const QList<Supply> &supplies, const QDate &since)
    {
        // Invoice keys count up across all vendors, not per vendor.
        const int key = ++m_lastInvoiceKey;
        // An invoice never falls before the day the vendor was entered.
        const QDate day = m_random.dayBetween(since, m_shop.options.lastDay);
        const QString id = QStringLiteral("A%1").arg(m_random.between(10000, 999999));
        QList<QVariantList> lines;
        double parts = 0;
        // Chooses 1 to 6 distinct supplies; pickSome returns fewer when the vendor has fewer.
        for (const Supply &supply : m_random.pickSome(supplies, m_random.between(1, 6))) {
            const double quantity = m_random.between(1, 24);
            const double price = m_random.money(supply.entry->lowestCents, supply.entry->highestCents);
            const QString category
                = m_random.chance(80) ? QStringLiteral("Supplies") : m_random.pick(Vocabulary::TaxCategories());
            lines.append({vendorKey, key, supply.part, supply.entry->description, supply.entry->unit, quantity, price,
                category});
            parts += quantity * price;
        }
        // A parts subtotal of 123.45 gives 7.4070, which is truncated to 7.40.
        const double tax = m_random.chance(60) ? TruncateToCents(parts * 0.06) : 0;
        const double shipping = m_random.chance(70) ? m_random.money(800, 6500) : 0;
        const double credit = m_random.chance(5) ? m_random.money(500, 2500) : 0;
        const double discount = m_random.chance(10) ? TruncateToCents(parts * 0.02) : 0;
        const double expense = m_random.chance(5) ? m_random.money(300, 1500) : 0;
        // The total as the acquire screen stores it.
        const double total = InvoiceTotal(parts, {tax, shipping, expense, discount, credit});
        // The invoice row is added before its lines, and dependsOn also makes any flush of the
        // parts write the invoice first. The pool-applied amount starts at zero.
        m_invoices.add({vendorKey, key, id, day, tax, shipping, credit, discount, expense, total, 0, day, day});
        for (const QVariantList &line : std::as_const(lines))
            m_parts.add(line);
    }

    ShopContext &m_shop;
    ShopRandom m_random;
    TableWriter m_vendors;
    TableWriter m_supplies;
    TableWriter m_invoices;
    TableWriter m_parts;
    int m_lastInvoiceKey = 0;
};

} // namespace

void WriteCommissionAgents(ShopContext &shop)
{
    // Agents have their own stream, so their rows stay the same however many vendors or customers
    // a run makes.
    ShopRandom random(shop.options.seed, quint32(ShopPart::Agents));
    TableWriter agents(shop.db, QStringLiteral("COMMISSION"),
        list({"COMMISSION_NAME_KEY", "COMMISSION_KEY", "COMMISSION_ADDRESS1", "COMMISSION_ADDRESS2", "COMMISSION_CITY",
            "COMMISSION_STATE", "COMMISSION_ZIP", "COMMISSION_COUNTRY", "COMMISSION_ENTRY_DATE",
            "COMMISSION_MODIFY_DATE"}));
    // One agent per 200 customers, from 3 to 300, unless a count was asked for.
    const int count = automaticCount(shop.options.commissionAgents, shop.options.customers, 200, 3, 300);
    for (int key = 1; key <= count; ++key) {
        const QString owner = random.pick(Vocabulary::LastNames());
        const QString kind = random.pick(Vocabulary::AgentKinds());
        const Address address = MakeAddress(random, random.pick(Vocabulary::Places()));
        const QDate since = entryDay(shop, random);
        agents.add({owner + QLatin1Char(' ') + kind, key, address.line1, address.line2, address.city, address.state,
            address.zip, address.country, since, since});
        // Later parts draw on these keys, which run 1 to count.
        shop.commissionAgents.append(key);
    }
    shop.finish(agents);
}

void WriteVendors(ShopContext &shop)
{
    VendorMaker(shop).makeAll();
}
