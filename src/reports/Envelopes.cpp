// PLDReportModuleEnvelopes: envelopes (8107).
#include "reports/Envelopes.h"

#include "platform/report/ReportEngine.h"
#include "reports/CommonRoutines.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>

#include <algorithm>

namespace {

constexpr int LinesBetweenAddresses = 6;
constexpr double AddressIndent = 4; // inches from the return address to the customer's
constexpr double VerticalReach = 4.125; // a vertical envelope's first line, from its offset
constexpr double VerticalFontRotation = 270;

// How the envelope goes into the printer, read from the screen when the run begins.
struct TEnvelopeFeed
{
    bool vertical = false;
    double fromTop = 0; // "Horz. Axis": inches from the paper's top edge
    double fromLeft = 0; // "Vert. Axis": inches from the paper's left edge
};
TEnvelopeFeed Feed;

TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

void RPTEnvelopesBeforePrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleEnvelopes.RPTEnvelopesBeforePrint");
    Feed = {};
    if (!Form_ReportEnvelopes)
        return;
    Feed.vertical = Form_ReportEnvelopes->rgFeedType->checkedId() == 1;
    Feed.fromTop = Form_ReportEnvelopes->Edit1->value();
    Feed.fromLeft = Form_ReportEnvelopes->Edit2->value();
}

void PrintHorizontal(ReportEngine &report)
{
    report.SetSectionLeft(std::max(report.Margins().left(), Feed.fromLeft));
    report.SetSectionTop(std::max(report.Margins().top(), Feed.fromTop));
    report.Home();
    for (const QString &line : BusinessAddressLines)
        report.Println(line);
    for (int i = 0; i < LinesBetweenAddresses; ++i)
        report.NewLine();
    report.SetSectionLeft(report.SectionLeft() + AddressIndent);
    report.SetXPos(report.SectionLeft());
    for (const QString &line : CustomerAddressLines)
        report.Println(line);
}

// Each line turned a quarter, stepping leftwards from the first: the return address at
// the envelope's top, the customer's address four inches further down the paper.
void PrintVertical(ReportEngine &report)
{
    report.SetFontRotation(VerticalFontRotation);
    const double step = report.LineHeight();
    const double x0 = std::min(report.SectionRight(), Feed.fromLeft + VerticalReach - step);
    const double y0 = std::max(report.Margins().top(), Feed.fromTop);
    int k = 0;
    report.SetYPos(y0);
    for (const QString &line : BusinessAddressLines)
        report.PrintLeft(line, x0 - k++ * step);
    k += LinesBetweenAddresses;
    report.SetYPos(y0 + AddressIndent);
    for (const QString &line : CustomerAddressLines)
        report.PrintLeft(line, x0 - k++ * step);
    report.SetFontRotation(0);
}

void RPTEnvelopesPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleEnvelopes.RPTEnvelopesPrint");
    if (!Form_ReportEnvelopes)
        return;
    ForEachSelectedRow(*Form_ReportEnvelopes, [&](TSqlDataSet &row, int index) {
        if (index > 0)
            report.NewPage();
        Records().OpenCustomer(row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value());
        BuildCustomerAddress();
        report.SetFont(QStringLiteral("Arial"), 12);
        report.Home();
        if (Feed.vertical)
            PrintVertical(report);
        else
            PrintHorizontal(report);
    });
}

void RPTEnvelopesAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleEnvelopes.RPTEnvelopesAfterPrint");
    Records().Close();
}

} // namespace

TReportRoutines EnvelopesReport()
{
    return {.beforePrint = RPTEnvelopesBeforePrint, .print = RPTEnvelopesPrint, .afterPrint = RPTEnvelopesAfterPrint};
}
