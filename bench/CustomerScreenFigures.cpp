/*
 * Times the Customer screen on the generated shop: a full open up to the first paint, and
 * type-ahead in the last-name box. Each run builds a fresh screen, and the median of the runs is
 * returned. The prefixes come from real customers drawn with a fixed seed, so every bench run
 * types the same ones.
 */
#include "CustomerScreenFigures.h"

#include "BenchFigures.h"

#include "data/DataModule.h"
#include "platform/DataGrid.h"
#include "platform/IncrementalSearchBox.h"
#include "records/Customer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <memory>

namespace {

constexpr int Runs = 9;

// Three-letter beginnings of last names of customers picked at random.
QStringList Prefixes(int count)
{
    QSqlQuery query(QSqlDatabase::database(DataModule_PLD->ConnectionName()));
    query.exec(QStringLiteral("SELECT MAX(CUSTOMER_KEY) FROM CUSTOMER"));
    const int highest = query.next() ? query.value(0).toInt() : 0;
    QRandomGenerator dice(11);
    QStringList prefixes;
    // Keeps drawing keys until it has count prefixes, passing over keys with no row and names
    // under three letters; an empty table or a failed MAX leaves highest at 0 and the list empty.
    while (prefixes.size() < count && highest > 0) {
        query.prepare(QStringLiteral("SELECT CUSTOMER_LAST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = ?"));
        query.addBindValue(int(dice.bounded(highest)) + 1);
        if (query.exec() && query.next() && query.value(0).toString().size() >= 3)
            prefixes << query.value(0).toString().left(3);
    }
    return prefixes;
}

} // namespace

double CustomerScreenOpenMs()
{
    QList<double> times;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto screen = std::make_unique<TForm_Customer>();
        screen->show();
        QApplication::processEvents();
        screen->wwDBGrid_ASCII_CUSTOMER_USER->repaint();
        screen->wwDBGrid_CUSTOMER->repaint();
        times << ElapsedMs(timer);
    }
    return Median(times);
}

double CustomerTypeaheadMs()
{
    QList<double> times;
    for (const QString &prefix : Prefixes(Runs)) {
        auto screen = std::make_unique<TForm_Customer>();
        screen->show();
        QApplication::processEvents();
        IncrementalSearchBox *box = screen->wwIncrementalSearch_LastName;
        QElapsedTimer timer;
        // The clock starts only after the screen is shown, so opening is not counted; each letter
        // is set and searched in turn, so typing "Ols" goes O, Ol, Ols.
        timer.start();
        for (int letters = 1; letters <= prefix.size(); ++letters) {
            box->setText(prefix.left(letters));
            box->Search();
        }
        QApplication::processEvents();
        screen->wwDBGrid_CUSTOMER->repaint();
        times << ElapsedMs(timer);
    }
    return Median(times);
}
