// PLDReportModuleProjectReceipt: the payment receipts 8001 and 8002.
#include "reports/ProjectReceipt.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "data/ValueRoutines.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportMemo.h"
#include "reports/CommonRoutines.h"
#include "reports/ProjectCharges.h"
#include "reports/ReceiptBlock.h"
#include "reports/StoredGraphicPrint.h"
#include "reports/StoredTextPrint.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

namespace {

// Shared setup for the receipt. The widths are in inches, and the table is centred in the section.
const QString Arial = QStringLiteral("Arial");
const QString ReceiptKey = QStringLiteral("RECEIPT");
const QColor Navy(0, 0, 128);
constexpr double TableWidth = 7; // inches: description 6, amount 1
constexpr double DescriptionWidth = 6;
constexpr double AmountWidth = 1;
constexpr double CellMargin = 0.05;
constexpr double BodyDepth = 3; // the receipt starts this far below the top margin
constexpr double SectionGap = 0.4;
// The tab sets are saved under these numbers and restored before each kind of line.
constexpr int HeadingSlot = 1, DetailSlot = 2, TotalSlot = 3;

// The receipt's money figures for one project, as they are printed.
struct ReceiptFigures
{
    // PrintCharges fills the first four fields, and PrintCredits adds the payments.
    double taxable = 0; // base rate, the taxed discount and the taxable line items
    double nonTaxable = 0;
    double tax = 0;
    double untaxedDiscount = 0;
    double payments = 0;

    double charges() const { return TMoneySum {taxable, nonTaxable, tax}.value(); }
    // For example, charges of 120.00, payments of 50.00 and an untaxed discount of 10.00 give
    // credits of 60.00 and an outstanding amount of 60.00.
    double credits() const { return TMoneySum {payments, untaxedDiscount}.value(); }
    double outstanding() const { return TMoneySum {charges()}.subtract(credits()).value(); }
};

struct Payment
{
    QString text;
    double amount = 0;
};

// These helpers read the current row of the project dataset, which is the receipt's project.
QString ProjectText(const char *column)
{
    return DataModule_PLD->wwQuery_PROJECT->FieldByName(QString::fromLatin1(column)).AsString();
}

double ProjectNumber(const char *column)
{
    return DataModule_PLD->wwQuery_PROJECT->FieldByName(QString::fromLatin1(column)).AsFloat();
}

QVariant ProjectKey()
{
    return DataModule_PLD->wwQuery_PROJECT->FieldByName(QStringLiteral("PROJECT_KEY")).Value();
}

// Read apart from the project screen's own detail lists, so a receipt never moves them.
std::vector<TProjectLineItem> ReadLineItems()
{
    auto query = DataModule_PLD->CreateDynamicQuery();
    // The items are ordered by LINE_ITEM_KEY. ReadProjectLineItems then walks the query from its
    // first row.
    DataModule_PLD->wwQueryOpen(**query,
        QStringLiteral("SELECT LINE_ITEM_KEY, PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX "
                       "FROM PROJECT_LINE_ITEM WHERE PROJECT_KEY = :PROJECT_KEY ORDER BY LINE_ITEM_KEY"),
        {{QStringLiteral("PROJECT_KEY"), ProjectKey()}});
    return ReadProjectLineItems(**query);
}

std::vector<Payment> ReadPayments()
{
    auto query = DataModule_PLD->CreateDynamicQuery();
    // Payments are ordered by DATETIME_KEY. Each one reads as " <EXPAND_CHAR10> <item> <date and
    // time>" with its amount.
    DataModule_PLD->wwQueryOpen(**query,
        QStringLiteral("SELECT DATETIME_KEY, PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT "
                       "FROM PROJECT_PAYMENT WHERE PROJECT_KEY = :PROJECT_KEY ORDER BY DATETIME_KEY"),
        {{QStringLiteral("PROJECT_KEY"), ProjectKey()}});
    std::vector<Payment> payments;
    for (; !(*query)->Eof(); (*query)->Next()) {
        TSqlDataSet &row = **query;
        payments.push_back({QStringLiteral(" ") + row.FieldByName(QStringLiteral("EXPAND_CHAR10")).AsString()
                + QStringLiteral(" ") + row.FieldByName(QStringLiteral("PROJECT_PAYMENT_ITEM")).AsString()
                + QStringLiteral(" ") + DateTimeText(row.FieldByName(QStringLiteral("DATETIME_KEY")).AsDateTime()),
            row.FieldByName(QStringLiteral("PROJECT_PAYMENT_AMOUNT")).AsFloat()});
    }
    return payments;
}

// One receipt being printed: the project's figures as its lines add them up.
class Receipt
{
public:
    explicit Receipt(ReportEngine &report) : m_report(report) { }
    void Print();

private:
    void SetUpTable();
    void Headings(const QString &left);
    // A new page when fewer lines than that are left.
    void KeepLines(int lines);
    void Line(const QString &description, double amount, int keepLines = 1);
    void Total(double amount);
    void PrintCharges(const std::vector<TProjectLineItem> &items);
    void PrintCredits(const std::vector<Payment> &payments);
    void PrintNotes();

