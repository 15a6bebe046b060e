// The project's "Payment" page in a plain host with the project open: the grid and its
// editors, the defaults of a new payment, the blank-amount refusal, the project's totals
// after every post and delete, and the receipt printed from the page.
#include "../reports/ReportTestSupport.h"
#include "TestSql.h"

#include "data/CustomerPayment.h"
#include "platform/DataGrid.h"
#include "records/ProjectPaymentPage.h"
#include "reports/ReportCodes.h"
#include "screens/LocaleValues.h"
#include "trace/Abort.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <QtTest>

using namespace test_sql;
using report_test::ScriptedReportOutput;

namespace {

// Keys of the one customer and one project that init inserts before each test; the SQL helpers,
// addPayment and the page's rows all refer to these two.
constexpr int Customer = 7;
constexpr int Project = 12;

// Reads the stored value straight from the database, not from the page's datasets. The column name
// is pasted into the SQL, so pass only a known column. QTest::qFail only records the failure; the
// function still returns, and an invalid value converts to 0.
double projectColumn(const QString &column)
{
    const QVariant value
        = Scalar(QStringLiteral("SELECT %1 FROM PROJECT WHERE PROJECT_KEY = ?").arg(column), {Project});
    if (!value.isValid())
        QTest::qFail("project column not readable", __FILE__, __LINE__);
    return value.toDouble();
}

// Like projectColumn, read from the database, so it shows what the page's posts and deletes wrote
// to the customer row.
double customerBalance()
{
    const QVariant value = Scalar(
        QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {Customer});
    if (!value.isValid())
        QTest::qFail("customer balance not readable", __FILE__, __LINE__);
    return value.toDouble();
}

// The page's payment query in the data module, which every test appends to, posts and deletes
// through.
TDataSet &Payments()
{
    return *DataModule_PLD->wwQuery_PROJECT_PAYMENT;
}

// What the project screen gives the page: a window with the page and a "&Print" button.
struct Host
{
    // The Print button is added before EnteringTabSheet. The tests expect its tooltip and enabled
    // state to be set by the page, since the host only gives it a caption.
    Host()
    {
        auto *layout = new QVBoxLayout(&window);
        page = CreateProjectDetailPage(TProjectPage::Payment, &window);
        layout->addWidget(page);
        print = new QPushButton(QStringLiteral("&Print"), &window);
        layout->addWidget(print);
        window.resize(600, 300);
        window.show();
        page->EnteringTabSheet();
    }
    // Closes the payment query so the next test's Host reopens it against freshly inserted rows.
    ~Host() { DataModule_PLD->wwQueryClose(Payments()); }

    // The cast relies on CreateProjectDetailPage returning a TProjectPaymentPage when asked for
    // TProjectPage::Payment.
    TProjectPaymentPage &paymentPage() { return *static_cast<TProjectPaymentPage *>(page); }

    // The layout, page and button are all parented to this dialog, which owns them and deletes
    // them with the Host.
    QDialog window;
    TProjectDetailPage *page = nullptr;
    QPushButton *print = nullptr;
};

} // namespace

class TestProjectPaymentPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridShowsThePaymentsInTheirOrder();
    void newPaymentDefaultsAndBlankAmount_data();
    void newPaymentDefaultsAndBlankAmount();
    void postAndDeleteStoreTheProjectTotals();
    void printPostsAndPrintsTheProjectReceipt();
    void aPaymentAboveTheBalanceAsksAboutTheCredit_data();
    void aPaymentAboveTheBalanceAsksAboutTheCredit();

private:
    void addPayment(const QDateTime &when, double amount, const QString &method);

    // The fixtures are rebuilt in init and released in cleanup, so each test starts from an empty
    // shop and an empty dialog script.
    std::unique_ptr<ShopFixture> m_shop;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TReportModule_PLD> m_reports;
    std::unique_ptr<ScriptedReportOutput> m_output;
    // Counts calls to the receipt's print callback registered in init; reset to 0 per test.
    int m_receipts = 0;
};

