/*
 * Times posting an invoice line through the supplies acquire screen against the same insert, line
 * sum and total update run bare in a unit of work. seedVendor adds one vendor with two invoices of
 * 50 lines each. The screen posts to the first invoice and the bare path to the second, so both
 * start from an invoice of the same size and each gains one line per run. Runs alternate the two
 * paths, and the result is the ratio of their medians.
 */
#include "InvoiceLineFigure.h"

#include "BenchFigures.h"

#include "data/DataModule.h"
#include "data/UnitOfWork.h"
#include "purchasing/SuppliesAcquire.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <stdexcept>

namespace {

constexpr int Runs = 25;
constexpr int LinesBefore = 50;

// Prepares, binds the values in order to the ? marks, and throws with the statement and the
// driver's error text on failure; the executed query is returned so the caller can read its rows.
QSqlQuery exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!ok || !query.exec())
        throw std::runtime_error(qPrintable(QStringLiteral("failed: %1: %2").arg(sql, query.lastError().text())));
    return query;
}

// One more than the column's highest value, e.g. MAX 41 gives 42; on an empty table MAX is NULL,
// which toInt reads as 0, giving 1.
int nextKey(QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery query = exec(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
    return query.next() ? query.value(0).toInt() + 1 : 1;
}

void insertLine(QSqlDatabase &db, int vendor, int invoice, const QString &part)
{
    exec(db,
        QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY, INVOICE_PART_DESCRIPTION, "
                       "INVOICE_PART_QUANTITY, INVOICE_PART_PRICE, INVOICE_TAX_CATEGORY) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {vendor, invoice, part, QStringLiteral("Bench part"), 2.0, 3.5, QStringLiteral("Supplies")});
}

// A vendor first in the list ("!" sorts before letters) with two invoices of 50 lines.
int seedVendor(QSqlDatabase &db, int &firstInvoice)
{
    const int vendor = nextKey(db, QStringLiteral("VENDOR"), QStringLiteral("VENDOR_KEY"));
    firstInvoice = nextKey(db, QStringLiteral("INVOICE"), QStringLiteral("INVOICE_KEY"));
    RunUnitOfWork(db, [&] {
        exec(db, QStringLiteral("INSERT INTO VENDOR (VENDOR_NAME_KEY, VENDOR_KEY) VALUES (?, ?)"),
            {QStringLiteral("!Bench Vendor"), vendor});
        for (int invoice = firstInvoice; invoice < firstInvoice + 2; ++invoice) {
            exec(db,
                QStringLiteral("INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID, INVOICE_DATE, "
                               "INVOICE_TOTAL, INVOICE_POOL_APPLIED) VALUES (?, ?, ?, ?, 0, 0)"),
                {vendor, invoice, QStringLiteral("BENCH-%1").arg(invoice), QDate::currentDate()});
            for (int line = 0; line < LinesBefore; ++line)
                insertLine(db, vendor, invoice, QStringLiteral("P%1").arg(line, 4, 10, QLatin1Char('0')));
        }
    });
    return vendor;
}

double barePostMs(QSqlDatabase &db, int vendor, int invoice, const QString &part)
{
    QElapsedTimer timer;
    timer.start();
    RunUnitOfWork(db, [&] {
        insertLine(db, vendor, invoice, part);
        QSqlQuery sum = exec(db,
            QStringLiteral("SELECT SUM(INVOICE_PART_QUANTITY * INVOICE_PART_PRICE) FROM INVOICE_PART "
                           "WHERE VENDOR_KEY = ? AND INVOICE_KEY = ?"),
            {vendor, invoice});
        // The sum includes the line just inserted: on the first run, 51 lines at 2 × 3.5 = 7 each
        // give 357.
        const double total = sum.next() ? sum.value(0).toDouble() : 0;
        exec(db, QStringLiteral("UPDATE INVOICE SET INVOICE_TOTAL = ? WHERE VENDOR_KEY = ? AND INVOICE_KEY = ?"),
            {total, vendor, invoice});
    });
    return double(timer.nsecsElapsed()) / 1e6;
}

double screenPostMs(TDataSet &parts, const QString &part)
{
    QElapsedTimer timer;
    timer.start();
    parts.Insert();
    parts.FieldByName(QStringLiteral("PART_KEY")).SetAsString(part);
    parts.FieldByName(QStringLiteral("INVOICE_PART_DESCRIPTION")).SetAsString(QStringLiteral("Bench part"));
    parts.FieldByName(QStringLiteral("INVOICE_PART_QUANTITY")).SetAsFloat(2.0);
    parts.FieldByName(QStringLiteral("INVOICE_PART_PRICE")).SetAsFloat(3.5);
    parts.Post();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

double InvoiceLinePostRatio()
{
    QSqlDatabase db = QSqlDatabase::database(DataModule_PLD->ConnectionName());
    int firstInvoice = 0;
    const int vendor = seedVendor(db, firstInvoice);
    auto screen = std::make_unique<TForm_SuppliesAcquire>();
    screen->show();
    QApplication::processEvents();
    TDataSet &invoices = *DataModule_PLD->wwQuery_INVOICE;
    // Moves the vendor list to the seeded vendor first, then the invoice list to its first
    // invoice; if either is not found, the figure throws.
    if (!DataModule_PLD->wwQuery_VENDOR->Locate(QStringLiteral("VENDOR_KEY"), vendor)
        || !invoices.Locate(QStringLiteral("INVOICE_KEY"), firstInvoice))
        throw std::runtime_error("the bench invoice is not on the acquire screen");
    screen->SelectPage(TForm_SuppliesAcquire::DetailPage);
    QList<double> program, floor;
    for (int run = 0; run < Runs; ++run) {
        // N0000, N0001 and so on: a fresh key each run, and never one of the seeded P keys.
        const QString part = QStringLiteral("N%1").arg(run, 4, 10, QLatin1Char('0'));
        program << screenPostMs(*DataModule_PLD->wwQuery_INVOICE_PART, part);
        floor << barePostMs(db, vendor, firstInvoice + 1, part);
    }
    screen.reset();
    return Median(program) / Median(floor);
}
