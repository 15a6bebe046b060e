// The grid routines the screens share: fitting a grid to its columns with the scroll-bar
// allowance measured on the first grid and kept, stretching the last column, focusing a
// grid, emptying the other type-ahead boxes, and placing boxes under grid columns.
//
// The allowance is measured once per run, so the test that measures it runs first.
#include "TestDatabase.h"

#include "BoundControlTestSupport.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "trace/DebugModule.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

using namespace controls_test;
using namespace dataset_test;

namespace {

// Shows last name, first name and number, as the customer list does; width 0 leaves a
// field's default.
void dressCustomers(TDataSet &dataSet)
{
    // Every field is hidden first, so only the three named below become grid columns, whatever
    // else the customer query selects.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Fields(i)->SetVisible(false);
    const QStringList names = {QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("CUSTOMER_FIRST_NAME_KEY"),
        QStringLiteral("CUSTOMER_KEY")};
    const QList<int> widths = {18, 12, 8};
    for (int i = 0; i < names.size(); ++i) {
        TField &field = dataSet.FieldByName(names[i]);
        field.SetDisplayWidth(widths[i]);
        field.SetVisible(true);
        // SetIndex gives the column order: last name, then first name, then number.
        field.SetIndex(i);
    }
}

// A grid on the customers, on a shown window.
struct CustomerGrid
{
    // query is declared before source, so it is built first and source can take its pointer; form
    // is declared last, so it is destroyed first, before the source and dataset the grid reads.
    CustomerGrid() : query(customers()), source(query.get())
    {
        // Set before Open, so dressCustomers runs as the query opens and the grid only ever sees
        // the three dressed fields.
        query->Events().AfterOpen = dressCustomers;
        grid = form.add(new TDataGrid);
        grid->SetDataSource(&source);
        query->Open();
    }

    // Sum of the current widths of all grid columns; the fitted grid width is checked against this
    // plus the indicator, the allowance and the line pixels.
    int columnsWidth() const
    {
        int sum = 0;
        for (int column = 0; column < grid->ColumnCount(); ++column)
            sum += grid->columnWidth(column);
        return sum;
    }

    std::unique_ptr<TSqlDataSet> query;
    TDataSource source;
    Form form;
    TDataGrid *grid;
};

// The trace lines written since the mark, without the BEGIN and END lines.
QStringList traceLinesSince(int mark)
{
    QStringList lines;
    // mark is a line count taken earlier by traceMark, so lines from that index on are the ones
    // written since; a mark at or past the end gives an empty list.
    const QStringList all = DataModule_Debug->qivDebugBox1()->Lines();
    for (int i = mark; i < all.size(); ++i) {
        if (!all[i].startsWith(QLatin1String("BEGIN")) && !all[i].startsWith(QLatin1String("END")))
            lines << all[i];
    }
    return lines;
}

// The number of lines in the debug trace box now, to be passed to traceLinesSince later.
int traceMark()
{
    return int(DataModule_Debug->qivDebugBox1()->Lines().size());
}

} // namespace

class TestGridRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // Declared first, so QtTest runs it first: only it sees the allowance unmeasured, and the
    // fitting test relies on the value it leaves behind.
    void firstGridMeasuresTheAllowanceLaterGridsReuseIt();
    void fittedWidthCountsIndicatorAndFieldLines_data();
    void fittedWidthCountsIndicatorAndFieldLines();
    void lastColumnTakesWhatIsLeft();
    void focusGoesToAVisibleGridOnly();
    void otherSearchBoxesAreEmptied();
    void searchBoxGoesUnderItsColumn();

private:
    std::unique_ptr<TDataModule_Debug> m_debug;
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

// One debug module for the whole run, published through the global pointer whose trace box the
// grid routines write to and traceLinesSince reads.
void TestGridRoutines::initTestCase()
{
    m_debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = m_debug.get();
}

void TestGridRoutines::cleanupTestCase()
{
    // The global is cleared before the module it points at is destroyed.
    DataModule_Debug = nullptr;
    m_debug.reset();
}

void TestGridRoutines::init()
{
    // Each test gets a fresh home and database holding 30 customers; cleanup drops the database
    // before the home it was built from.
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    QVERIFY(seedCustomers(30));
}

void TestGridRoutines::cleanup()
{
    m_db.reset();
    m_home.reset();
}

