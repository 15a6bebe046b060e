/*
 * Builds a small demo SQLite database by opening a new file, laying out the schema, then running
 * the add helpers in a fixed order. Each helper feeds its literal rows through insert as
 * positional-parameter INSERT statements. Projects carry customer and species keys added before
 * them, and payments carry customer and project keys of projects added before them. A failing
 * statement throws EDatabaseError out of insert, which stops the whole sequence at that point.
 */
#include "DemoDatabase.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/FieldValue.h"
#include "data/Schema.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Binds the values by position, so the i-th value fills the i-th '?', and the list length must
// match the placeholder count. Each value goes through ToDatabase first. On failure the thrown
// error carries the driver name and the SQL text.
void insert(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, ToDatabase(values.at(i)));
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
}

void addSpecies(QSqlDatabase db)
{
    // The brace list takes its element type from the first std::pair, so every entry becomes a
    // name with a 0 or 1 migratory flag.
    for (const auto &[species, migratory] :
        {std::pair {"Black Bear", 0}, {"Canada Goose", 1}, {"Mallard", 1}, {"Pronghorn", 0}, {"Whitetail Deer", 0}})
        insert(db, QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES (?, ?)"),
            {QString::fromLatin1(species), migratory});
}

void addCustomers(QSqlDatabase db)
{
    struct Customer
    {
        int key;
        const char *last, *first, *city, *state;
        int useSecondary;
        double balance;
        const char *notes;
    };
    // A null notes pointer becomes a NULL CUSTOMER_BLOB. Customer 1 holds HTML so the rich-text
    // notes editor has formatted content to show.
    const Customer customers[] = {
        {1, "Adams", "Ruth", "Billings", "MT", 0, 450.0,
            "<!DOCTYPE HTML><html><body><p>Wants the <b>left</b> side shown. <i>Call before delivery.</i></p>"
            "<ul><li>Cape measured</li><li>Antlers cleaned</li></ul></body></html>"},
        {2, "Baker", "Tom", "Dayton", "OH", 1, 0.0, "Pays by check."},
        {3, "Clark", "Ann", "Austin", "TX", 0, 1275.5, nullptr},
        {4, "Smith", "Joe", "Wausau", "WI", 0, 89.99, nullptr},
        {5, "Smithers", "Lee", "Helena", "MT", 1, 0.0, nullptr},
        {6, "Young", "Pat", "Toledo", "OH", 0, 310.0, nullptr},
    };
    // Both dates come from the key. For customer 3 the entry date is 2023-03-03 and the modify
    // date is 2024-01-13. A key above 21 would give an invalid modify date.
    for (const Customer &c : customers)
        insert(db,
            QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                           "CUSTOMER_P_CITY, CUSTOMER_P_STATE, CUSTOMER_S_USE_FLAG, CUSTOMER_ENTRY_DATE, "
                           "CUSTOMER_MODIFY_DATE, CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_BLOB) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {c.key, QString::fromLatin1(c.last), QString::fromLatin1(c.first), QString::fromLatin1(c.city),
                QString::fromLatin1(c.state), c.useSecondary, QDate(2023, 3, c.key), QDate(2024, 1, 10 + c.key),
                c.balance, c.notes ? QVariant(QString::fromLatin1(c.notes)) : QVariant()});
}

void addProjects(QSqlDatabase db)
{
    struct Project
    {
        int customer, project;
        const char *species, *gender, *discountType;
        double discount;
        QDate dateIn;
    };
    // Customers 2, 5 and 6 get no project. The discount type is "%" for a percentage or "$" for a
    // flat amount, and it goes into EXPAND_CHAR10.
    const Project projects[] = {
        {1, 1, "Whitetail Deer", "Male", "%", 10.0, QDate(2024, 10, 28)},
        {1, 2, "Mallard", "Female", "$", 25.0, QDate(2024, 11, 3)},
        {3, 3, "Black Bear", "Unknown", "%", 0.0, QDate(2023, 9, 14)},
        {4, 4, "Pronghorn", "Male", "%", 5.0, QDate(2024, 8, 30)},
    };
    // Pose, action and the 650 base rate are the same for every row. EXPAND_INT1 is project % 2,
    // so projects 1 and 3 get 1 and projects 2 and 4 get 0. The value order follows the column
    // list, with gender before date in and date in before discount.
    for (const Project &p : projects)
        insert(db,
            QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                           "PROJECT_SPECIES_GENDER, PROJECT_DATE_IN, PROJECT_DISCOUNT, EXPAND_CHAR10, "
                           "PROJECT_BASE_RATE, EXPAND_INT1) VALUES (?, ?, ?, 'Shoulder', 'Alert', ?, ?, ?, ?, ?, ?)"),
            {p.customer, p.project, QString::fromLatin1(p.species), QString::fromLatin1(p.gender), p.dateIn, p.discount,
                QString::fromLatin1(p.discountType), 650.0, p.project % 2});
}

void addPayments(QSqlDatabase db)
{
    // Only projects 1 and 3 get a payment. EXPAND_CHAR10 holds the payment method.
    insert(db,
        QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, "
                       "EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?, ?, ?)"),
        {1, 1, QDateTime(QDate(2024, 10, 28), QTime(15, 42, 5)), QStringLiteral("Deposit"), QStringLiteral("Check"),
            200.0});
    insert(db,
        QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, "
                       "EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?, ?, ?)"),
        {3, 3, QDateTime(QDate(2023, 9, 14), QTime(9, 5, 0)), QStringLiteral("Deposit"), QStringLiteral("Visa"),
            300.0});
}

void addBusiness(QSqlDatabase db)
{
    // A single shop row. Its printout and sales-tax option strings are among the item texts and
    // values the gallery's radio groups offer.
    insert(db,
        QStringLiteral("INSERT INTO CONTROL_BUSINESS (BUSINESS_NAME, BUSINESS_CITY, BUSINESS_STATE, "
                       "BUSINESS_SALESTAX, BUSINESS_OPTION_PRINTOUT, BUSINESS_OPTION_SALESTAX) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("Ridge Line Taxidermy"), QStringLiteral("Billings"), QStringLiteral("MT"), 7.25,
            QStringLiteral("Use this information"), QStringLiteral("STATE")});
}

} // namespace

// The schema must exist before any row is added. Species and customers come before projects, and
// projects come before payments.
void CreateDemoDatabase(const QString &file)
{
    QSqlDatabase db = OpenNewSqliteDatabase(file, PLD_Data_Database);
    CreateSchema(db);
    addSpecies(db);
    addCustomers(db);
    addProjects(db);
    addPayments(db);
    addBusiness(db);
}
