// The data grid on real datasets of each dialect: columns as the fields present them,
// the current row kept with the dataset's both ways, title clicks and title images,
// multi-select bookmarks, cell editing through the dataset (check boxes, lists, pictures),
// the delete question, the disabled look, footers, fixed columns, and a big table that
// opens without being read to its end.
#include "TestDatabase.h"

#include "BoundControlTestSupport.h"
#include "ScriptedDialogs.h"
#include "platform/DataGrid.h"
#include "platform/DataGridFooter.h"
#include "platform/DataGridModel.h"
#include "trace/ProgramValues.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>

using namespace controls_test;
using namespace dataset_test;

namespace {

// The customer list as the customer screen dresses it: three fields shown in an order
// other than the select's.
void dressCustomers(TDataSet &dataSet)
{
    // Every field is hidden first, so only the three named below become columns. Any other column
    // that SELECT * returns stays out of the grid.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Fields(i)->SetVisible(false);
    const QStringList names = {QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("CUSTOMER_FIRST_NAME_KEY"),
        QStringLiteral("CUSTOMER_KEY")};
    const QStringList labels = {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Number")};
    // Display widths are counted in characters, not pixels. columnsFollowThePresentation relies on
    // the 18 against 12 here to expect column 0 to be exactly six average characters wider than
    // column 1.
    const QList<int> widths = {18, 12, 8};
    for (int i = 0; i < names.size(); ++i) {
        TField &field = dataSet.FieldByName(names[i]);
        field.SetDisplayLabel(labels[i]);
        field.SetDisplayWidth(widths[i]);
        field.SetVisible(true);
        // SetIndex gives each shown field its place in the order of names. The grid's columns
        // therefore read Last Name, First Name, Number whatever order the table's columns come in.
        // Later tests find CUSTOMER_KEY at column 2 on that basis.
        field.SetIndex(i);
    }
}

// The payment screen's dressing, built the same way with four shown fields. Column 0 is the
// amount, 1 the method (EXPAND_CHAR10), 2 the description and 3 the date-time. The pick-list,
// button and date-time tests open their editors by these column numbers.
void dressPayments(TDataSet &dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Fields(i)->SetVisible(false);
    const QStringList names = {QStringLiteral("PROJECT_PAYMENT_AMOUNT"), QStringLiteral("EXPAND_CHAR10"),
        QStringLiteral("PROJECT_PAYMENT_ITEM"), QStringLiteral("DATETIME_KEY")};
    const QStringList labels = {
        QStringLiteral("Amount"), QStringLiteral("Method"), QStringLiteral("Description"), QStringLiteral("Date Time")};
    for (int i = 0; i < names.size(); ++i) {
        TField &field = dataSet.FieldByName(names[i]);
        field.SetDisplayLabel(labels[i]);
        field.SetVisible(true);
        field.SetIndex(i);
    }
    // Only the amount and the date-time get widths. The "0.00" format, with the program's
    // DecimalCharacter ".", is what makes the stored 12.5 show as "12.50".
    dataSet.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetDisplayWidth(12);
    dataSet.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetDisplayFormat(QStringLiteral("0.00"));
    dataSet.FieldByName(QStringLiteral("DATETIME_KEY")).SetDisplayWidth(20);
}

// Ordering by CUSTOMER_KEY ties grid rows to keys for seeded tables: row 0 holds key 1, row 6 key
// 7. Many tests convert a clicked row to a key or a RecNo that way. The flag passes straight to
// makeQuery; the multi-select and big-table tests pass false.
std::unique_ptr<TSqlDataSet> dressedCustomers(bool live = true)
{
    auto query = makeQuery(
        QStringLiteral("wwQuery_CUSTOMER"), QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY"), live);
    // The dressing is hooked to AfterOpen rather than applied here, because fields exist only once
    // the query opens. Tests that need an extra column assign their own AfterOpen, replacing this
    // one, and call dressCustomers from it.
    query->Events().AfterOpen = dressCustomers;
    return query;
}

// Species table with just the key and the flag column, the two fields the check-box test turns
// into check boxes.
std::unique_ptr<TSqlDataSet> species()
{
    return makeQuery(QStringLiteral("wwQuery_CONTROL_SPECIES"),
        QStringLiteral("SELECT SPECIES_KEY, MIGRATORY_BIRD_FLAG FROM CONTROL_SPECIES ORDER BY SPECIES_KEY"), true);
}

// Titles are read back from the grid's model header, not from the fields' labels. They reflect
// what the grid actually shows, in column order, for ColumnCount columns.
QStringList titles(const TDataGrid &grid)
{
    QStringList texts;
    for (int column = 0; column < grid.ColumnCount(); ++column)
        texts << grid.model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

// Display text of a cell as the model gives it, so display formats, mapped captions and lookups
// have already been applied.
QString cellText(const TDataGrid &grid, int row, int column)
{
    return grid.model()->index(row, column).data().toString();
}

// Centre of the cell in viewport coordinates, which is where mouse events for the grid's cells
// have to be sent.
QPoint cellCentre(const TDataGrid &grid, int row, int column)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

// A real mouse click on the viewport, so the grid's own current-row and selection handling runs.
// Ctrl and Shift modifiers drive the multi-select test.
void clickCell(TDataGrid &grid, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row, column));
}

// Opens the cell's editor the way the user does and returns it.
QWidget *openEditor(TDataGrid &grid, int row, int column)
{
    // The single click makes the cell current first; the double click then opens its editor. The
    // grid keeps the editor as the cell's index widget, so the return is null when no editor
    // opened, as in the read-only test.
    clickCell(grid, row, column);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    return grid.indexWidget(grid.model()->index(row, column));
}

// Each bookmark is visited in turn, so the keys come back in the list's order, not table order.
// The dataset is left on the last bookmark's record.
QVariantList keysOf(TDataSet &dataSet, const QList<TBookmark> &bookmarks)
{
    QVariantList keys;
    for (const TBookmark &bookmark : bookmarks) {
        dataSet.GotoBookmark(bookmark);
        keys << dataSet.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
    }
    return keys;
}

// Reads straight from the database, so it sees only what has been posted, never a value still in
// the dataset's edit buffer.
QString storedName(int key)
{
    return scalar(QStringLiteral("SELECT CUSTOMER_FIRST_NAME_KEY FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {key})
        .toString();
}

// The payment grid of a project with one payment.
struct PaymentGrid
{
    // Seeds customer 1, project 10 and one payment of 12.5 paid by cash at the given time. It
    // builds the query, source and grid but does not open the query. Each test sets up its special
    // column first and opens afterwards.
    explicit PaymentGrid(const QDateTime &paid)
    {
        QVERIFY(addCustomer(1, QStringLiteral("Hartley")));
        QVERIFY(addProject(1, 10));
        QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                                   "PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) VALUES (1, 10, ?, "
                                   "'Deposit', 'Cash', 12.5)"),
            {ToDatabase(paid)}));
        query = makeQuery(QStringLiteral("wwQuery_PROJECT_PAYMENT"),
            QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, "
                           "EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT"),
            true);
        query->Events().AfterOpen = dressPayments;
        source.SetDataSet(query.get());
        grid = form.add(new TDataGrid);
        grid->SetDataSource(&source);
    }