void TestProjectPaymentPage::init()
{
    // The main window dresses the program for the locale before any screen opens.
    ApplyLocale(QLocale(QStringLiteral("en_US")));
    m_shop = std::make_unique<ShopFixture>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_reports = std::make_unique<TReportModule_PLD>();
    m_output = std::make_unique<ScriptedReportOutput>();
    m_receipts = 0;
    // Registering ReportCode_ProjectReceipt lets PrintPage run without real output; each print
    // only bumps m_receipts.
    m_reports->RegisterReport(ReportCode_ProjectReceipt, {.print = [this](ReportEngine &) { ++m_receipts; }});
    QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                                "CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, 'Olson', 'Ann', 300)"),
        {Customer}));
    // Project totals start at 300 base plus 5 tax, so 315 outstanding with nothing paid. The
    // customer starts at 300, not 315, so later balances of 215 or 315 show the customer figure is
    // rewritten from the project totals, not just decremented.
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                                "PROJECT_BASE_RATE, PROJECT_SALES_TAX, PROJECT_BALANCE_PAY, "
                                "PROJECT_BALANCE_OUTSTANDING) VALUES (?, ?, 'Mallard', 'Flying', 'Standing', 300, 5, "
                                "0, 315)"),
        {Customer, Project}));
    CurrentScreenCode = ScreenCode_Project;
    // The customer screen stays open under the project screen: the receipt's address is its customer's.
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CUSTOMER,
        QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY = :CUSTOMER_KEY"),
        {{QStringLiteral("CUSTOMER_KEY"), Customer}});
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT,
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY CUSTOMER_KEY, PROJECT_KEY"),
        {{QStringLiteral("CUSTOMER_KEY"), Customer}});
}

// Releases the fixtures in reverse order of their creation in init.
void TestProjectPaymentPage::cleanup()
{
    m_output.reset();
    m_reports.reset();
    m_dialogs.reset();
    m_shop.reset();
}

// Writes the row with SQL, bypassing the page, so no project totals change; call it before
// building the Host so the page's query loads the rows.
void TestProjectPaymentPage::addPayment(const QDateTime &when, double amount, const QString &method)
{
    QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                                "PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) "
                                "VALUES (?, ?, ?, 'Payment', ?, ?)"),
        {Customer, Project, when, method, amount}));
}

// Inserted out of date order: the January 50 payment is the first record although it was added
// second, so the page orders by DATETIME_KEY ascending.
void TestProjectPaymentPage::gridShowsThePaymentsInTheirOrder()
{
    addPayment(QDateTime(QDate(2024, 3, 2), QTime(10, 0)), 20, QStringLiteral("Visa"));
    addPayment(QDateTime(QDate(2024, 1, 5), QTime(9, 0)), 50, QStringLiteral("Cash"));
    Host host;
    TDataGrid *grid = host.paymentPage().wwDBGrid_Payment;
    QStringList titles;
    for (int column = 0; column < grid->ColumnCount(); ++column)
        titles << grid->ColumnField(column)->DisplayLabel();
    QCOMPARE(titles, (QStringList {"Amount", "Method", "Description", "Date Time"}));
    QCOMPARE(host.page->PageDataSource(), DataModule_PLD->wwDataSource_PROJECT_PAYMENT);
    QCOMPARE(Payments().RecordCount(), 2);
    QCOMPARE(Payments().FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).AsFloat(), 50.0);
    QCOMPARE(grid->ColumnEditor(QStringLiteral("PROJECT_PAYMENT_AMOUNT"))->Picture, PictureMask7x2);
    const TGridColumnEditor *method = grid->ColumnEditor(QStringLiteral("EXPAND_CHAR10"));
    QCOMPARE(int(method->Kind), int(TColumnEditorKind::PickList));
    // Not ItemsOnly, so a method outside the list, such as "Gift card" in the next test, may be
    // typed.
    QVERIFY(!method->ItemsOnly);
    QVERIFY(method->Sorted);
    QCOMPARE(method->Items, (QStringList {"Amex", "Cash", "Check", "Discover", "Mastercard", "Visa"}));
    QCOMPARE(int(grid->ColumnEditor(QStringLiteral("DATETIME_KEY"))->Kind), int(TColumnEditorKind::DateTime));
    QCOMPARE(host.print->toolTip(), QStringLiteral("Print receipt"));
    QVERIFY(host.print->isEnabled());
}

void TestProjectPaymentPage::newPaymentDefaultsAndBlankAmount_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<bool>("refused");
    // An invalid QVariant leaves the amount null, which Post refuses; 0.0 is a real amount and
    // posts.
    QTest::newRow("blank") << QVariant() << true;
    QTest::newRow("zero") << QVariant(0.0) << false;
}

