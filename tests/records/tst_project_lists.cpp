// The five lists of a project (materials, measures, line items, retained items,
// commissions) on their pages, driven in a tab harness on a seeded customer and project:
// the pre-fill, the key checks, the rate measure and its unit, the totals they feed, the
// agents' lookup and leaving a page with a pending row.
#include "../data/DataModuleTestSupport.h"
#include "RefusingTrigger.h"
#include "ScriptedDialogs.h"
#include "TestSql.h"

#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "platform/DBComboBox.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/DataGridModel.h"
#include "records/ProjectDetailPage.h"
#include "records/ProjectDetailRules.h"
#include "records/ProjectListPages.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace test_sql;

namespace {

constexpr int Customer = 7;
constexpr int Project = 1;
// Catalogue keys shared by the seeding and the assertions. Girth is the only measure seeded with 1
// in its fourth column, and the measure tests expect it to become the rate measure, with unit
// "inch".
const QString Deer = QStringLiteral("White-tail Deer");
const QString LifeSize = QStringLiteral("Life Size");
const QString Girth = QStringLiteral("Girth");
// A modify date long before ProgramToday(), so a test can tell whether a post stamped the project
// or left it alone.
const QDate LongAgo(2020, 3, 4);

// The tabs the harness builds, in this order; the data-driven tests cover the same five pages.
const QList<TProjectPage> ListPages {TProjectPage::Material, TProjectPage::Measure, TProjectPage::LineItem,
    TProjectPage::Retained, TProjectPage::Commission};

// One species with one pose (12.5 in its third column), two measures of that pose and three
// materials whose quantities are held as text. The pre-fill tests expect exactly these rows to be
// copied into the project's lists.
void seedCatalogue()
{
    QVERIFY(InsertRow(QStringLiteral("CONTROL_SPECIES"), {Deer, 0}));
    QVERIFY(InsertRow(QStringLiteral("CONTROL_POSE"), {Deer, LifeSize, 12.5, 1}));
    QVERIFY(InsertRow(
        QStringLiteral("CONTROL_MEASURE"), {Deer, LifeSize, QStringLiteral("Eye to Nose"), 0, QStringLiteral("cm")}));
    // The 1 marks Girth, and its "inch" is the unit the rate-measure check later insists on.
    QVERIFY(InsertRow(QStringLiteral("CONTROL_MEASURE"), {Deer, LifeSize, Girth, 1, QStringLiteral("inch")}));
    QVERIFY(InsertRow(QStringLiteral("CONTROL_MATERIAL"),
        {Deer, LifeSize, QStringLiteral("Form"), QStringLiteral("1"), QStringLiteral("F-200")}));
    QVERIFY(InsertRow(QStringLiteral("CONTROL_MATERIAL"),
        {Deer, LifeSize, QStringLiteral("Glass Eyes"), QStringLiteral("2"), QStringLiteral("E-28")}));
    QVERIFY(InsertRow(QStringLiteral("CONTROL_MATERIAL"),
        {Deer, LifeSize, QStringLiteral("Hide Paste"), QStringLiteral("0.5"), QStringLiteral("P-1")}));
}

// A per-unit project (12.50 an inch of girth) with 7.25 % sales tax.
void seedProject()
{
    // The customer's stored balance (500) deliberately differs from the project's 536.25, so the
    // line item test can see the customer total being rewritten from the project.
    QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                                "CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, ?, ?, ?)"),
        {Customer, QStringLiteral("Olson"), QStringLiteral("Ann"), 500.0}));
    // 536.25 outstanding is the 500 base rate plus 7.25 % of it (36.25). The calculation rate 12.5
    // is what a rate measure is multiplied by. The three balance columns start at 0.
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                                "PROJECT_BASE_RATE, EXPAND_CHAR10, PROJECT_SALES_TAX, EXPAND_CHAR16, "
                                "PROJECT_CALCULATION_RATE, PROJECT_CALCULATION_DISTANCE, PROJECT_BALANCE_PAY, "
                                "PROJECT_BALANCE_TAX_LINEITEM, PROJECT_BALANCE_LINEITEM, PROJECT_BALANCE_OUTSTANDING, "
                                "PROJECT_MODIFY_DATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {Customer, Project, Deer, LifeSize, QStringLiteral("Standing"), 500.0, QStringLiteral("%"), 7.25,
            QStringLiteral("%"), 12.5, 0.0, 0.0, 0.0, 0.0, 536.25, LongAgo}));
}

void seedAgents()
{
    // Keys 3 and 4 in name order. The commission test picks the second entry and expects key 4 to
    // be stored.
    QVERIFY(Exec(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (?, ?)"),
        {3, QStringLiteral("Hunters' Lodge")}));
    QVERIFY(Exec(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (?, ?)"),
        {4, QStringLiteral("Ridge Outfitters")}));
}

QVariant projectColumn(const QString &column)
{
    // Reads straight from the database rather than from the module's open queries, so the
    // assertions see only what was committed.
    return Scalar(QStringLiteral("SELECT %1 FROM PROJECT WHERE PROJECT_KEY = ?").arg(column), {Project});
}

