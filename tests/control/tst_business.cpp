/*
 * Drives the business control screen through its navigator, edit boxes, radio groups and buttons,
 * and checks both what the screen shows and what reaches the CONTROL_BUSINESS table. Each test,
 * and each data row, gets a fresh ReportFixture from init, which cleanup drops, so seeded rows and
 * planned dialog answers never carry over. The fixture's dialogs record every box shown and answer
 * them with the answers planned before the click. Stored values are read back with direct SQL on
 * the PLD_Data_Database connection, not through the screen's dataset, so a check sees only what
 * was posted. Tests that need a row seed it with InsertBusiness before the screen is opened.
 */
#include "../reports/ReportTestSupport.h"
#include "TestDatabase.h"

#include "control/ControlBusiness.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBRadioGroup.h"
#include "screens/HandleExcepts.h"
#include "trace/widgets/TqivStatus.h"

#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>

using namespace report_test;

namespace {

// Report number that the printout test registers with no routines of its own and then previews, so
// only the common heading is drawn.
constexpr int CustomerList = 8109;

// Reads one column of the first CONTROL_BUSINESS row. It returns an invalid QVariant when the
// query fails or the table has no row, and an unposted edit on the screen is never seen. The
// column name is pasted into the SQL as it stands.
QVariant StoredBusinessValue(const QString &column)
{
    QSqlQuery query(QSqlDatabase::database(PLD_Data_Database));
    if (!query.exec(QStringLiteral("SELECT %1 FROM CONTROL_BUSINESS").arg(column)) || !query.next())
        return {};
    return query.value(0);
}

// Gives -1 when the query yields no row, as a failed exec does, so a broken query cannot pass for
// an empty table.
int BusinessRowCount()
{
    QSqlQuery query(QSqlDatabase::database(PLD_Data_Database));
    query.exec(QStringLiteral("SELECT COUNT(*) FROM CONTROL_BUSINESS"));
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class TestBusiness : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigatorOffersInsertWhenEmptyAndDeleteEditWithTheRow();
    void blankNameIsRefused_data();
    void blankNameIsRefused();
    void salesTaxKeepsItsRangeAndShowsThreeDecimals_data();
    void salesTaxKeepsItsRangeAndShowsThreeDecimals();
    void salesTaxTypedBeyondItsRangeIsRefused();
    void salesTaxOptionStoresItsCode_data();
    void salesTaxOptionStoresItsCode();
    void printoutOptionChosenOnTheScreenHeadsReports_data();
    void printoutOptionChosenOnTheScreenHeadsReports();
    void letterheadBrowseChangesTheRowOnlyForAnotherFile();
    void screenCodeIsSetWhileOpenAndRestoredAfter();
    void popupMenuOffersNotePadAndCalendar();
    void closingWithAnUnpostedChangeAsksFirst();

private:
    std::unique_ptr<TForm_ControlBusiness> openScreen();
    void insertThroughScreen(TForm_ControlBusiness &screen, const QString &name);

    // Holds the shop and its scripted dialogs. It is rebuilt by init for every test and every data
    // row.
    std::unique_ptr<ReportFixture> m_fixture;
};

void TestBusiness::init()
{
    m_fixture = std::make_unique<ReportFixture>();
}

void TestBusiness::cleanup()
{
    m_fixture.reset();
}

// The screen is shown at once. The tests check the navigator's buttons and the dataset's state
// right after this returns.
std::unique_ptr<TForm_ControlBusiness> TestBusiness::openScreen()
{
    auto screen = std::make_unique<TForm_ControlBusiness>();
    screen->show();
    return screen;
}

// Starts an insert with the navigator, then types the name into DBEdit1 as keystrokes, so the text
// goes through the edit box itself. The row is left unposted in insert state. An empty name types
// nothing.
void TestBusiness::insertThroughScreen(TForm_ControlBusiness &screen, const QString &name)
{
    screen.DBNavigator1->BtnClick(nbInsert);
    screen.DBEdit1->setFocus();
    QTest::keyClicks(screen.DBEdit1, name);
}

// The navigator follows the table. With no row it offers only Insert. While inserting it offers
// Post and Cancel. Once the single row exists it offers Delete and Edit. The planned Ok answers
// the box the delete shows.
void TestBusiness::navigatorOffersInsertWhenEmptyAndDeleteEditWithTheRow()
{
    auto screen = openScreen();
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert));
    QCOMPARE(screen->qivStatus1->Caption(), QStringLiteral(" Database BROWSE mode"));

    insertThroughScreen(*screen, QStringLiteral("Feather and Fur"));
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbPost | nbCancel);
    QCOMPARE(screen->qivStatus1->Caption(), QStringLiteral(" Database INSERT mode"));
    screen->DBNavigator1->BtnClick(nbPost);
    QCOMPARE(BusinessRowCount(), 1);
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), nbDelete | nbEdit);

    m_fixture->dialogs.planAnswer(DialogService::Answer::Ok);
    screen->DBNavigator1->BtnClick(nbDelete);
    QCOMPARE(BusinessRowCount(), 0);
    QCOMPARE(screen->DBNavigator1->VisibleButtons(), TButtonSet(nbInsert));
}

