/*
 * Measures the data module on the generated shop: opening the customer list and reading its first
 * page, posting a customer and finding it again, scrolling projects with their payment detail, and
 * handing out keys. Each figure repeats its work and returns the median through Median. The ratio
 * figure alternates the module's path with a bare QSqlQuery on the same connection, so both meet
 * the same load. The customer figures open and close wwQuery_CUSTOMER themselves;
 * ProjectDetailScrollMs closes it before opening the project and payment queries.
 */
#include "BenchFigures.h"

#include "data/AutomaticIncrement.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "records/Customer.h"
#include "trace/ProgramValues.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

namespace {

// The customer screen's statement in its name order.
QString customersByName()
{
    return TForm_Customer::SortedSql(0);
}
const QString CustomerKeys = QStringLiteral("CUSTOMER_KEY;CUSTOMER_LAST_NAME_KEY;CUSTOMER_FIRST_NAME_KEY");
// Rows read before the clock stops: 50, or fewer when the list ends first.
constexpr int FirstPage = 50;
constexpr int Runs = 11;

// Reads every field of the current row, as a grid painting it would.
void readRow(const TDataSet &dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        (void)dataSet.Fields(i)->Value();
}

// The clock covers wwQueryOpen and reading up to FirstPage rows; closing comes after ElapsedMs, so
// it is not counted.
double moduleFirstPageMs(const QString &sql)
{
    TDataModule_PLD &module = *DataModule_PLD;
    TSqlDataSet &customers = *module.wwQuery_CUSTOMER;
    QElapsedTimer timer;
    timer.start();
    module.wwQueryOpen(customers, sql);
    for (int row = 0; row < FirstPage && !customers.Eof(); ++row) {
        readRow(customers);
        customers.Next();
    }
    const double ms = ElapsedMs(timer);
    module.wwQueryClose(customers);
    return ms;
}

// The clock starts before the query is built, so preparing and executing are counted, as opening
// is on the module's side.
double bareFirstPageMs(const QString &sql)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(PldDatabase());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        throw std::runtime_error("bare customer query failed");
    const int columns = query.record().count();
    for (int row = 0; row < FirstPage && query.next(); ++row) {
        for (int i = 0; i < columns; ++i)
            (void)query.value(i);
    }
    return ElapsedMs(timer);
}

// Throws on a failed statement or when no row comes back; a NULL result, such as MAX on an empty
// table, reads as 0.
qlonglong scalar(const QString &sql)
{
    QSqlQuery query(PldDatabase());
    if (!query.exec(sql) || !query.next())
        throw std::runtime_error(qPrintable(QStringLiteral("failed: ") + sql));
    return query.value(0).toLongLong();
}

} // namespace

// Takes the list by value and sorts that copy. An odd count gives the middle value, e.g. {3,1,2}
// gives 2; an even count averages the two middle ones, e.g. {4,1,3,2} gives (2+3)/2 = 2.5; an
// empty list gives 0.
double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double CustomerOpenFirstPageRatio(double *moduleMs, double *bareMs)
{
    CurrentScreenCode = 2000;
    const QString sql = customersByName();
    moduleFirstPageMs(sql); // warm both paths: caches, the read connection
    bareFirstPageMs(sql);
    QList<double> module;
    QList<double> bare;
    for (int run = 0; run < Runs; ++run) {
        module << moduleFirstPageMs(sql);
        bare << bareFirstPageMs(sql);
    }
    *moduleMs = Median(module);
    *bareMs = Median(bare);
    // Above 1 means the module's path is slower; e.g. 6 ms against 4 ms gives 1.5.
    return Median(module) / Median(bare);
}

// Customers picked at random, so their rows lie anywhere in the name order.
double CustomerPostRefindMs(double *medianRow)
{
    CurrentScreenCode = 2000;
    TDataModule_PLD &module = *DataModule_PLD;
    TSqlDataSet &customers = *module.wwQuery_CUSTOMER;
    module.wwQueryOpen(customers, customersByName());
    const qlonglong highest = scalar(QStringLiteral("SELECT MAX(CUSTOMER_KEY) FROM CUSTOMER"));
    // A fixed seed, so every bench run picks the same customers.
    QRandomGenerator dice(7);
    QList<double> times;
    QList<double> rows;
    for (int run = 0; run < Runs; ++run) {
        // Draws a key from 1 to highest; a key with no row fails Locate and that run is skipped,
        // so fewer than Runs samples may be taken.
        const qlonglong key = 1 + qlonglong(dice.bounded(quint64(highest)));
        if (!customers.Locate(QStringLiteral("CUSTOMER_KEY"), key))
            continue;
        QElapsedTimer timer;
        timer.start();
        customers.Edit();
        customers.FieldByName(QStringLiteral("CUSTOMER_P_ADDRESS2")).SetAsString(QStringLiteral("Bench %1").arg(run));
        customers.Post();
        module.CommonCursorPlacement(customers, CustomerKeys);
        times << ElapsedMs(timer);
        // RecNo is read after CommonCursorPlacement, so it gives where the posted customer now
        // lies in the name order.
        rows << customers.RecNo();
        if (customers.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger() != key)
            throw std::runtime_error("the posted customer was not found again");
    }
    module.wwQueryClose(customers);
    *medianRow = Median(rows);
    return Median(times);
}

double ProjectDetailScrollMs()
{
    CurrentScreenCode = 3100;
    TDataModule_PLD &module = *DataModule_PLD;
    module.wwQueryClose(*module.wwQuery_CUSTOMER);
    TSqlDataSet &projects = *module.wwQuery_PROJECT;
    TSqlDataSet &payments = *module.wwQuery_PROJECT_PAYMENT;
    module.wwQueryOpen(projects, QStringLiteral("SELECT * FROM PROJECT ORDER BY CUSTOMER_KEY, PROJECT_KEY"));
    module.wwQueryOpen(payments,
        QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, "
                       "EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = "
                       ":CUSTOMER_KEY AND   PROJECT_KEY = :PROJECT_KEY ORDER BY DATETIME_KEY"));
    // Each sample divides one run's time by these moves, e.g. 30 ms over 200 moves gives 0.15 ms
    // per move.
    constexpr int MovesPerRun = 200;
    int paymentsSeen = 0;
    QList<double> perMove;
    for (int run = 0; run < FigureRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int move = 0; move < MovesPerRun; ++move) {
            projects.Next();
            // Counts moves that landed on a project with payments; if no move did, the figure
            // throws below.
            paymentsSeen += payments.IsEmpty() ? 0 : 1;
        }
        perMove << ElapsedMs(timer) / MovesPerRun;
    }
    if (paymentsSeen == 0)
        throw std::runtime_error("no project with payments was passed");
    module.wwQueryClose(payments);
    module.wwQueryClose(projects);
    return Median(perMove);
}

double AutoIncrementPerSecond()
{
    constexpr int KeysPerRun = 200;
    QList<double> rates;
    for (int run = 0; run < FigureRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < KeysPerRun; ++i)
            AutoIncrement(1, PLD_Data_Database, QStringLiteral("BENCH_COUNTER"));
        // Keys per second from milliseconds: 200 keys in 50 ms give 200 / 0.05 = 4000.
        rates << KeysPerRun / (ElapsedMs(timer) / 1000.0);
    }
    return Median(rates);
}

double ElapsedMs(const QElapsedTimer &timer)
{
    // Nanoseconds keep sub-millisecond precision; 2,500,000 ns gives 2.5 ms.
    return double(timer.nsecsElapsed()) / 1e6;
}

double SecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}