double projectAmount(const QString &column)
{
    const QVariant value = projectColumn(column);
    if (!value.isValid())
        QTest::qFail("project column not readable", __FILE__, __LINE__);
    return value.toDouble();
}

QStringList storedKeys(const QString &table, const QString &key)
{
    QStringList keys;
    // %1 is the table and %2 the key column, so arg(table, key) fills both. Sorting by the key
    // makes the comparisons independent of the order rows were inserted or pre-filled.
    for (const QVariantList &row : Rows(QStringLiteral("SELECT %2 FROM %1 WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ? "
                                                       "ORDER BY %2")
                                            .arg(table, key),
             {Customer, Project}))
        keys << row.at(0).toString();
    return keys;
}

QString caption(TProjectPage page)
{
    // Tab captions. Any value not named here, Commission included, falls to the default.
    switch (page) {
    case TProjectPage::Material:
        return QStringLiteral("Material");
    case TProjectPage::Measure:
        return QStringLiteral("Measure");
    case TProjectPage::LineItem:
        return QStringLiteral("Line Item");
    case TProjectPage::Retained:
        return QStringLiteral("Retained");
    default:
        return QStringLiteral("Commission");
    }
}

// The part of the project screen the pages rely on: a page control, the navigator and
// the status line, with the customer's projects open as the screen opens them.
class PageHarness
{
public:
    PageHarness()
    {
        // The screen code is set and the customer and project queries are opened before any page
        // exists, so the pages are built against an open project as on the real screen.
        CurrentScreenCode = ScreenCode_Project;
        TDataModule_PLD &m = *DataModule_PLD;
        m.wwQueryOpen(*m.wwQuery_CUSTOMER, QStringLiteral("SELECT * FROM CUSTOMER ORDER BY CUSTOMER_KEY"));
        m.wwQueryOpen(*m.wwQuery_PROJECT,
            QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY CUSTOMER_KEY, "
                           "PROJECT_KEY"));
        // The window, navigator and status line get fixed object names before the pages are
        // created inside them.
        window.setObjectName(QStringLiteral("TForm_Project"));
        auto *layout = new QVBoxLayout(&window);
        tabs = new QTabWidget(&window);
        layout->addWidget(tabs);
        navigator = new DBNavigator(&window);
        navigator->setObjectName(QStringLiteral("DBNavigator1"));
        layout->addWidget(navigator);
        status = new TqivStatus(&window);
        status->setObjectName(QStringLiteral("qivStatus1"));
        layout->addWidget(status);
        // One page per ListPages entry, both kept in the hash for lookup and added as a tab.
        for (TProjectPage page : ListPages) {
            TProjectDetailPage *shown = CreateProjectDetailPage(page, tabs);
            pages.insert(page, shown);
            tabs->addTab(shown, caption(page));
        }
        // Showing the window and waiting until it is exposed gives the pages a real layout. The
        // centring check and the mouse clicks on grid cells depend on it.
        window.resize(760, 420);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~PageHarness()
    {
        // Closes the project query before the customer query, the reverse of the order they were
        // opened.
        TDataModule_PLD &m = *DataModule_PLD;
        m.wwQueryClose(*m.wwQuery_PROJECT);
        m.wwQueryClose(*m.wwQuery_CUSTOMER);
    }

    // Expects which to be one of ListPages, since only those pages were created.
    TProjectDetailPage &page(TProjectPage which) const { return *pages.value(which); }
    // Takes the first TDataGrid under the page; each list page is expected to hold one.
    TDataGrid &grid(TProjectPage which) const { return *page(which).findChild<TDataGrid *>(); }

    void enter(TProjectPage which)
    {
        // The tab is shown and the navigator repointed before EnteringTabSheet runs. The tests
        // show that this call opens the list and runs the pre-fill.
        tabs->setCurrentWidget(pages.value(which));
        navigator->SetDataSource(page(which).PageDataSource());
        page(which).EnteringTabSheet();
    }
    // The result is false when the user answers Cancel to the pending-row question. The tests show
    // that a true result leaves the list's dataset closed.
    bool leave(TProjectPage which) { return page(which).LeavingTabSheet(); }

    QWidget window;
    QTabWidget *tabs = nullptr;
    DBNavigator *navigator = nullptr;
    TqivStatus *status = nullptr;
    QHash<TProjectPage, TProjectDetailPage *> pages;
};

TDataSet &materials()
{
    return *DataModule_PLD->wwQuery_PROJECT_MATERIAL;
}

TDataSet &measures()
{
    return *DataModule_PLD->wwQuery_PROJECT_MEASURE;
}

TDataSet &lineItems()
{
    return *DataModule_PLD->wwQuery_PROJECT_LINE_ITEM;
}

TDataSet &commissions()
{
    return *DataModule_PLD->wwQuery_PROJECT_COMMISSION;
}

