// PLDReportModuleCutTag: cut tags (8120).
#include "reports/CutTag.h"

#include "data/DataModule.h"
#include "platform/report/Code128.h"
#include "platform/report/ReportEngine.h"
#include "reports/CommonRoutines.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

#include <algorithm>

namespace {

const QString Arial = QStringLiteral("Arial");
constexpr double TableDepth = 2.125; // the tags start this far below the top margin
constexpr double ColumnOffset = 2.5; // the text columns, from the section left
constexpr double ColumnWidth = 2;
constexpr int ColumnCount = 3;
constexpr double RuleEnd = 10.5; // the cut line between tags, from the paper's left edge
constexpr int TagsPerProject = 5;
// The barcode in the room left of the text columns: modules of 20 thousandths of an
// inch read well from a tag held up to a hand scanner; narrower only for long numbers.
constexpr double BarcodeModule = 0.02;

TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

void RPTCutTagBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleCutTag.RPTCutTagBeforePrint");
    report.SetLandscape(true);
}

void RPTCutTagPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleCutTag.RPTCutTagPrintHeader");
    if (report.YPos() < report.Margins().top() + TableDepth)
        report.SetYPos(report.Margins().top() + TableDepth);
    report.SetTopOfSection();
    report.SetFont(Arial, 8);
    report.ClearTabs();
    report.SetTab(report.SectionLeft() + ColumnOffset, ReportAlign::Left, ColumnWidth);
    for (int column = 1; column < ColumnCount; ++column)
        report.SetTab(ReportTabSet::AfterPrevious, ReportAlign::Left, ColumnWidth);
}

// The bars between the tag's first and last text lines, the number on the last line
// under them, all left of the text columns.
void PrintTagBarcode(ReportEngine &report, double textTop)
{
    const QString number
        = CutTagBarcodeText(DataModule_PLD->wwQuery_PROJECT->FieldByName(QStringLiteral("PROJECT_KEY")).Value());
    const int modules = Code128::ModuleCount(number);
    if (modules == 0)
        return;
    const double room = ColumnOffset - 2 * Code128::QuietZone * BarcodeModule;
    const double module = std::min(BarcodeModule, room / modules);
    const double left = report.SectionLeft() + Code128::QuietZone * BarcodeModule;
    const double step = report.LineHeight();
    const double barsTop = textTop - step / 2;
    const double digitsTop = textTop + 3 * step;
    Code128::Draw(report, number, left, barsTop, module, digitsTop - barsTop);
    const double cursor = report.YPos();
    report.SetYPos(digitsTop);
    report.PrintCenter(number, left + modules * module / 2);
    report.SetYPos(cursor);
}

void PrintTag(ReportEngine &report, const QList<QStringList> &block)
{
    report.DrawLine(report.SectionLeft(), report.YPos(), RuleEnd, report.YPos());
    report.NewLine();
    report.NewLine();
    const double textTop = report.YPos();
    for (const QStringList &line : block)
        report.PrintlnTabbed(QStringLiteral("\t") + line.join(QLatin1Char('\t')));
    PrintTagBarcode(report, textTop);
    report.NewLine();
    report.NewLine();
}

void RPTCutTagPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleCutTag.RPTCutTagPrint");
    if (!Form_ReportCutTag)
        return;
    ForEachSelectedRow(*Form_ReportCutTag, [&](TSqlDataSet &row, int index) {
        if (index > 0)
            report.NewPage();
        const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
        Records().OpenCustomer(customerKey);
        Records().OpenProject(customerKey, row.FieldByName(QStringLiteral("PROJECT_KEY")).Value());
        QList<QStringList> block = ProjectSummaryBlock();
        block[0][2] = QStringLiteral(" ") + ProjectRecordText("SPECIES_KEY") + QStringLiteral(" - ")
            + ProjectRecordText("POSE_KEY") + QStringLiteral(" - ") + ProjectRecordText("ACTION_KEY");
        for (int tag = 0; tag < TagsPerProject; ++tag)
            PrintTag(report, block);
    });
}

void RPTCutTagAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleCutTag.RPTCutTagAfterPrint");
    Records().Close();
}

} // namespace

TReportRoutines CutTagReport()
{
    return {.beforePrint = RPTCutTagBeforePrint,
        .printHeader = RPTCutTagPrintHeader,
        .print = RPTCutTagPrint,
        .afterPrint = RPTCutTagAfterPrint};
}

QString CutTagBarcodeText(const QVariant &projectKey)
{
    bool isNumber = false;
    const qlonglong number = projectKey.toLongLong(&isNumber);
    return isNumber ? QString::number(number) : QString();
}
