// The Customer Payment screen on a real customer: the spread grid with its footers and
// quick settings, the check of the amount, "&Ok" and "&Print" applying all or nothing,
// and the balance handed back to the Customer screen.
#include "../reports/ReportTestSupport.h"
#include "RefusingTrigger.h"
#include "TestSql.h"

#include "platform/DBComboBox.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DataGrid.h"
#include "records/Customer.h"
#include "records/CustomerBalance.h"
#include "records/CustomerPayment.h"
#include "reports/ReportCodes.h"
#include "screens/LocaleValues.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace test_sql;
using report_test::ScriptedReportOutput;

namespace {

// Key of the single customer that every seeded project and payment in these tests belongs to.
constexpr int Customer = 7;

// QVERIFY in a void helper only returns from the helper on failure. The test is marked failed, but
// the caller goes on running.
void seedCustomer(double balance)
{
    QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                                "CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_S_USE_FLAG) VALUES (?, ?, ?, ?, '0')"),
        {Customer, QStringLiteral("Olson"), QStringLiteral("Ann"), balance}));
}

// A negative base stands for "use the outstanding amount". For example, seedProject(1, 100.05)
// stores a base rate of 100.05, an outstanding balance of 100.05 and nothing paid.
void seedProject(int key, double outstanding, double base = -1)
{
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                                "PROJECT_BASE_RATE, PROJECT_BALANCE_PAY, PROJECT_BALANCE_OUTSTANDING) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {Customer, key, QStringLiteral("Mallard"), QStringLiteral("Flying"), QStringLiteral("Standing"),
            base < 0 ? outstanding : base, 0.0, outstanding}));
}

// The column name is spliced into the SQL with arg, while the key is bound. When no row is found
// the test is failed, and the invalid value then reads as 0.0.
double projectColumn(int project, const QString &column)
{
    const QVariant value
        = Scalar(QStringLiteral("SELECT %1 FROM PROJECT WHERE PROJECT_KEY = ?").arg(column), {project});
    if (!value.isValid())
        QTest::qFail("project column not readable", __FILE__, __LINE__);
    return value.toDouble();
}

// Reads the customer's balance straight from the table, as the screen left it in the database.
double storedCustomerBalance()
{
    const QVariant value = Scalar(
        QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {Customer});
    if (!value.isValid())
        QTest::qFail("customer balance not readable", __FILE__, __LINE__);
    return value.toDouble();
}

// Counts every PROJECT_PAYMENT row, with no filter. The tests compare this to exact numbers, so
// they need the table empty when each test starts.
int paymentRows()
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT"));
}

// Gives the apply amounts of the payment table's lines, in line order, which is the project order
// the grid shows.
QList<double> applyAmounts()
{
    QList<double> amounts;
    for (const TCustomerPaymentLine &line : CustomerPaymentTable().Lines())
        amounts << line.applyAmount;
    return amounts;
}

// The old text is cleared and the new text is typed key by key, so the edit's mask filters it as
// it would a user's typing. editingFinished is emitted by hand because focus never leaves the
// edit, and it is what reformats the amount, for example "12.5" to "12.50".
void typeAmount(TForm_CustomerPayment &screen, const QString &text)
{
    screen.wwDBEdit_Amt->selectAll();
    screen.wwDBEdit_Amt->clear();
    QTest::keyClicks(screen.wwDBEdit_Amt, text);
    screen.wwDBEdit_Amt->editingFinished();
}

} // namespace

class TestCustomerPaymentScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheCustomersProjects();
    void applyAllThenPrintAppliesAndPrintsEveryMark();
    void halfAllCutsAndClearAllEmpties();
    void differentAmountAppliesNothing();
    void answeringNoAppliesNothing();
    void refusedRowKeepsTheEnteredAmounts();
    void typedApplyAmountAndMarksAreCounted();
    void amountIsShownWithTwoDecimals();
    void commaLocaleShowsCommasAndWritesPoints();
    void paymentButtonHandsTheBalanceBack();

