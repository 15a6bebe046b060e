/*
 * Tests the project and customer receipt reports by filling the test database with one business,
 * customer 7 and projects, moving the customer and project screens, and rendering a receipt
 * through the fixture. Each test reads back the page's text items and checks their order, values,
 * alignment and positions in inches. BilledProject builds the richest case: a 10 percent base
 * discount, 7.25 percent tax on 445.00 (400 - 40 + 25 + 60), giving 32.26 tax, 507.26 charges,
 * 150.00 credits and 357.26 outstanding. init must run before every test, because InsertProject
 * and the other helpers write into the fixture's database.
 */
#include "ReceiptTestSupport.h"

#include "data/ProjectMoney.h"
#include "platform/report/ReportRenderer.h"
#include "reports/ReportCodes.h"
#include "reports/StoredGraphicPrint.h"

#include <QImage>
#include <QTemporaryDir>

using namespace report_test;
using namespace receipt_test;

namespace {

// The first payment is inserted after the second, yet its row is expected first under Credits.
const QDateTime FirstPayment(QDate(2026, 3, 1), QTime(10, 15, 0));
const QDateTime SecondPayment(QDate(2026, 4, 2), QTime(16, 40, 5));

// Tax, a 10 percent discount, two taxable and one untaxed line item, two payments and
// notes asked for on the receipt.
ProjectRow BilledProject()
{
    // Default fields are left as they are, so the key and customer stay at 21 and 7, the values
    // the expected block text names.
    ProjectRow p;
    p.baseRate = 400;
    p.discount = 10;
    p.salesTax = 7.25;
    p.licence = QStringLiteral("L-4471");
    p.tag = QStringLiteral("T-09");
    p.location = QStringLiteral("Gallatin");
    p.collected = QDate(2025, 10, 12);
    p.in = QDate(2025, 10, 14);
    p.estimated = QDate(2026, 5, 1);
    p.notes = QStringLiteral("Pick up after the spring show.");
    // Set to 1 so the report appends the "Project Notes:" caption and the notes text after
    // Outstanding.
    p.notesOnReceipt = 1;
    InsertProject(p);
    // The final true or false marks whether the item is taxed; here only the 85.00 of habitat base
    // and glass eyes is taxed, and shipping is not.
    InsertLineItem(p, QStringLiteral("Habitat base"), 60, true);
    InsertLineItem(p, QStringLiteral("Glass eyes"), 25, true);
    InsertLineItem(p, QStringLiteral("Shipping"), 30, false);
    // Inserted before the deposit, so the credits list can only match if the report orders
    // payments by their date and time.
    InsertPayment(p, SecondPayment, QStringLiteral("Check"), QStringLiteral("Payment"), 50);
    InsertPayment(p, FirstPayment, QStringLiteral("Cash"), QStringLiteral("Deposit"), 100);
    return p;
}

} // namespace

class TestReceipts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void projectReceiptListsChargesCreditsAndOutstandingInOrder();
    void projectReceiptAmountsAreRightAlignedInOneColumn();
    void projectReceiptOutstandingIsTheProjectsBalance();
    void receiptBlockShowsCustomerProjectAndPhone();
    void plainProjectShowsBaseLineTotalsCreditsAndOutstanding();
    void untaxedDiscountIsACredit_data();
    void untaxedDiscountIsACredit();
    void rateMeasureDescribesThePerUnitPrice();
    void customerReceiptPrintsOnePagePerSelectedProject();
    void customerReceiptWithoutSelectionPrintsOnlyTheHeader();
    void storedTextAndPictureFollowTheReceipt();
    void missingReceiptPictureWarnsOnce();
    void longReceiptBreaksPagesAboveTheBottom();
    void customerReceiptWritesAPdf();

private:
    ReportDocument Receipt(int code);
    // A fresh fixture for each test, built in init and dropped in cleanup, so no rows carry over
    // between tests.
    std::unique_ptr<ReportFixture> m_fixture;
};

void TestReceipts::init()
{
    // The fixture comes first; the business and customer rows go into the database it provides.
    m_fixture = std::make_unique<ReportFixture>();
    InsertBusiness(BusinessRow());
    InsertCustomer(CustomerRow());
}

void TestReceipts::cleanup()
{
    m_fixture.reset();
}