void TestGridRoutines::firstGridMeasuresTheAllowanceLaterGridsReuseIt()
{
    // -1 means not yet measured.
    QCOMPARE(GridScrollBarAllowance(), -1);
    // Screens size their grids while they are built, before they are shown.
    CustomerGrid first;
    // What the frame and a shown vertical scroll bar take, by the style's measures.
    const int frame = 2 * first.grid->frameWidth();
    const int bar = first.grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, first.grid);
    // Worked example: a frame width of 1 gives frame 2, and with a 15-pixel bar the allowance is 2
    // + 17 = 19; a style that reports no bar extent gives frame + 4 = 6.
    const int expected = frame == frame + bar ? frame + 4 : frame + (frame + bar);
    const int mark = traceMark();
    // Called before the form is shown, as on a screen still being built; this first call measures
    // the allowance and keeps it.
    AlterGridWidth(first.grid, false, 800);
    QCOMPARE(GridScrollBarAllowance(), expected);
    const int indicator = first.grid->verticalHeader()->width();
    // The 3 is one pixel per column line for three columns, the way the fitting test below counts
    // them.
    QCOMPARE(first.grid->width(), expected + indicator + first.columnsWidth() + 3);
    // The fitted grid is left with Tag 1; the last block of this test shows that a second call
    // then changes nothing.
    QCOMPARE(first.grid->Tag(), 1);
    QVERIFY(first.form.showActive());
    // Showing the form must not undo the fitted width.
    QCOMPARE(first.grid->width(), expected + indicator + first.columnsWidth() + 3);
    // The routine traces the allowance, the field count and each column's width, in that order.
    QCOMPARE(traceLinesSince(mark),
        QStringList({QStringLiteral("wwScrollBarWidth =%1").arg(expected), QStringLiteral("FieldCount =3"),
            QStringLiteral("Field 0= %1").arg(first.grid->columnWidth(0)),
            QStringLiteral("Field 1= %1").arg(first.grid->columnWidth(1)),
            QStringLiteral("Field 2= %1").arg(first.grid->columnWidth(2))}));

    // A frameless grid would measure less; it gets the kept allowance, and is centred.
    CustomerGrid second;
    second.grid->setFrameShape(QFrame::NoFrame);
    second.grid->setParent(&second.form); // out of the layout, so the grid's own position counts
    QVERIFY(second.form.showActive());
    const int secondMark = traceMark();
    AlterGridWidth(second.grid, true, 800);
    // The trace shows the kept value, not one measured from this frameless grid.
    QCOMPARE(traceLinesSince(secondMark).first(), QStringLiteral("wwScrollBarWidth =%1").arg(expected));
    const int width = expected + indicator + second.columnsWidth() + 3;
    QCOMPARE(second.grid->width(), width);
    // x = (800 − width) / 2; a 420-pixel grid, for example, lands at 190.
    QCOMPARE(second.grid->x(), (800 - width) / 2);

    // Sized once: a second call leaves the grid alone.
    const int fitted = first.grid->width();
    // Widening a column would change the fitted width if the grid were fitted again.
    first.grid->setColumnWidth(0, first.grid->columnWidth(0) + 50);
    AlterGridWidth(first.grid, false, 800);
    QCOMPARE(first.grid->width(), fitted);
}

void TestGridRoutines::fittedWidthCountsIndicatorAndFieldLines_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("indicator");
    QTest::newRow("three fields with indicator") << 3 << true;
    QTest::newRow("three fields without indicator") << 3 << false;
    QTest::newRow("one field: no line pixel") << 1 << true;
}

void TestGridRoutines::fittedWidthCountsIndicatorAndFieldLines()
{
    QFETCH(int, fields);
    QFETCH(bool, indicator);
    // Relies on the first test having measured the allowance.
    QVERIFY(GridScrollBarAllowance() > 0);
    CustomerGrid customers;
    customers.grid->SetShowIndicator(indicator);
    const QStringList hidden = {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("CUSTOMER_FIRST_NAME_KEY")};
    // With one field both names in hidden are hidden, leaving only the last name; with three,
    // nothing is hidden.
    for (int i = 0; i < 3 - fields; ++i)
        customers.query->FieldByName(hidden[i]).SetVisible(false);
    // Hiding a field after the query is open removes its column at once.
    QCOMPARE(customers.grid->ColumnCount(), fields);
    QVERIFY(customers.form.showActive());
    AlterGridWidth(customers.grid, false, 800);
    // One line pixel per column and none for a single column: three columns with the indicator
    // give allowance + indicator + columns + 3.
    const int expected = GridScrollBarAllowance() + (indicator ? customers.grid->verticalHeader()->width() : 0)
        + customers.columnsWidth() + (fields > 1 ? fields : 0);
    QCOMPARE(customers.grid->width(), expected);
    // The columns fit: nothing to scroll sideways.
    QCOMPARE(customers.grid->horizontalScrollBar()->maximum(), 0);
}

