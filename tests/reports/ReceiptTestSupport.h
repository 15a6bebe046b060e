/*
 * Seeds receipt tests by writing customer, customer-user, project, line item and payment rows
 * straight into the tables through test_sql::Exec with positional parameters, then leaves the data
 * module where the payment screens leave it. Each row struct carries defaults, so a test overrides
 * only the fields it checks. Line items and payments take a ProjectRow, so their customer and
 * project keys always match that project's. OpenCustomer has to run before GoToProject, because
 * the locate searches the project query that OpenCustomer opens.
 */
#pragma once

// Customers, projects, line items and payments written straight into the tables, and the
// customer's projects opened in the data module as the payment screens leave them.

#include "ReportTestSupport.h"
#include "TestSql.h"

#include "data/FieldValue.h"
#include "reports/CommonRoutines.h"

#include <QDateTime>

namespace receipt_test {

struct CustomerRow
{
    // Equal to ProjectRow's default customer of 7, so a default customer and a default project
    // belong together.
    int key = 7;
    QString first = QStringLiteral("Ada");
    QString last = QStringLiteral("Hunter");
    QString address1 = QStringLiteral("4 Ridge Lane");
    QString address2;
    QString city = QStringLiteral("Livingston");
    QString state = QStringLiteral("MT");
    QString zip = QStringLiteral("59047");
    QString country;
};

inline void InsertCustomer(const CustomerRow &c)
{
    // The nine values are bound to the '?' placeholders by position, so their order must follow
    // the column list.
    test_sql::Exec(
        QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_LAST_NAME_KEY, "
                       "CUSTOMER_P_ADDRESS1, CUSTOMER_P_ADDRESS2, CUSTOMER_P_CITY, CUSTOMER_P_STATE, "
                       "CUSTOMER_P_ZIP, CUSTOMER_P_COUNTRY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.key, c.first, c.last, c.address1, c.address2, c.city, c.state, c.zip, c.country});
}

// Adds one identifier and value pair to a customer in CUSTOMER_USER.
inline void InsertCustomerUser(int customerKey, const QString &identifier, const QString &value)
{
    test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, "
                                  "CUSTOMER_USER_VALUE_KEY) VALUES (?, ?, ?)"),
        {customerKey, identifier, value});
}

// The default project is key 21 under customer 7; its dates are invalid, so they are stored as
// NULL.
struct ProjectRow
{
    int customer = 7;
    int key = 21;
    QString species = QStringLiteral("ELK");
    QString pose = QStringLiteral("SHOULDER");
    QString action = QStringLiteral("LEFT");
    QString licence;
    QString tag;
    QString location;
    QDate collected;
    QDate in;
    // Written to EXPAND_DATE1 by InsertProject.
    QDate estimated;
    double baseRate = 250;
    double discount = 0;
    // Stored in EXPAND_CHAR10 beside PROJECT_DISCOUNT.
    QString discountType = QStringLiteral("%");
    double salesTax = 0;
    double calculationRate = 0;
    double calculationDistance = 0;
    QString notes;
    // Stored in EXPAND_INT1, while notes go to PROJECT_MISCELLANIOUS_BLOB.
    int notesOnReceipt = 0;
};

// A date left out is stored as NULL.
inline QVariant DateValue(const QDate &date)
{
    // A default-constructed QDate is invalid, so a field left unset binds an empty QVariant rather
    // than a date.
    return date.isValid() ? QVariant(date) : QVariant();
}

inline void InsertProject(const ProjectRow &p)
{
    // Nineteen columns and nineteen values, matched by position; the three dates pass through
    // DateValue.
    test_sql::Exec(
        QStringLiteral(
            "INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
            "PROJECT_HUNTING_LICENSE, PROJECT_HUNTING_TAG, PROJECT_LOCATION_COLLECTED, PROJECT_DATE_COLLECTED, "
            "PROJECT_DATE_IN, EXPAND_DATE1, PROJECT_BASE_RATE, PROJECT_DISCOUNT, EXPAND_CHAR10, "
            "PROJECT_SALES_TAX, PROJECT_CALCULATION_RATE, PROJECT_CALCULATION_DISTANCE, "
            "PROJECT_MISCELLANIOUS_BLOB, EXPAND_INT1) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {p.customer, p.key, p.species, p.pose, p.action, p.licence, p.tag, p.location, DateValue(p.collected),
            DateValue(p.in), DateValue(p.estimated), p.baseRate, p.discount, p.discountType, p.salesTax,
            p.calculationRate, p.calculationDistance, p.notes, p.notesOnReceipt});
}

// The tax option is stored as the text "1" or "0", not as a number or boolean.
inline void InsertLineItem(const ProjectRow &p, const QString &key, double rate, bool taxed)
{
    test_sql::Exec(QStringLiteral("INSERT INTO PROJECT_LINE_ITEM (CUSTOMER_KEY, PROJECT_KEY, LINE_ITEM_KEY, "
                                  "PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX) VALUES (?, ?, ?, ?, ?)"),
        {p.customer, p.key, key, rate, taxed ? QStringLiteral("1") : QStringLiteral("0")});
}

inline void InsertPayment(
    const ProjectRow &p, const QDateTime &when, const QString &method, const QString &item, double amount)
{
    // The parameters take method before item, but the bind list puts item first, matching
    // PROJECT_PAYMENT_ITEM before EXPAND_CHAR10. The time is stored in DATETIME_KEY after
    // ToDatabase converts it.
    test_sql::Exec(
        QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                       "PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?, ?, ?)"),
        {p.customer, p.key, ToDatabase(when), item, method, amount});
}

// The customer current in wwQuery_CUSTOMER, its projects in wwQuery_PROJECT in key
// order, and CustomerAddressLines built, as the payment screens leave them.
inline void OpenCustomer(int customerKey)
{
    // Dereferences the global DataModule_PLD, so a data module must already exist, as
    // ReportFixture provides.
    TDataModule_PLD &module = *DataModule_PLD;
    module.wwQueryOpen(*module.wwQuery_CUSTOMER,
        QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY = :CUSTOMER_KEY"),
        {{QStringLiteral("CUSTOMER_KEY"), customerKey}});
    module.wwQueryOpen(*module.wwQuery_PROJECT,
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY PROJECT_KEY"));
    // Runs after both opens, because it builds the lines from the customer that is now current.
    BuildCustomerAddress();
}

inline void GoToProject(int projectKey)
{
    // On a failed locate, QVERIFY returns only from this helper, so the calling test keeps
    // running.
    QVERIFY(DataModule_PLD->wwQuery_PROJECT->Locate(QStringLiteral("PROJECT_KEY"), projectKey));
}

// The texts of a page from the first one equal to `from` on.
inline QStringList TextsFrom(const ReportDocument &document, int page, const QString &from)
{
    const QStringList texts = document.PageTexts(page);
    // Only the first match counts. For texts {"A", "Project", "B"} and from "Project", at is 1 and
    // the result is {"Project", "B"}; with no match the result is empty.
    const qsizetype at = texts.indexOf(from);
    return at < 0 ? QStringList() : texts.mid(at);
}

} // namespace receipt_test