    ReportEngine &m_report;
    ReceiptFigures m_figures;
    // Kept from the charges so the untaxed discount can be listed again as a credit.
    QString m_discountText;
    double m_left = 0; // the table's left edge
};

void Receipt::SetUpTable()
{
    // The table never starts higher than BodyDepth below the top margin, leaving room for what the
    // header printed above it.
    if (m_report.YPos() < m_report.Margins().top() + BodyDepth)
        m_report.SetYPos(m_report.Margins().top() + BodyDepth);
    m_report.SetTopOfSection();
    m_report.SetFont(Arial, 12);
    // Centres the 7-inch table: in a 7.5-inch section the left edge is 0.25 inch in.
    m_left = m_report.SectionLeft() + (m_report.SectionRight() - m_report.SectionLeft() - TableWidth) / 2;
    m_report.ClearTabs();
    m_report.SetTab(m_left, ReportAlign::Center, DescriptionWidth, CellMargin, BoxAll);
    m_report.SetTab(ReportTabSet::AfterPrevious, ReportAlign::Center, AmountWidth, CellMargin, BoxAll);
    m_report.SaveTabs(HeadingSlot);
    m_report.ClearTabs();
    m_report.SetTab(m_left, ReportAlign::Left, DescriptionWidth, CellMargin, BoxAll);
    m_report.SetTab(ReportTabSet::AfterPrevious, ReportAlign::Right, AmountWidth, CellMargin, BoxAll);
    m_report.SaveTabs(DetailSlot);
    m_report.ClearTabs();
    // The total set has only the amount cell, placed under the detail amount column at m_left plus
    // 6.
    m_report.SetTab(m_left + DescriptionWidth, ReportAlign::Right, AmountWidth, CellMargin, BoxAll, 10);
    m_report.SaveTabs(TotalSlot);
}

void Receipt::KeepLines(int lines)
{
    if (m_report.LinesLeft() < lines)
        m_report.NewPage();
}

void Receipt::Headings(const QString &left)
{
    KeepLines(1);
    m_report.RestoreTabs(HeadingSlot);
    // The font family and size are saved so the lines after the headings go back to them.
    const ReportFont font = m_report.Font();
    m_report.SetFontColor(Navy);
    m_report.SetBold(true);
    m_report.PrintTab(left);
    m_report.PrintTab(QStringLiteral("Amount"));
    m_report.SetFont(font.family, font.size);
    m_report.NewLine();
}

void Receipt::Line(const QString &description, double amount, int keepLines)
{
    // The default keeps one line. Item and payment lines ask for two.
    KeepLines(keepLines);
    m_report.RestoreTabs(DetailSlot);
    m_report.PrintTab(description);
    m_report.PrintTab(FormatMoney(amount));
    m_report.NewLine();
}

void Receipt::Total(double amount)
{
    KeepLines(1);
    m_report.RestoreTabs(TotalSlot);
    m_report.PrintTab(FormatMoney(amount));
    m_report.NewLine();
}

void Receipt::PrintCharges(const std::vector<TProjectLineItem> &items)
{
    // The calculation description is added only when the calculation rate is not zero.
    const double calculationRate = ProjectNumber("PROJECT_CALCULATION_RATE");
    const QString description = calculationRate != 0
        ? GenerateDescriptionStr(calculationRate, ProjectNumber("PROJECT_CALCULATION_DISTANCE"))
        : QString();
    // The first charge line is the species, pose and action at the full base rate. The discount
    // and the other lines follow from WorkOutProjectCharges.
    Line(ProjectText("SPECIES_KEY") + QStringLiteral("  ") + ProjectText("POSE_KEY") + QStringLiteral(" ")
            + ProjectText("ACTION_KEY") + QStringLiteral(" ") + description,
        ProjectNumber("PROJECT_BASE_RATE"));
    const TProjectCharges charges = WorkOutProjectCharges(*DataModule_PLD->wwQuery_PROJECT, items);
    for (const TChargeLine &line : charges.lines)
        Line(line.description, line.amount, line.lineItem ? 2 : 1);
    m_figures.taxable = charges.taxable;
    m_figures.nonTaxable = charges.nonTaxable;
    m_figures.tax = charges.tax;
    m_figures.untaxedDiscount = charges.untaxedDiscount;
    m_discountText = charges.discountText;
}

void Receipt::PrintCredits(const std::vector<Payment> &payments)
{
    Headings(QStringLiteral("Credits"));
    // On an untaxed project the discount appears here as a credit with its positive amount, and
    // credits() includes it.
    if (m_figures.untaxedDiscount > 0)
        Line(m_discountText, m_figures.untaxedDiscount);
    for (const Payment &payment : payments) {
        Line(payment.text, payment.amount, 2);
        // Adds each payment as it is printed, so the credits total matches the printed lines.
        m_figures.payments = TMoneySum {m_figures.payments, payment.amount}.value();
    }
    Total(m_figures.credits());
}

void Receipt::PrintNotes()
{
    // Notes print only when EXPAND_INT1, trimmed, is "1".
    if (ProjectText("EXPAND_INT1").trimmed() != u"1")
        return;
    ReportMemo memo(ProjectText("PROJECT_MISCELLANIOUS_BLOB"), m_report.Font());
    // The caption has a line of its own: in this font it is wider than the inch the
    // notes are indented by.
    m_report.NewLine();
    KeepLines(2);
    m_report.PrintLeft(QStringLiteral("Project Notes:"), m_left);
    m_report.NewLine();
    // Each false return starts a new page and continues the same memo until it has all printed.
    while (!m_report.PrintMemo(memo, m_report.SectionLeft() + 1, m_report.SectionRight()))
        m_report.NewPage();
}

// Moves down between the blocks, and to a new page when a block's headings and a line
// would not fit.
void GapBeforeBlock(ReportEngine &report)
{
    report.MoveDown(SectionGap);
    if (report.LinesLeft() < 3)
        report.NewPage();
}

// Each call starts from empty figures, because callers build a new Receipt for each project.
void Receipt::Print()
{
    PLD_TRACE("TDataModule_ReportPLD.RPTReceiptPrint");
    SetUpTable();
    Headings(QStringLiteral("Charges"));
    PrintCharges(ReadLineItems());
    Total(m_figures.charges());
    GapBeforeBlock(m_report);
    PrintCredits(ReadPayments());
    GapBeforeBlock(m_report);
    Headings(QStringLiteral("Outstanding"));
    Total(m_figures.outstanding());
    PrintNotes();
    // The RECEIPT stored text and graphic follow the table, in 10-point Arial.
    m_report.SetFont(Arial, 10);
    m_report.NewLine();
    RetrieveRTFText(m_report, ReceiptKey, 10);
    RetrieveGraphic(m_report, ReceiptKey);
}

// Compares each key, trimmed and read as a number, against the project key.
bool IsSelected(const QStringList &keys, qlonglong projectKey)
{
    for (const QString &key : keys)
        if (key.trimmed().toLongLong() == projectKey)
            return true;
    return false;
}

qlonglong CurrentProjectKey()
{
    return DataModule_PLD->wwQuery_PROJECT->FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger();
}

// The project the screen stood on before the customer receipt walked the list.
TBookmark &ScreenProject()
{
    // Holds the bookmark from BeforePrint until AfterPrint clears it.
    static TBookmark bookmark;
    return bookmark;
}

// The first page's receipt block is printed before the body starts, so the project
// dataset stands on the first selected project by then.
void CustomerReceiptBeforePrint(ReportEngine &)
{
    PLD_TRACE("TDataModule_ReportPLD.RPTReceiptBeforePrint");
    TSqlDataSet &projects = *DataModule_PLD->wwQuery_PROJECT;
    ScreenProject() = projects.GetBookmark();
    // Stops on the first selected project. If none is selected, the dataset goes back to its first
    // row.
    for (projects.First(); !projects.Eof(); projects.Next())
        if (IsSelected(ReportModule_PLD->SelectedProjectKeys, CurrentProjectKey()))
            return;
    projects.First();
}

void CustomerReceiptAfterPrint(ReportEngine &)
{
    PLD_TRACE("TDataModule_ReportPLD.RPTReceiptAfterPrint");
    TSqlDataSet &projects = *DataModule_PLD->wwQuery_PROJECT;
    // Goes back to the screen's project only if the dataset is still open and the bookmark is
    // still valid. Either way, the bookmark is cleared.
    if (projects.Active() && projects.BookmarkValid(ScreenProject()))
        projects.GotoBookmark(ScreenProject());
    ScreenProject() = TBookmark();
}

void ProjectReceiptLoop(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ProjectReceiptLoop");
    TSqlDataSet &projects = *DataModule_PLD->wwQuery_PROJECT;
    bool first = true;
    for (projects.First(); !projects.Eof(); projects.Next()) {
        if (!IsSelected(ReportModule_PLD->SelectedProjectKeys, CurrentProjectKey()))
            continue;
        // Every selected project after the first starts on a new page.
        if (!first)
            report.NewPage();
        first = false;
        // A fresh Receipt is built for each project, so no figures carry over between projects.
        Receipt(report).Print();
    }
}

void ProjectReceiptPrint(ReportEngine &report)
{
    // Prints the receipt for whichever project the dataset currently stands on.
    Receipt(report).Print();
}

} // namespace

TReportRoutines ProjectReceiptReport()
{
    // There are no before-print or after-print routines, so the project dataset is never moved.
    return {.printHeader = PrintReceiptBlock, .print = ProjectReceiptPrint};
}

TReportRoutines CustomerReceiptReport()
{
    return {.beforePrint = CustomerReceiptBeforePrint,
        .printHeader = PrintReceiptBlock,
        .print = ProjectReceiptLoop,
        .afterPrint = CustomerReceiptAfterPrint};
}
