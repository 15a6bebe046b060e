/*
 * Measures the Income report selection screen against plain Qt in two ways. The first opens the
 * screen until its grid has painted, against running its candidate statement bare and reading 50
 * rows. The second sets the same opening against a QTableView over a QSqlQueryModel in a window of
 * the screen's size. CandidateQuery prepares the screen's own SQL and binds its named parameters
 * by position, so both baselines run the same statement. Each ratio function first runs both paths
 * once untimed, then alternates them for nine runs and divides the medians.
 */
#include "SelectionFigure.h"

#include "BenchFigures.h"

#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "data/FieldValue.h"
#include "data/SqlParameters.h"
#include "platform/DataGrid.h"
#include "reports/ReportCodes.h"
#include "reports/ReportSelection.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int Runs = 9;
constexpr int BareRows = 50;

// Created, shown and painted with its first page of rows.
double ScreenOpenMs(int *rowsShown)
{
    QElapsedTimer timer;
    timer.start();
    // A new screen is built on every call and destroyed on return, so no run reuses a previous
    // screen.
    auto screen = std::make_unique<TForm_ReportSelection>(ReportSelectionMember(ReportCode_Income));
    screen->show();
    // processEvents lets the pending show and layout events run, and the explicit repaint makes
    // the grid paint before the timer is read.
    QApplication::processEvents();
    screen->wwDBGrid1->repaint();
    const double ms = ElapsedMs(timer);
    *rowsShown = screen->wwDBGrid1->model()->rowCount();
    return ms;
}

// The screen's statement with the dates it starts with, run.
QSqlQuery CandidateQuery(bool forwardOnly)
{
    const TReportSelectionDescription &income = ReportSelectionMember(ReportCode_Income);
    const TSqlWithParameters parsed = ParseSqlParameters(CandidateSql(income, 0));
    const QSqlDatabase db = QSqlDatabase::database(DataModule_PLD->ConnectionName());
    QSqlQuery query(db);
    // The bare read passes true and the model path passes false; Qt requires the mode to be set
    // before prepare.
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(parsed.sql))
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), parsed.sql);
    for (int i = 0; i < parsed.names.size(); ++i)
        query.bindValue(i,
            parsed.names.at(i) == QLatin1String("FROM_DATE") ? EarliestSelectionDate : LatestSelectionDate.addDays(1));
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), parsed.sql);
    return query;
}

// The same first page in the plainest Qt: a table view over a query model, in a window
// of the screen's size, shown and painted.
double PlainViewMs(const QSize &size)
{
    QElapsedTimer timer;
    timer.start();
    QDialog window;
    // The view is created without a parent; addWidget reparents it to the window, which deletes
    // it.
    auto *view = new QTableView;
    (new QVBoxLayout(&window))->addWidget(view);
    QSqlQueryModel model;
    model.setQuery(CandidateQuery(false));
    view->setModel(&model);
    window.resize(size);
    window.show();
    QApplication::processEvents();
    view->repaint();
    const double ms = ElapsedMs(timer);
    // The check runs after timing, so an empty result fails the figure without changing its time.
    if (model.rowCount() == 0)
        throw std::runtime_error("the plain view showed no rows");
    return ms;
}

// The screen's statement with the dates it starts with, read bare.
double BareMs()
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query = CandidateQuery(true);
    int rows = 0;
    while (rows < BareRows && query.next()) {
        // Every column's value is fetched and discarded, so the bare path pays for reading each
        // field. The loop stops at BareRows even when more rows exist.
        for (int column = 0; column < query.record().count(); ++column)
            query.value(column);
        ++rows;
    }
    const double ms = ElapsedMs(timer);
    if (rows < BareRows)
        throw std::runtime_error("the shop has too few projects with payments");
    return ms;
}

} // namespace

double SelectionOpenRatio(double *screenMs, double *bareMs)
{
    int shown = 0;
    // These results are discarded; shown is overwritten by the timed runs.
    ScreenOpenMs(&shown); // warm both paths: caches, the read connection
    BareMs();
    QList<double> screen;
    QList<double> bare;
    for (int run = 0; run < Runs; ++run) {
        screen << ScreenOpenMs(&shown);
        bare << BareMs();
    }
    // shown holds the row count of the last timed run only.
    if (shown == 0)
        throw std::runtime_error("the Income screen showed no rows");
    *screenMs = Median(screen);
    *bareMs = Median(bare);
    // For example, screen and bare medians of 120 ms and 40 ms give 3.0.
    return *screenMs / *bareMs;
}

double SelectionViewRatio(double *viewMs)
{
    QSize size;
    {
        // This screen exists only to give its size and is destroyed at the block's end, before any
        // timing.
        TForm_ReportSelection screen(ReportSelectionMember(ReportCode_Income));
        size = screen.size();
    }
    int shown = 0;
    ScreenOpenMs(&shown);
    PlainViewMs(size);
    QList<double> screen;
    QList<double> view;
    for (int run = 0; run < Runs; ++run) {
        screen << ScreenOpenMs(&shown);
        view << PlainViewMs(size);
    }
    *viewMs = Median(view);
    return Median(screen) / *viewMs;
}
