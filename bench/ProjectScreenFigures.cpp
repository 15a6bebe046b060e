/*
 * Times the Project screen against plain Qt widgets showing the same rows, both for opening the
 * screen and for posting one project change. Both figures first make sure one customer of the shop
 * has 40 projects and move the customer list to it; they close that list at the end. Each run
 * alternates the screen's path with the bare one, and the result is the ratio of the medians.
 */
#include "ProjectScreenFigures.h"

#include "BenchFigures.h"

#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "records/Customer.h"
#include "records/Project.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int Runs = 25;
constexpr int Projects = 40;
constexpr int MainPageEdits = 15;

QSqlDatabase Database()
{
    return QSqlDatabase::database(DataModule_PLD->ConnectionName());
}

// Forward-only, with values bound in order; a failed prepare or exec throws EDatabaseError
// carrying the driver name and the statement.
QSqlQuery Run(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw EDatabaseError::fromSqlError(query.lastError(), Database().driverName(), sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EDatabaseError::fromSqlError(query.lastError(), Database().driverName(), sql);
    return query;
}

// Reads every column of every row, as a view would, and returns the row count.
int ReadAll(QSqlQuery query)
{
    int rows = 0;
    while (query.next()) {
        for (int column = 0; column < query.record().count(); ++column)
            query.value(column);
        ++rows;
    }
    return rows;
}

// A customer of the shop given 40 projects in all: its own and copies of its first one.
int CustomerWithFortyProjects()
{
    // The customer chosen is the one whose project has the lowest key.
    QSqlQuery first = Run(QStringLiteral("SELECT CUSTOMER_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, PROJECT_BASE_RATE "
                                         "FROM PROJECT ORDER BY PROJECT_KEY"));
    if (!first.next())
        throw EPelidor(QStringLiteral("the shop has no project"));
    const int customer = first.value(0).toInt();
    QSqlQuery counts
        = Run(QStringLiteral("SELECT COUNT(*), MAX(PROJECT_KEY) FROM PROJECT WHERE CUSTOMER_KEY = ?"), {customer});
    counts.next();
    int have = counts.value(0).toInt();
    QSqlQuery highest = Run(QStringLiteral("SELECT MAX(PROJECT_KEY) FROM PROJECT"));
    highest.next();
    int key = highest.value(0).toInt();
    // Copies the first project under fresh keys above the shop's highest until the customer has
    // 40: with 3 projects and a highest key of 500, keys 501 to 537 are added.
    for (; have < Projects; ++have)
        Run(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                           "PROJECT_BASE_RATE, PROJECT_BALANCE_OUTSTANDING, EXPAND_CHAR10, EXPAND_CHAR16) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, '%', '%')"),
            {customer, ++key, first.value(1), first.value(2), first.value(3), first.value(4), first.value(4)});
    // Moves the PROJECT counter past the keys just used, to 538 in that example. When the customer
    // already has 40, as on a second call, nothing is added and the counter becomes the highest
    // key plus one.
    Run(QStringLiteral("UPDATE AUTO_INCREMENT SET AUTOINCREMENT_VALUE = ? WHERE AUTOINCREMENT_KEY = 'PROJECT'"),
        {key + 1});
    return customer;
}

void OpenCustomer(int customer)
{
    CurrentScreenCode = ScreenCode_Customer;
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CUSTOMER, TForm_Customer::SortedSql(2));
    DataModule_PLD->wwQuery_CUSTOMER->Locate(QStringLiteral("CUSTOMER_KEY"), customer);
}

// The clock covers building, showing, event processing and a forced repaint of both grids; the
// size is read after it stops, and the screen is destroyed on return, outside the timing.
double ScreenOpenMs(QSize *shownSize)
{
    QElapsedTimer timer;
    timer.start();
    auto screen = std::make_unique<TForm_Project>();
    screen->show();
    QApplication::processEvents();
    screen->wwDBGrid_Project->repaint();
    screen->wwDBGrid_ASCII_PROJECT_USER->repaint();
    const double ms = ElapsedMs(timer);
    *shownSize = screen->size();
    return ms;
}

// Fetches every row before the view is made, since QSqlQueryModel otherwise loads in batches; the
// model and the view are children of parent and are destroyed with it.
QTableView *ModelView(QWidget *parent, const QString &sql, const QVariantList &values)
{
    auto *model = new QSqlQueryModel(parent);
    model->setQuery(Run(sql, values));
    while (model->canFetchMore())
        model->fetchMore();
    auto *view = new QTableView(parent);
    view->setModel(model);
    return view;
}

