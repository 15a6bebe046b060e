/*
 * Helpers for the export tests. InsertCustomer and its siblings each bind their arguments to one
 * parameterized INSERT run through test_sql::Exec. InsertSmallShop builds a fixed data set from
 * them, adding customers, vendors and invoices before the rows that refer to them. FileBytes reads
 * an exported file, and ReadRfc4180 splits its text into records of fields.
 */
#pragma once

// Rows for the export tests and a reader of standard (RFC 4180) comma-separated text.

#include "TestSql.h"

#include "data/FieldValue.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QtTest>

namespace export_test {

// Fields from address1 on have defaults, so brace initialization can stop early. A null QString,
// the default, is inserted as SQL NULL, while an empty but non-null one is stored as text.
struct CustomerRow
{
    int key;
    QString last;
    QString first;
    QString address1 = {};
    QString city = {};
    QString notes = {};
    double balance = 0;
    int useSecondary = 0;
    QDate entered = QDate(2024, 3, 5);
    QDate modified = QDate(2024, 11, 30);
};

// Null strings become an invalid QVariant so their columns get NULL. The notes go into
// CUSTOMER_BLOB.
inline void InsertCustomer(const CustomerRow &c)
{
    test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                  "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_P_ADDRESS1, CUSTOMER_P_CITY, CUSTOMER_S_USE_FLAG, "
                                  "CUSTOMER_ENTRY_DATE, CUSTOMER_MODIFY_DATE, CUSTOMER_BLOB, "
                                  "CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.key, c.last, c.first, c.address1.isNull() ? QVariant() : c.address1, c.city.isNull() ? QVariant() : c.city,
            c.useSecondary, c.entered, c.modified, c.notes.isNull() ? QVariant() : c.notes, c.balance});
}

inline void InsertProject(int customer, int project)
{
    // Species, pose and action are fixed; only the keys vary.
    test_sql::Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                                  "VALUES (?, ?, 'Deer', 'Shoulder', 'Alert')"),
        {customer, project});
}

inline void InsertPayment(
    int customer, int project, const QDateTime &when, const QString &method, const QString &item, double amount)
{
    // The time goes through ToDatabase, so the stored key has the form the program's own
    // conversion gives.
    test_sql::Exec(
        QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                       "EXPAND_CHAR10, PROJECT_PAYMENT_ITEM, PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?, ?, ?)"),
        {customer, project, ToDatabase(when), method, item, amount});
}

inline void InsertVendor(int key, const QString &name)
{
    test_sql::Exec(QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (?, ?)"), {key, name});
}

inline void InsertInvoice(int vendor, int invoice, const QString &id, const QDate &date)
{
    test_sql::Exec(
        QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID, INVOICE_DATE) VALUES (?, ?, ?, ?)"),
        {vendor, invoice, id, date});
}

inline void InsertInvoicePart(
    int vendor, int invoice, const QString &part, double quantity, double price, const QString &taxCategory)
{
    // The description is a fixed text holding a comma and is bound for every part.
    test_sql::Exec(QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY, "
                                  "INVOICE_PART_DESCRIPTION, INVOICE_PART_QUANTITY, INVOICE_PART_PRICE, "
                                  "INVOICE_TAX_CATEGORY) VALUES (?, ?, ?, 'ignored, not exported', ?, ?, ?)"),
        {vendor, invoice, part, quantity, price, taxCategory});
}

// A small shop with something of every edge: commas, quotes, notes over several lines,
// a vendor name with a comma, an empty payment method, a project without payments.
inline void InsertSmallShop()
{
    InsertCustomer({2, QStringLiteral("O'Neil"), QStringLiteral("Zoë"), QStringLiteral("12 Elm St, Apt 4"),
        QStringLiteral("Missoula"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<html><head><style "
                       "type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style></head><body>\n<p>Calls "
                       "after 6, &quot;never&quot; before.</p>\n<p>Pays &amp; picks up.</p></body></html>"),
        12.5, 1});
    // Baker's three empty braces give NULL address, city and notes, followed by a balance of 0 and
    // a use flag of 0.
    InsertCustomer({1, QStringLiteral("Baker"), QStringLiteral("Ann"), {}, {}, {}, 0, 0});
    InsertProject(2, 10);
    InsertProject(1, 11);
    InsertProject(1, 12); // no payment: no line
    InsertPayment(2, 10, QDateTime(QDate(2024, 6, 2), QTime(15, 30)), QStringLiteral("Check"),
        QStringLiteral("Deposit, half"), 100);
    // A null payment method and a payment at midnight.
    InsertPayment(1, 11, QDateTime(QDate(2024, 5, 1), QTime(0, 0)), QString(), QStringLiteral("Balance"), 49.999);
    InsertPayment(
        1, 11, QDateTime(QDate(2024, 4, 1), QTime(9, 5)), QStringLiteral("Cash"), QStringLiteral("Deposit"), 20);
    InsertVendor(1, QStringLiteral("Zeta Supply"));
    InsertVendor(2, QStringLiteral("Acme, Inc."));
    InsertInvoice(1, 1, QStringLiteral("Z-100"), QDate(2024, 2, 29));
    InsertInvoice(2, 2, QStringLiteral("A-7"), QDate(2023, 12, 31));
    InsertInvoicePart(1, 1, QStringLiteral("EYES-12"), 2, 1.5, QStringLiteral("Supplies"));
    InsertInvoicePart(2, 2, QStringLiteral("FORM-3"), 3, 0.335, QStringLiteral("Forms, resale"));
    // A part with a null tax category.
    InsertInvoicePart(2, 2, QStringLiteral("CLAY"), 1, 10, QString());
}

inline QByteArray FileBytes(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened fails the current test, with its name in the message.
    if (!file.open(QIODevice::ReadOnly))
        QTest::qFail(qPrintable(QStringLiteral("cannot read ") + fileName), __FILE__, __LINE__);
    return file.readAll();
}

// Records of RFC 4180 text: fields separated by commas, records by CR LF; a field in
// double quotes may hold commas, line breaks and doubled quotes. Fails the test on text
// that breaks the rules.
inline QList<QStringList> ReadRfc4180(const QByteArray &bytes)
{
    // Decoding as UTF-8 first keeps multi-byte characters such as ë whole in the fields.
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    // quoted means inside an open quoted section. wasQuoted means the current field began with a
    // quote, so a second opening quote or text after the closing one can be refused.
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            // A quote may only start a field. One after unquoted text, or after a closed quoted
            // section, fails the test.
            if (!field.isEmpty() || wasQuoted)
                QTest::qFail("a quote inside an unquoted field", __FILE__, __LINE__);
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            // std::exchange stores the field and leaves an empty one, so two commas in a row yield
            // an empty field.
            record << std::exchange(field, QString());
            wasQuoted = false;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            ++i;
            record << std::exchange(field, QString());
            records << std::exchange(record, QStringList());
            wasQuoted = false;
        } else {
            if (wasQuoted)
                QTest::qFail("text after a closing quote", __FILE__, __LINE__);
            field += c;
        }
    }
    // The text must end right after a CR LF. Empty input gives no records and no failure.
    if (quoted || !field.isEmpty() || !record.isEmpty())
        QTest::qFail("the last record does not end with CR LF", __FILE__, __LINE__);
    return records;
}

} // namespace export_test