    // PaymentGrid inserts a single payment row, so the scalar select returns that row's column
    // value as stored in the database.
    QVariant stored(const QString &column) const
    {
        return scalar(QStringLiteral("SELECT %1 FROM PROJECT_PAYMENT").arg(column));
    }

    // Members are destroyed in reverse order of declaration. The grid's form and the source
    // therefore go before the dataset they are attached to.
    std::unique_ptr<TSqlDataSet> query;
    TDataSource source;
    Form form;
    TDataGrid *grid = nullptr;
};

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void columnsFollowThePresentation();
    void paymentColumnsInScreenOrderWithFormats();
    void hidingAFieldLaterDropsItsColumn();
    void gridOutlivesItsDataSourceAndDataSet();
    void currentRowFollowsTheDataSetBothWays();
    void titleClickReachesTheScreen();
    void titleImagesAndColoursComeFromTheScreen();
    void multiSelectWalksRowsInSelectionOrder();
    void checkBoxColumnStoresItsValues_data();
    void checkBoxColumnStoresItsValues();
    void typingInACellEditsAndEnterPosts();
    void leavingTheRowPostsAndEscapeCancels();
    void insertedRowBecomesTheGridsCurrentRow();
    void deleteAsksAndCancelKeepsTheRow_data();
    void deleteAsksAndCancelKeepsTheRow();
    void readOnlyGridNeitherEditsNorDeletes();
    void columnPictureKeepsOutWhatItRefuses();
    void aValueCutByItsColumnShowsWholeAsItsToolTip();
    void valueOutOfRangeIsRefusedAndShown();
    void mappedListShowsCaptionsAndStoresValues();
    void lookupListOffersTheOtherDataSetsRows();
    void lookupFieldPickedFromItsListWritesItsKey();
    void pickListTakesItsItemsOrFreeText_data();
    void pickListTakesItsItemsOrFreeText();
    void dateTimePickerEditsTheDateTime();
    void ellipsisButtonCallsTheScreensHandler();
    void greyAndDisabledWhileTheDataSetIsEdited();
    void footerShowsTextsUnderTheRows();
    void fixedColumnsStayInView();
    void bigTableOpensWithoutBeingReadToTheEnd_data();
    void bigTableOpensWithoutBeingReadToTheEnd();

private:
    // The database is built on the home and takes it by reference, so the home is created first
    // and released last.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
};

// The program-wide values the shop reads from a US locale at start-up.
void TestDataGrid::initTestCase()
{
    // initTestCase runs once before all test functions, so these values hold for the whole run.
    // The "." decimal and the mm/dd/yyyy date decide how amounts and date-times appear in cells.
    // The picture mask is the one the column-picture test hands to the grid.
    DecimalCharacter = QStringLiteral(".");
    CurrencyCharacter = QStringLiteral("$");
    ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    PictureMask3x2 = QStringLiteral("#[#][#][;.][#][#]");
}

void TestDataGrid::init()
{
    // init runs before every test function and every data row. Each one therefore starts on a
    // fresh home and an empty database, and seeded rows never carry over.
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
}

void TestDataGrid::cleanup()
{
    // Reverse of the order in init, so the database is gone before the home it was built on.
    m_db.reset();
    m_home.reset();
}

void TestDataGrid::columnsFollowThePresentation()
{
    QVERIFY(addCustomer(1, QStringLiteral("Hartley"), QStringLiteral("Jo")));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    // The query is opened after the grid has its source, so the columns are built from the fields
    // the dressing sets up on open.
    query->Open();
    QVERIFY(form.showActive());

    QCOMPARE(titles(*grid), QStringList({"Last Name", "First Name", "Number"}));
    QCOMPARE(cellText(*grid, 0, 0), QStringLiteral("Hartley"));
    QCOMPARE(cellText(*grid, 0, 2), QStringLiteral("1"));
    // Widths in characters of the font: 18 against 12 characters is six average
    // characters more; no column is narrower than its title.
    const int averageChar = grid->fontMetrics().averageCharWidth();
    // For example, with an average character of 7 pixels, 18 and 12 characters give 126 and 84
    // pixels, a difference of 42 = 6 × 7.
    QCOMPARE(grid->columnWidth(0) - grid->columnWidth(1), 6 * averageChar);
    QVERIFY(grid->columnWidth(0) >= 18 * averageChar);
    for (int column = 0; column < grid->ColumnCount(); ++column)
        QVERIFY(grid->columnWidth(column)
            > grid->horizontalHeader()->fontMetrics().horizontalAdvance(titles(*grid)[column]));
    // A label wider than its characters widens the column to the label.
    query->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetDisplayLabel(QStringLiteral("Customer number in the shop"));
    QVERIFY(
        grid->columnWidth(2) > grid->fontMetrics().horizontalAdvance(QStringLiteral("Customer number in the shop")));
}