// Renders the report with the given code against the screens' current customer and project, and
// returns the document without printing it.
ReportDocument TestReceipts::Receipt(int code)
{
    return m_fixture->Preview(code);
}

void TestReceipts::projectReceiptListsChargesCreditsAndOutstandingInOrder()
{
    const ProjectRow project = BilledProject();
    OpenCustomer(project.customer);
    GoToProject(project.key);

    const ReportDocument document = Receipt(ReportCode_ProjectReceipt);
    // The charges are all listed above the items are sorted by name: Glass eyes, Habitat base,
    // Sales Tax and Shipping; the discount sits straight under the base line.
    QCOMPARE(document.pageCount(), 1);
    const QStringList expected {QStringLiteral("Charges"), QStringLiteral("Amount"),
        QStringLiteral("ELK  SHOULDER LEFT "), QStringLiteral("400.00"), QStringLiteral(" Base Rate Discount @ 10%"),
        QStringLiteral("-40.00"), QStringLiteral(" Glass eyes"), QStringLiteral("25.00"),
        QStringLiteral(" Habitat base"), QStringLiteral("60.00"), QStringLiteral(" Sales Tax @  7.250%"),
        QStringLiteral("32.26"), QStringLiteral(" Shipping"), QStringLiteral("30.00"), QStringLiteral("507.26"),
        QStringLiteral("Credits"), QStringLiteral("Amount"),
        QStringLiteral(" Cash Deposit ") + DateTimeText(FirstPayment), QStringLiteral("100.00"),
        QStringLiteral(" Check Payment ") + DateTimeText(SecondPayment), QStringLiteral("50.00"),
        QStringLiteral("150.00"), QStringLiteral("Outstanding"), QStringLiteral("Amount"), QStringLiteral("357.26"),
        QStringLiteral("Project Notes:"), project.notes};
    // TextsFrom collects the page's texts starting at "Charges", so the list runs to the last text
    // on the page, the notes.
    QCOMPARE(TextsFrom(document, 1, QStringLiteral("Charges")), expected);
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Project Receipt Report"));
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Receipt")));
    // The notes start under their caption, an inch in from the section's left.
    const std::vector<ReportTextRecord> items = PageTextItems(document, 1);
    // The last two items on the page are the notes caption and the notes text, because notes are
    // printed after Outstanding.
    const ReportTextRecord &caption = items.at(items.size() - 2);
    const ReportTextRecord &notes = items.back();
    QVERIFY(notes.y > caption.y);
    // The notes start one inch to the right of the left unprintable margin.
    QVERIFY(qAbs(notes.left - (ReportFixture::Unprintable.left() + 1)) < 0.01);
}

void TestReceipts::projectReceiptAmountsAreRightAlignedInOneColumn()
{
    const ProjectRow project = BilledProject();
    OpenCustomer(project.customer);
    GoToProject(project.key);
    const ReportDocument document = Receipt(ReportCode_ProjectReceipt);

    std::vector<ReportTextRecord> amounts;
    double descriptionLeft = -1;
    // Scans the first page, noting where the species line starts and collecting every text that
    // parses as a number.
    for (const ReportTextRecord &item : PageTextItems(document, 1)) {
        if (item.text == u"ELK  SHOULDER LEFT ")
            descriptionLeft = item.x;
        bool number = false;
        item.text.toDouble(&number);
        // y > 3 keeps to the table, which starts three inches below the top margin, and skips
        // numbers in the customer block.
        if (number && item.y > 3)
            amounts.push_back(item);
    }
    // Eleven amounts: 400.00, -40.00, 25.00, 60.00, 32.26, 30.00, 507.26, 100.00, 50.00, 150.00
    // and 357.26.
    QCOMPARE(int(amounts.size()), 11);
    for (const ReportTextRecord &amount : amounts) {
        QCOMPARE(amount.align, ReportAlign::Right);
        // Every amount shares the first amount's right edge, so the column lines up to within 1e-9
        // inch.
        QVERIFY2(qAbs(amount.x - amounts.front().x) < 1e-9, qPrintable(amount.text));
        QCOMPARE(amount.font.size, 12.0);
    }
    // The table is 7 inches wide, centred in the section; the amounts end inside it.
    const double sectionMiddle = (ReportFixture::Unprintable.left() + 8.5 - ReportFixture::Unprintable.right()) / 2;
    // The section runs from the left unprintable margin to 8.5 inches minus the right one;
    // descriptions start 3.5 inches left of its middle.
    QVERIFY(qAbs(descriptionLeft - (sectionMiddle - 3.5)) < 0.1);
    // The amounts' right edge falls between 3.3 and 3.5 inches right of the middle, inside the
    // 7-inch table.
    QVERIFY(amounts.front().x < sectionMiddle + 3.5 && amounts.front().x > sectionMiddle + 3.3);
    // Nothing printed beyond the paper's printable area.
    for (const ReportTextRecord &item : PageTextItems(document, 1))
        QVERIFY2(item.left >= ReportFixture::Unprintable.left() - 1e-6
                && item.left + item.width <= 8.5 - ReportFixture::Unprintable.right() + 1e-6,
            qPrintable(item.text));
}

