/*
 * Checks the tax category control screen against a fresh database per test. init builds a new
 * ModuleFixture and ScriptedDialogs, and each test seeds rows with plain SQL before opening the
 * screen. The test then drives the screen through its navigator, grid, incremental search box and
 * OK button. Afterwards it checks the dialog texts ScriptedDialogs recorded and the rows actually
 * in CONTROL_TAX_CATEGORY. Posting goes through the data module's wwQuery_CONTROL_TAX_CATEGORY,
 * while StoredCategories reads the table directly, so the checks do not depend on the dataset's
 * view.
 */
#include "../data/DataModuleTestSupport.h"
#include "TestDatabase.h"

#include "ScriptedDialogs.h"
#include "control/ControlTaxCategory.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/IncrementalSearchBox.h"
#include "trace/widgets/TqivStatus.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace data_module_test;

namespace {

// Reads the keys straight from the table in key order, independent of the screen's query and
// current row; a failed exec leaves next() false, so the result is then an empty list.
QStringList StoredCategories()
{
    QSqlQuery query(QSqlDatabase::database(PLD_Data_Database));
    query.exec(QStringLiteral("SELECT TAX_CATEGORY_KEY FROM CONTROL_TAX_CATEGORY ORDER BY TAX_CATEGORY_KEY"));
    QStringList keys;
    while (query.next())
        keys << query.value(0).toString();
    return keys;
}

// Seeds one row with a bound value before a screen opens; on failure the driver's error text is
// reported, and the macro returns from this helper only.
void InsertCategory(const QString &key)
{
    QSqlQuery query(QSqlDatabase::database(PLD_Data_Database));
    query.prepare(QStringLiteral("INSERT INTO CONTROL_TAX_CATEGORY (TAX_CATEGORY_KEY) VALUES (?)"));
    query.addBindValue(key);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

} // namespace

class TestTaxCategory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensSortedWithTheKeyAsOnlyColumn();
    void postTrimsTheKey();
    void blankKeyIsRefused_data();
    void blankKeyIsRefused();
    void duplicateKeyIsRefused();
    void navigatorFollowsTheRowCount();
    void searchBoxSitsUnderTheColumnAndFindsTheRow();
    void screenshot();

private:
    std::unique_ptr<TForm_ControlTaxCategory> openScreen();
    void postNewCategory(TForm_ControlTaxCategory &screen, const QString &key);