void TestDataGrid::paymentColumnsInScreenOrderWithFormats()
{
    QVERIFY(addCustomer(1, QStringLiteral("Hartley")));
    QVERIFY(addProject(1, 10));
    const QDateTime paid(QDate(2024, 3, 5), QTime(14, 30, 0));
    QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                               "PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) VALUES (1, 10, ?, "
                               "'Deposit', 'Cash', 12.5)"),
        {ToDatabase(paid)}));
    auto query = makeQuery(QStringLiteral("wwQuery_PROJECT_PAYMENT"),
        QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, "
                       "EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT"),
        true);
    query->Events().AfterOpen = dressPayments;
    TDataSource source(query.get());
    // The grid is never shown here: the model's titles and cell data are available without a
    // window on screen.
    TDataGrid grid;
    grid.SetDataSource(&source);
    query->Open();
    QCOMPARE(titles(grid), QStringList({"Amount", "Method", "Description", "Date Time"}));
    QCOMPARE(cellText(grid, 0, 0), QStringLiteral("12.50"));
    QCOMPARE(cellText(grid, 0, 1), QStringLiteral("Cash"));
    // DateTimeText is the program's own date-time text, so the cell has to match it exactly rather
    // than a Qt format.
    QCOMPARE(cellText(grid, 0, 3), DateTimeText(paid));
    // Only the horizontal part of the alignment is masked out and checked; the vertical bits may
    // be anything.
    QCOMPARE(
        grid.model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
}

void TestDataGrid::hidingAFieldLaterDropsItsColumn()
{
    QVERIFY(seedCustomers(2));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    TDataGrid grid;
    grid.SetDataSource(&source);
    query->Open();
    // The field is hidden while the query is open, and the column goes straight away without
    // reopening.
    query->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetVisible(false);
    QCOMPARE(titles(grid), QStringList({"Last Name", "Number"}));
    query->Close();
    QCOMPARE(grid.ColumnCount(), 2); // closed: the fields stay as they were, the rows go
    QCOMPARE(grid.model()->rowCount(), 0);
}

void TestDataGrid::gridOutlivesItsDataSourceAndDataSet()
{
    QVERIFY(seedCustomers(2));
    auto query = dressedCustomers();
    auto source = std::make_unique<TDataSource>(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(source.get());
    query->Open();
    QVERIFY(form.showActive());
    // With the source destroyed, the grid is left with no columns and no rows rather than keeping
    // what it showed.
    source.reset();
    QCOMPARE(grid->ColumnCount(), 0);
    QCOMPARE(grid->model()->rowCount(), 0);

    // A new source over the same still-open query brings the three dressed columns back.
    TDataSource second(query.get());
    grid->SetDataSource(&second);
    QCOMPARE(grid->ColumnCount(), 3);
    query.reset(); // the dataset goes first: the grid shows nothing of it any more
    QVERIFY(!grid->ColumnField(0));
    // Painting a grid whose dataset is gone must still work; grab forces a paint and must return
    // an image.
    QVERIFY(!grid->grab().isNull());
    QCOMPARE(grid->FieldColumn(QStringLiteral("CUSTOMER_KEY")), -1);
}

void TestDataGrid::currentRowFollowsTheDataSetBothWays()
{
    QVERIFY(seedCustomers(10));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());
    QCOMPARE(grid->currentIndex().row(), 0);

    // RecNo counts from 1 and grid rows from 0. Moving by 3 from record 1 reaches record 4, which
    // is grid row 3.
    query->MoveBy(3);
    QCOMPARE(grid->currentIndex().row(), 3);
    QVERIFY(grid->selectionModel()->isRowSelected(3, {}));

    // Row 6 is record 7. Key_Up then moves the dataset back to record 6, so the current row is
    // shared both ways.
    clickCell(*grid, 6, 1);
    QCOMPARE(query->RecNo(), 7);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(query->RecNo(), 6);
}

void TestDataGrid::titleClickReachesTheScreen()
{
    QVERIFY(seedCustomers(2));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());
    QSignalSpy clicks(grid, &TDataGrid::TitleButtonClick);
    QHeaderView *titlesRow = grid->horizontalHeader();
    // Five pixels into section 1 lands on the First Name title, column 1 after dressing.
    const QPoint firstName(titlesRow->sectionViewportPosition(1) + 5, titlesRow->height() / 2);

    QTest::mouseClick(titlesRow->viewport(), Qt::LeftButton, {}, firstName);
    QCOMPARE(clicks.size(), 0); // not a title-button grid

    grid->SetTitleButtons(true);
    QTest::mouseClick(titlesRow->viewport(), Qt::LeftButton, {}, firstName);
    QCOMPARE(clicks.size(), 1);
    // The signal carries the field name, not the display label the title shows.
    QCOMPARE(clicks.first().first().toString(), QStringLiteral("CUSTOMER_FIRST_NAME_KEY"));
}

void TestDataGrid::titleImagesAndColoursComeFromTheScreen()
{
    QVERIFY(seedCustomers(2));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    TDataGrid grid;
    grid.SetDataSource(&source);
    query->Open();
    // The customer screen's rule: the sort column shows image 0 while browsing, image 1
    // while editing; titles are black while browsing and white otherwise.
    grid.SetOnCalcTitleImage([&](const TField &field) {
        if (field.FieldName() != QLatin1String("CUSTOMER_FIRST_NAME_KEY"))
            return -1;
        return query->State() == dsBrowse ? 0 : 1;
    });
    // This handler sets the colour for every field; column 2 is simply the one checked.
    grid.SetOnCalcTitleAttributes([&](const TField &, TTitleAttributes &attributes) {
        attributes.FontColor = query->State() == dsBrowse ? QColor(Qt::black) : QColor(Qt::white);
    });
    QAbstractItemModel *model = grid.model();
    QVERIFY(model->headerData(0, Qt::Horizontal, Qt::DecorationRole).isNull());
    const QIcon browsing = model->headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
    QVERIFY(!browsing.isNull());
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    // Nothing is re-set after Edit: the new icon and colour show the model asks the handlers again
    // each time header data is read.
    query->Edit();
    const QIcon editing = model->headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
    QVERIFY(!editing.isNull());
    QVERIFY(editing.cacheKey() != browsing.cacheKey());
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
}