void TestBusiness::blankNameIsRefused_data()
{
    // Both rows must be refused: spaces alone count as a blank name.
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing") << QString();
    QTest::newRow("spaces only") << QStringLiteral("    ");
}

void TestBusiness::blankNameIsRefused()
{
    QFETCH(QString, typed);
    auto screen = openScreen();
    insertThroughScreen(*screen, typed);
    // Focus is moved off the name box before Ok, so the check below shows that the refusal puts
    // focus back on DBEdit1.
    screen->findChild<DBEdit *>(QStringLiteral("DBEdit8"))->setFocus();
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);

    QVERIFY(m_fixture->dialogs.shownEndingWith(QStringLiteral("Business Name cannot be blank")));
    QVERIFY(screen->isVisible());
    // After the refusal the row is still in insert state, nothing is written, and the screen stays
    // open.
    QCOMPARE(DataModule_PLD->wwQuery_CONTROL_BUSINESS->State(), dsInsert);
    QCOMPARE(screen->focusWidget(), screen->DBEdit1);
    QCOMPARE(BusinessRowCount(), 0);
}

void TestBusiness::salesTaxKeepsItsRangeAndShowsThreeDecimals_data()
{
    // The same stored 7.25 must show with three decimals in whichever separator is current.
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("shown");
    QTest::newRow("point") << QStringLiteral(".") << QStringLiteral("7.250");
    QTest::newRow("comma") << QStringLiteral(",") << QStringLiteral("7,250");
}

void TestBusiness::salesTaxKeepsItsRangeAndShowsThreeDecimals()
{
    QFETCH(QString, separator);
    QFETCH(QString, shown);
    // DecimalCharacter is program-wide. The guard puts it back even when a check fails midway, so
    // later tests see the original separator.
    const QString previousSeparator = DecimalCharacter;
    DecimalCharacter = separator;
    const auto restore = qScopeGuard([&] { DecimalCharacter = previousSeparator; });
    InsertBusiness(BusinessRow());
    auto screen = openScreen();
    QCOMPARE(screen->DBEdit12->text(), shown);

    TDataSet &business = *DataModule_PLD->wwQuery_CONTROL_BUSINESS;
    business.Edit();
    TField &salesTax = business.FieldByName(QStringLiteral("BUSINESS_SALESTAX"));
    // The field's range is 0 to 999.999. Both 1000 and -0.001 throw at the field, before any post.
    // The upper bound itself is accepted and stored exactly.
    QVERIFY_THROWS_EXCEPTION(std::exception, salesTax.SetAsFloat(1000));
    QVERIFY_THROWS_EXCEPTION(std::exception, salesTax.SetAsFloat(-0.001));
    salesTax.SetAsFloat(999.999);
    business.Post();
    QCOMPARE(StoredBusinessValue(QStringLiteral("BUSINESS_SALESTAX")).toDouble(), 999.999);
}

// "1000" is neither cut to "100" nor stored: the field's range refuses it as the user
// leaves the box, and again if the row is posted with it.
void TestBusiness::salesTaxTypedBeyondItsRangeIsRefused()
{
    InsertBusiness(BusinessRow());
    auto screen = openScreen();
    // Focus changes only take hold in an active window, so the test waits for activation before
    // moving focus between the boxes.
    QApplication::setActiveWindow(screen.get());
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    const QString range = QStringLiteral("Value 1000 for field 'Sales Tax' is out of range (0 to 999.999).");
    screen->DBEdit12->setFocus(Qt::MouseFocusReason);
    // selectAll makes the typed text replace the shown 7.250, so the box holds exactly the four
    // typed characters.
    screen->DBEdit12->selectAll();
    QTest::keyClicks(screen->DBEdit12, QStringLiteral("1000"));
    QCOMPARE(screen->DBEdit12->text(), QStringLiteral("1000"));
    // Leaving the box with a mouse-reason focus change is what brings up the range box. QTRY_
    // waits, because the box and the return of focus may come only after pending events are
    // processed.
    screen->DBEdit1->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(m_fixture->dialogs.shown().size(), 1);
    QCOMPARE(m_fixture->dialogs.lastText(), range);
    QTRY_VERIFY(screen->DBEdit12->hasFocus());
    TDataSet &business = *DataModule_PLD->wwQuery_CONTROL_BUSINESS;
    // The field still holds 7.25: the refused text never reached the record.
    QCOMPARE(business.FieldByName(QStringLiteral("BUSINESS_SALESTAX")).AsFloat(), 7.25);

    m_fixture->dialogs.clear();
    // Post throws from the navigator here. Passing the exception to HandleExcepts is what turns it
    // into a box, so the test does the same in order to read its text.
    try {
        screen->DBNavigator1->BtnClick(nbPost);
    } catch (const std::exception &refusal) {
        HandleExcepts(refusal);
    }
    QVERIFY2(m_fixture->dialogs.shownEndingWith(range), qPrintable(m_fixture->dialogs.texts().join(u'|')));
    QCOMPARE(business.State(), dsEdit);
    // Cancel drops the edit. The table keeps 7.25 and the box shows it again with three decimals.
    screen->DBNavigator1->BtnClick(nbCancel);
    QCOMPARE(StoredBusinessValue(QStringLiteral("BUSINESS_SALESTAX")).toDouble(), 7.25);
    QCOMPARE(screen->DBEdit12->text(), QStringLiteral("7.250"));
}

