// Invoice billing and deposit requests: one document per customer with its project lines
// and totals, the billing table a run writes, and the stamps a printed run leaves on its
// projects, all or nothing.
#include "BillingTestSupport.h"

#include "RefusingTrigger.h"
#include "reports/BillingTable.h"
#include "reports/CommonRoutines.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace print_test;
using test_sql::Count;
using test_sql::Rows;
using test_sql::Scalar;

namespace {

// The run's table name: a prefix, then the date and time, separated by hyphens. The stamps written
// to PROJECT_USER use the same value without the hyphens.
const QString InvoiceTable = QStringLiteral("INVBIL-20260615-100000"); // the fixture's clock
const QString DepositTable = QStringLiteral("DEPREQ-20260615-100000");

QStringList BillingFiles()
{
    // Sorted by name, so a table's .SCH file comes before its .TXT file.
    return QDir(ProgramDataPath)
        .entryList({QStringLiteral("INVBIL*"), QStringLiteral("DEPREQ*")}, QDir::Files, QDir::Name);
}

QStringList WithoutFooter(QStringList texts)
{
    // Drops page-number texts and texts beginning "Date 0". A heading such as "Invoice Date
    // 06/15/2026" stays, because it does not begin with "Date".
    texts.removeIf([](const QString &text) { return text.startsWith(u" Page ") || text.startsWith(u"Date 0"); });
    return texts;
}

QStringList Body(const ReportDocument &document, int page)
{
    // The texts from the first "Project" heading on, without footers, so the comparisons do not
    // depend on the header block.
    return WithoutFooter(TextsFrom(document, QStringLiteral("Project"), page));
}

// (project, identifier, value) of the stamps, by project.
QList<QVariantList> Stamps()
{
    // Ordered by project key only, so each test's expectations list the stamps as 10, 11, 12 or
    // 10, 12, 16.
    return Rows(QStringLiteral("SELECT PROJECT_KEY, PROJECT_USER_ID_KEY, PROJECT_USER_VALUE_KEY FROM PROJECT_USER "
                               "WHERE PROJECT_USER_ID_KEY LIKE 'INVBIL%' OR PROJECT_USER_ID_KEY LIKE 'DEPREQ%' "
                               "ORDER BY PROJECT_KEY"));
}

QString FileText(const QString &path)
{
    QFile file(path);
    // Gives an empty string when the file cannot be opened, so the comparison then fails with the
    // whole expected text shown.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestBillingReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneInvoicePerCustomerWithItsBalanceDue();
    void depositRequestAsksEachProjectsDeposit();
    void runEndsInStampsOnlyWhenPrinted_data();
    void runEndsInStampsOnlyWhenPrinted();
    void billingTableHoldsEveryPrintedProject();
    void printedDepositRequestClearsTheDeposits();
    void stampIsAllOrNothingAndIdempotent();
    void keptTablesAreDistributionLists();
    void pdfPerCustomerWritesOneFileEachAndStampsNothing();

private:
    void selectInvoiceProjects();
    std::unique_ptr<PrintFixture> m_fixture;
};

void TestBillingReports::init()
{
    // A fresh fixture per test, so tables and stamps from one test never count in the next.
    m_fixture = std::make_unique<PrintFixture>();
    billing_test::InsertBillingShop();
}

void TestBillingReports::cleanup()
{
    m_fixture.reset();
}

// Picked out of order: the document sorts them by customer, then project.
void TestBillingReports::selectInvoiceProjects()
{
    m_fixture->Open(ReportCode_InvoiceBilling);
    m_fixture->SelectProject(2, 12);
    m_fixture->SelectProject(1, 11);
    m_fixture->SelectProject(1, 10);
}

void TestBillingReports::oneInvoicePerCustomerWithItsBalanceDue()
{
    selectInvoiceProjects();
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Invoice Billing Report"));
    // One page for each of customers 1 and 2.
    QCOMPARE(document.pageCount(), 2);
    const QStringList page1 = document.PageTexts(1);
    for (const QString &text : {QStringLiteral("Invoice"), QStringLiteral("Anna Abbott"), QStringLiteral("Customer 1"),
             QStringLiteral("Invoice Date 06/15/2026"), QStringLiteral("Due Date 07/15/2026")})
        QVERIFY2(page1.contains(text), qPrintable(text));
    // The taxed project's currency discount comes before the tax and lowers what is
    // taxed: 7.25 % of 450 - 5 + 60; the untaxed project's 10 % after its other items.
    QCOMPARE(Body(document, 1),
        (QStringList {QStringLiteral("Project"), QStringLiteral("Item Description"), QStringLiteral("Amount"),
            QStringLiteral("10"), QStringLiteral("Deer  Shoulder Alert "), QStringLiteral("450.00 "),
            QStringLiteral(" Base Rate Discount @ $5.00"), QStringLiteral("-5.00 "), QStringLiteral(" Habitat base"),
            QStringLiteral("60.00 "), QStringLiteral(" Sales Tax @  7.250%"), QStringLiteral("36.61 "),
            QStringLiteral(" Shipping"), QStringLiteral("30.00 "), QStringLiteral(" Cash Deposit 05/03/2026 10:15:00"),
            QStringLiteral("-100.00 "), QStringLiteral("           Project amount due subtotal"),
            QStringLiteral("471.61 "), QStringLiteral("11"), QStringLiteral("Duck  Flying Wings Up "),
            QStringLiteral("35.50 "), QStringLiteral(" Glass eyes"), QStringLiteral("12.00 "),
            QStringLiteral(" Base Rate Discount @ 10%"), QStringLiteral("-3.55 "),
            QStringLiteral("           Project amount due subtotal"), QStringLiteral("43.95 "),
            QStringLiteral("Balance Due"), QStringLiteral("515.56 ")}));
    // The second customer starts a page of its own with its own block and balance.
    const QStringList page2 = document.PageTexts(2);
    QVERIFY(page2.contains(QStringLiteral("Tom Baker")));
    QVERIFY(page2.contains(QStringLiteral("Customer 2")));
    QVERIFY(!page2.contains(QStringLiteral("Anna Abbott")));
    QCOMPARE(page2.count(QStringLiteral("Balance Due")), 1);
    // mid(3) skips the three column headings. 1200 - 250.25 = 949.75, the only project, so it is
    // also the balance.
    QCOMPARE(Body(document, 2).mid(3),
        (QStringList {QStringLiteral("12"), QStringLiteral("Bear  Standing Roar "), QStringLiteral("1200.00 "),
            QStringLiteral(" Card Final 06/12/2026 16:40:00"), QStringLiteral("-250.25 "),
            QStringLiteral("           Project amount due subtotal"), QStringLiteral("949.75 "),
            QStringLiteral("Balance Due"), QStringLiteral("949.75 ")}));
}

void TestBillingReports::depositRequestAsksEachProjectsDeposit()
{
    m_fixture->Open(ReportCode_DepositRequest);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    // All three candidate projects are selected.
    QCOMPARE(document.pageCount(), 3);
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Request Date 06/15/2026")));
    // 10: a fixed 100.00; 16: 25 % of 650 + 47.12 tax (47.125 cut) + 75 = 772.12, so 193.03.
    const QStringList page1 = Body(document, 1);
    QVERIFY(page1.contains(QStringLiteral("Deer  Shoulder Alert")));
    // Project 10's subtotal, 471.61, equals its invoice subtotal; its fixed 100.00 is asked in
    // place of a percentage.
    QCOMPARE(page1.mid(page1.indexOf(QStringLiteral("           Project amount subtotal"))),
        (QStringList {QStringLiteral("           Project amount subtotal"), QStringLiteral("471.61 "),
            QStringLiteral("           Project deposit request subtotal @ $100.00"), QStringLiteral("100.00 "),
            QStringLiteral("Balance"), QStringLiteral("471.61 "), QStringLiteral("Deposit Request"),
            QStringLiteral("100.00 ")}));
    const QStringList page3 = Body(document, 3);
    QCOMPARE(page3.mid(page3.indexOf(QStringLiteral("           Project amount subtotal"))),
        (QStringList {QStringLiteral("           Project amount subtotal"), QStringLiteral("772.12 "),
            QStringLiteral("           Project deposit request subtotal @ 25.00%"), QStringLiteral("193.03 "),
            QStringLiteral("Balance"), QStringLiteral("772.12 "), QStringLiteral("Deposit Request"),
            QStringLiteral("193.03 ")}));
}

void TestBillingReports::runEndsInStampsOnlyWhenPrinted_data()
{
    // Only the printer, or a preview printed through in full, counts as printed; a preview alone
    // or a file does not.
    QTest::addColumn<int>("destination");
    QTest::addColumn<bool>("previewPrintsAll");
    QTest::addColumn<bool>("printed");
    QTest::newRow("preview only") << int(ReportSetupChoice::Preview) << false << false;
    QTest::newRow("printed from the preview") << int(ReportSetupChoice::Preview) << true << true;
    QTest::newRow("printer") << int(ReportSetupChoice::Printer) << false << true;
    QTest::newRow("file") << int(ReportSetupChoice::File) << false << false;
}

void TestBillingReports::runEndsInStampsOnlyWhenPrinted()
{
    QFETCH(int, destination);
    QFETCH(bool, previewPrintsAll);
    QFETCH(bool, printed);
    selectInvoiceProjects();
    // Makes the preview set ReportOutputState to 1, as if the whole document were printed from it.
    m_fixture->output.previewPrintsWholeDocument = previewPrintsAll;
    // The file name is used only by the file destination.
    const ReportDocument document = m_fixture->Print(
        ReportSetupChoice::Destination(destination), QDir::temp().filePath(QStringLiteral("pelidor-invoice.pdf")));
    QCOMPARE(document.pageCount(), 2);
    if (!printed) {
        // Nothing printed: no table files and no stamps.
        QVERIFY(BillingFiles().isEmpty());
        QVERIFY(Stamps().isEmpty());
        return;
    }
    QCOMPARE(
        BillingFiles(), (QStringList {InvoiceTable + QStringLiteral(".SCH"), InvoiceTable + QStringLiteral(".TXT")}));
    const QList<QVariantList> stamps = Stamps();
    // One stamp per selected project: 10, 11 and 12.
    QCOMPARE(stamps.size(), 3);
    // No hyphen, the prefix and the run's date and time as fourteen digits.
    const QRegularExpression identifier(QStringLiteral("^INVBIL\\d{14}$"));
    for (const QVariantList &stamp : stamps) {
        QVERIFY(identifier.match(stamp.at(1).toString()).hasMatch());
        // The pattern checks the form; the exact value ties it to the run's time.
        QCOMPARE(stamp.at(1).toString(), QStringLiteral("INVBIL20260615100000"));
    }
    // Each stamp carries that project's invoice subtotal: 471.61, 43.95 and 949.75.
    QCOMPARE(stamps.at(0).at(2).toString(), QStringLiteral("Invoiced $471.61 on 06/15/2026"));
    QCOMPARE(stamps.at(1).at(2).toString(), QStringLiteral("Invoiced $43.95 on 06/15/2026"));
    QCOMPARE(stamps.at(2).at(2).toString(), QStringLiteral("Invoiced $949.75 on 06/15/2026"));
}

void TestBillingReports::billingTableHoldsEveryPrintedProject()
{
    selectInvoiceProjects();
    m_fixture->Print(ReportSetupChoice::Printer);
    // Each field's last number is its start, the previous start plus the previous width: 0, 8,
    // 8+14=22, 22+20=42, 42+8=50, 50+10=60. Lines end in CRLF.
    QCOMPARE(FileText(ProgramDataPath + InvoiceTable + QStringLiteral(".SCH")),
        QStringLiteral("[INVBIL-20260615-100000]\r\nFILETYPE=FIXED\r\nCHARSET=ASCII\r\n"
                       "Field1=CUSTOMER_KEY, LONGINT, 8, 00, 00\r\n"
                       "Field2=CUSTOMER_FIRST_NAME_KEY, CHAR, 14, 00, 8\r\n"
                       "Field3=CUSTOMER_LAST_NAME_KEY, CHAR, 20, 00, 22\r\n"
                       "Field4=PROJECT_KEY, LONGINT, 8, 00, 42\r\n"
                       "Field5=PROJECT_BALANCE_OUTSTANDING, FLOAT, 10, 02, 50\r\n"
                       "Field6=DATE_TIME_STAMP, CHAR, 28, 00, 60\r\n"));
    // Read back through the schema, so the checks below exercise the same fixed-width layout.
    const TextTableSchema schema = TextTableSchema::load(ProgramDataPath + InvoiceTable + QStringLiteral(".SCH"));
    const QList<QVariantList> rows = schema.readRows(ProgramDataPath + InvoiceTable + QStringLiteral(".TXT"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0),
        (QVariantList {
            1, QStringLiteral("Anna"), QStringLiteral("Abbott"), 10, 471.61, QStringLiteral("06/15/2026 10:00:00")}));
    // mid(0, 5) leaves out the time stamp; row 1 is Anna's project 11.
    QCOMPARE(rows.at(2).mid(0, 5), (QVariantList {2, QStringLiteral("Tom"), QStringLiteral("Baker"), 12, 949.75}));
}

void TestBillingReports::printedDepositRequestClearsTheDeposits()
{
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_DepositRequest);
    // Three projects are asked a deposit before the run.
    QCOMPARE(screen.CandidateDataSet().RecordCount(), 3);
    m_fixture->SelectProject(1, 10);
    m_fixture->SelectProject(3, 16);
    m_fixture->Print(ReportSetupChoice::Printer);
    // The printed projects 10 and 16 are cleared to 0; project 12, not selected, keeps its 50.
    QCOMPARE(
        Scalar(QStringLiteral("SELECT PROJECT_DEPOSIT_REQUEST FROM PROJECT WHERE PROJECT_KEY = 10")).toDouble(), 0.0);
    QCOMPARE(
        Scalar(QStringLiteral("SELECT PROJECT_DEPOSIT_REQUEST FROM PROJECT WHERE PROJECT_KEY = 16")).toDouble(), 0.0);
    QCOMPARE(
        Scalar(QStringLiteral("SELECT PROJECT_DEPOSIT_REQUEST FROM PROJECT WHERE PROJECT_KEY = 12")).toDouble(), 50.0);
    // The list read again after the run holds only the project still asked a deposit.
    QCOMPARE(screen.CandidateDataSet().RecordCount(), 1);
    QCOMPARE(screen.CandidateDataSet().FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger(), 12);
    const QList<QVariantList> stamps = Stamps();
    // One stamp for each printed project, none for 12.
    QCOMPARE(stamps.size(), 2);
    QCOMPARE(stamps.at(0).at(1).toString(), QStringLiteral("DEPREQ20260615100000"));
    // 10 asks a fixed amount, 16 a percentage.
    QCOMPARE(stamps.at(0).at(2).toString(), QStringLiteral("$100.00 Deposit Request on 06/15/2026"));
    QCOMPARE(stamps.at(1).at(2).toString(), QStringLiteral("25% Deposit Request on 06/15/2026"));
}