private:
    std::unique_ptr<TForm_Customer> openCustomer();
    std::unique_ptr<TForm_CustomerPayment> openPayment();
    void seedHundredFiftyZero();

    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TReportModule_PLD> m_reports;
    std::unique_ptr<ScriptedReportOutput> m_output;
    std::unique_ptr<TForm_Customer> m_customer;
    // The keys and address lines the receipt callback saw, and how many times it ran. init resets
    // all three, so each test sees only its own prints.
    QStringList m_printedKeys;
    QStringList m_printedAddress;
    int m_receiptRuns = 0;
};

void TestCustomerPaymentScreen::init()
{
    // The main window dresses the program for the locale before any screen opens.
    ApplyLocale(QLocale(QStringLiteral("en_US")));
    // ApplyLocale comes first, so every screen a test opens formats numbers for en_US unless the
    // test switches locale itself.
    m_shop = std::make_unique<ShopFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_reports = std::make_unique<TReportModule_PLD>();
    m_output = std::make_unique<ScriptedReportOutput>();
    m_printedKeys.clear();
    m_printedAddress.clear();
    // Cleared so that any address the receipt later records must have been set during this test.
    CustomerAddressLines.clear();
    m_receiptRuns = 0;
    // The receipt document is the report module's; here it only notes what it was given.
    m_reports->RegisterReport(ReportCode_CustomerReceipt, {.print = [this](ReportEngine &) {
        ++m_receiptRuns;
        m_printedKeys = ReportModule_PLD->SelectedProjectKeys;
        m_printedAddress = CustomerAddressLines;
    }});
    // A balance of 150 equals the 100 + 50 + 0 of seedHundredFiftyZero, and the 10 to 50 of the
    // refusal test.
    seedCustomer(150);
}

void TestCustomerPaymentScreen::cleanup()
{
    // The screens go before the report module, the dialogs and the shop fixture. The static
    // PaymentScreen is cleared so that what one test installs is not carried into the next.
    m_customer.reset();
    TForm_Customer::PaymentScreen = nullptr;
    m_output.reset();
    m_reports.reset();
    m_dialogs.reset();
    m_shop.reset();
}

std::unique_ptr<TForm_Customer> TestCustomerPaymentScreen::openCustomer()
{
    auto screen = std::make_unique<TForm_Customer>();
    screen->show();
    return screen;
}

// The payment screen is built on the customer screen, which is opened only once per test and kept
// in m_customer for later checks.
std::unique_ptr<TForm_CustomerPayment> TestCustomerPaymentScreen::openPayment()
{
    if (!m_customer)
        m_customer = openCustomer();
    auto screen = std::make_unique<TForm_CustomerPayment>(m_customer.get());
    screen->show();
    return screen;
}

void TestCustomerPaymentScreen::seedHundredFiftyZero()
{
    // Projects of 100, 50 and 0 outstanding, 150 in all, which matches the customer's seeded
    // balance.
    seedProject(1, 100.00);
    seedProject(2, 50.00);
    seedProject(3, 0.00);
}