void TestBusiness::salesTaxOptionStoresItsCode_data()
{
    // The radio button's index maps to the stored code: 0 to NONE, 1 to STATE, 2 to ALL.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("stored");
    QTest::newRow("No sales tax") << 0 << QStringLiteral("NONE");
    QTest::newRow("Within state") << 1 << QStringLiteral("STATE");
    QTest::newRow("All customers") << 2 << QStringLiteral("ALL");
}

void TestBusiness::salesTaxOptionStoresItsCode()
{
    QFETCH(int, button);
    QFETCH(QString, stored);
    BusinessRow row;
    InsertBusiness(row);
    {
        QSqlQuery clear(QSqlDatabase::database(PLD_Data_Database));
        QVERIFY(clear.exec(QStringLiteral("UPDATE CONTROL_BUSINESS SET BUSINESS_OPTION_SALESTAX = NULL")));
    }
    auto screen = openScreen();
    QCOMPARE(screen->DBRadioGroup_SalesTaxOptions->ItemIndex(), -1);
    QTest::mouseClick(screen->DBRadioGroup_SalesTaxOptions->Button(button), Qt::LeftButton);
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);

    // Ok posts and closes, so the screen is hidden and the code is already in the table.
    QVERIFY(!screen->isVisible());
    QCOMPARE(StoredBusinessValue(QStringLiteral("BUSINESS_OPTION_SALESTAX")).toString(), stored);
}

void TestBusiness::printoutOptionChosenOnTheScreenHeadsReports_data()
{
    QTest::addColumn<int>("button");
    // addressBlock says whether page 1 carries the business name and phone. pictureWarning says
    // whether the missing picture file is reported in a box.
    QTest::addColumn<bool>("addressBlock");
    QTest::addColumn<bool>("pictureWarning");
    QTest::newRow("Use this information") << 0 << true << false;
    QTest::newRow("Graphics file header, file missing") << 1 << false << true;
    QTest::newRow("Your own letterhead") << 2 << false << false;
}

void TestBusiness::printoutOptionChosenOnTheScreenHeadsReports()
{
    QFETCH(int, button);
    QFETCH(bool, addressBlock);
    QFETCH(bool, pictureWarning);
    BusinessRow row;
    // The stored option always differs from the button clicked, so every click is a change. Row 0
    // starts from "Your own letterhead". The others start from "Use this information".
    row.printoutOption = QStringLiteral("Use this information");
    if (button == 0)
        row.printoutOption = QStringLiteral("Your own letterhead");
    // This file is never created, so the graphics-header row finds it missing.
    row.graphicFile = m_fixture->home->path() + QStringLiteral("missing.bmp");
    InsertBusiness(row);
    {
        // The screen lives only in this block, so it is destroyed after Ok and before the report
        // is previewed.
        auto screen = openScreen();
        QTest::mouseClick(screen->PrintoutOptionRadioGroup->Button(button), Qt::LeftButton);
        QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);
    }
    // The stored text is the caption of the button clicked.
    QCOMPARE(StoredBusinessValue(QStringLiteral("BUSINESS_OPTION_PRINTOUT")).toString(),
        QStringList({"Use this information", "Graphics file header", "Your own letterhead"}).at(button));

    // The customer list's common routines alone: its own read the list's screen.
    m_fixture->reportModule->RegisterReport(CustomerList, {});
    const ReportDocument document = m_fixture->Preview(CustomerList);
    // The name and the phone line appear on page 1 only for the first option.
    QCOMPARE(document.PageTexts(1).contains(row.name), addressBlock);
    QCOMPARE(document.PageTexts(1).contains(QStringLiteral("Phone:  406-555-0101")), addressBlock);
    const bool warned = m_fixture->dialogs.texts().contains(
        QStringLiteral("Load a valid Graphics file name in the \"Control|Business\" screen"));
    QCOMPARE(warned, pictureWarning);
    // With the user's own letterhead, the first text item on page 1 must start at least 1.5 below
    // the top of ReportFixture::Unprintable, less 0.005 allowed for rounding. For example, with a
    // top of 0.5, any y from 1.995 up passes.
    if (button == 2) {
        const std::vector<ReportTextRecord> items = PageTextItems(document, 1);
        QVERIFY(!items.empty());
        QVERIFY(items.front().y >= ReportFixture::Unprintable.top() + 1.5 - 0.005);
    }
}