// The third project's stamp is refused by the database: no stamp and no cleared deposit
// stays, the table is kept, and stamping the table again later adds each stamp once.
void TestBillingReports::stampIsAllOrNothingAndIdempotent()
{
    // A trigger makes the database refuse the PROJECT_USER insert for project 16.
    test_sql::RefuseInsertsOf(
        *m_fixture->db, QStringLiteral("PROJECT_USER"), QStringLiteral("PROJECT_KEY"), QStringLiteral("16"));
    m_fixture->Open(ReportCode_DepositRequest);
    m_fixture->SelectAll();
    // The planned No answers the failure message; exactly one dialog is shown.
    m_fixture->dialogs.planAnswer(DialogService::Answer::No);
    m_fixture->Print(ReportSetupChoice::Printer);
    QCOMPARE(m_fixture->dialogs.shown().size(), 1);
    QVERIFY(m_fixture->dialogs.lastText().startsWith(
        QStringLiteral("The projects printed on \"DEPREQ-20260615-100000\" could not be updated")));
    QVERIFY(Stamps().isEmpty());
    // All three deposits are still asked, so the clearing of 10 and 12 was undone along with the
    // stamps.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_DEPOSIT_REQUEST > 0")), 3);
    // The .SCH and .TXT of the table are kept.
    QCOMPARE(BillingFiles().size(), 2);

    // PostgreSQL needs the table named when dropping a trigger; the other database does not.
    QVERIFY(Exec(m_fixture->db->isPostgres() ? QStringLiteral("DROP TRIGGER REFUSE_ROW ON PROJECT_USER")
                                             : QStringLiteral("DROP TRIGGER REFUSE_ROW")));
    QVERIFY(UpdateProjectFromTable(DepositTable));
    // Run twice, yet the counts below show each stamp added once and every deposit cleared.
    QVERIFY(UpdateProjectFromTable(DepositTable));
    QCOMPARE(Stamps().size(), 3);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM PROJECT WHERE PROJECT_DEPOSIT_REQUEST > 0")), 0);
}

