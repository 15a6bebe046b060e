// Every tabular report of the small shop, compared item by item with the text it printed
// when it was last checked by eye (tests/reports/fixtures/<report>.txt): each text with
// its page, position, alignment and font, so a change of layout shows as a readable diff.
//
// PELIDOR_WRITE_REPORT_FIXTURES=1 writes the fixtures instead of comparing (look at the
// PDFs first); PELIDOR_REPORT_PDF_DIR=<folder> also writes each document there as a PDF.
#include "BillingTestSupport.h"
#include "PrintUnitTestSupport.h"
#include "StatementTestSupport.h"

#include "platform/DBDateTimePicker.h"
#include "platform/report/ReportRenderer.h"
#include "reports/ReportSelection.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace print_test;

namespace {

QString FixturePath(const QString &name)
{
    // The fixture prefix comes from a build-time macro and is joined to the name directly, with no
    // separator added.
    return QStringLiteral(PELIDOR_REPORT_FIXTURES) + name + QStringLiteral(".txt");
}

QString AlignLetter(ReportAlign align)
{
    // Left and any value the switch does not list both give "L".
    switch (align) {
    case ReportAlign::Center:
        return QStringLiteral("C");
    case ReportAlign::Right:
        return QStringLiteral("R");
    case ReportAlign::Left:
        break;
    }
    return QStringLiteral("L");
}

QString FontText(const ReportFont &font)
{
    // For example, a 12-point bold, underlined red font gives "12bu #ff0000"; black adds no
    // colour.
    QString text = QString::number(font.size);
    if (font.bold)
        text += u'b';
    if (font.underline)
        text += u'u';
    if (font.colour != QColor(Qt::black))
        text += u' ' + font.colour.name();
    return text;
}

// One line per text item: page, x and y in inches, alignment, font, the text quoted.
QStringList Dump(const ReportDocument &document)
{
    // The header line and one line per page with its paper size in inches come before the page's
    // text lines.
    QStringList lines {QStringLiteral("# %1, %2 page(s)").arg(document.title).arg(document.pageCount())};
    for (int page = 1; page <= document.pageCount(); ++page) {
        const QSizeF paper = document.pages.at(size_t(page - 1)).paperSize;
        lines << QStringLiteral("# page %1, %2 x %3").arg(page).arg(paper.width()).arg(paper.height());
        // All text items are scanned for each page and only that page's are kept, so items stay in
        // document order within a page.
        for (const ReportTextRecord &item : document.TextItems())
            if (item.page == page)
                lines << QStringLiteral("p%1 %2 %3 %4 %5 \"%6\"")
                             .arg(item.page)
                             .arg(item.x, 6, 'f', 3)
                             .arg(item.y, 6, 'f', 3)
                             .arg(AlignLetter(item.align), FontText(item.font), item.text);
    }
    return lines;
}

QStringList ReadLines(const QString &path)
{
    QFile file(path);
    // A fixture that cannot be opened gives an empty list, which the test reports as a missing
    // fixture.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Drops the empty piece left by the trailing newline WriteLines adds, so a written file reads
    // back to the same lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void WriteLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    // QVERIFY2 only returns from this helper, so the test goes on after a failed open.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text), qPrintable(path));
    file.write((lines.join(u'\n') + u'\n').toUtf8());
}

// How each report is run on the small shop: its screen, the rows picked and the order.
struct GoldenRun
{
    // Fields are set positionally in the data table, so their order here is the order used there.
    int code = 0;
    QString sortField {}; // empty: the screen's first order
    QList<std::pair<int, int>> projects {}; // empty: every row ("All")
    QDate from {};
    QDate to {};
    bool priced = false; // the projects priced for billing
};

} // namespace

// Declared so GoldenRun can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(GoldenRun)

class TestReportGolden : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<PrintFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void documentMatchesItsFixture_data();
    void documentMatchesItsFixture();

private:
    ReportDocument Run(const GoldenRun &run);
    std::unique_ptr<PrintFixture> m_fixture;
};

