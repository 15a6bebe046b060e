// The values of the project, vendor and agent user fields: a generated shop's user-field
// grids show what a shop that uses them holds, not blank lines.
#include "Addresses.h"
#include "ShopContext.h"
#include "ShopRandom.h"

#include "data/DatabaseError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>

namespace {

// The rows of a key query, read whole before anything is written on the connection.
QList<QVariantList> keysOf(QSqlDatabase db, const QString &sql, int columns)
{
    // A forward-only query is enough because each row is read once in order.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    QList<QVariantList> keys;
    while (query.next()) {
        QVariantList key;
        for (int i = 0; i < columns; ++i)
            key << query.value(i);
        keys << key;
    }
    // All key rows are collected here, so the caller's inserts start only after this query has
    // been fully read.
    return keys;
}

QString personName(ShopRandom &random)
{
    return random.pick(Vocabulary::FirstNames()) + QLatin1Char(' ') + random.pick(Vocabulary::LastNames());
}

QString numbered(ShopRandom &random, const char *prefix, int digits)
{
    QString number;
    for (int i = 0; i < digits; ++i)
        number += QChar(QLatin1Char('0' + random.between(0, 9)));
    return QString::fromLatin1(prefix) + number;
}

void writeProjectValues(ShopContext &shop, ShopRandom &random)
{
    const QStringList &fields = shop.projectUserFields;
    // The three project fields are used by position, so a shop with fewer than three gets no
    // project values.
    if (fields.size() < 3)
        return;
    static const QStringList weapons {
        QStringLiteral("Rifle"), QStringLiteral("Bow"), QStringLiteral("Muzzleloader"), QStringLiteral("Shotgun")};
    TableWriter writer(shop.db, QStringLiteral("PROJECT_USER"),
        {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("PROJECT_KEY"), QStringLiteral("PROJECT_USER_ID_KEY"),
            QStringLiteral("PROJECT_USER_VALUE_KEY")});
    for (const QVariantList &project :
        keysOf(shop.db, QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY FROM PROJECT ORDER BY PROJECT_KEY"), 2)) {
        // Only about 45% of projects get any values. Each of the three fields is then filled on
        // its own chance, so a chosen project can still end up with none.
        if (!random.chance(45))
            continue;
        if (random.chance(40))
            writer.add({project.at(0), project.at(1), fields.at(0), personName(random)});
        if (random.chance(60))
            writer.add({project.at(0), project.at(1), fields.at(1), numbered(random, "Unit ", 3)});
        if (random.chance(70))
            writer.add({project.at(0), project.at(1), fields.at(2), random.pick(weapons)});
    }
    shop.finish(writer);
}

// The user fields of a table keyed by one number: vendors and agents.
void writeKeyedValues(ShopContext &shop, const QString &table, const QString &keyColumn, const QStringList &fields,
    const std::function<QString(int)> &valueOf)
{
    // For "VENDOR" this writes VENDOR_USER with the columns VENDOR_KEY, VENDOR_USER_ID_KEY and
    // VENDOR_USER_VALUE_KEY.
    TableWriter writer(shop.db, table + QStringLiteral("_USER"),
        {keyColumn, table + QStringLiteral("_USER_ID_KEY"), table + QStringLiteral("_USER_VALUE_KEY")});
    for (const QVariantList &row :
        keysOf(shop.db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(keyColumn, table), 1)) {
        for (int field = 0; field < int(fields.size()); ++field) {
            const QString value = valueOf(field);
            // An empty value means the row has nothing for this field, so no line is written.
            if (!value.isEmpty())
                writer.add({row.at(0), fields.at(field), value});
        }
    }
    shop.finish(writer);
}

} // namespace

void WriteUserFieldValues(ShopContext &shop)
{
    // One stream serves projects, then vendors, then agents, so the number of projects drawn from
    // shifts the vendor and agent values that follow.
    ShopRandom random(shop.options.seed, quint32(ShopPart::UserValues));
    writeProjectValues(shop, random);
    if (shop.vendorUserFields.size() >= 2)
        writeKeyedValues(
            shop, QStringLiteral("VENDOR"), QStringLiteral("VENDOR_KEY"), shop.vendorUserFields, [&random](int field) {
                // Field 0 gets a numbered code at 75%; every later field gets a person's name at
                // 55%.
                if (field == 0)
                    return random.chance(75) ? numbered(random, "AC-", 5) : QString();
                return random.chance(55) ? personName(random) : QString();
            });
    if (shop.agentUserFields.size() >= 2)
        writeKeyedValues(shop, QStringLiteral("COMMISSION"), QStringLiteral("COMMISSION_KEY"), shop.agentUserFields,
            [&random](int field) {
                // Field 0 gets a phone number at 85%; every later field gets a numbered code at
                // 60%.
                if (field == 0)
                    return random.chance(85) ? MakePhoneNumber(random) : QString();
                return random.chance(60) ? numbered(random, "OL-", 6) : QString();
            });
}