// Leaves the measure in edit state without posting, so the caller decides when Post runs. If
// Locate fails, QVERIFY returns before Edit is called.
void setMeasure(const QString &key, double value)
{
    QVERIFY(measures().Locate(QStringLiteral("MEASURE_KEY"), key));
    measures().Edit();
    measures().FieldByName(QStringLiteral("PROJECT_MEASURE_VALUE")).SetAsFloat(value);
}

// Opens a cell's editor the way the user does, by a double click.
QWidget *openCellEditor(TDataGrid &grid, int row, int column)
{
    // The click first makes the cell current; the double click then opens its editor. The result
    // is whatever index widget the grid put there, and is null if no editor opened.
    const QModelIndex index = grid.model()->index(row, column);
    const QPoint centre = grid.visualRect(index).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre);
    return grid.indexWidget(index);
}

QString postRefusal(TDataSet &rows)
{
    // Returns the exception text, or an empty string when Post succeeds. The tests then check that
    // a refused row is still in edit or insert state.
    try {
        rows.Post();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

// Lets TProjectPage be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(TProjectPage)

class TestProjectLists : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh database fixture and dialog script for each test. Seeding comes before the
        // harness so the pages open on seeded data.
        m_shop = std::make_unique<ShopFixture>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        seedCatalogue();
        seedProject();
        seedAgents();
        m_pages = std::make_unique<PageHarness>();
    }
    void cleanup()
    {
        // Reset in reverse order: the harness closes its queries while the data module and
        // database still exist.
        m_pages.reset();
        m_dialogs.reset();
        m_shop.reset();
    }

    void eachListHasItsGridAndColumns_data()
    {
        QTest::addColumn<TProjectPage>("page");
        QTest::addColumn<QString>("gridName");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("widths"); // display widths; 0: the field's default
        QTest::newRow("material") << TProjectPage::Material << "wwDBGrid_Material"
                                  << QStringList {"Material", "Quantity", "Part Number"} << QList<int> {0, 0, 0};
        QTest::newRow("measure") << TProjectPage::Measure << "wwDBGrid_Measure"
                                 << QStringList {"Item to Measure", "Measurement", "Unit"} << QList<int> {0, 14, 0};
        QTest::newRow("line item") << TProjectPage::LineItem << "wwDBGrid_LineItem"
                                   << QStringList {"Line Item", "Rate", "Taxable option"} << QList<int> {0, 0, 12};
        QTest::newRow("retained") << TProjectPage::Retained << "wwDBGrid_Retained"
                                  << QStringList {"Retained", "Count", "Condition"} << QList<int> {0, 0, 0};
        QTest::newRow("commission") << TProjectPage::Commission << "wwDBGrid_Commission"
                                    << QStringList {"Name", "Percent", "Fixed Rate"} << QList<int> {44, 10, 10};
    }
    // Each page's grid must be editable, show its indicator and be bound to the same dataset as
    // the page's data source. A width of 0 in the data skips the width check for that column.
    void eachListHasItsGridAndColumns()
    {
        QFETCH(TProjectPage, page);
        QFETCH(QString, gridName);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, widths);
        m_pages->enter(page);
        TDataGrid &grid = m_pages->grid(page);
        QCOMPARE(grid.objectName(), gridName);
        QVERIFY(grid.ShowIndicator());
        QVERIFY(grid.InfoTipBackground());
        QVERIFY(!grid.ReadOnly());
        QStringList shown;
        for (int column = 0; column < grid.ColumnCount(); ++column)
            shown << grid.ColumnField(column)->DisplayLabel();
        QCOMPARE(shown, labels);
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            if (widths.at(column) > 0)
                QCOMPARE(grid.ColumnField(column)->DisplayWidth(), widths.at(column));
        }
        QCOMPARE(m_pages->page(page).PageDataSource()->DataSet(), grid.DataSet());
        // Fitted once to its columns, in the middle of the page.
        QCOMPARE(grid.Tag(), 1);
        // The left and right margins between grid and page may differ by at most one pixel, which
        // allows for an odd leftover width.
        const int left = grid.x();
        const int right = m_pages->page(page).width() - grid.x() - grid.width();
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
        // The list is open only while its page is shown; leaving the page closes it.
        QVERIFY(grid.DataSet()->Active());
        QVERIFY(m_pages->leave(page));
        QVERIFY(!grid.DataSet()->Active());
    }

    // Entering the page copies the pose's catalogue materials into the project. The quantities and
    // part numbers are copied as stored text.
    void materialsArePreFilledOnEveryEntry()
    {
        m_pages->enter(TProjectPage::Material);
        QCOMPARE(storedKeys(QStringLiteral("PROJECT_MATERIAL"), QStringLiteral("MATERIAL_KEY")),
            QStringList({"Form", "Glass Eyes", "Hide Paste"}));
        const QList<QVariantList> eyes
            = Rows(QStringLiteral("SELECT PROJECT_MATERIAL_QUANTITY, PROJECT_MATERIAL_PART FROM PROJECT_MATERIAL "
                                  "WHERE PROJECT_KEY = ? AND MATERIAL_KEY = ?"),
                {Project, QStringLiteral("Glass Eyes")});
        QCOMPARE(eyes, QList<QVariantList>({{QStringLiteral("2"), QStringLiteral("E-28")}}));
        QVERIFY(m_shop->traceLines().contains(QStringLiteral("BEGIN  TForm_Project.PreFillDataset (Material)")));
        // After the pre-fill the cursor sits on the first row.
        QCOMPARE(materials().RecNo(), 1);

        // A fourth of the user's own, its key trimmed; then a standard one deleted.
        materials().Append();
        // Stored as "Antler Mount" with the spaces trimmed, which is why it sorts ahead of "Glass
        // Eyes".
        materials().FieldByName(QStringLiteral("MATERIAL_KEY")).SetAsString(QStringLiteral("  Antler Mount  "));
        materials().Post();
        QVERIFY(materials().Locate(QStringLiteral("MATERIAL_KEY"), QStringLiteral("Form")));
        materials().Delete();
        QCOMPARE(storedKeys(QStringLiteral("PROJECT_MATERIAL"), QStringLiteral("MATERIAL_KEY")),
            QStringList({"Antler Mount", "Glass Eyes", "Hide Paste"}));

        // Re-entering restores only the deleted "Form". The two standard rows still present are
        // not duplicated and the user's row is kept, so there are 4 rows, not 7.
        QVERIFY(m_pages->leave(TProjectPage::Material));
        m_pages->enter(TProjectPage::Material);
        QCOMPARE(storedKeys(QStringLiteral("PROJECT_MATERIAL"), QStringLiteral("MATERIAL_KEY")),
            QStringList({"Antler Mount", "Form", "Glass Eyes", "Hide Paste"}));
        QCOMPARE(materials().RecordCount(), 4);
        // Every row belongs to the project it was entered on.
        QCOMPARE(
            Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_MATERIAL WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
                {Customer, Project}),
            4);
    }

    void measuresArePreFilledWithTheRateMeasure()
    {
        // A stale value is set first, so the assertions prove that entering the page recomputes
        // the rate measure from the catalogue.
        ProjectRateMeasure() = {QStringLiteral("stale"), QStringLiteral("yrd")};
        m_pages->enter(TProjectPage::Measure);
        QVERIFY(m_shop->traceLines().contains(QStringLiteral("BEGIN  TForm_Project.PreFillDataset (Measure)")));
        QCOMPARE(ProjectRateMeasure().RateMeasureKey, Girth);
        QCOMPARE(ProjectRateMeasure().RateMeasureUnit, QStringLiteral("inch"));
        const QList<QVariantList> rows = Rows(
            QStringLiteral("SELECT MEASURE_KEY, PROJECT_MEASURE_VALUE, PROJECT_MEASURE_UNIT FROM PROJECT_MEASURE "
                           "WHERE PROJECT_KEY = ? ORDER BY MEASURE_KEY"),
            {Project});
        // Both catalogue measures are copied, with their units.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).at(0).toString(), QStringLiteral("Eye to Nose"));
        QCOMPARE(rows.at(0).at(2).toString(), QStringLiteral("cm"));
        QCOMPARE(rows.at(1).at(0).toString(), Girth);
        QVERIFY(rows.at(1).at(1).isNull()); // no value yet, read as 0 by the base rate
        QCOMPARE(rows.at(1).at(2).toString(), QStringLiteral("inch"));
        // The pre-fill itself does not reprice the project: the seeded 500 stays although Girth
        // has no value yet.
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BASE_RATE")), 500.0);

        // The unit column picks from the eight units only.
        const TGridColumnEditor *unit = m_pages->grid(TProjectPage::Measure).ColumnEditor("PROJECT_MEASURE_UNIT");
        QVERIFY(unit);
        QCOMPARE(unit->Kind, TColumnEditorKind::PickList);
        QVERIFY(unit->ItemsOnly);
        QCOMPARE(unit->Items, QStringList({"yrd", "foot", "inch", "meter", "cm", "mm", "hr", "min"}));
        // Assumes the Measure page is built as TProjectMeasurePage, which is the only way to reach
        // its unit combo box.
        auto &page = static_cast<TProjectMeasurePage &>(m_pages->page(TProjectPage::Measure));
        QCOMPARE(page.wwDBComboBox_Unit->Style(), DBComboBox::ListStyle::PickOnly);
    }

    // Posting the rate measure reprices the project. The base rate is 28.5 × 12.5 = 356.25, and
    // the calculation distance takes the measured 28.5.
    void theRateMeasurePricesAPerUnitProject()
    {
        m_pages->enter(TProjectPage::Measure);
        setMeasure(Girth, 28.5);
        measures().Post();
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BASE_RATE")), 356.25);
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_CALCULATION_DISTANCE")), 28.5);
        // 356.25 plus 7.25 % tax cut to cents.
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 382.07);
        QCOMPARE(projectColumn(QStringLiteral("PROJECT_MODIFY_DATE")).toDate(), ProgramToday());
        // The screen shows the project as stored, the list stays on the row posted.
        QCOMPARE(DataModule_PLD->wwQuery_PROJECT->FieldByName("PROJECT_BASE_RATE").AsFloat(), 356.25);
        QVERIFY(measures().Active());
        QCOMPARE(measures().FieldByName(QStringLiteral("MEASURE_KEY")).AsString(), Girth);

        // The same value again writes nothing.
        QVERIFY(Exec(
            QStringLiteral("UPDATE PROJECT SET PROJECT_MODIFY_DATE = ? WHERE PROJECT_KEY = ?"), {LongAgo, Project}));
        setMeasure(Girth, 28.5);
        measures().Post();
        // An identical value leaves the modify date alone, so the project row was not rewritten.
        QCOMPARE(projectColumn(QStringLiteral("PROJECT_MODIFY_DATE")).toDate(), LongAgo);

        // Another measure does not price the project.
        setMeasure(QStringLiteral("Eye to Nose"), 9);
        measures().Post();
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BASE_RATE")), 356.25);

        // Without the rate measure the base rate is 0.
        QVERIFY(measures().Locate(QStringLiteral("MEASURE_KEY"), Girth));
        measures().Delete();
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BASE_RATE")), 0.0);
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_CALCULATION_DISTANCE")), 0.0);
        QCOMPARE(DataModule_PLD->wwQuery_PROJECT->FieldByName("PROJECT_BASE_RATE").AsFloat(), 0.0);
    }

    void theRateMeasureKeepsItsUnit()
    {
        // Changing the rate measure's unit away from the catalogue's is refused on post.
        m_pages->enter(TProjectPage::Measure);
        QVERIFY(measures().Locate(QStringLiteral("MEASURE_KEY"), Girth));
        measures().Edit();
        measures().FieldByName(QStringLiteral("PROJECT_MEASURE_UNIT")).SetAsString(QStringLiteral("cm"));
        const QString expected = QStringLiteral(
            "Unit must be \"inch\" as defined in the CONTROL|MEASURE screen since this measurement is used to "
            "determine the base rate for this project.");
        QCOMPARE(postRefusal(measures()), expected);
        // The refused row stays in edit, and the grid moves to column 2, the unit column. The
        // database keeps "inch".
        QCOMPARE(measures().State(), dsEdit);
        QCOMPARE(m_pages->grid(TProjectPage::Measure).SelectedColumn(), 2);
        QCOMPARE(Scalar(QStringLiteral("SELECT PROJECT_MEASURE_UNIT FROM PROJECT_MEASURE WHERE PROJECT_KEY = ? AND "
                                       "MEASURE_KEY = ?"),
                     {Project, Girth})
                     .toString(),
            QStringLiteral("inch"));
        measures().Cancel();

        // Any other measure takes any unit.
        QVERIFY(measures().Locate(QStringLiteral("MEASURE_KEY"), QStringLiteral("Eye to Nose")));
        measures().Edit();
        measures().FieldByName(QStringLiteral("PROJECT_MEASURE_UNIT")).SetAsString(QStringLiteral("mm"));
        // The unit lock applies only to the rate measure; other measures accept any unit.
        QCOMPARE(postRefusal(measures()), QString());
    }

    void aTaxableLineItemMovesToTheTaxableTotal()
    {
        m_pages->enter(TProjectPage::LineItem);
        TDataGrid &grid = m_pages->grid(TProjectPage::LineItem);
        // The taxable option is edited through a check box in the grid.
        const TGridColumnEditor *tax = grid.ColumnEditor(QStringLiteral("PROJECT_LINE_ITEM_OPTION_TAX"));
        QVERIFY(tax);
        QCOMPARE(tax->Kind, TColumnEditorKind::CheckBox);

        lineItems().Append();
        lineItems().FieldByName(QStringLiteral("LINE_ITEM_KEY")).SetAsString(QStringLiteral("Habitat base"));
        lineItems().FieldByName(QStringLiteral("PROJECT_LINE_ITEM_RATE")).SetAsFloat(40);
        // "0" means not taxable, so the 40 goes to PROJECT_BALANCE_LINEITEM and no tax is added.
        lineItems().FieldByName(QStringLiteral("PROJECT_LINE_ITEM_OPTION_TAX")).SetAsString(QStringLiteral("0"));
        lineItems().Post();
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_LINEITEM")), 40.0);
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_TAX_LINEITEM")), 0.0);
        const double untaxed = projectAmount(QStringLiteral("PROJECT_BALANCE_OUTSTANDING"));
        QCOMPARE(untaxed, 576.25); // 500 + 36.25 tax + 40

        // Ticked in the grid: stored "1", and the outstanding balance grows by its tax.
        const QModelIndex cell = grid.model()->index(
            lineItems().RecNo() - 1, grid.FieldColumn(QStringLiteral("PROJECT_LINE_ITEM_OPTION_TAX")));
        QVERIFY(grid.model()->setData(cell, Qt::Checked, Qt::CheckStateRole));
        // PostPending posts the grid's edit, so the change reaches the database.
        m_pages->page(TProjectPage::LineItem).PostPending();
        QCOMPARE(
            Scalar(QStringLiteral("SELECT PROJECT_LINE_ITEM_OPTION_TAX FROM PROJECT_LINE_ITEM WHERE PROJECT_KEY = ?"),
                {Project})
                .toString(),
            QStringLiteral("1"));
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_LINEITEM")), 0.0);
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_TAX_LINEITEM")), 40.0);
        // 40 × 7.25 % = 2.90, so the outstanding balance is 576.25 + 2.90 = 579.15. The customer's
        // balance becomes the same 579.15, replacing the seeded 500.
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), untaxed + 2.90);
        QCOMPARE(Scalar(QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"),
                     {Customer})
                     .toDouble(),
            579.15);

        // Deleted: both totals back to 0.
        lineItems().Delete();
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_TAX_LINEITEM")), 0.0);
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 536.25);
    }

    void aCommissionNeedsAnAgentFromTheList()
    {
        // Entering the page opens the agents' lookup query, read-only. Leaving the page closes it
        // again.
        m_pages->enter(TProjectPage::Commission);
        QVERIFY(DataModule_PLD->wwQuery_COMMISSION->Active());
        QVERIFY(!DataModule_PLD->wwQuery_COMMISSION->CanModify());
        commissions().Append();
        // A percent alone is not enough: the row has no agent yet, so the post is refused and the
        // row stays in insert state.
        commissions().FieldByName(QStringLiteral("PROJECT_COMMISSION_PERCENT")).SetAsFloat(10);
        QCOMPARE(postRefusal(commissions()), QStringLiteral("Name cannot be blank."));
        QCOMPARE(commissions().State(), dsInsert);

        // Picked in the name column: the agent's number is stored, the name shown.
        TDataGrid &grid = m_pages->grid(TProjectPage::Commission);
        const int nameColumn = grid.FieldColumn(QStringLiteral("COMMISSION_NAME"));
        QCOMPARE(nameColumn, 0);
        const TGridColumnEditor *agents = grid.ColumnEditor(QStringLiteral("COMMISSION_NAME"));
        QVERIFY(agents);
        QCOMPARE(agents->Kind, TColumnEditorKind::LookupList);
        // The name cell opens a non-editable combo box filled from COMMISSION in key order, so
        // only listed agents can be chosen.
        auto *list = qobject_cast<QComboBox *>(openCellEditor(grid, commissions().RecNo() - 1, nameColumn));
        QVERIFY(list);
        QVERIFY(!list->isEditable());
        QStringList offered;
        for (int i = 0; i < list->count(); ++i)
            offered << list->itemText(i);
        QCOMPARE(offered, QStringList({"Hunters' Lodge", "Ridge Outfitters"}));
        // Index 1 is "Ridge Outfitters", seeded with key 4. Return commits the choice and
        // PostPending posts the row.
        list->setCurrentIndex(1);
        QTest::keyClick(list, Qt::Key_Return);
        m_pages->page(TProjectPage::Commission).PostPending();
        QCOMPARE(commissions().State(), dsBrowse);
        // Exactly one commission row is stored for the project, holding the key and not the name.
        QCOMPARE(Rows(QStringLiteral("SELECT COMMISSION_KEY, PROJECT_COMMISSION_PERCENT FROM PROJECT_COMMISSION "
                                     "WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
                     {Customer, Project})
                     .size(),
            1);
        QCOMPARE(
            Scalar(QStringLiteral("SELECT COMMISSION_KEY FROM PROJECT_COMMISSION WHERE PROJECT_KEY = ?"), {Project})
                .toInt(),
            4);
        // The grid shows the looked-up name for the stored key.
        const QModelIndex shown = grid.model()->index(commissions().RecNo() - 1, nameColumn);
        QCOMPARE(grid.model()->data(shown, Qt::DisplayRole).toString(), QStringLiteral("Ridge Outfitters"));

        QVERIFY(m_pages->leave(TProjectPage::Commission));
        QVERIFY(!DataModule_PLD->wwQuery_COMMISSION->Active());
    }

    // Whitespace-only, empty, null and invalid keys all count as blank. The key is therefore
    // trimmed before it is checked.
    void aBlankKeyIsRefused_data()
    {
        QTest::addColumn<TProjectPage>("page");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("material") << TProjectPage::Material << "MATERIAL_KEY" << QVariant(QStringLiteral("   "))
                                  << "Material cannot be blank.";
        QTest::newRow("measure") << TProjectPage::Measure << "MEASURE_KEY" << QVariant(QString())
                                 << "Item to Measure cannot be blank.";
        QTest::newRow("line item") << TProjectPage::LineItem << "LINE_ITEM_KEY" << QVariant(QStringLiteral(" "))
                                   << "Line Item cannot be blank.";
        QTest::newRow("retained") << TProjectPage::Retained << "RETAINED_KEY" << QVariant(QStringLiteral("\t "))
                                  << "Retained cannot be blank.";
        QTest::newRow("commission") << TProjectPage::Commission << "COMMISSION_KEY" << QVariant()
                                    << "Name cannot be blank.";
    }
    void aBlankKeyIsRefused()
    {
        QFETCH(TProjectPage, page);
        QFETCH(QString, keyColumn);
        QFETCH(QVariant, key);
        QFETCH(QString, message);
        m_pages->enter(page);
        TDataSet &rows = *m_pages->page(page).PageDataSource()->DataSet();
        const int before = rows.RecordCount();
        rows.Append();
        // SetValue takes the QVariant as given, so the commission row gets a null key through an
        // invalid QVariant.
        rows.FieldByName(keyColumn).SetValue(key);
        QCOMPARE(postRefusal(rows), message);
        // A refused post leaves the row in insert state and returns the grid to column 0, the key
        // column.
        QCOMPARE(rows.State(), dsInsert);
        QCOMPARE(m_pages->grid(page).SelectedColumn(), 0);
        rows.Cancel();
        // Cancel drops the appended row, so the record count is as before.
        QCOMPARE(rows.RecordCount(), before);
    }

    // The range limits are ±99999.9999 for a measurement, no negative line item rate, and a fixed
    // rate up to 9999999.99. Each pair is one value just past a limit and one just inside it.
    void aValueOutsideItsRangeIsRefused_data()
    {
        QTest::addColumn<TProjectPage>("page");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("refused");
        QTest::addColumn<double>("taken");
        QTest::newRow("measurement above")
            << TProjectPage::Measure << "PROJECT_MEASURE_VALUE" << 100000.0 << 99999.9999;
        QTest::newRow("measurement below")
            << TProjectPage::Measure << "PROJECT_MEASURE_VALUE" << -100000.0 << -99999.9999;
        QTest::newRow("line item rate") << TProjectPage::LineItem << "PROJECT_LINE_ITEM_RATE" << -0.01 << 0.0;
        QTest::newRow("fixed rate") << TProjectPage::Commission << "PROJECT_COMMISSION_RATE" << 10000000.0
                                    << 9999999.99;
    }
    void aValueOutsideItsRangeIsRefused()
    {
        QFETCH(TProjectPage, page);
        QFETCH(QString, column);
        QFETCH(double, refused);
        QFETCH(double, taken);
        m_pages->enter(page);
        TDataSet &rows = *m_pages->page(page).PageDataSource()->DataSet();
        rows.Append();
        TField &field = rows.FieldByName(column);
        // The setter throws EDatabaseError and leaves the field null rather than storing the
        // refused value.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, field.SetAsFloat(refused));
        QVERIFY(field.IsNull());
        field.SetAsFloat(taken);
        QCOMPARE(field.AsFloat(), taken);
        // Cancel discards the appended row, so nothing from the range check reaches the database.
        rows.Cancel();
    }

    void leavingAPageWithAPendingRowAsks_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK closes the list") << true;
        QTest::newRow("Cancel keeps the page") << false;
    }
    void leavingAPageWithAPendingRowAsks()
    {
        QFETCH(bool, ok);
        // An appended, unposted row is pending when the page is left. The scripted answer decides
        // what leave returns.
        m_pages->enter(TProjectPage::Retained);
        TDataSet &retained = *DataModule_PLD->wwQuery_PROJECT_RETAINED;
        retained.Append();
        retained.FieldByName(QStringLiteral("RETAINED_KEY")).SetAsString(QStringLiteral("Cape"));
        m_dialogs->planAnswer(ok ? DialogService::Answer::Ok : DialogService::Answer::Cancel);
        QCOMPARE(m_pages->leave(TProjectPage::Retained), ok);
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("Are you sure you want to close without posting data entry?"));
        // OK closes the list and drops the row. Cancel keeps the list open in insert state with
        // the typed key. Either way nothing is stored.
        QCOMPARE(retained.Active(), !ok);
        if (!ok) {
            QCOMPARE(retained.State(), dsInsert);
            QCOMPARE(retained.FieldByName(QStringLiteral("RETAINED_KEY")).AsString(), QStringLiteral("Cape"));
        }
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_RETAINED WHERE PROJECT_KEY = ?"), {Project}), 0);

        // Nothing pending: no question.
        m_dialogs->clear();
        // After Cancel the pending row is cancelled. After OK the list is already closed, so the
        // page is entered again. Either way the next leave has nothing pending and must ask
        // nothing.
        if (!ok)
            retained.Cancel();
        else
            m_pages->enter(TProjectPage::Retained);
        QVERIFY(m_pages->leave(TProjectPage::Retained));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void okPostsTheShownListsRow()
    {
        m_pages->enter(TProjectPage::Retained);
        TDataSet &retained = *DataModule_PLD->wwQuery_PROJECT_RETAINED;
        retained.Append();
        retained.FieldByName(QStringLiteral("RETAINED_KEY")).SetAsString(QStringLiteral("Antlers"));
        retained.FieldByName(QStringLiteral("RETAINED_COUNT")).SetAsInteger(2);
        // PostPending posts the row. The stored row carries the project's customer key, which is
        // not set on the row by hand.
        m_pages->page(TProjectPage::Retained).PostPending();
        QCOMPARE(retained.State(), dsBrowse);
        QCOMPARE(Rows(QStringLiteral("SELECT CUSTOMER_KEY, RETAINED_KEY, RETAINED_COUNT FROM PROJECT_RETAINED "
                                     "WHERE PROJECT_KEY = ?"),
                     {Project}),
            QList<QVariantList>({{Customer, QStringLiteral("Antlers"), 2}}));

        // Editing puts the user back in the grid, on the column chosen.
        TDataGrid &grid = m_pages->grid(TProjectPage::Retained);
        // With column 2 selected and focus moved to the navigator, putting the list into edit
        // brings focus back to the grid on that same column.
        grid.SetSelectedColumn(2);
        m_pages->navigator->setFocus();
        QVERIFY(!grid.hasFocus());
        retained.Edit();
        QVERIFY(grid.hasFocus());
        QCOMPARE(grid.SelectedColumn(), 2);
    }

    void theNavigatorFollowsTheShownList()
    {
        // With its pre-filled rows the material list offers Insert, Delete and Edit. Edit mode
        // swaps them for Post and Cancel, and the status line reports the mode.
        m_pages->enter(TProjectPage::Material);
        QCOMPARE(m_pages->navigator->VisibleButtons(), TButtonSet(nbInsert | nbDelete | nbEdit));
        materials().Edit();
        QCOMPARE(m_pages->navigator->VisibleButtons(), TButtonSet(nbPost | nbCancel));
        QCOMPARE(m_pages->status->Caption(), QStringLiteral(" Database EDIT mode"));
        materials().Cancel();
        QVERIFY(m_pages->leave(TProjectPage::Material));

        m_pages->enter(TProjectPage::Retained);
        // The empty retained list offers Insert only.
        QCOMPARE(m_pages->navigator->VisibleButtons(), TButtonSet(nbInsert));
        // Insert from the navigator starts a row, moves focus to the grid and selects column 0.
        m_pages->navigator->BtnClick(nbInsert);
        QCOMPARE(DataModule_PLD->wwQuery_PROJECT_RETAINED->State(), dsInsert);
        QCOMPARE(m_pages->grid(TProjectPage::Retained).SelectedColumn(), 0);
        QVERIFY(m_pages->grid(TProjectPage::Retained).hasFocus());
    }

    // The totals rule cannot store the project: the measure and its totals are one unit,
    // so the measure is not written either and stays being edited with what was typed.
    void aFailingTotalsPostLeavesTheRowAndTheProjectAsTheyWere()
    {
        m_pages->enter(TProjectPage::Measure);
        // Installs a refusal of UPDATE on PROJECT rows whose SPECIES_KEY is Deer, so the totals
        // write for this project fails.
        RefuseRowsOf(
            *m_shop->db, QStringLiteral("UPDATE"), QStringLiteral("PROJECT"), QStringLiteral("SPECIES_KEY"), Deer);
        setMeasure(Girth, 28.5);
        // The failure surfaces as the post's exception, whose text contains "row refused".
        QVERIFY(postRefusal(measures()).contains(QStringLiteral("row refused")));
        QCOMPARE(measures().State(), dsEdit);
        QCOMPARE(measures().FieldByName(QStringLiteral("PROJECT_MEASURE_VALUE")).AsFloat(), 28.5);
        const QVariant stored = Scalar(QStringLiteral("SELECT PROJECT_MEASURE_VALUE FROM PROJECT_MEASURE WHERE "
                                                      "PROJECT_KEY = ? AND MEASURE_KEY = ?"),
            {Project, Girth});
        // The measure row exists (valid) but its value is still null, so the measure write was
        // undone with the project write.
        QVERIFY(stored.isValid());
        QVERIFY2(stored.isNull(), qPrintable(stored.toString()));
        // Base rate, distance, outstanding balance and modify date all keep their seeded values.
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BASE_RATE")), 500.0);
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_CALCULATION_DISTANCE")), 0.0);
        QCOMPARE(projectAmount(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 536.25);
        QCOMPARE(projectColumn(QStringLiteral("PROJECT_MODIFY_DATE")).toDate(), LongAgo);
        // The customer's balance also keeps its seeded 500.
        QCOMPARE(Scalar(QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"),
                     {Customer})
                     .toDouble(),
            500.0);
        // Cancel drops the typed 28.5, which was never stored.
        measures().Cancel();
    }

private:
    // Created for each test in init and released in cleanup. m_pages must go first, since it
    // closes queries on the data module the shop fixture provides.
    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<PageHarness> m_pages;
};

QTEST_MAIN(TestProjectLists)
#include "tst_project_lists.moc"