void TestGridRoutines::lastColumnTakesWhatIsLeft()
{
    CustomerGrid customers;
    // A fixed width stops the window's layout from changing it, so the routine sees exactly 500.
    customers.grid->setFixedWidth(500);
    QVERIFY(customers.form.showActive());
    const int indicator = customers.grid->verticalHeader()->width();
    const int others = indicator + customers.grid->columnWidth(0) + customers.grid->columnWidth(1);
    const int mark = traceMark();
    AlterGridLastColumnWidth(customers.grid);
    // The last column gets the width minus the indicator, the other columns and 21 pixels; with
    // indicator 20 and columns 100 and 80, others is 200 and the last column 279.
    QCOMPARE(customers.grid->columnWidth(2), 500 - others - 21);
    // The trace gives the grid width, the field count, the width taken before the last column, and
    // the result.
    QCOMPARE(traceLinesSince(mark),
        QStringList({QStringLiteral("Width=500"), QStringLiteral("FieldCount =3"),
            QStringLiteral("AccumWidth=%1").arg(others), QStringLiteral("Last Column=%1").arg(500 - others - 21)}));
}

void TestGridRoutines::focusGoesToAVisibleGridOnly()
{
    CustomerGrid customers;
    QVERIFY(customers.form.showActive());
    // leave takes focus away, so the grid starts without focus, as the next line checks.
    customers.form.leave();
    QVERIFY(!customers.grid->hasFocus());

    AlterGridFocus(customers.grid, 2);
    QVERIFY(customers.grid->hasFocus());
    QCOMPARE(customers.grid->SelectedColumn(), 2);
    AlterGridFocus(customers.grid, -1); // focus only: the column stays
    QCOMPARE(customers.grid->SelectedColumn(), 2);
    // RecNo counts from 1 and grid rows from 0, so the current index follows the dataset's current
    // row.
    QCOMPARE(customers.grid->currentIndex().row(), customers.query->RecNo() - 1);

    customers.form.leave();
    customers.grid->hide();
    // A hidden grid takes neither the focus nor the column selection.
    AlterGridFocus(customers.grid, 0);
    QVERIFY(!customers.grid->hasFocus());
    QCOMPARE(customers.grid->SelectedColumn(), 2);
}

void TestGridRoutines::otherSearchBoxesAreEmptied()
{
    QWidget screen;
    // A plain line edit on the same screen shows that only IncrementalSearchBox widgets are
    // emptied.
    auto *plain = new QLineEdit(QStringLiteral("not a search box"), &screen);
    QList<IncrementalSearchBox *> boxes;
    for (const char *name :
        {"wwIncrementalSearch_LastName", "wwIncrementalSearch_FirstName", "wwIncrementalSearch_Number"}) {
        auto *box = new IncrementalSearchBox(&screen);
        box->setObjectName(QString::fromLatin1(name));
        box->setText(QStringLiteral("typed"));
        boxes << box;
    }
    // boxes[1] stands for the box just searched; every other search box on screen loses its text.
    ClearOtherIncrementalSearches(&screen, boxes[1]);
    QCOMPARE(boxes[0]->text(), QString());
    QCOMPARE(boxes[1]->text(), QStringLiteral("typed"));
    QCOMPARE(boxes[2]->text(), QString());
    QCOMPARE(plain->text(), QStringLiteral("not a search box"));
}

void TestGridRoutines::searchBoxGoesUnderItsColumn()
{
    CustomerGrid customers;
    auto *box = new QLineEdit(&customers.form);
    QVERIFY(customers.form.showActive());
    // As the checks show, the arguments give column 1, a 6-pixel gap below the grid, and 2 pixels
    // off the column width.
    SetIncrementalLookupPositions(box, customers.grid, 1, 6, 2);
    // Both points are mapped into form coordinates, the box's parent, so they compare directly
    // with box->x() and box->y().
    const QPoint columnLeft
        = customers.grid->viewport()->mapTo(&customers.form, QPoint(customers.grid->columnViewportPosition(1), 0));
    const QPoint gridBottom = customers.grid->mapTo(&customers.form, QPoint(0, customers.grid->height()));
    QCOMPARE(box->x(), columnLeft.x());
    QCOMPARE(box->y(), gridBottom.y() + 6);
    // A 120-pixel column, for example, gives a 118-pixel box.
    QCOMPARE(box->width(), customers.grid->columnWidth(1) - 2);
}

QTEST_MAIN(TestGridRoutines)
#include "tst_grid_routines.moc"