void TestReceipts::projectReceiptOutstandingIsTheProjectsBalance()
{
    const ProjectRow project = BilledProject();
    // Builds the expected balance independently of the report: 85 taxable and 30 untaxed item
    // totals, and 150 paid.
    ProjectMoney money;
    money.baseRate = project.baseRate;
    money.discount = project.discount;
    money.salesTax = project.salesTax;
    money.taxableItems = 85;
    money.otherItems = 30;
    money.payments = 150;
    OpenCustomer(project.customer);
    GoToProject(project.key);
    const QStringList texts = TextsFrom(Receipt(ReportCode_ProjectReceipt), 1, QStringLiteral("Outstanding"));
    // Position 2 after "Outstanding" skips the "Outstanding" and "Amount" captions to reach the
    // figure.
    QCOMPARE(texts.value(2), QString::number(money.outstanding(), 'f', 2));
}

void TestReceipts::receiptBlockShowsCustomerProjectAndPhone()
{
    // Two user fields for customer 7; only the phone entry is expected in the block, and the email
    // text is not.
    InsertCustomerUser(7, QStringLiteral("Email"), QStringLiteral("ada@example.com"));
    InsertCustomerUser(7, QStringLiteral("My Primary Phone #"), QStringLiteral("406-555-0199"));
    const ProjectRow project = BilledProject();
    OpenCustomer(project.customer);
    GoToProject(project.key);
    const ReportDocument document = Receipt(ReportCode_ProjectReceipt);

    const QStringList expected {QStringLiteral("Ada Hunter"), QStringLiteral("Customer: 7  Project: 21"),
        QStringLiteral("4 Ridge Lane"), QStringLiteral("Lic.#:L-4471  Tag#:T-09  Location:Gallatin"),
        QStringLiteral("Livingston  MT  59047"),
        QStringLiteral("Date Collected:") + DateText(project.collected) + QStringLiteral("  Date In:")
            + DateText(project.in) + QStringLiteral("  Date Est.:") + DateText(project.estimated),
        QStringLiteral("406-555-0199"), QStringLiteral("Charges")};
    // The block alternates left and right texts line by line: name then customer and project,
    // street then licence, tag and location, city then dates, and the phone last before the table.
    QCOMPARE(TextsFrom(document, 1, QStringLiteral("Ada Hunter")).mid(0, expected.size()), expected);

    const std::vector<ReportTextRecord> items = PageTextItems(document, 1);
    // Takes the first item with exactly this text; the texts searched are all known to be on the
    // page.
    const auto find = [&](const QString &text) {
        return *std::find_if(items.begin(), items.end(), [&](const auto &item) { return item.text == text; });
    };
    QCOMPARE(find(QStringLiteral("Ada Hunter")).align, ReportAlign::Left);
    QCOMPARE(find(QStringLiteral("Customer: 7  Project: 21")).align, ReportAlign::Right);
    // The left and right texts of one block line share the same y.
    QCOMPARE(find(QStringLiteral("Ada Hunter")).y, find(QStringLiteral("Customer: 7  Project: 21")).y);
    // The table starts 3 inches below the top margin.
    QVERIFY(find(QStringLiteral("Charges")).y >= ReportFixture::Unprintable.top() + 3 - 1e-9);
}

