// One refusal, one box. A post a rule refuses is tried once per key press or click,
// whether it comes from Return in a grid's cell editor, the navigator or leaving the row,
// so the user reads the reason once. Runs under the program's own application object:
// a refusal takes the road it takes in the program, to the error box.

#include "ScriptedDialogs.h"
#include "ShopFixture.h"
#include "TestSql.h"

#include "app/PelidorApplication.h"
#include "control/ControlSpecies.h"
#include "control/ControlUserDefinition.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "records/Customer.h"
#include "records/Project.h"
#include "records/ProjectDetailRules.h"
#include "trace/ScreenCodes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// These species and pose keys are shared by the seeded catalogue rows and by the project row, so
// the rows join on them.
const QString Deer = QStringLiteral("White-tail Deer");
const QString LifeSize = QStringLiteral("Life Size");

// Returns a point in viewport coordinates, which is the frame QTest mouse calls on grid.viewport()
// use.
QPoint cellCentre(TDataGrid &grid, int row, int column)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

// The cell's editor, opened the way the user opens it.
QWidget *openEditor(TDataGrid &grid, int row, int column)
{
    // The single click makes the cell current and the double click then opens its editor.
    // indexWidget returns the editor open on that index, or null if none opened; callers QVERIFY
    // the result after casting it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    return grid.indexWidget(grid.model()->index(row, column));
}

// Keyboard input goes to the active window. The result says whether the screen became active
// within qWaitForWindowActive's default timeout, and callers QVERIFY it.
bool showActive(QWidget &screen)
{
    screen.show();
    QApplication::setActiveWindow(&screen);
    return QTest::qWaitForWindowActive(&screen);
}

// The three roads a post can take in blankSpeciesIsRefusedOnce; each data row picks one of them.
enum class Way { Return, Navigator, LeavingRow };

} // namespace

// Registering the enum lets QTest::addColumn<Way> and QFETCH carry it through a QVariant.
Q_DECLARE_METATYPE(Way)

class TestRefusalsOnce : public QObject
{
    Q_OBJECT

private slots:
    // Each test function and each data row gets a fresh fixture and dialog recorder, so counts of
    // boxes and rows never carry over from one to the next.
    void init()
    {
        m_shop = std::make_unique<ShopFixture>();
        // As the shop runs it: without the trace window, whose error boxes come with a
        // second box of their own.
        m_shop->debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor")});
        // The global points into the fixture, so it stays valid only until cleanup resets m_shop.
        DataModule_Debug = m_shop->debug.get();
        QVERIFY(!TraceWindowShown());
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The dialog recorder is torn down before the fixture, the reverse of the order init
        // builds them in.
        m_dialogs.reset();
        m_shop.reset();
    }

    void blankSpeciesIsRefusedOnce_data();
    void blankSpeciesIsRefusedOnce();
    void blankCustomerFieldNameIsRefusedOnce();
    void anotherUnitOfTheRateMeasureIsRefusedOnce();

private:
    // Waits until any queued work of the key press or click has run, then counts.
    QStringList boxesAfterTheEventsSettle()
    {
        // The 50 ms wait lets posted events and queued calls run before the texts are read. A
        // second attempt to post that is queued behind the first one therefore shows up in the
        // count.
        QTest::qWait(50);
        return m_dialogs->texts();
    }

    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestRefusalsOnce::blankSpeciesIsRefusedOnce_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("Return in the grid") << Way::Return;
    QTest::newRow("navigator's Post") << Way::Navigator;
    QTest::newRow("leaving the row") << Way::LeavingRow;
}

void TestRefusalsOnce::blankSpeciesIsRefusedOnce()
{
    QFETCH(Way, way);
    // The table holds one saved species. A refused insert must leave its count at exactly 1.
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {Deer, 0}));
    TemplateMode(TTemplateScreen::Species) = 0;
    TForm_ControlSpecies screen;
    QVERIFY(showActive(screen));
    TDataGrid &grid = *screen.wwDBGrid_Species;
    TDataSet &species = *DataModule_PLD->wwQuery_CONTROL_SPECIES;
    // Insert adds a new blank row and puts the query in dsInsert. currentRow then gives that row's
    // index in the grid.
    screen.DBNavigator1->BtnClick(nbInsert);
    QCOMPARE(species.State(), dsInsert);
    const int newRow = species.currentRow();
    auto *editor = qobject_cast<QLineEdit *>(openEditor(grid, newRow, 0));
    QVERIFY(editor);
    // The editor holds only spaces, so the rule sees a blank species even though the field is not
    // empty text.
    QTest::keyClicks(editor, QStringLiteral("   "));
    switch (way) {
    case Way::Return:
        QTest::keyClick(editor, Qt::Key_Return);
        break;
    case Way::Navigator:
        QTest::mouseClick(screen.DBNavigator1->Button(nbPost), Qt::LeftButton);
        break;
    case Way::LeavingRow:
        // This click leaves the new row by clicking another row. If the new row is row 0 it clicks
        // row 1, otherwise row 0; the saved row plus the new one always make at least two rows.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, newRow == 0 ? 1 : 0, 0));
        break;
    }
    const QStringList boxes = boxesAfterTheEventsSettle();
    // Exactly one box must appear. None means the refusal never reached the error box, and two
    // means one key press or click tried the post twice; the joined texts show which happened.
    QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QStringLiteral(" || "))));
    QVERIFY2(m_dialogs->shownEndingWith(QStringLiteral("Species cannot be blank")), qPrintable(boxes.join(u'|')));
    // The refused row stays in insert mode, so the user's typing is kept and only the seeded row
    // is stored.
    QCOMPARE(species.State(), dsInsert);
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_SPECIES")), 1);
}