void TestBillingReports::keptTablesAreDistributionLists()
{
    selectInvoiceProjects();
    m_fixture->Print(ReportSetupChoice::Printer);
    TForm_ReportSelection &labels = m_fixture->Open(ReportCode_MailingLabels);
    QComboBox &lists = *labels.ComboBox_Distribution;
    // Item 1 is the kept invoice table; item 0 is another entry.
    QCOMPARE(lists.count(), 2);
    QCOMPARE(lists.itemText(1), InvoiceTable);
    lists.setCurrentIndex(1);
    // Reloads the candidates from the chosen list.
    labels.FillTempCustomer();
    // One row per billed project: Anna twice, Tom once.
    QCOMPARE(labels.CandidateDataSet().RecordCount(), 3);
}

void TestBillingReports::pdfPerCustomerWritesOneFileEachAndStampsNothing()
{
    selectInvoiceProjects();
    QTemporaryDir folder;
    // The planned path answers the folder choice.
    m_fixture->dialogs.planPath(folder.path());
    QVERIFY(m_fixture->screen->BitBtn_PdfPerCustomer);
    // Clicked directly, so the normal print run and its set-up window are bypassed.
    QTest::mouseClick(m_fixture->screen->BitBtn_PdfPerCustomer, Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.lastText(), QStringLiteral("2 PDF file(s) written to \"%1\".").arg(folder.path()));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    // Named by last name, first name, customer key and run table; sorted by name.
    QCOMPARE(files,
        (QStringList {QStringLiteral("Abbott Anna 1 INVBIL-20260615-100000.pdf"),
            QStringLiteral("Baker Tom 2 INVBIL-20260615-100000.pdf")}));
    // Each file is that customer's invoice alone.
    QProcess text;
    // Runs the pdftotext tool with output to standard output ("-"); waitForFinished is false if it
    // cannot start or takes over 30 seconds.
    text.start(QStringLiteral("pdftotext"), {QDir(folder.path()).filePath(files.at(0)), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString first = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(first.contains(QStringLiteral("Anna Abbott")), qPrintable(first));
    // Anna's balance due from the invoice.
    QVERIFY(first.contains(QStringLiteral("515.56")));
    QVERIFY(!first.contains(QStringLiteral("Tom Baker")));
    // A PDF run leaves no table files and no stamps.
    QVERIFY(BillingFiles().isEmpty());
    QVERIFY(Stamps().isEmpty());
    QVERIFY(m_fixture->output.calls.isEmpty()); // no set-up window
}

QTEST_MAIN(TestBillingReports)
#include "tst_billing_reports.moc"