void TestReceipts::plainProjectShowsBaseLineTotalsCreditsAndOutstanding()
{
    // A project with only species and pose set, so the base is the default 250.00, with no items,
    // discount, tax or payments.
    ProjectRow project;
    project.species = QStringLiteral("DEER");
    project.pose = QStringLiteral("HEAD");
    InsertProject(project);
    OpenCustomer(project.customer);
    GoToProject(project.key);
    const ReportDocument document = Receipt(ReportCode_ProjectReceipt);
    // Charges show the base line and a 250.00 total; Credits show only a 0.00 total; Outstanding
    // is 250.00.
    const QStringList expected {QStringLiteral("Charges"), QStringLiteral("Amount"), QStringLiteral("DEER  HEAD LEFT "),
        QStringLiteral("250.00"), QStringLiteral("250.00"), QStringLiteral("Credits"), QStringLiteral("Amount"),
        QStringLiteral("0.00"), QStringLiteral("Outstanding"), QStringLiteral("Amount"), QStringLiteral("250.00")};
    QCOMPARE(TextsFrom(document, 1, QStringLiteral("Charges")), expected);
    // A project without licence, tag and location: the right side of line 2 is empty.
    const QStringList block = TextsFrom(document, 1, QStringLiteral("4 Ridge Lane"));
    // The text after the street is the empty right half of the line, so it is still printed as an
    // item.
    QCOMPARE(block.value(1), QString());
}

void TestReceipts::untaxedDiscountIsACredit_data()
{
    QTest::addColumn<double>("discount");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("outstanding");
    // Percentage: 10 percent of the 250 base is a 25.00 credit, and 280 - 25 leaves 255.00
    // outstanding.
    QTest::newRow("percentage") << 10.0 << QStringLiteral("%") << QStringLiteral(" Base Rate Discount @ 10%")
                                << QStringLiteral("25.00") << QStringLiteral("255.00");
    // Amount: a flat 12.50 credit printed in dollars, and 280 - 12.50 leaves 267.50 outstanding.
    QTest::newRow("amount") << 12.5 << QStringLiteral("$") << QStringLiteral(" Base Rate Discount @ $12.50")
                            << QStringLiteral("12.50") << QStringLiteral("267.50");
}

void TestReceipts::untaxedDiscountIsACredit()
{
    QFETCH(double, discount);
    QFETCH(QString, type);
    QFETCH(QString, line);
    QFETCH(QString, amount);
    QFETCH(QString, outstanding);
    ProjectRow project;
    project.discount = discount;
    project.discountType = type;
    InsertProject(project);
    InsertLineItem(project, QStringLiteral("Crate"), 30, false);
    OpenCustomer(project.customer);
    GoToProject(project.key);
    const ReportDocument document = Receipt(ReportCode_ProjectReceipt);
    // No discount among the charges: 250 + 30.
    const QStringList charges = TextsFrom(document, 1, QStringLiteral("Charges"));
    // Skips the two captions; the base, the crate and their 280.00 total follow with no discount
    // line.
    QCOMPARE(charges.mid(2, 5),
        (QStringList {QStringLiteral("ELK  SHOULDER LEFT "), QStringLiteral("250.00"), QStringLiteral(" Crate"),
            QStringLiteral("30.00"), QStringLiteral("280.00")}));
    // The discount line, its amount and the credits total, which equals that single amount.
    QCOMPARE(TextsFrom(document, 1, QStringLiteral("Credits")).mid(2, 3), (QStringList {line, amount, amount}));
    QCOMPARE(TextsFrom(document, 1, QStringLiteral("Outstanding")).value(2), outstanding);
}

void TestReceipts::rateMeasureDescribesThePerUnitPrice()
{
    // Control rows that make BASS JUMP a pose priced by a length measure in inches, so the base
    // line describes the rate.
    test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("BASS"), 0});
    test_sql::InsertRow(QStringLiteral("CONTROL_POSE"), {QStringLiteral("BASS"), QStringLiteral("JUMP"), 12.5, 1});
    test_sql::InsertRow(QStringLiteral("CONTROL_MEASURE"),
        {QStringLiteral("BASS"), QStringLiteral("JUMP"), QStringLiteral("LENGTH"), 1, QStringLiteral("inch")});
    ProjectRow project;
    project.species = QStringLiteral("BASS");
    project.pose = QStringLiteral("JUMP");
    project.action = QStringLiteral("NONE");
    project.calculationRate = 12.5;
    project.calculationDistance = 24.5;
    // The base is the distance times the rate: 24.5 × 12.5 = 306.25.
    project.baseRate = 306.25;
    InsertProject(project);
    OpenCustomer(project.customer);
    GoToProject(project.key);
    const QStringList texts = TextsFrom(Receipt(ReportCode_ProjectReceipt), 1, QStringLiteral("Charges"));
    QCOMPARE(texts.value(2), QStringLiteral("BASS  JUMP NONE (24.5 inch @ 12.5/inch)"));
    QCOMPARE(texts.value(3), QStringLiteral("306.25"));
}