void TestCustomerPaymentScreen::opensOnTheCustomersProjects()
{
    seedHundredFiftyZero();
    auto screen = openPayment();
    // Opening the screen sets screen code 2100 and the receipt report code, and points the global
    // Form_CustomerPayment at the screen.
    QCOMPARE(CurrentScreenCode, 2100);
    QCOMPARE(CurrentReportCode, int(ReportCode_CustomerReceipt));
    QCOMPARE(Form_CustomerPayment, screen.get());
    QCOMPARE(screen->windowTitle(), QStringLiteral("Customer Payment"));
    TDataGrid *grid = screen->wwDBGrid_CustomerPayment;
    QCOMPARE(grid->ColumnCount(), 5);
    QStringList titles;
    for (int column = 0; column < grid->ColumnCount(); ++column)
        titles << grid->ColumnField(column)->DisplayLabel();
    QCOMPARE(titles, (QStringList {"Project", "Total Amt", "Outstanding Amt", "Apply Amt", "Receipt"}));
    // The first three columns stay fixed, so they remain in view when the grid is scrolled
    // sideways.
    QCOMPARE(grid->FixedCols(), 3);
    QCOMPARE(grid->FooterText(QStringLiteral("ProjectTotal")), QStringLiteral("150.00"));
    QCOMPARE(grid->FooterText(QStringLiteral("ProjectOutstanding")), QStringLiteral("150.00"));
    QCOMPARE(grid->FooterText(QStringLiteral("ProjectApplyAmt")), QStringLiteral("0.00"));
    // The apply footer shows 0.00 in red while nothing is applied.
    QCOMPARE(grid->FooterColor(QStringLiteral("ProjectApplyAmt")), QColor(Qt::red));
    QCOMPARE(screen->wwDBEdit_Amt->text(), QStringLiteral("0.00"));
    QCOMPARE(screen->wwDBEdit_Description->text(), QStringLiteral("Customer Payment"));
    // The payment date is expected within two minutes of the program clock, to allow for slow test
    // runs.
    QVERIFY(qAbs(screen->wwDBDateTimePicker_Payment->DateTime().secsTo(ProgramNow())) < 120);
    // Print stays disabled until at least one receipt mark is set.
    QVERIFY(!screen->PrintBtn->isEnabled());
    QStringList methods;
    for (int i = 0; i < screen->wwDBComboBox_Method->count(); ++i)
        methods << screen->wwDBComboBox_Method->itemText(i);
    QCOMPARE(methods, (QStringList {"Amex", "Cash", "Check", "Discover", "Mastercard", "Visa"}));
    // The method box is editable, so a method outside the list can be typed.
    QVERIFY(screen->wwDBComboBox_Method->isEditable());
}

void TestCustomerPaymentScreen::applyAllThenPrintAppliesAndPrintsEveryMark()
{
    seedHundredFiftyZero();
    auto screen = openPayment();
    QTest::mouseClick(screen->Button_ApplyAll, Qt::LeftButton);
    QCOMPARE(applyAmounts(), (QList<double> {100.00, 50.00, 0.00}));
    QCOMPARE(screen->wwDBGrid_CustomerPayment->FooterText(QStringLiteral("ProjectApplyAmt")), QStringLiteral("150.00"));
    // Apply All marks all three projects, including the one with nothing outstanding, which gives
    // a receipt count of 3.
    QCOMPARE(screen->ReceiptCount(), 3);
    QVERIFY(screen->PrintBtn->isEnabled());

    typeAmount(*screen, QStringLiteral("150"));
    screen->wwDBComboBox_Method->setCurrentText(QStringLiteral("Check"));
    m_dialogs->planAnswer(DialogService::Answer::Yes);
    QTest::mouseClick(screen->PrintBtn, Qt::LeftButton);

    QVERIFY2(m_dialogs->texts() == QStringList {AboutToPostMessage}, qPrintable(m_dialogs->texts().join(u'|')));
    // Only two payment rows are written: project 3 had 0.00 applied. Both carry the method
    // "Check", and the customer's balance drops from 150 to 0.
    QCOMPARE(paymentRows(), 2);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT WHERE EXPAND_CHAR10 = 'Check'")), 2);
    QCOMPARE(projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 0.0);
    QCOMPARE(projectColumn(2, QStringLiteral("PROJECT_BALANCE_PAY")), 50.0);
    QCOMPARE(storedCustomerBalance(), 0.0);
    QCOMPARE(m_receiptRuns, 1);
    // The receipt still lists all three marked projects, including the one with nothing paid.
    QCOMPARE(m_printedKeys, (QStringList {"1", "2", "3"}));
    QCOMPARE(m_printedAddress.value(0), QStringLiteral("Ann Olson"));
    // The screen stays, ready for the next payment.
    QVERIFY(screen->isVisible());
    // After posting, the amount, the apply amounts and the totals go back to zero, and the project
    // query is back on project 1.
    QCOMPARE(screen->wwDBEdit_Amt->text(), QStringLiteral("0.00"));
    QVERIFY(!screen->PrintBtn->isEnabled());
    QCOMPARE(screen->ApplyTotal(), 0.0);
    QCOMPARE(applyAmounts(), (QList<double> {0.0, 0.0, 0.0}));
    QCOMPARE(
        screen->wwDBGrid_CustomerPayment->FooterText(QStringLiteral("ProjectOutstanding")), QStringLiteral("0.00"));
    QCOMPARE(DataModule_PLD->wwQuery_PROJECT->FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger(), 1);

    screen.reset();
    // Closing the screen leaves the new balance, 0, for the Customer screen.
    QCOMPARE(PendingCustomerBalance, 0.0);
}