    std::unique_ptr<ModuleFixture> m_fixture;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestTaxCategory::init()
{
    m_fixture = std::make_unique<ModuleFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

// Tears down in the reverse order of init, dialogs first and then the fixture.
void TestTaxCategory::cleanup()
{
    m_dialogs.reset();
    m_fixture.reset();
}

// The caller owns the screen; destroying it is what the tests use to close it, after which
// CurrentScreenCode reads 0.
std::unique_ptr<TForm_ControlTaxCategory> TestTaxCategory::openScreen()
{
    auto screen = std::make_unique<TForm_ControlTaxCategory>();
    screen->show();
    return screen;
}

// Inserts through the navigator, sets the key on the data module's dataset instead of typing into
// the grid, then clicks OK, where trimming, blank refusal and duplicate checks take effect.
void TestTaxCategory::postNewCategory(TForm_ControlTaxCategory &screen, const QString &key)
{
    screen.DBNavigator1->BtnClick(nbInsert);
    TDataSet &categories = *DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY;
    categories.FieldByName(QStringLiteral("TAX_CATEGORY_KEY")).SetAsString(key);
    QTest::mouseClick(screen.Buttons.BitBtn_Ok, Qt::LeftButton);
}

void TestTaxCategory::opensSortedWithTheKeyAsOnlyColumn()
{
    InsertCategory(QStringLiteral("Shipping"));
    InsertCategory(QStringLiteral("Advertising"));
    auto screen = openScreen();
    // 1520 is the code the screen registers while open; it must fall back to 0 once the screen is
    // destroyed.
    QCOMPARE(CurrentScreenCode, 1520);
    TDataGrid *grid = screen->wwDBGrid_TaxCategory;
    QCOMPARE(grid->ColumnCount(), 1);
    QCOMPARE(grid->ColumnField(0)->DisplayLabel(), QStringLiteral("Tax Category"));
    // Advertising was inserted second but is the current row, because the query sorts by key.
    QCOMPARE(DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY->FieldByName(QStringLiteral("TAX_CATEGORY_KEY")).AsString(),
        QStringLiteral("Advertising"));
    screen.reset();
    QCOMPARE(CurrentScreenCode, 0);
}

void TestTaxCategory::postTrimsTheKey()
{
    auto screen = openScreen();
    // Leading and trailing blanks are stripped on post, and no dialog appears: "  Taxidermy
    // supplies  " is stored as "Taxidermy supplies".
    postNewCategory(*screen, QStringLiteral("  Taxidermy supplies  "));
    QVERIFY(m_dialogs->shown().isEmpty());
    QCOMPARE(StoredCategories(), QStringList {QStringLiteral("Taxidermy supplies")});
}

void TestTaxCategory::blankKeyIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    // A null string and a string of three spaces must both count as blank.
    QTest::newRow("nothing") << QString();
    QTest::newRow("spaces only") << QStringLiteral("   ");
}

void TestTaxCategory::blankKeyIsRefused()
{
    QFETCH(QString, typed);
    auto screen = openScreen();
    postNewCategory(*screen, typed);
    QVERIFY(m_dialogs->shownEndingWith(QStringLiteral("Tax Category cannot be blank")));
    QVERIFY(screen->isVisible());
    // After the refusal the dataset stays in insert mode, so the typed row is not lost, and focus
    // returns to the grid's only column.
    QCOMPARE(DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY->State(), dsInsert);
    QCOMPARE(StoredCategories(), QStringList());
    QCOMPARE(screen->focusWidget(), screen->wwDBGrid_TaxCategory);
    QCOMPARE(screen->wwDBGrid_TaxCategory->currentIndex().column(), 0);
}

void TestTaxCategory::duplicateKeyIsRefused()
{
    InsertCategory(QStringLiteral("Shipping"));
    auto screen = openScreen();
    // The trailing blank is trimmed first, so "Shipping " collides with the stored "Shipping"; a
    // failure lists every dialog text joined by '|'.
    postNewCategory(*screen, QStringLiteral("Shipping "));
    QVERIFY2(
        m_dialogs->shownEndingWith(QStringLiteral("Duplicate key value")), qPrintable(m_dialogs->texts().join(u'|')));
    QVERIFY(screen->isVisible());
    QCOMPARE(StoredCategories(), QStringList {QStringLiteral("Shipping")});
}

void TestTaxCategory::navigatorFollowsTheRowCount()
{
    auto screen = openScreen();
    // With the table empty, Insert is offered but Delete and Edit are hidden.
    const TButtonSet browsing = screen->DBNavigator1->VisibleButtons();
    QVERIFY(browsing & nbInsert);
    QVERIFY(!(browsing & nbDelete));
    QVERIFY(!(browsing & nbEdit));

    screen->DBNavigator1->BtnClick(nbInsert);
    QVERIFY(screen->DBNavigator1->VisibleButtons() & nbPost);
    QCOMPARE(screen->qivStatus1->Caption(), QStringLiteral(" Database INSERT mode"));
    DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY->FieldByName(QStringLiteral("TAX_CATEGORY_KEY"))
        .SetAsString(QStringLiteral("Shipping"));
    screen->DBNavigator1->BtnClick(nbPost);
    const TButtonSet withRow = screen->DBNavigator1->VisibleButtons();
    QVERIFY(withRow & nbInsert);
    QVERIFY(withRow & nbDelete);
    QVERIFY(withRow & nbEdit);

    // The answer is queued before the click that raises the delete confirmation.
    m_dialogs->planAnswer(DialogService::Answer::Ok);
    screen->DBNavigator1->BtnClick(nbDelete);
    QCOMPARE(StoredCategories(), QStringList());
    // Deleting the only row must restore exactly the button set seen on the empty table.
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), browsing);
}

void TestTaxCategory::searchBoxSitsUnderTheColumnAndFindsTheRow()
{
    for (const char *key : {"Advertising", "Rent", "Shipping"})
        InsertCategory(QString::fromLatin1(key));
    auto screen = openScreen();
    TDataGrid *grid = screen->wwDBGrid_TaxCategory;
    IncrementalSearchBox *box = screen->wwIncrementalSearch_TaxCategory;
    // The box must start below the grid's last pixel row and not left of the grid, and the grid
    // must be centred in its parent within one pixel to allow for integer halving.
    QVERIFY(box->y() > grid->y() + grid->height() - 1);
    QVERIFY(box->x() >= grid->x());
    QVERIFY(qAbs((grid->x() + grid->width() / 2) - grid->parentWidget()->width() / 2) <= 1);

    // Among Advertising, Rent and Shipping, only Shipping starts with "Sh", so a successful Search
    // must make it the current row.
    box->setText(QStringLiteral("Sh"));
    QVERIFY(box->Search());
    QCOMPARE(DataModule_PLD->wwQuery_CONTROL_TAX_CATEGORY->FieldByName(QStringLiteral("TAX_CATEGORY_KEY")).AsString(),
        QStringLiteral("Shipping"));
}

// Saves a picture of the screen with a few rows when PELIDOR_SCREENSHOT_DIR names a folder.
void TestTaxCategory::screenshot()
{
    const QString folder = qEnvironmentVariable("PELIDOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("PELIDOR_SCREENSHOT_DIR not set");
    for (const char *key : {"Advertising", "Rent", "Shipping", "Taxidermy supplies"})
        InsertCategory(QString::fromLatin1(key));
    auto screen = openScreen();
    // The 200 ms wait lets pending layout and paint events run before the grab.
    QTest::qWait(200);
    QVERIFY(screen->grab().save(folder + QStringLiteral("/taxcategory.png")));
}

QTEST_MAIN(TestTaxCategory)
#include "tst_tax_category.moc"