void TestDataGrid::multiSelectWalksRowsInSelectionOrder()
{
    QVERIFY(seedCustomers(8));
    auto query = dressedCustomers(false);
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    grid->SetMultiSelect(true);
    grid->SetReadOnly(true);
    query->Open();
    QVERIFY(form.showActive());

    // Rows 4, 1 and 6 hold keys 5, 2 and 7. The expected list keeps click order, not row order,
    // and the dataset ends on the last clicked row, record 7.
    clickCell(*grid, 4, 0, Qt::ControlModifier);
    clickCell(*grid, 1, 0, Qt::ControlModifier);
    clickCell(*grid, 6, 0, Qt::ControlModifier);
    QCOMPARE(query->RecNo(), 7);
    QCOMPARE(keysOf(*query, grid->SelectedBookmarks()), QVariantList({5, 2, 7}));

    clickCell(*grid, 1, 0, Qt::ControlModifier); // a second click takes it out again
    QCOMPARE(keysOf(*query, grid->SelectedBookmarks()), QVariantList({5, 7}));

    // Shift-click from row 2 to row 4 selects rows 2 to 4, keys 3, 4 and 5.
    clickCell(*grid, 2, 0); // a plain click starts a new selection
    clickCell(*grid, 4, 0, Qt::ShiftModifier);
    QCOMPARE(keysOf(*query, grid->SelectedBookmarks()), QVariantList({3, 4, 5}));

    // A print routine walks them with the grid's updates suspended; the selection stays.
    clickCell(*grid, 6, 0, Qt::ControlModifier);
    const QList<TBookmark> selected = grid->SelectedBookmarks();
    query->DisableControls();
    QCOMPARE(keysOf(*query, selected), QVariantList({3, 4, 5, 7}));
    query->EnableControls();
    QCOMPARE(grid->SelectedBookmarks(), selected);
    QVERIFY(grid->selectionModel()->isRowSelected(6, {}));

    // Closing and reopening the query clears the selection, both the bookmarks and the rows marked
    // in the view.
    query->Close();
    query->Open();
    QVERIFY(grid->SelectedBookmarks().isEmpty());
    QVERIFY(!grid->selectionModel()->isRowSelected(6, {}));
}

void TestDataGrid::checkBoxColumnStoresItsValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("unchecked");
    // Two ways to store a check box: the numeric flag as 1 or 0, and a text column as Y or N.
    QTest::newRow("migratory bird flag 1;0") << "MIGRATORY_BIRD_FLAG"
                                             << "1"
                                             << "0";
    QTest::newRow("text pair Y;N") << "SPECIES_KEY"
                                   << "Y"
                                   << "N";
}

void TestDataGrid::checkBoxColumnStoresItsValues()
{
    QFETCH(QString, field);
    QFETCH(QString, checked);
    QFETCH(QString, unchecked);
    // The single row is inserted with SPECIES_KEY 'N' and flag 0. In both data rows the cell
    // therefore starts at the unchecked value.
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES ('N', 0)")));
    auto query = species();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    grid->SetCheckBoxColumn(field, checked, unchecked);
    query->Open();
    QVERIFY(form.showActive());
    const int column = grid->FieldColumn(field);
    const QString select = QStringLiteral("SELECT %1 FROM CONTROL_SPECIES").arg(field);
    QCOMPARE(grid->model()->index(0, column).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // A click on the check-box cell both puts the row into edit and writes the checked value;
    // Return then posts it.
    clickCell(*grid, 0, column);
    QCOMPARE(query->State(), dsEdit);
    QCOMPARE(query->FieldByName(field).AsString(), checked);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(query->State(), dsBrowse);
    QCOMPARE(scalar(select).toString(), checked);
    QCOMPARE(grid->model()->index(0, column).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Space toggles the current cell back to the unchecked value, and Return posts that too.
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(scalar(select).toString(), unchecked);
}

void TestDataGrid::typingInACellEditsAndEnterPosts()
{
    QVERIFY(seedCustomers(3));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());

    // Row 1 is record 2. Seeded customers have the first name "First", which the editor shows
    // before typing.
    auto *editor = qobject_cast<QLineEdit *>(openEditor(*grid, 1, 1));
    QVERIFY(editor);
    QCOMPARE(query->State(), dsEdit); // opening the editor already put the row into edit
    QCOMPARE(query->RecNo(), 2);
    QCOMPARE(editor->text(), QStringLiteral("First"));
    // Selecting all first makes the typed text replace the value instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Zed"));
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE keeps processing events until the post has happened, so a post the editor
    // commits later in the event loop still passes.
    QTRY_COMPARE(query->State(), dsBrowse);
    QCOMPARE(storedName(2), QStringLiteral("Zed"));
    QCOMPARE(cellText(*grid, 1, 1), QStringLiteral("Zed"));
}

void TestDataGrid::leavingTheRowPostsAndEscapeCancels()
{
    QVERIFY(seedCustomers(3));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());

    auto *editor = qobject_cast<QLineEdit *>(openEditor(*grid, 0, 1));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Left"));
    // Clicking another row while row 0 is in edit posts that row before moving. The typed name
    // reaches the database as customer 1.
    clickCell(*grid, 2, 0);
    QCOMPARE(query->RecNo(), 3);
    QCOMPARE(query->State(), dsBrowse);
    QCOMPARE(storedName(1), QStringLiteral("Left"));

    editor = qobject_cast<QLineEdit *>(openEditor(*grid, 2, 1));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Dropped"));
    QTest::keyClick(editor, Qt::Key_Tab); // into the next cell, the row still in edit
    QCOMPARE(query->State(), dsEdit);
    QCOMPARE(query->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).AsString(), QStringLiteral("Dropped"));
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(query->State(), dsBrowse);
    // Tab had already written "Dropped" into the field; Escape cancels the whole row, so the field
    // and the database keep "First".
    QCOMPARE(query->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).AsString(), QStringLiteral("First"));
    QCOMPARE(storedName(3), QStringLiteral("First"));
}