void TestCustomerPaymentScreen::halfAllCutsAndClearAllEmpties()
{
    seedProject(1, 100.05);
    seedProject(2, 20.00);
    auto screen = openPayment();
    QTest::mouseClick(screen->Button_50All, Qt::LeftButton);
    // Half of 100.05 is 50.025. It is shown as 50.02, cut rather than rounded up, and with 10.00
    // the footer reads 60.02.
    QCOMPARE(applyAmounts(), (QList<double> {50.02, 10.00}));
    QCOMPARE(screen->wwDBGrid_CustomerPayment->FooterText(QStringLiteral("ProjectApplyAmt")), QStringLiteral("60.02"));
    QTest::mouseClick(screen->Button_ClearAll, Qt::LeftButton);
    QCOMPARE(applyAmounts(), (QList<double> {0.0, 0.0}));
    // Clear All also removes every receipt mark, which disables Print again.
    QCOMPARE(screen->ReceiptCount(), 0);
    QVERIFY(!screen->PrintBtn->isEnabled());
    QCOMPARE(screen->wwDBGrid_CustomerPayment->FooterText(QStringLiteral("ProjectApplyAmt")), QStringLiteral("0.00"));
}

void TestCustomerPaymentScreen::differentAmountAppliesNothing()
{
    seedHundredFiftyZero();
    auto screen = openPayment();
    QTest::mouseClick(screen->Button_ApplyAll, Qt::LeftButton);
    typeAmount(*screen, QStringLiteral("140"));
    // Focus is moved to Close first, so the check can be seen putting focus back on the amount
    // edit.
    screen->Buttons.CloseBtn->setFocus();
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);

    // A typed 140 against an applied 150 gives only the mismatch message. Nothing is written, and
    // the applied amounts stay.
    QVERIFY2(m_dialogs->texts() == QStringList {ApplyTotalDiffersMessage}, qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(paymentRows(), 0);
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->focusWidget(), screen->wwDBEdit_Amt);
    QCOMPARE(applyAmounts(), (QList<double> {100.00, 50.00, 0.00}));
}

void TestCustomerPaymentScreen::answeringNoAppliesNothing()
{
    seedHundredFiftyZero();
    auto screen = openPayment();
    QTest::mouseClick(screen->Button_ApplyAll, Qt::LeftButton);
    typeAmount(*screen, QStringLiteral("150"));
    m_dialogs->planAnswer(DialogService::Answer::No);
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);
    QVERIFY2(m_dialogs->texts() == QStringList {AboutToPostMessage}, qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(paymentRows(), 0);
    QVERIFY(screen->isVisible());
    // Answering No to the confirmation leaves the database as it was and the screen open.
    QCOMPARE(projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 100.0);
}