void TestReportGolden::documentMatchesItsFixture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<GoldenRun>("run");
    const auto add = [](const char *name, GoldenRun run) { QTest::newRow(name) << QString::fromLatin1(name) << run; };
    // Each row gives the report code, then optional sort field, picked (customer, project) pairs,
    // date range and the priced flag, in field order.
    add("income", {ReportCode_Income, {}, {}, QDate(2026, 5, 1), QDate(2026, 6, 30)});
    add("customer-list", {ReportCode_CustomerList});
    add("vendor-list", {ReportCode_VendorList});
    add("supplies-list", {ReportCode_SuppliesList});
    add("price-list", {ReportCode_PriceList});
    add("worksheet", {ReportCode_ProjectWorksheet, {}, {{1, 10}, {1, 11}}});
    add("material", {ReportCode_ProjectMaterial});
    add("summary", {ReportCode_ProjectSummary});
    add("migratory-bird", {ReportCode_ProjectMigratoryBird});
    add("outstanding", {ReportCode_ProjectOutstanding});
    add("estimate-by-pose", {ReportCode_ProjectEstimate, QStringLiteral("POSE_KEY")});
    add("completion-by-customer", {ReportCode_ProjectCompletion, QStringLiteral("CUSTOMER_KEY")});
    // Four projects picked out of order, on the shop priced for billing.
    add("invoice", {ReportCode_InvoiceBilling, {}, {{2, 12}, {1, 11}, {3, 16}, {1, 10}}, {}, {}, true});
    add("deposit-request", {ReportCode_DepositRequest, {}, {}, {}, {}, true});
    const QDate from(2026, 4, 1);
    const QDate to(2026, 6, 30);
    add("expense", {ReportCode_Expense, {}, {}, from, to});
    add("tax-expense", {ReportCode_TaxExpense, {}, {}, from, to});
    add("sales-tax", {ReportCode_SalesTax, {}, {}, from, to});
    add("outstanding-balance", {ReportCode_OutstandingBalance, QStringLiteral("PROJECT_KEY"), {}, from, to});
    add("commission", {ReportCode_Commission, {}, {}, from, to});
}

ReportDocument TestReportGolden::Run(const GoldenRun &run)
{
    TForm_ReportSelection &screen = m_fixture->Open(run.code);
    // Each date is set and then its change handler is called, as a user edit would, so the
    // screen's query is rebuilt for the range.
    if (run.from.isValid()) {
        screen.wwDBDateTimePicker1->SetDate(run.from);
        screen.wwDBDateTimePicker1Change();
        screen.wwDBDateTimePicker2->SetDate(run.to);
        screen.wwDBDateTimePicker2Change();
    }
    if (!run.sortField.isEmpty())
        screen.wwDBGrid1TitleButtonClick(run.sortField);
    // With no projects listed every row is selected; listed projects are then picked one by one.
    if (run.projects.isEmpty())
        m_fixture->SelectAll();
    for (const auto &[customer, project] : run.projects)
        m_fixture->SelectProject(customer, project);
    return m_fixture->Print();
}

void TestReportGolden::documentMatchesItsFixture()
{
    QFETCH(QString, name);
    QFETCH(GoldenRun, run);
    // Relies on the statement reports' codes lying together from Expense to Commission; those
    // reports need the shop with its money.
    if (run.code >= ReportCode_Expense && run.code <= ReportCode_Commission)
        InsertStatementShop(); // the small shop with its money
    else
        InsertSmallShop();
    if (run.priced)
        billing_test::PriceProjects();
    const ReportDocument document = Run(run);
    QVERIFY(document.pageCount() > 0);
    const QStringList actual = Dump(document);

    const QString pdfFolder = qEnvironmentVariable("PELIDOR_REPORT_PDF_DIR");
    if (!pdfFolder.isEmpty()) {
        QDir().mkpath(pdfFolder);
        QVERIFY(WriteReportPdf(document, QDir(pdfFolder).filePath(name + QStringLiteral(".pdf"))));
    }
    // In writing mode the fixture is replaced with the current dump and nothing is compared.
    if (qEnvironmentVariableIntValue("PELIDOR_WRITE_REPORT_FIXTURES") == 1) {
        WriteLines(FixturePath(name), actual);
        return;
    }
    const QStringList expected = ReadLines(FixturePath(name));
    QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("no fixture ") + FixturePath(name)));
    // The first line that differs, with the document's lines written beside the build for a diff.
    for (qsizetype i = 0; i < qMax(expected.size(), actual.size()); ++i) {
        if (expected.value(i) == actual.value(i))
            continue;
        const QString written = QDir::temp().filePath(QStringLiteral("pelidor-golden-%1.txt").arg(name));
        WriteLines(written, actual);
        QFAIL(qPrintable(QStringLiteral("line %1 differs (the document is in %2):\n expected: %3\n   actual: %4")
                             .arg(i + 1)
                             .arg(written, expected.value(i), actual.value(i))));
    }
}

QTEST_MAIN(TestReportGolden)
#include "tst_report_golden.moc"