void TestReceipts::customerReceiptPrintsOnePagePerSelectedProject()
{
    // Projects 21 to 24 for customer 7, each with a base of 100 times its key and nothing else, so
    // each outstanding figure is 100 × key.
    for (const int key : {21, 22, 23, 24}) {
        ProjectRow project;
        project.key = key;
        project.baseRate = 100 * key;
        InsertProject(project);
    }
    OpenCustomer(7);
    // The current project is 22, which is not selected; it must neither be printed nor be left
    // moved afterwards.
    GoToProject(22); // where the screen happens to stand
    // The selection is unordered and one key has a leading space; pages still come out as 21, 23
    // and 24.
    m_fixture->reportModule->SelectedProjectKeys = {QStringLiteral("24"), QStringLiteral(" 21"), QStringLiteral("23")};
    const ReportDocument document = Receipt(ReportCode_CustomerReceipt);
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Customer Receipt Report"));
    QCOMPARE(document.pageCount(), 3);
    // In the order of the project list, each with its own block and figures.
    const QList<int> printed {21, 23, 24};
    for (int page = 1; page <= 3; ++page) {
        const QStringList texts = document.PageTexts(page);
        const int key = printed.at(page - 1);
        // The joined page texts are printed with the failure to show what the page held instead.
        QVERIFY2(texts.contains(QStringLiteral("Customer: 7  Project: %1").arg(key)), qPrintable(texts.join('|')));
        QCOMPARE(texts.count(QStringLiteral("Charges")), 1);
        QCOMPARE(
            TextsFrom(document, page, QStringLiteral("Outstanding")).value(2), QString::number(100.0 * key, 'f', 2));
        // Project 22 appears on no page.
        QVERIFY(!texts.contains(QStringLiteral("Customer: 7  Project: 22")));
    }
    // The screen's project list stands where it stood.
    QCOMPARE(DataModule_PLD->wwQuery_PROJECT->FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger(), 22);
}

void TestReceipts::customerReceiptWithoutSelectionPrintsOnlyTheHeader()
{
    InsertProject(ProjectRow());
    OpenCustomer(7);
    // With no projects selected, only the title page with "Receipt" is printed, and no table.
    m_fixture->reportModule->SelectedProjectKeys.clear();
    const ReportDocument document = Receipt(ReportCode_CustomerReceipt);
    QCOMPARE(document.pageCount(), 1);
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Receipt")));
    QVERIFY(!document.PageTexts(1).contains(QStringLiteral("Charges")));
}

void TestReceipts::storedTextAndPictureFollowTheReceipt()
{
    // The image exists only while the temporary folder does, which covers the render below.
    QTemporaryDir folder;
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString file = folder.filePath(QStringLiteral("stamp.png"));
    QVERIFY(picture.save(file));
    // CONTROL_TEXT and CONTROL_GRAPHIC rows keyed "RECEIPT" supply the closing text and the
    // picture printed under the receipt.
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_TEXT (TEXT_KEY, TEXT_BLOB) VALUES (?, ?)"),
        {QStringLiteral("RECEIPT"), QStringLiteral("Thank you for your business.")});
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_GRAPHIC (GRAPHIC_KEY, GRAPHIC_FILENAME) VALUES (?, ?)"),
        {QStringLiteral("RECEIPT"), file});
    InsertProject(ProjectRow());
    OpenCustomer(7);
    GoToProject(21);
    const ReportDocument document = Receipt(ReportCode_ProjectReceipt);

    const QStringList texts = TextsFrom(document, 1, QStringLiteral("Outstanding"));
    // After the three Outstanding texts the only further text is the stored closing message.
    QCOMPARE(texts.mid(3), QStringList {QStringLiteral("Thank you for your business.")});
    const auto pictures = document.ItemsOf<ReportPictureItem>(1);
    QCOMPARE(int(pictures.size()), 1);
    // The picture is printed at the pixel size of the saved file, 96 by 48.
    QCOMPARE(pictures.front().image.size(), picture.size());
    const std::vector<ReportTextRecord> items = PageTextItems(document, 1);
    // The picture sits below the last text item, the stored message.
    QVERIFY(pictures.front().rect.top() > items.back().y);
    // A readable file raises no warning dialog.
    QVERIFY(m_fixture->dialogs.shown().isEmpty());
    // Both datasets are closed again after printing.
    QVERIFY(!DataModule_PLD->wwQuery_CONTROL_TEXT->Active());
    QVERIFY(!DataModule_PLD->wwQuery_CONTROL_GRAPHIC->Active());
}