void TestCustomerPaymentScreen::refusedRowKeepsTheEnteredAmounts()
{
    for (int key = 1; key <= 5; ++key)
        seedProject(key, 10.0 * key);
    // The database refuses the payment insert for project 3, the third of five. All payments must
    // then be undone, including the two written before it.
    RefuseInsertsOf(*m_shop->db, QStringLiteral("PROJECT_PAYMENT"), QStringLiteral("PROJECT_KEY"), QStringLiteral("3"));
    auto screen = openPayment();
    QTest::mouseClick(screen->Button_ApplyAll, Qt::LeftButton);
    typeAmount(*screen, QStringLiteral("150"));
    m_dialogs->planAnswer(DialogService::Answer::Yes);
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);

    // Told why, in the error box.
    QCOMPARE(m_dialogs->texts().value(0), AboutToPostMessage);
    QCOMPARE(int(m_dialogs->shown().value(1).kind), int(DialogService::Kind::Error));
    QVERIFY2(
        m_dialogs->texts().value(1).contains(QStringLiteral("row refused")), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(paymentRows(), 0);
    for (int key = 1; key <= 5; ++key)
        QCOMPARE(projectColumn(key, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 10.0 * key);
    QCOMPARE(storedCustomerBalance(), 150.0);
    QVERIFY(screen->isVisible());
    QCOMPARE(applyAmounts(), (QList<double> {10, 20, 30, 40, 50}));
    QCOMPARE(screen->wwDBEdit_Amt->text(), QStringLiteral("150.00"));
    QCOMPARE(screen->wwDBGrid_CustomerPayment->FooterText(QStringLiteral("ProjectApplyAmt")), QStringLiteral("150.00"));
}

void TestCustomerPaymentScreen::typedApplyAmountAndMarksAreCounted()
{
    seedHundredFiftyZero();
    auto screen = openPayment();
    TDataSet &table = *DataModule_PLD->wwTable_ASCII_CUSTOMER_PAYMENT;
    TDataGrid *grid = screen->wwDBGrid_CustomerPayment;
    const QModelIndex amount = grid->model()->index(1, grid->FieldColumn(QStringLiteral("ProjectApplyAmt")));
    // Editing row 1 of the grid, the second project, through the model must post the change at
    // once. The table is back in browse state on record 2, since RecNo counts from 1.
    QVERIFY(grid->model()->setData(amount, QStringLiteral("12.5"), Qt::EditRole));
    QTRY_COMPARE(grid->FooterText(QStringLiteral("ProjectApplyAmt")), QStringLiteral("12.50"));
    QCOMPARE(table.State(), dsBrowse);
    QCOMPARE(table.RecNo(), 2);

    table.First();
    table.Edit();
    table.FieldByName(QStringLiteral("ProjectApplyFlag")).SetAsString(QStringLiteral("1"));
    // The grid's field-changed handler is called by hand, as it would be for a ticked box.
    screen->wwDBGrid_CustomerPaymentFieldChanged(&table.FieldByName(QStringLiteral("ProjectApplyFlag")));
    QCOMPARE(screen->ReceiptCount(), 1);
    QVERIFY(screen->PrintBtn->isEnabled());
    table.FieldByName(QStringLiteral("ProjectApplyFlag")).SetAsString(QStringLiteral("0"));
    screen->wwDBGrid_CustomerPaymentFieldChanged(&table.FieldByName(QStringLiteral("ProjectApplyFlag")));
    // Two calls for the one change back to "0" must still leave the count at 0, not below it.
    screen->wwDBGrid_CustomerPaymentFieldChanged(&table.FieldByName(QStringLiteral("ProjectApplyFlag")));
    QCOMPARE(screen->ReceiptCount(), 0);
    QVERIFY(!screen->PrintBtn->isEnabled());
    table.Post();
}

void TestCustomerPaymentScreen::amountIsShownWithTwoDecimals()
{
    seedHundredFiftyZero();
    auto screen = openPayment();
    typeAmount(*screen, QStringLiteral("12.5"));
    QCOMPARE(screen->wwDBEdit_Amt->text(), QStringLiteral("12.50"));
    // The mask keeps letters out; text set otherwise is refused when the edit is left.
    QTest::keyClicks(screen->wwDBEdit_Amt, QStringLiteral("x"));
    QCOMPARE(screen->wwDBEdit_Amt->text(), QStringLiteral("12.50"));
    // setText bypasses the mask, so the malformed text reaches the exit handler, which refuses it
    // with an exception.
    screen->wwDBEdit_Amt->setText(QStringLiteral("1.2.3"));
    QVERIFY_THROWS_EXCEPTION(std::exception, screen->wwDBEdit_AmtExit());
}

void TestCustomerPaymentScreen::commaLocaleShowsCommasAndWritesPoints()
{
    ApplyLocale(QLocale(QStringLiteral("de_DE")));
    seedProject(1, 100.05);
    seedProject(2, 20.00);
    auto screen = openPayment();
    // The amount opens as "0,00" in the German locale.
    QCOMPARE(screen->wwDBEdit_Amt->text(), QStringLiteral("0,00"));
    QTest::mouseClick(screen->Button_50All, Qt::LeftButton);
    // Shown with commas: the applied 50,02 + 10,00 gives 60,02, and the outstanding 100,05 + 20,00
    // gives 120,05.
    QCOMPARE(screen->wwDBGrid_CustomerPayment->FooterText(QStringLiteral("ProjectApplyAmt")), QStringLiteral("60,02"));
    QCOMPARE(
        screen->wwDBGrid_CustomerPayment->FooterText(QStringLiteral("ProjectOutstanding")), QStringLiteral("120,05"));
    TDataSet &table = *DataModule_PLD->wwTable_ASCII_CUSTOMER_PAYMENT;
    table.First();
    QCOMPARE(table.FieldByName(QStringLiteral("ProjectApplyAmt")).DisplayText(), QStringLiteral("50,02"));
    // The file keeps points, so what is read back is what was shown.
    QFile file(ProgramDataPath + QStringLiteral("CUSTPAYTABLE.TXT"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The line holds the project key, total, outstanding and apply amount, each padded to ten
    // characters, then the receipt flag 1 and CRLF.
    QCOMPARE(file.readLine(), QByteArray("1       100.05    100.05    50.02     1\r\n"));
    file.close();

    // A comma amount typed by the user must be read as 60.02, matching the applied total.
    typeAmount(*screen, QStringLiteral("60,02"));
    QCOMPARE(screen->wwDBEdit_Amt->text(), QStringLiteral("60,02"));
    m_dialogs->planAnswer(DialogService::Answer::Yes);
    QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);
    QVERIFY2(m_dialogs->texts() == QStringList {AboutToPostMessage}, qPrintable(m_dialogs->texts().join(u'|')));
    // Compared in cents, to avoid floating-point error. Project 1 is left with 100.05 - 50.02 =
    // 50.03 outstanding, and project 2 has 10.00 paid.
    QCOMPARE(qRound64(projectColumn(1, QStringLiteral("PROJECT_BALANCE_OUTSTANDING")) * 100), 5003);
    QCOMPARE(qRound64(projectColumn(2, QStringLiteral("PROJECT_BALANCE_PAY")) * 100), 1000);
}

void TestCustomerPaymentScreen::paymentButtonHandsTheBalanceBack()
{
    seedProject(1, 100.00);
    seedProject(2, 50.00);
    seedProject(3, 30.00);
    seedProject(4, 20.00);
    // The balance is set to 200 to match the four projects: 100 + 50 + 30 + 20.
    QVERIFY(Exec(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_BALANCE_OUTSTANDING = 200")));
    InstallCustomerPaymentScreen();
    m_customer = openCustomer();
    QVERIFY(m_customer->BitBtn_Payment->isEnabled());
    bool applied = false;
    // Queued on a zero timer, so it runs from the event loop once the click below has opened the
    // payment screen. applied records whether the screen was gone or hidden after Ok.
    QTimer::singleShot(0, this, [&] {
        TForm_CustomerPayment *screen = Form_CustomerPayment;
        QVERIFY(screen);
        // Half of each project is 50 + 25 + 15 + 10 = 100, which the typed amount matches, so a
        // payment row is written for all four.
        QTest::mouseClick(screen->Button_50All, Qt::LeftButton);
        typeAmount(*screen, QStringLiteral("100"));
        m_dialogs->planAnswer(DialogService::Answer::Yes);
        QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);
        applied = !Form_CustomerPayment || !screen->isVisible();
    });
    QTest::mouseClick(m_customer->BitBtn_Payment, Qt::LeftButton);

    QVERIFY(applied);
    QCOMPARE(Form_CustomerPayment, nullptr);
    QCOMPARE(paymentRows(), 4);
    QCOMPARE(CurrentScreenCode, 2000);
    // The Customer screen is back on screen code 2000. It holds 200 - 100 = 100 as the pending
    // balance, in the stored row and in its own customer query.
    QCOMPARE(PendingCustomerBalance, 100.0);
    QCOMPARE(storedCustomerBalance(), 100.0);
    QCOMPARE(
        DataModule_PLD->wwQuery_CUSTOMER->FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).AsFloat(), 100.0);
}

QTEST_MAIN(TestCustomerPaymentScreen)
#include "tst_customer_payment_screen.moc"