void TestDataGrid::insertedRowBecomesTheGridsCurrentRow()
{
    QVERIFY(seedCustomers(3));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());
    clickCell(*grid, 1, 0);

    // The insert happens at the current row 1. The blank row takes row 1 and the seeded "Last2"
    // row moves down to row 2, making four rows.
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(query->State(), dsInsert);
    QCOMPARE(grid->model()->rowCount(), 4);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(cellText(*grid, 1, 0), QString());
    QCOMPARE(cellText(*grid, 2, 0), QStringLiteral("Last2"));

    QTest::keyClick(grid, Qt::Key_Escape); // the insert is dropped, the row before it current again
    QCOMPARE(query->State(), dsBrowse);
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(cellText(*grid, grid->currentIndex().row(), 0), QStringLiteral("Last2"));

    QTest::keyClick(grid, Qt::Key_Insert);
    // Values set on the dataset's fields, not typed into the grid, still show in the inserted row.
    query->FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(9);
    query->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Newcomb"));
    query->FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetAsString(QStringLiteral("Ann"));
    QCOMPARE(cellText(*grid, 1, 0), QStringLiteral("Newcomb")); // what is being typed shows
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(query->State(), dsBrowse);
    QCOMPARE(storedName(9), QStringLiteral("Ann"));
    // Wherever the posted row ends up, the grid's current row is the dataset's record, RecNo minus
    // one.
    QCOMPARE(grid->currentIndex().row(), query->RecNo() - 1);
}

void TestDataGrid::deleteAsksAndCancelKeepsTheRow_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("cancel keeps the row") << false;
    QTest::newRow("ok deletes it") << true;
}

void TestDataGrid::deleteAsksAndCancelKeepsTheRow()
{
    QFETCH(bool, ok);
    QVERIFY(seedCustomers(3));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());
    // Row 1 is customer 2, the row the delete question is about.
    clickCell(*grid, 1, 0);

    ScriptedDialogs dialogs;
    dialogs.planAnswer(ok ? DialogService::Answer::Ok : DialogService::Answer::Cancel);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(dialogs.texts(), QStringList {QStringLiteral("Delete record?")});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 2")), ok ? 0 : 1);
    QCOMPARE(grid->model()->rowCount(), ok ? 2 : 3);
    // After an OK the row that followed, key 3, becomes current. After Cancel key 2 stays current.
    QCOMPARE(cellText(*grid, grid->currentIndex().row(), 2), ok ? QStringLiteral("3") : QStringLiteral("2"));
}

void TestDataGrid::readOnlyGridNeitherEditsNorDeletes()
{
    QVERIFY(seedCustomers(2));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    grid->SetReadOnly(true);
    query->Open();
    QVERIFY(form.showActive());
    // A read-only grid opens no editor, so openEditor finds no index widget and returns null.
    QVERIFY(!openEditor(*grid, 0, 1));
    ScriptedDialogs dialogs;
    // The dialogs object is created before the keys, so any delete question would have been
    // recorded; none is.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Insert);
    QVERIFY(dialogs.texts().isEmpty());
    QCOMPARE(query->State(), dsBrowse);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")), 2);
}

void TestDataGrid::columnPictureKeepsOutWhatItRefuses()
{
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES ('Deer', 0)")));
    QVERIFY(
        run(QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY, POSE_RATE) VALUES ('Deer', 'Head', 5)")));
    auto query = makeQuery(QStringLiteral("wwQuery_CONTROL_POSE"),
        QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, POSE_RATE FROM CONTROL_POSE"), true);
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    grid->SetColumnPicture(QStringLiteral("POSE_RATE"), PictureMask3x2);
    query->Open();
    QVERIFY(form.showActive());
    // The dialogs object has to exist before editing so the range message is captured rather than
    // shown.
    ScriptedDialogs dialogs;
    auto *editor = qobject_cast<QLineEdit *>(openEditor(*grid, 0, grid->FieldColumn(QStringLiteral("POSE_RATE"))));
    QVERIFY(editor);
    editor->selectAll();
    // The third decimal is refused as a key; the fourth place is typed, and refused whole.
    QTest::keyClicks(editor, QStringLiteral("1000.555"));
    QCOMPARE(editor->text(), QStringLiteral("1000.55"));
    // refusedKeys counts keystrokes the picture turned away: only the third decimal here.
    QCOMPARE(editor->property("refusedKeys").toInt(), 1);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(query->State(), dsBrowse);
    QCOMPARE(dialogs.texts(),
        QStringList {QStringLiteral("Value 1000.55 for field 'POSE_RATE' is out of range (0 to 999.99).")});
    QCOMPARE(scalar(QStringLiteral("SELECT POSE_RATE FROM CONTROL_POSE")).toDouble(), 5.0);

    editor = qobject_cast<QLineEdit *>(openEditor(*grid, 0, grid->FieldColumn(QStringLiteral("POSE_RATE"))));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("999.99"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(query->State(), dsBrowse);
    QCOMPARE(scalar(QStringLiteral("SELECT POSE_RATE FROM CONTROL_POSE")).toDouble(), 999.99);
    // Only one message was shown in the whole test: 999.99 is inside the range and raises none.
    QCOMPARE(dialogs.shown().size(), 1);
}

// A name longer than its column is cut on the screen; resting the mouse on it shows it
// whole. A name that fits has no tip.
void TestDataGrid::aValueCutByItsColumnShowsWholeAsItsToolTip()
{
    const QString longName = QStringLiteral("Featherstonehaugh Co");
    QVERIFY(run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                               "CUSTOMER_S_USE_FLAG) VALUES (1, 'Featherstonehaugh Co', 'Jo', 1)")));
    QVERIFY(run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                               "CUSTOMER_S_USE_FLAG) VALUES (2, 'Ng', 'Al', 1)")));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());
    const int column = grid->FieldColumn(QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
    // The column is narrowed to the width of the first seven letters, so the longer name in row 0
    // is cut while the short one in row 1 still fits.
    grid->setColumnWidth(column, grid->fontMetrics().horizontalAdvance(QStringLiteral("Feather")));
    const auto rest = [&](int row) {
        const QPoint at = cellCentre(*grid, row, column);
        // The help event is sent directly to the viewport, as Qt sends it after the mouse rests,
        // so no real hovering is needed.
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
    };
    rest(0);
    QTRY_COMPARE(QToolTip::text(), longName);
    // The tip is hidden, and the test waits until it is gone, so a leftover tip cannot decide the
    // check on row 1.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    rest(1);
    // A short wait gives a tip time to appear if one were going to; none should.
    QTest::qWait(50);
    QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
}

