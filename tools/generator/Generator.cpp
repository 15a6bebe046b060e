/*
 * GenerateShop checks the options, sets the first day that many years before the last day, and
 * runs generate inside one unit of work, returning the per-table counts that the parts gather in
 * the shared ShopContext. generate refuses a database with rows in any shop table, then writes the
 * parts in a fixed order. The catalogue comes before customers, whose projects pick from it. The
 * business comes before customers, which read its state and user fields. The key counters come
 * last, since they read the highest keys written.
 */
#include "Generator.h"

#include "ShopContext.h"

#include "data/DatabaseError.h"
#include "data/UnitOfWork.h"
#include "trace/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Tables that hold something in any shop that has been used.
const char *const ShopTables[]
    = {"CUSTOMER", "VENDOR", "COMMISSION", "CONTROL_SPECIES", "CONTROL_BUSINESS", "AUTO_INCREMENT"};

// Throws EDatabaseError when the query fails or returns no row; otherwise gives the first column
// of the first row.
qint64 firstValue(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    return query.value(0).toLongLong();
}

// Counts the rows of each shop table in turn and throws on the first one that is not empty.
void refuseFilledDatabase(QSqlDatabase db)
{
    for (const char *table : ShopTables) {
        const QString name = QString::fromLatin1(table);
        if (firstValue(db, QStringLiteral("SELECT COUNT(*) FROM ") + name) > 0)
            throw EPelidor(QStringLiteral("The database already holds a shop (%1 is not empty); "
                                          "generate into an empty database.")
                               .arg(name));
    }
}

void checkOptions(const GeneratorOptions &options)
{
    if (options.customers < 0 || options.projectsPerCustomer < 0 || options.years < 1 || !options.lastDay.isValid())
        throw EPelidor(QStringLiteral("Generator options out of range"));
}

void generate(ShopContext &shop)
{
    refuseFilledDatabase(shop.db);
    WriteCatalogue(shop);
    WriteBusiness(shop);
    WriteCommissionAgents(shop);
    WriteVendors(shop);
    WriteCustomers(shop);
    WriteUserFieldValues(shop);
    WriteCounters(shop);
}

} // namespace

qint64 GeneratedCounts::total() const
{
    qint64 sum = 0;
    for (qint64 rowsOfTable : rows)
        sum += rowsOfTable;
    return sum;
}

// Each counter is the highest key of its table plus one, and 1 for an empty table, so 1000
// customers give 1001.
void WriteCounters(ShopContext &shop)
{
    static const QList<QPair<QString, QString>> counters {
        {QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER_KEY")},
        {QStringLiteral("PROJECT"), QStringLiteral("PROJECT_KEY")},
        {QStringLiteral("VENDOR"), QStringLiteral("VENDOR_KEY")},
        {QStringLiteral("COMMISSION"), QStringLiteral("COMMISSION_KEY")},
        {QStringLiteral("INVOICE"), QStringLiteral("INVOICE_KEY")},
    };
    TableWriter writer(shop.db, QStringLiteral("AUTO_INCREMENT"),
        {QStringLiteral("AUTOINCREMENT_KEY"), QStringLiteral("AUTOINCREMENT_VALUE")});
    for (const auto &[table, key] : counters) {
        const qint64 highest
            = firstValue(shop.db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(key, table));
        writer.add({table, highest + 1});
    }
    shop.finish(writer);
}

GeneratedCounts GenerateShop(QSqlDatabase db, const GeneratorOptions &options)
{
    checkOptions(options);
    ShopContext shop;
    shop.db = db;
    shop.options = options;
    shop.firstDay = options.lastDay.addYears(-options.years);
    RunUnitOfWork(db, [&] { generate(shop); });
    return shop.counts;
}