// The same rows read bare and shown in plain widgets, in a window of the screen's size
// (painting is paid by the pixel).
double PlainOpenMs(int customer, QSize size)
{
    QElapsedTimer timer;
    timer.start();
    const QString projects
        = QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = ? ORDER BY CUSTOMER_KEY, PROJECT_KEY");
    QSqlQuery firstProject = Run(projects, {customer});
    firstProject.next();
    const QVariant projectKey = firstProject.value(QStringLiteral("PROJECT_KEY"));
    const QVariant species = firstProject.value(QStringLiteral("SPECIES_KEY"));
    ReadAll(Run(QStringLiteral("SELECT USER_PROJECT_DEFINE_KEY FROM CONTROL_USER_PROJECT")));
    ReadAll(Run(QStringLiteral("SELECT SPECIES_KEY, MIGRATORY_BIRD_FLAG FROM CONTROL_SPECIES WHERE SPECIES_KEY = ?"),
        {species}));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *pages = new QTabWidget(&window);
    // Eight tabs, with 15 line edits on the first, filled from the first project's columns 0 to 7
    // in turn, so edit 9 shows column 1.
    for (int page = 0; page < 8; ++page) {
        auto *sheet = new QWidget;
        auto *edits = new QVBoxLayout(sheet);
        if (page == 0)
            for (int edit = 0; edit < MainPageEdits; ++edit)
                edits->addWidget(new QLineEdit(firstProject.value(edit % 8).toString(), sheet));
        pages->addTab(sheet, QString::number(page));
    }
    layout->addWidget(pages);
    QTableView *list = ModelView(&window, projects, {customer});
    QTableView *userFields = ModelView(&window,
        QStringLiteral("SELECT PROJECT_USER_ID_KEY, PROJECT_USER_VALUE_KEY FROM PROJECT_USER WHERE CUSTOMER_KEY = ? "
                       "AND PROJECT_KEY = ? ORDER BY PROJECT_USER_ID_KEY"),
        {customer, projectKey});
    layout->addWidget(list);
    layout->addWidget(userFields);
    // Resized to the screen's measured size, so both paint the same area.
    window.resize(size);
    window.show();
    QApplication::processEvents();
    list->repaint();
    userFields->repaint();
    // Returned before the window's destructor runs, so tearing it down is not counted.
    return ElapsedMs(timer);
}

} // namespace

double ProjectScreenOpenRatio(double *screenMs)
{
    const int customer = CustomerWithFortyProjects();
    OpenCustomer(customer);
    QList<double> program, floor;
    for (int run = 0; run < Runs; ++run) {
        QSize shown;
        program << ScreenOpenMs(&shown);
        floor << PlainOpenMs(customer, shown);
    }
    DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_CUSTOMER);
    *screenMs = Median(program);
    return Median(program) / Median(floor);
}

double ProjectPostRatio()
{
    const int customer = CustomerWithFortyProjects();
    OpenCustomer(customer);
    QList<double> program, floor;
    {
        // A stack object inside this block, so the screen is gone before the customer list is
        // closed.
        TForm_Project screen;
        screen.show();
        QApplication::processEvents();
        TDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
        // The bare update writes another project of the customer: the screen's row would
        // otherwise be changed behind its back and refused as another user's change.
        QSqlQuery other
            = Run(QStringLiteral("SELECT MAX(PROJECT_KEY) FROM PROJECT WHERE CUSTOMER_KEY = ?"), {customer});
        other.next();
        const QVariant key = other.value(0);
        for (int run = 0; run < Runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            // Edit and Post go through the screen's navigator buttons; each run writes rate 500 +
            // run, so each post differs from the one before.
            screen.DBNavigator1->BtnClick(nbEdit);
            project.FieldByName(QStringLiteral("PROJECT_BASE_RATE")).SetAsFloat(500 + run);
            screen.DBNavigator1->BtnClick(nbPost);
            program << ElapsedMs(timer);
            timer.restart();
            // The bare side writes 600 + run to that other project and reads the row back.
            Run(QStringLiteral("UPDATE PROJECT SET PROJECT_BASE_RATE = ? WHERE PROJECT_KEY = ?"), {600 + run, key});
            ReadAll(Run(QStringLiteral("SELECT * FROM PROJECT WHERE PROJECT_KEY = ?"), {key}));
            floor << ElapsedMs(timer);
        }
    }
    DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_CUSTOMER);
    return Median(program) / Median(floor);
}