void TestDataGrid::valueOutOfRangeIsRefusedAndShown()
{
    QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES ('Deer', 0)")));
    QVERIFY(
        run(QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY, POSE_RATE) VALUES ('Deer', 'Head', 5)")));
    auto query = makeQuery(QStringLiteral("wwQuery_CONTROL_POSE"),
        QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, POSE_RATE FROM CONTROL_POSE"), true);
    // The bounds are set on every open of the query. A minimum of 0 is what refuses the -5 typed
    // below.
    query->Events().AfterOpen = [](TDataSet &dataSet) {
        dataSet.FieldByName(QStringLiteral("POSE_RATE")).SetMaxValue(9999999.99);
        dataSet.FieldByName(QStringLiteral("POSE_RATE")).SetMinValue(0);
    };
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());
    ScriptedDialogs dialogs;
    auto *editor = qobject_cast<QLineEdit *>(openEditor(*grid, 0, grid->FieldColumn(QStringLiteral("POSE_RATE"))));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("-5"));
    // Tab commits the cell: the error dialog appears and the field keeps its old 5.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.shown().first().kind, DialogService::Kind::Error);
    QCOMPARE(query->FieldByName(QStringLiteral("POSE_RATE")).AsFloat(), 5.0);
    // Return posts the row unchanged, so the database still holds 5.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(query->State(), dsBrowse);
    QCOMPARE(scalar(QStringLiteral("SELECT POSE_RATE FROM CONTROL_POSE")).toDouble(), 5.0);
}

void TestDataGrid::mappedListShowsCaptionsAndStoresValues()
{
    QVERIFY(run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                               "CUSTOMER_S_USE_FLAG) VALUES (1, 'Hartley', 'Jo', 1)")));
    auto query = dressedCustomers();
    query->Events().AfterOpen = [](TDataSet &dataSet) {
        dressCustomers(dataSet);
        dataSet.FieldByName(QStringLiteral("CUSTOMER_S_USE_FLAG")).SetVisible(true);
    };
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    // Each pair maps a caption to the value stored. The row's stored 1 therefore shows as
    // "Secondary address", and choosing index 0 stores "0".
    grid->SetMappedListColumn(QStringLiteral("CUSTOMER_S_USE_FLAG"),
        {{QStringLiteral("Primary address"), QStringLiteral("0")},
            {QStringLiteral("Secondary address"), QStringLiteral("1")}});
    query->Open();
    QVERIFY(form.showActive());
    // The flag column's position is looked up: dressCustomers places only its three fields, so the
    // extra column's index is not assumed.
    const int column = grid->FieldColumn(QStringLiteral("CUSTOMER_S_USE_FLAG"));
    QCOMPARE(cellText(*grid, 0, column), QStringLiteral("Secondary address"));

    auto *list = qobject_cast<QComboBox *>(openEditor(*grid, 0, column));
    QVERIFY(list);
    QCOMPARE(list->currentText(), QStringLiteral("Secondary address"));
    list->setCurrentIndex(0);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(query->State(), dsBrowse);
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_S_USE_FLAG FROM CUSTOMER")).toInt(), 0);
    QCOMPARE(cellText(*grid, 0, column), QStringLiteral("Primary address"));
}

void TestDataGrid::lookupListOffersTheOtherDataSetsRows()
{
    // The categories are inserted as Food, Parts, Labour. The list offered follows the other
    // query's ORDER BY, giving Food, Labour, Parts.
    for (const char *category : {"Food", "Parts", "Labour"})
        QVERIFY(run(QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES (?)"),
            {QString::fromLatin1(category)}));
    QVERIFY(addCustomer(1, QStringLiteral("Hartley")));
    auto categories = makeQuery(QStringLiteral("wwQuery_CONTROL_TAX_CATEGORY"),
        QStringLiteral("SELECT TAX_CATEGORY_KEY FROM CONTROL_TAX_CATEGORY ORDER BY 1"), false);
    // The lookup query is opened before the grid is configured; its rows make up the editor's
    // list.
    categories->Open();
    auto query = dressedCustomers();
    query->Events().AfterOpen = [](TDataSet &dataSet) {
        dressCustomers(dataSet);
        dataSet.FieldByName(QStringLiteral("CUSTOMER_P_STATE")).SetVisible(true);
    };
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    grid->SetLookupColumn(QStringLiteral("CUSTOMER_P_STATE"), categories.get(), QStringLiteral("TAX_CATEGORY_KEY"));
    query->Open();
    QVERIFY(form.showActive());

    auto *list = qobject_cast<QComboBox *>(openEditor(*grid, 0, grid->FieldColumn(QStringLiteral("CUSTOMER_P_STATE"))));
    QVERIFY(list);
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    QCOMPARE(offered, QStringList({"Food", "Labour", "Parts"}));
    QVERIFY(!list->isEditable());
    // Index 2 of the sorted list is "Parts", and that text is what lands in CUSTOMER_P_STATE.
    list->setCurrentIndex(2);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(query->State(), dsBrowse);
    QCOMPARE(scalar(QStringLiteral("SELECT CUSTOMER_P_STATE FROM CUSTOMER")).toString(), QStringLiteral("Parts"));
}