void TestReceipts::missingReceiptPictureWarnsOnce()
{
    test_sql::Exec(QStringLiteral("INSERT INTO CONTROL_GRAPHIC (GRAPHIC_KEY, GRAPHIC_FILENAME) VALUES (?, ?)"),
        {QStringLiteral("RECEIPT"), QStringLiteral("/nowhere/moved-away.gif")});
    InsertProject(ProjectRow());
    OpenCustomer(7);
    GoToProject(21);
    const ReportDocument document = Receipt(ReportCode_ProjectReceipt);
    // A graphic file that cannot be found shows the warning dialog once, and the picture is left
    // out.
    QCOMPARE(m_fixture->dialogs.texts(), QStringList {GraphicFileWarning});
    QCOMPARE(GraphicFileWarning, QStringLiteral("Load a valid Graphics file name in the \"Control|Graphic\" screen"));
    QVERIFY(document.ItemsOf<ReportPictureItem>(1).empty());
}

void TestReceipts::longReceiptBreaksPagesAboveTheBottom()
{
    ProjectRow project;
    InsertProject(project);
    // Sixty items of 1.00 each, named Item 00 to Item 59 so they sort in insertion order,
    // alternately taxed and untaxed.
    for (int i = 0; i < 60; ++i)
        InsertLineItem(project, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')), 1, i % 2 == 0);
    OpenCustomer(7);
    GoToProject(21);
    const ReportDocument document = Receipt(ReportCode_ProjectReceipt);
    QVERIFY(document.pageCount() >= 2);
    int items = 0;
    for (int page = 1; page <= document.pageCount(); ++page) {
        for (const ReportTextRecord &item : PageTextItems(document, page)) {
            // No text line may reach below 11 inches minus the bottom unprintable margin, counting
            // the line's height.
            QVERIFY2(item.y + LineHeightInches(item.font) <= 11 - ReportFixture::Unprintable.bottom() + 1e-6,
                qPrintable(item.text));
            // Counts the item lines across all pages, so none is lost or repeated at a page break.
            items += item.text.startsWith(QStringLiteral(" Item ")) ? 1 : 0;
        }
        // Every page carries the receipt's header.
        QVERIFY(document.PageTexts(page).contains(QStringLiteral("Customer: 7  Project: 21")));
    }
    QCOMPARE(items, 60);
    // The default base of 250 plus the sixty 1.00 items gives 310.00, so the default project adds
    // no tax.
    QCOMPARE(
        TextsFrom(document, document.pageCount(), QStringLiteral("Outstanding")).value(2), QStringLiteral("310.00"));
}

void TestReceipts::customerReceiptWritesAPdf()
{
    const ProjectRow project = BilledProject();
    ProjectRow second;
    second.key = 22;
    InsertProject(second);
    OpenCustomer(project.customer);
    // Two projects selected: the billed one (21) and a plain one (22), so there are two pages.
    m_fixture->reportModule->SelectedProjectKeys = {QStringLiteral("21"), QStringLiteral("22")};
    const ReportDocument document = Receipt(ReportCode_CustomerReceipt);
    QCOMPARE(document.pageCount(), 2);
    // PELIDOR_RECEIPT_PDF keeps the file for a look at its pages.
    QTemporaryDir folder;
    const QString keep = qEnvironmentVariable("PELIDOR_RECEIPT_PDF");
    // Without the variable the PDF goes to a temporary folder removed at the end of the test.
    const QString file = keep.isEmpty() ? folder.filePath(QStringLiteral("receipt.pdf")) : keep;
    QVERIFY(WriteReportPdf(document, file));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The first five bytes of a PDF file are its "%PDF-" signature.
    QVERIFY(pdf.read(5) == "%PDF-");
}

QTEST_MAIN(TestReceipts)
#include "tst_receipts.moc"
