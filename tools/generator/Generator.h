#pragma once

#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

// Fills a laid-out, empty database with a made-up taxidermy shop: price catalogue,
// business, customers with their projects and every kind of project detail, commission
// agents, vendors with supplies and purchase invoices, user fields and notes, and the
// key counters. The same options give the same rows, value for value.
struct GeneratorOptions
{
    quint32 seed = 1;
    int customers = 1000;
    double projectsPerCustomer = 3.0;
    int vendors = -1; // -1: one per 500 customers, at least 5, at most 200
    int commissionAgents = -1; // -1: one per 200 customers, at least 3, at most 300
    // The shop's history ends on this day and reaches this many years back. A fixed day,
    // not today, so that a seed always gives the same data.
    QDate lastDay = QDate(2025, 6, 30);
    int years = 6;
};

// Rows written per table (upper-case table name).
struct GeneratedCounts
{
    QMap<QString, qint64> rows;

    qint64 operator[](const QString &table) const { return rows.value(table.toUpper()); }
    qint64 total() const;
};

// Writes everything in one transaction: all or nothing. Throws EPelidor when the
// database already holds a shop (customers, vendors, a price catalogue, a business or
// counters), EDatabaseError when a write fails.
GeneratedCounts GenerateShop(QSqlDatabase db, const GeneratorOptions &options);