// A lookup field shows the agent's name; picking another name stores that agent's number
// in the field the lookup is keyed by.
void TestDataGrid::lookupFieldPickedFromItsListWritesItsKey()
{
    QVERIFY(addCustomer(1, QStringLiteral("Hartley")));
    QVERIFY(addProject(1, 10));
    for (const auto &[key, name] : {std::pair {3, "Hunters' Lodge"}, std::pair {4, "Ridge Outfitters"}})
        QVERIFY(run(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (?, ?)"),
            {key, QString::fromLatin1(name)}));
    QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, "
                               "PROJECT_COMMISSION_PERCENT) VALUES (1, 10, 3, 5)")));
    auto agents = makeQuery(QStringLiteral("wwQuery_COMMISSION"),
        QStringLiteral("SELECT COMMISSION_KEY, COMMISSION_NAME_KEY FROM COMMISSION ORDER BY 1"), false);
    agents->Open();
    auto shares = makeQuery(QStringLiteral("wwQuery_PROJECT_COMMISSION"),
        QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, PROJECT_COMMISSION_PERCENT "
                       "FROM PROJECT_COMMISSION"),
        true);
    // COMMISSION_NAME is computed: the row's COMMISSION_KEY is matched against the agents'
    // COMMISSION_KEY and their COMMISSION_NAME_KEY is shown.
    shares->AddLookupField(QStringLiteral("COMMISSION_NAME"), TFieldKind::Text, QStringLiteral("COMMISSION_KEY"),
        agents.get(), QStringLiteral("COMMISSION_KEY"), QStringLiteral("COMMISSION_NAME_KEY"));
    // Only the lookup field stays visible, so it is column 0 of the grid.
    shares->Events().AfterOpen = [](TDataSet &dataSet) {
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            dataSet.Fields(i)->SetVisible(dataSet.Fields(i)->FieldName() == QLatin1String("COMMISSION_NAME"));
    };
    TDataSource source(shares.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    grid->SetLookupColumn(QStringLiteral("COMMISSION_NAME"), agents.get(), QStringLiteral("COMMISSION_KEY"),
        QStringLiteral("COMMISSION_NAME_KEY"));
    shares->Open();
    QVERIFY(form.showActive());
    QCOMPARE(cellText(*grid, 0, 0), QStringLiteral("Hunters' Lodge"));

    auto *list = qobject_cast<QComboBox *>(openEditor(*grid, 0, 0));
    QVERIFY(list);
    QCOMPARE(list->currentText(), QStringLiteral("Hunters' Lodge"));
    // Index 1 in the agents' key order is agent 4. Choosing it writes 4 into the row's
    // COMMISSION_KEY and the shown name follows.
    list->setCurrentIndex(1);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(shares->State(), dsBrowse);
    QCOMPARE(scalar(QStringLiteral("SELECT COMMISSION_KEY FROM PROJECT_COMMISSION")).toInt(), 4);
    QCOMPARE(cellText(*grid, 0, 0), QStringLiteral("Ridge Outfitters"));
}

void TestDataGrid::pickListTakesItsItemsOrFreeText_data()
{
    QTest::addColumn<bool>("itemsOnly");
    QTest::newRow("typed text allowed") << false;
    QTest::newRow("pick only") << true;
}