void TestBusiness::letterheadBrowseChangesTheRowOnlyForAnotherFile()
{
    const QString first = m_fixture->home->path() + QStringLiteral("first.bmp");
    const QString second = m_fixture->home->path() + QStringLiteral("second.jpg");
    // Opening each file for writing creates it empty, so the browse picks files that exist. Each
    // file closes as its loop turn ends.
    for (const QString &file : {first, second}) {
        QFile picture(file);
        QVERIFY(picture.open(QIODevice::WriteOnly));
    }
    BusinessRow row;
    row.graphicFile = first;
    InsertBusiness(row);
    auto screen = openScreen();
    TDataSet &business = *DataModule_PLD->wwQuery_CONTROL_BUSINESS;

    // Choosing the file already stored starts no edit, and the dataset stays in browse.
    m_fixture->dialogs.planPath(first);
    screen->SpeedButton1Click();
    QCOMPARE(business.State(), dsBrowse);

    // Another file puts the dataset in edit and fills both the field and the box. The table keeps
    // the first name until a post.
    m_fixture->dialogs.planPath(second);
    screen->SpeedButton1Click();
    QCOMPARE(business.State(), dsEdit);
    QCOMPARE(business.FieldByName(QStringLiteral("BUSINESS_GRAPHICFILENAME")).AsString(), second);
    QCOMPARE(screen->DBEdit11->text(), second);
    QCOMPARE(StoredBusinessValue(QStringLiteral("BUSINESS_GRAPHICFILENAME")).toString(), first); // not yet posted
}

void TestBusiness::screenCodeIsSetWhileOpenAndRestoredAfter()
{
    // The code is set to 0 first, so its return to 0 after the screen closes can be told apart.
    // While the screen is open the code is 1500 and the query can be modified. Once the screen is
    // destroyed the query is closed.
    CurrentScreenCode = 0;
    {
        auto screen = openScreen();
        QCOMPARE(CurrentScreenCode, 1500);
        QVERIFY(DataModule_PLD->wwQuery_CONTROL_BUSINESS->CanModify());
    }
    QCOMPARE(CurrentScreenCode, 0);
    QVERIFY(!DataModule_PLD->wwQuery_CONTROL_BUSINESS->Active());
}

void TestBusiness::popupMenuOffersNotePadAndCalendar()
{
    auto screen = openScreen();
    QStringList entries;
    // Collects the actions of every child menu. Exactly these two entries must be found, in this
    // order.
    for (const QMenu *menu : screen->findChildren<QMenu *>())
        for (const QAction *action : menu->actions())
            entries << action->text();
    QCOMPARE(entries, (QStringList {QStringLiteral("Note Pad..."), QStringLiteral("Calendar...")}));
}

void TestBusiness::closingWithAnUnpostedChangeAsksFirst()
{
    auto screen = openScreen();
    insertThroughScreen(*screen, QStringLiteral("Feather and Fur"));

    // Cancel on the close question keeps the screen and its unposted insert.
    m_fixture->dialogs.planAnswer(DialogService::Answer::Cancel);
    QTest::mouseClick(screen->Buttons.CloseBtn, Qt::LeftButton);
    QCOMPARE(
        m_fixture->dialogs.lastText(), QStringLiteral("Are you sure you want to close without posting data entry?"));
    QVERIFY(screen->isVisible());
    QCOMPARE(DataModule_PLD->wwQuery_CONTROL_BUSINESS->State(), dsInsert);

    m_fixture->dialogs.planAnswer(DialogService::Answer::Ok);
    QTest::mouseClick(screen->Buttons.CloseBtn, Qt::LeftButton);
    QVERIFY(!screen->isVisible());
    // The row count is taken only after the screen is destroyed, so a post made while it is torn
    // down would be counted.
    screen.reset();
    QCOMPARE(BusinessRowCount(), 0);
}

QTEST_MAIN(TestBusiness)
#include "tst_business.moc"