void TestProjectPaymentPage::newPaymentDefaultsAndBlankAmount()
{
    QFETCH(QVariant, amount);
    QFETCH(bool, refused);
    Host host;
    // Append fills the item as "Payment" and the date time with the program clock's now; 120
    // seconds allows for a slow run.
    Payments().Append();
    QCOMPARE(Payments().FieldByName(QStringLiteral("PROJECT_PAYMENT_ITEM")).AsString(), QStringLiteral("Payment"));
    QVERIFY(qAbs(Payments().FieldByName(QStringLiteral("DATETIME_KEY")).AsDateTime().secsTo(ProgramNow())) < 120);
    QVERIFY(!host.print->isEnabled());
    Payments().FieldByName(QStringLiteral("EXPAND_CHAR10")).SetAsString(QStringLiteral("Gift card"));
    Payments().FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetValue(amount);
    if (refused) {
        try {
            Payments().Post();
            QFAIL("a blank amount was posted");
        } catch (const std::exception &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Amount cannot be blank."));
        }
        // The failed Post leaves the insert open and writes nothing. Cancel follows so the Host
        // closes a query that is not mid-insert.
        QCOMPARE(Payments().State(), dsInsert);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT")), 0);
        Payments().Cancel();
        return;
    }
    Payments().Post();
    QCOMPARE(Payments().State(), dsBrowse);
    QVERIFY(host.print->isEnabled());
    // The test never set the two keys, so the page filled them from the open project.
    const QList<QVariantList> rows
        = Rows(QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, EXPAND_CHAR10 FROM PROJECT_PAYMENT"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).at(0).toInt(), Customer);
    QCOMPARE(rows.at(0).at(1).toInt(), Project);
    QCOMPARE(rows.at(0).at(2).toString(), QStringLiteral("Gift card"));
}

void TestProjectPaymentPage::postAndDeleteStoreTheProjectTotals()
{
    Host host;
    Payments().Append();
    Payments().FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(100);
    Payments().Post();
    // 315 outstanding minus the 100 posted gives 215, and the customer row takes the same 215 from
    // its 300 start.
    QCOMPARE(projectColumn(QStringLiteral("PROJECT_BALANCE_PAY")), 100.0);
    QCOMPARE(projectColumn(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 215.0);
    QCOMPARE(customerBalance(), 215.0);
    // The project row on screen follows, and the page stays on the payment just posted.
    QCOMPARE(
        DataModule_PLD->wwQuery_PROJECT->FieldByName(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")).AsFloat(), 215.0);
    QCOMPARE(Payments().FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).AsFloat(), 100.0);

    // Deleting the only payment puts the totals back: 0 paid, 315 outstanding.
    Payments().Delete();
    QCOMPARE(projectColumn(QStringLiteral("PROJECT_BALANCE_PAY")), 0.0);
    QCOMPARE(projectColumn(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 315.0);
    QCOMPARE(customerBalance(), 315.0);
}

void TestProjectPaymentPage::printPostsAndPrintsTheProjectReceipt()
{
    Host host;
    Payments().Append();
    Payments().FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(15);
    // The 15 payment is still being inserted; PrintPage posts it first, which the count of 1
    // shows, then prints.
    QVERIFY(host.page->PrintPage());
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT")), 1);
    QCOMPARE(CurrentReportCode, int(ReportCode_ProjectReceipt));
    QCOMPARE(m_receipts, 1);
    // The first address line is built from the open customer row as first name then last name:
    // "Ann" and "Olson".
    QCOMPARE(CustomerAddressLines.value(0), QStringLiteral("Ann Olson"));
}

void TestProjectPaymentPage::aPaymentAboveTheBalanceAsksAboutTheCredit_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("Yes keeps the credit") << true;
    // On No the page aborts the Post with EAbort, which the try below swallows, and the payment
    // stays unposted.
    QTest::newRow("No leaves the payment being typed") << false;
}

void TestProjectPaymentPage::aPaymentAboveTheBalanceAsksAboutTheCredit()
{
    QFETCH(bool, keep);
    Host host;
    Payments().Append();
    Payments().FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(400);
    m_dialogs->planAnswer(keep ? DialogService::Answer::Yes : DialogService::Answer::No);
    try {
        // A 400 payment on 315 outstanding leaves a credit of 85, shown with two decimals in the
        // question.
        Payments().Post();
    } catch (const EAbort &) { }
    QCOMPARE(m_dialogs->texts(),
        QStringList {CreditQuestionFormat.arg(CreditLeftFormat.arg(Project).arg(QStringLiteral("85.00")))});
    if (!keep) {
        QCOMPARE(Payments().State(), dsInsert);
        QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT")), 0);
        QCOMPARE(projectColumn(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), 315.0);
        Payments().Cancel();
        return;
    }
    QCOMPARE(Payments().State(), dsBrowse);
    QCOMPARE(projectColumn(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), -85.0);
    QCOMPARE(customerBalance(), -85.0);
    // Lowering it later asks nothing.
    m_dialogs->clear();
    Payments().Edit();
    Payments().FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).SetAsFloat(350);
    Payments().Post();
    QVERIFY(m_dialogs->texts().isEmpty());
    // 315 minus the new 350 gives -35, still a credit, yet the page asked nothing.
    QCOMPARE(projectColumn(QStringLiteral("PROJECT_BALANCE_OUTSTANDING")), -35.0);
}

QTEST_MAIN(TestProjectPaymentPage)
#include "tst_project_payment_page.moc"