void TestDataGrid::pickListTakesItsItemsOrFreeText()
{
    QFETCH(bool, itemsOnly);
    PaymentGrid payments(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    // The methods are given out of order; the list checked below comes back sorted.
    const QStringList methods = {"Visa", "Cash", "Check", "Amex", "Mastercard", "Discover"};
    payments.grid->SetPickListColumn(QStringLiteral("EXPAND_CHAR10"), methods, itemsOnly, true);
    payments.query->Open();
    QVERIFY(payments.form.showActive());

    auto *list = qobject_cast<QComboBox *>(openEditor(*payments.grid, 0, 1));
    QVERIFY(list);
    QStringList offered;
    for (int i = 0; i < list->count(); ++i)
        offered << list->itemText(i);
    QCOMPARE(offered, QStringList({"Amex", "Cash", "Check", "Discover", "Mastercard", "Visa"}));
    QCOMPARE(list->currentText(), QStringLiteral("Cash"));
    QCOMPARE(list->isEditable(), !itemsOnly);
    if (itemsOnly)
        list->setCurrentIndex(list->findText(QStringLiteral("Visa")));
    else {
        list->lineEdit()->selectAll();
        // "Money order" is eleven characters, and EXPAND_CHAR10 comes back holding its first ten,
        // "Money orde".
        QTest::keyClicks(list->lineEdit(), QStringLiteral("Money order")); // longer than the column
    }
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_COMPARE(payments.query->State(), dsBrowse);
    QCOMPARE(payments.stored(QStringLiteral("EXPAND_CHAR10")).toString(),
        itemsOnly ? QStringLiteral("Visa") : QStringLiteral("Money orde"));
}

void TestDataGrid::dateTimePickerEditsTheDateTime()
{
    const QDateTime paid(QDate(2024, 3, 5), QTime(14, 30));
    PaymentGrid payments(paid);
    payments.grid->SetDateTimeColumn(QStringLiteral("DATETIME_KEY"));
    payments.query->Open();
    QVERIFY(payments.form.showActive());

    auto *picker = qobject_cast<QDateTimeEdit *>(openEditor(*payments.grid, 0, 3));
    QVERIFY(picker);
    QVERIFY(picker->calendarPopup());
    QCOMPARE(picker->dateTime(), paid);
    const QDateTime later(QDate(2024, 4, 1), QTime(9, 15));
    picker->setDateTime(later);
    QTest::keyClick(picker, Qt::Key_Return);
    QTRY_COMPARE(payments.query->State(), dsBrowse);
    // stored returns the value in the database's own form; ToKind turns it back into a date-time
    // before comparing.
    QCOMPARE(ToKind(TFieldKind::DateTime, payments.stored(QStringLiteral("DATETIME_KEY"))).toDateTime(), later);
}

void TestDataGrid::ellipsisButtonCallsTheScreensHandler()
{
    PaymentGrid payments(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    QStringList calls;
    payments.grid->SetButtonColumn(QStringLiteral("PROJECT_PAYMENT_ITEM"), [&](TField &field) {
        calls << field.FieldName();
        field.SetAsString(QStringLiteral("Chosen in a dialog"));
    });
    payments.query->Open();
    QVERIFY(payments.form.showActive());

    QWidget *editor = openEditor(*payments.grid, 0, 2);
    QVERIFY(editor);
    // The button is found inside the editor widget, which also holds the line edit the handler's
    // value shows in.
    auto *button = editor->findChild<QToolButton *>();
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(calls, QStringList {QStringLiteral("PROJECT_PAYMENT_ITEM")});
    // The handler wrote to the field, and the editor's text follows before anything is posted.
    QCOMPARE(editor->findChild<QLineEdit *>()->text(), QStringLiteral("Chosen in a dialog"));
    QTest::keyClick(editor->findChild<QLineEdit *>(), Qt::Key_Return);
    QTRY_COMPARE(payments.query->State(), dsBrowse);
    QCOMPARE(payments.stored(QStringLiteral("PROJECT_PAYMENT_ITEM")).toString(), QStringLiteral("Chosen in a dialog"));
}

void TestDataGrid::greyAndDisabledWhileTheDataSetIsEdited()
{
    QVERIFY(seedCustomers(2));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    TDataGrid grid;
    grid.SetDataSource(&source);
    grid.SetDisableWhileEditing(true);
    query->Open();
    QVERIFY(grid.isEnabled());
    query->Edit();
    // Edit disables the grid and Cancel enables it again; Insert below does the same.
    QVERIFY(!grid.isEnabled());
    QCOMPARE(grid.palette().color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
    query->Cancel();
    QVERIFY(grid.isEnabled());
    query->Insert();
    QVERIFY(!grid.isEnabled());
    query->Cancel();

    grid.SetInfoTipBackground(true);
    // The info-tip background turns the grid's base colour to a pale yellow.
    QCOMPARE(grid.palette().color(QPalette::Base), QColor(255, 255, 225));
}

void TestDataGrid::footerShowsTextsUnderTheRows()
{
    QVERIFY(seedCustomers(3));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    grid->SetFooterColor(Qt::red);
    // Footer text and colour are set after the query opens and before the form is shown.
    grid->SetFooterText(QStringLiteral("CUSTOMER_KEY"), QStringLiteral("150.00"));
    QVERIFY(form.showActive());

    QVERIFY(grid->ShowFooter());
    // The footer text is found with the field name in lower case too, so the lookup ignores case.
    QCOMPARE(grid->FooterText(QStringLiteral("customer_key")), QStringLiteral("150.00"));
    QCOMPARE(grid->FooterColor(QStringLiteral("CUSTOMER_KEY")), QColor(Qt::red));
    const QRect footer = grid->Footer()->geometry();
    // The footer sits below the rows' viewport but still inside the grid.
    QVERIFY(footer.top() > grid->viewport()->geometry().bottom());
    QVERIFY(footer.bottom() < grid->height());
    // The footer cell sits under its column.
    const QRect cell = grid->FooterCellRect(2);
    QCOMPARE(grid->Footer()->mapTo(grid, cell.topLeft()).x(),
        grid->viewport()->mapTo(grid, QPoint(grid->columnViewportPosition(2), 0)).x());
    QCOMPARE(cell.width(), grid->columnWidth(2));
}

void TestDataGrid::fixedColumnsStayInView()
{
    QVERIFY(seedCustomers(3));
    auto query = dressedCustomers();
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    grid->SetFixedCols(1);
    query->Open();
    // The width fits column 0 and half of column 1 plus 40 pixels. The remaining columns cannot be
    // seen at once, and the horizontal scroll bar gets a range.
    grid->setFixedWidth(grid->columnWidth(0) + grid->columnWidth(1) / 2 + 40);
    QVERIFY(form.showActive());

    // The fixed part is a child table view of the grid, showing column 0 alone.
    QTableView *fixedPart = grid->findChild<QTableView *>();
    QVERIFY(fixedPart);
    QVERIFY(fixedPart->isVisible());
    QCOMPARE(fixedPart->width(), grid->columnWidth(0));
    QVERIFY(!fixedPart->isColumnHidden(0));
    QVERIFY(fixedPart->isColumnHidden(1));
    const int leftBefore = fixedPart->mapTo(grid, QPoint(0, 0)).x();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QVERIFY(grid->horizontalScrollBar()->value() > 0);
    // Scrolled to the far right, the fixed part has not moved.
    QCOMPARE(fixedPart->mapTo(grid, QPoint(0, 0)).x(), leftBefore);
    // Both parts show the same current row.
    clickCell(*grid, 2, 2);
    QCOMPARE(fixedPart->currentIndex().row(), 2);
}

void TestDataGrid::bigTableOpensWithoutBeingReadToTheEnd_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("5,000 rows") << 5000;
    // 5,000 rows run on every dialect; the 100,000-row case runs only on SQLite.
    if (TestDatabase::requestedDialect() == Dialect::SQLite)
        QTest::newRow("100,000 rows") << 100000;
}

void TestDataGrid::bigTableOpensWithoutBeingReadToTheEnd()
{
    QFETCH(int, rows);
    QVERIFY(seedCustomers(rows));
    auto query = dressedCustomers(false);
    TDataSource source(query.get());
    Form form;
    auto *grid = form.add(new TDataGrid);
    grid->SetDataSource(&source);
    query->Open();
    QVERIFY(form.showActive());
    // After opening, the query holds fewer rows than the table has, and the grid shows exactly
    // those.
    QVERIFY(query->fetchedRowCount() < rows);
    QCOMPARE(grid->model()->rowCount(), query->fetchedRowCount());

    const int shownFirst = grid->model()->rowCount();
    grid->scrollToBottom();
    QTRY_VERIFY(grid->model()->rowCount() > shownFirst); // scrolling down reads more
    // Scrolling reads another batch but still not the whole table.
    QVERIFY(grid->model()->rowCount() < rows);

    query->Last();
    // Last reads to the end. The grid then has every row, and the last row shows key rows, e.g.
    // 5000 at row 4999.
    QCOMPARE(grid->model()->rowCount(), rows);
    QCOMPARE(grid->currentIndex().row(), rows - 1);
    QCOMPARE(cellText(*grid, rows - 1, 2), QString::number(rows));
}

QTEST_MAIN(TestDataGrid)
#include "tst_data_grid.moc"
