/*
 * Times applying a customer payment through ProcessPayment against writing the same rows bare, on
 * a SQLite database of its own in a temporary folder. One customer with 20 projects of 1000
 * outstanding is seeded. Each run applies 1.25 to every project once through the program and once
 * bare, at different minutes. The result is the ratio of the medians, and the connection is closed
 * before the folder goes away.
 */
#include "PaymentApplyFigure.h"

#include "BenchFigures.h"

#include "data/Connection.h"
#include "data/CustomerPayment.h"
#include "data/FieldValue.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// A connection name apart from the program's, used both to open this database and to close it.
const QString Connection = QStringLiteral("bench_payment_apply");
constexpr int Customer = 1;
constexpr int Projects = 20;
constexpr int Runs = 15;

void exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!ok || !query.exec())
        throw std::runtime_error(qPrintable(QStringLiteral("failed: %1: %2").arg(sql, query.lastError().text())));
}

void seedCustomer(QSqlDatabase &db)
{
    RunUnitOfWork(db, [&] {
        // The customer's balance starts as the sum of its projects: 1000 × 20 = 20000.
        exec(db,
            QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                           "CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, 'Olson', 'Ann', ?)"),
            {Customer, 1000.0 * Projects});
        for (int key = 1; key <= Projects; ++key)
            exec(db,
                QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                               "PROJECT_BASE_RATE, PROJECT_BALANCE_PAY, PROJECT_BALANCE_OUTSTANDING) "
                               "VALUES (?, ?, 'Mallard', 'Flying', 'Standing', 1000, 0, 1000)"),
                {Customer, key});
    });
}

// The spread as the payment screen makes it, against the balances stored now.
QList<TCustomerPaymentLine> spread(double outstanding)
{
    QList<TCustomerPaymentLine> lines;
    for (int key = 1; key <= Projects; ++key)
        lines.append({.projectKey = key, .outstanding = outstanding, .applyAmount = 1.25, .applyFlag = 1});
    return lines;
}

// The floor: the same rows written with nothing around them.
void applyBare(QSqlDatabase &db, const QDateTime &when)
{
    RunUnitOfWork(db, [&] {
        for (int key = 1; key <= Projects; ++key) {
            exec(db,
                QStringLiteral(
                    "INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                    "PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?, ?, ?)"),
                {Customer, key, ToDatabase(when), QStringLiteral("Customer Payment"), QStringLiteral("Check"), 1.25});
            exec(db,
                QStringLiteral("UPDATE PROJECT SET PROJECT_BALANCE_PAY = PROJECT_BALANCE_PAY + ?, "
                               "PROJECT_BALANCE_OUTSTANDING = PROJECT_BALANCE_OUTSTANDING - ? "
                               "WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
                {1.25, 1.25, Customer, key});
        }
        // One customer update for the whole payment: 1.25 × 20 = 25 off the balance.
        exec(db,
            QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_BALANCE_OUTSTANDING = CUSTOMER_BALANCE_OUTSTANDING - ? "
                           "WHERE CUSTOMER_KEY = ?"),
            {1.25 * Projects, Customer});
    });
}

// Each run pays 1.25 on every project twice, once each way.
double timedMs(QSqlDatabase &db, const QDateTime &when, bool bare, int run)
{
    // Both paths of a run take 1.25 from each project, so before run r the stored outstanding is
    // 1000 - 2.5r, e.g. 992.5 for run 3. The lines are built before the clock starts.
    const QList<TCustomerPaymentLine> lines = spread(1000 - 2 * 1.25 * run);
    QElapsedTimer timer;
    timer.start();
    if (bare)
        applyBare(db, when);
    else
        ProcessPayment(db, Customer, {QStringLiteral("Check"), QStringLiteral("Customer Payment"), when}, lines);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

double PaymentApplyRatio()
{
    QTemporaryDir dir;
    double ratio = 0;
    {
        // The handle lives only in this block, so no copy of it is held when CloseDatabase runs;
        // dir outlives the block, so the file stays until then.
        QSqlDatabase db = OpenNewSqliteDatabase(dir.filePath(QStringLiteral("payment.gdb")), Connection);
        CreateSchema(db);
        seedCustomer(db);
        const QDateTime start(QDate(2024, 5, 6), QTime(9, 0));
        QList<double> program, floor;
        for (int run = 0; run < Runs; ++run) {
            // Each run at its own minute, so neither way has to look for a free time.
            program << timedMs(db, start.addSecs(120 * run), false, run);
            // The program pays at 9:00 plus 2r minutes and the bare path one minute later, so run
            // 2 pays at 9:04 and 9:05.
            floor << timedMs(db, start.addSecs(120 * run + 60), true, run);
        }
        ratio = Median(program) / Median(floor);
    }
    CloseDatabase(Connection);
    return ratio;
}