void TestRefusalsOnce::blankCustomerFieldNameIsRefusedOnce()
{
    TForm_ControlUserCustomer screen;
    QVERIFY(showActive(screen));
    TDataSet &names = screen.DataSet();
    screen.DBNavigator1->BtnClick(nbInsert);
    QCOMPARE(names.State(), dsInsert);
    auto *editor = qobject_cast<QLineEdit *>(openEditor(*screen.wwDBGrid1, names.currentRow(), 0));
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("  "));
    // Only the Return road is tried here. The table starts empty, so the expected row count is 0.
    QTest::keyClick(editor, Qt::Key_Return);
    const QStringList boxes = boxesAfterTheEventsSettle();
    QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QStringLiteral(" || "))));
    QVERIFY2(
        m_dialogs->shownEndingWith(QStringLiteral("Customer Field cannot be blank")), qPrintable(boxes.join(u'|')));
    QCOMPARE(names.State(), dsInsert);
    QCOMPARE(test_sql::Count(QStringLiteral("SELECT COUNT(*) FROM CONTROL_USER_CUSTOMER")), 0);
}

// The measure a per-unit pose is priced by keeps the unit the catalogue defines for it.
void TestRefusalsOnce::anotherUnitOfTheRateMeasureIsRefusedOnce()
{
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {Deer, 0}));
    // The pose's 12.5 also appears as the project's PROJECT_CALCULATION_RATE below. Girth is the
    // only measure, stored in inch, and the project row belongs to customer 4.
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {Deer, LifeSize, 12.5, 1}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_ACTION"), {Deer, LifeSize, QStringLiteral("Alert")}));
    QVERIFY(test_sql::InsertRow(
        QStringLiteral("CONTROL_MEASURE"), {Deer, LifeSize, QStringLiteral("Girth"), 1, QStringLiteral("inch")}));
    QVERIFY(test_sql::Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                          "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_S_USE_FLAG) "
                                          "VALUES (4, 'Moose', 'Ann', 0, '0')")));
    QVERIFY(test_sql::Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                          "ACTION_KEY, PROJECT_BASE_RATE, PROJECT_CALCULATION_RATE, "
                                          "PROJECT_BALANCE_OUTSTANDING, PROJECT_BALANCE_PAY, "
                                          "PROJECT_BALANCE_TAX_LINEITEM, PROJECT_BALANCE_LINEITEM, EXPAND_CHAR10, "
                                          "EXPAND_CHAR16, EXPAND_INT1) VALUES (4, 1, ?, ?, 'Alert', 0, 12.5, 0, 0, 0, "
                                          "0, '%', '%', 0)"),
        {Deer, LifeSize}));
    CurrentScreenCode = ScreenCode_Customer;
    // The customer query is opened before the project screen is built, and the screen's measure
    // query is then expected to hold project 1's Girth row.
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CUSTOMER, TForm_Customer::SortedSql(2));
    TForm_Project screen;
    QVERIFY(showActive(screen));
    screen.ShowPage(TProjectPage::Measure);
    QCOMPARE(screen.ShownPage(), TProjectPage::Measure);
    TDataSet &measures = *DataModule_PLD->wwQuery_PROJECT_MEASURE;
    // Locate makes Girth the current row, so currentRow gives the grid row whose unit cell is
    // edited.
    QVERIFY(measures.Locate(QStringLiteral("MEASURE_KEY"), QStringLiteral("Girth")));
    QCOMPARE(measures.FieldByName(QStringLiteral("PROJECT_MEASURE_UNIT")).AsString(), QStringLiteral("inch"));
    auto *grid = screen.findChild<TDataGrid *>(QStringLiteral("wwDBGrid_Measure"));
    QVERIFY(grid);
    auto *units = qobject_cast<QComboBox *>(
        openEditor(*grid, measures.currentRow(), grid->FieldColumn(QStringLiteral("PROJECT_MEASURE_UNIT"))));
    QVERIFY(units);
    // This picks an entry other than the shown one: index 1 when the combo shows index 0,
    // otherwise index 0. The next two checks make sure that entry exists and is not inch.
    const int other = units->currentIndex() == 0 ? 1 : 0;
    QVERIFY(units->count() > 1);
    QVERIFY(units->itemText(other) != QStringLiteral("inch"));
    units->setCurrentIndex(other);
    QTest::keyClick(units, Qt::Key_Return);
    const QStringList boxes = boxesAfterTheEventsSettle();
    QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QStringLiteral(" || "))));
    QVERIFY2(m_dialogs->shownEndingWith(RateMeasureUnitMessage(QStringLiteral("inch"))), qPrintable(boxes.join(u'|')));
    // The refused edit stays open in dsEdit, and the stored unit is still inch.
    QCOMPARE(measures.State(), dsEdit);
    QCOMPARE(test_sql::Scalar(QStringLiteral("SELECT PROJECT_MEASURE_UNIT FROM PROJECT_MEASURE WHERE PROJECT_KEY = 1 "
                                             "AND MEASURE_KEY = 'Girth'"))
                 .toString(),
        QStringLiteral("inch"));
    // Cancel drops the refused edit, so the dataset is not left in dsEdit when cleanup destroys
    // the fixture.
    measures.Cancel();
}

int main(int argc, char **argv)
{
    // QTest::qExec runs the tests under this application object instead of one made by QTEST_MAIN.
    PelidorApplication app(argc, argv);
    TestRefusalsOnce test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_refusals_once.moc"
