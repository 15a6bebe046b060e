// The shop's own row, its tax categories, the user-defined fields of every kind and a
// few notes of the note pad.
#include "Addresses.h"
#include "ShopContext.h"
#include "ShopRandom.h"

namespace {

// Turns UTF-8 literals into a string list, used here for column names and for the user-field names
// that the other parts read back from the shop.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result << QString::fromUtf8(item);
    return result;
}

// The name in lower-case letters and digits, for the shop's web and mail addresses.
QString domainOf(const QString &name)
{
    // Keeps only the ASCII letters and digits of the lower-cased name, so "Elk & Eagle Studio"
    // gives "elkeaglestudio.example"; accented letters, blanks and punctuation are all dropped.
    QString domain;
    for (const QChar c : name.toLower())
        if (c.isLetterOrNumber() && c.unicode() < 128)
            domain += c;
    return domain + QStringLiteral(".example");
}

void writeBusinessRow(ShopContext &shop, ShopRandom &random)
{
    // Only places in the USA can be the shop's home. The home's state is kept in the shop context,
    // where customers use it to find local places and projects use it to decide on sales tax.
    QList<Place> homes;
    for (const Place &place : Vocabulary::Places())
        if (place.country == QLatin1String("USA"))
            homes.append(place);
    const QString name = random.pick(Vocabulary::BusinessNames());
    shop.business.home = random.pick(homes);
    shop.business.state = shop.business.home.state;
    // A whole number of quarter percents: 16 to 34 divided by 4 gives 4.00 to 8.50, and a draw of
    // 27 gives 6.75.
    shop.business.salesTax = random.between(16, 34) / 4.0;
    const Address address = MakeAddress(random, shop.business.home);
    const QString phone = MakePhoneNumber(random);
    const QString fax = MakePhoneNumber(random);
    const QString domain = domainOf(name);
    // The values passed to add below must follow this column order one for one.
    TableWriter business(shop.db, QStringLiteral("CONTROL_BUSINESS"),
        list({"BUSINESS_NAME", "BUSINESS_ADDRESS1", "BUSINESS_ADDRESS2", "BUSINESS_CITY", "BUSINESS_STATE",
            "BUSINESS_ZIP", "BUSINESS_COUNTRY", "BUSINESS_PHONE", "BUSINESS_FAX", "BUSINESS_EMAIL", "BUSINESS_WWW",
            "BUSINESS_SALESTAX", "BUSINESS_OPTION_PRINTOUT", "BUSINESS_OPTION_SALESTAX"}));
    business.add({name, address.line1, address.line2, address.city, address.state, address.zip, address.country, phone,
        fax, QStringLiteral("office@") + domain, QStringLiteral("www.") + domain, shop.business.salesTax,
        QStringLiteral("Use this information"), QStringLiteral("STATE")});
    shop.finish(business);
}

// A one-column table with one row per value, in the list's order.
void writeList(ShopContext &shop, const QString &table, const QString &column, const QStringList &values)
{
    TableWriter writer(shop.db, table, {column});
    for (const QString &value : values)
        writer.add({value});
    shop.finish(writer);
}

void writeNotes(ShopContext &shop, ShopRandom &random)
{
    static const QList<QPair<QString, QString>> notes {
        {QStringLiteral("Season opening checklist"),
            QStringLiteral("Order forms for deer and elk by August.\nCheck the freezer thermometers.")},
        {QStringLiteral("Tannery shipping days"),
            QStringLiteral("Hides go out on Mondays; salt them at least two days before.")},
        {QStringLiteral("Price list review"), QStringLiteral("Review the pose rates every January.")},
        {QStringLiteral("Migratory bird paperwork"),
            QStringLiteral("Every migratory bird needs its tag and the hunter's licence number on intake.")},
        {QStringLiteral("Supplier reminders"), QStringLiteral("Eye orders take three weeks in the fall.")},
    };
    TableWriter writer(
        shop.db, QStringLiteral("APPLICATION_NOTES"), {QStringLiteral("NOTE_KEY"), QStringLiteral("NOTE_BLOB")});
    // Between three and all five notes; the count is drawn before the notes are picked.
    for (const auto &[title, text] : random.pickSome(notes, random.between(3, int(notes.size()))))
        writer.add({title, text});
    shop.finish(writer);
}

} // namespace

void WriteBusiness(ShopContext &shop)
{
    // Business draws come from a generator seeded by the run's seed and this part's number, and
    // the notes at the end draw from it after the business row.
    ShopRandom random(shop.options.seed, quint32(ShopPart::Business));
    writeBusinessRow(shop, random);
    writeList(
        shop, QStringLiteral("CONTROL_TAX_CATEGORY"), QStringLiteral("TAX_CATEGORY_KEY"), Vocabulary::TaxCategories());
    // Customers.cpp reads these by position (0 phone, 1 e-mail, 2 club, 3 referrer, 4 mailing
    // list), so reordering the list changes which values land under which field.
    shop.customerUserFields = list({"Phone", "Email", "Hunting Club", "Referred By", "Mailing List"});
    writeList(shop, QStringLiteral("CONTROL_USER_CUSTOMER"), QStringLiteral("USER_CUSTOMER_DEFINE_KEY"),
        shop.customerUserFields);
    shop.projectUserFields = list({"Guide", "Hunt Unit", "Weapon"});
    writeList(shop, QStringLiteral("CONTROL_USER_PROJECT"), QStringLiteral("USER_PROJECT_DEFINE_KEY"),
        shop.projectUserFields);
    shop.vendorUserFields = list({"Account Number", "Sales Rep"});
    writeList(
        shop, QStringLiteral("CONTROL_USER_VENDOR"), QStringLiteral("USER_VENDOR_DEFINE_KEY"), shop.vendorUserFields);
    shop.agentUserFields = list({"Phone", "License Number"});
    writeList(shop, QStringLiteral("CONTROL_USER_COMMISSION"), QStringLiteral("USER_COMMISSION_DEFINE_KEY"),
        shop.agentUserFields);
    writeNotes(shop, random);
}
