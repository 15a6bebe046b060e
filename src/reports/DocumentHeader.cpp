/*
 * Prints the frame that every document shares, driven by CurrentReportCode. DocumentBeforePrint
 * sets letter paper, the code's margins and a footer reserve; when the code's info asks for it, it
 * also opens wwQuery_CONTROL_BUSINESS and builds BusinessAddressLines. DocumentPrintHeader reads
 * that record's printout option and then prints the business text, stretches a graphics file, or
 * leaves room for pre-printed letterhead, and after that prints the page title. DocumentFooter
 * prints the page counter and today's date. DocumentAfterPrint closes the business record under
 * the same condition that opened it. The header reads the business record, so it depends on
 * before-print having opened it.
 */
#include "reports/DocumentHeader.h"

#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "platform/report/ReportEngine.h"
#include "reports/CommonRoutines.h"
#include "reports/ReportCodes.h"
#include "reports/ReportState.h"
#include "screens/LocaleValues.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QDate>
#include <QFileInfo>

namespace {

const QString Arial = QStringLiteral("Arial");
// The graphics-file branch and the pre-printed letterhead branch both skip this many inches below
// the section top.
constexpr double LetterheadHeight = 1.5; // inches kept for the letterhead or its picture
const QColor Maroon(128, 0, 0);

// The query has no WHERE clause, and BusinessValue reads whichever row the query is on; the
// trailing space is part of the text.
const QString BusinessSelect
    = QStringLiteral("SELECT BUSINESS_NAME, BUSINESS_ADDRESS1, BUSINESS_ADDRESS2, BUSINESS_CITY, BUSINESS_STATE, "
                     "BUSINESS_ZIP, BUSINESS_COUNTRY, BUSINESS_PHONE, BUSINESS_FAX, BUSINESS_EMAIL, BUSINESS_WWW, "
                     "BUSINESS_GRAPHICFILENAME, BUSINESS_SALESTAX, BUSINESS_OPTION_PRINTOUT, BUSINESS_OPTION_SALESTAX "
                     "FROM CONTROL_BUSINESS ");

// Reads a column of the business query's current row as a string, so the query must already be
// open.
QString BusinessValue(const char *column)
{
    return DataModule_PLD->wwQuery_CONTROL_BUSINESS->FieldByName(QString::fromLatin1(column)).AsString();
}

// The name goes in 24-point underlined type through PrintHeader, and the other address lines in 12
// point, centred on centre. If BusinessAddressLines is empty, value(0) gives an empty heading and
// the loop prints nothing.
void PrintBusinessText(ReportEngine &report, double centre)
{
    report.SetFont(Arial, 24);
    report.SetUnderline(true);
    report.PrintHeader(BusinessAddressLines.value(0), ReportAlign::Center);
    report.SetUnderline(false);
    report.SetFont(Arial, 12);
    report.NewLine();
    for (qsizetype i = 1; i < BusinessAddressLines.size(); ++i) {
        report.PrintCenter(BusinessAddressLines.at(i), centre);
        report.NewLine();
    }
    report.SetFont(Arial, 10);
    // Each label ends in two spaces, so a phone number prints as "Phone:  " followed by the
    // number.
    const QList<std::pair<QString, QString>> contacts {
        {QStringLiteral("Phone:  "), BusinessValue("BUSINESS_PHONE")},
        {QStringLiteral("Fax:  "), BusinessValue("BUSINESS_FAX")},
        {QStringLiteral("E-Mail:  "), BusinessValue("BUSINESS_EMAIL")},
        {QStringLiteral("Web Site:  "), BusinessValue("BUSINESS_WWW")},
    };
    for (const auto &[label, value] : contacts) {
        // Blank contacts, including those made only of spaces, take no line, so the block shrinks
        // rather than leaving gaps.
        if (value.trimmed().isEmpty())
            continue;
        report.PrintCenter(label + value, centre);
        report.NewLine();
    }
}

void PrintBusinessGraphic(ReportEngine &report)
{
    const QString fileName = BusinessValue("BUSINESS_GRAPHICFILENAME").trimmed();
    // Only an existing regular file is drawn; a blank or missing name warns and leaves the header
    // without a business block.
    if (!QFileInfo(fileName).isFile()) {
        ShowWarning(BusinessGraphicWarning);
        return; // nothing drawn, the cursor stays
    }
    // The picture fills the full section width and the 1.5-inch letterhead band, and the cursor
    // then moves under the band.
    const QRectF area(QPointF(report.SectionLeft(), report.SectionTop()),
        QPointF(report.SectionRight(), report.SectionTop() + LetterheadHeight));
    report.StretchDrawFile(area, fileName);
    report.SetYPos(report.SectionTop() + LetterheadHeight);
}

void PrintPageTitle(ReportEngine &report, const QString &pageTitle, double centre)
{
    report.NewLine();
    report.SetFont(Arial, 16);
    // The current colour is saved and restored so that only the title is maroon; the text after it
    // goes back to 10 point.
    const QColor colour = report.FontColor();
    report.SetFontColor(Maroon);
    report.PrintCenter(pageTitle, centre);
    report.SetFontColor(colour);
    report.SetFont(Arial, 10);
    report.NewLine();
    report.NewLine();
}

} // namespace

void DocumentBeforePrint(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.DocumentBeforePrint");
    const ReportCodeInfo info = ReportCodeInfoOf(CurrentReportCode);
    // The paper is set before the margins are computed from the printer's unprintable area.
    report.SetPaperLetter();
    if (info.businessRecord) {
        DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CONTROL_BUSINESS, BusinessSelect);
        BuildBusinessAddress();
    }
    report.SetMargins(ReportMarginsFor(CurrentReportCode, report.Unprintable()));
    // Page breaks and memos of the body stop above the footer line.
    report.SetFooterReserve(info.footer ? LineHeightInches(ReportFont {Arial, 8}) : 0);
}

void DocumentPrintHeader(ReportEngine &report, const QString &pageTitle)
{
    PLD_TRACE("TDataModule_ReportPLD.DocumentPrintHeader");
    // This is the centre of the whole page, not of the section between the margins.
    const double centre = report.PageWidth() / 2;
    const QString option = BusinessValue("BUSINESS_OPTION_PRINTOUT").trimmed();
    // A blank option counts as "Use this information". Any value other than the two named ones is
    // treated as pre-printed letterhead.
    if (option.isEmpty() || option == u"Use this information")
        PrintBusinessText(report, centre);
    else if (option == u"Graphics file header")
        PrintBusinessGraphic(report);
    else // pre-printed letterhead paper
        report.SetYPos(report.SectionTop() + LetterheadHeight);
    PrintPageTitle(report, pageTitle, centre);
}

void DocumentFooter(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.DocumentFooter");
    report.SetFont(Arial, 8);
    // For example, " Page 2 of 5" at the left, and "Date " plus today in the locale's short date
    // format, with a trailing space, at the right.
    report.PrintFooter(
        QStringLiteral(" Page ") + report.CurrentPageText() + QStringLiteral(" of ") + ReportEngine::TotalPagesText(),
        ReportAlign::Left);
    report.PrintFooter(QStringLiteral("Date ") + ProgramToday().toString(ShortDateQtFormat()) + QStringLiteral(" "),
        ReportAlign::Right);
}

void DocumentAfterPrint(ReportEngine &)
{
    PLD_TRACE("TDataModule_ReportPLD.DocumentAfterPrint");
    // This tests the same flag as DocumentBeforePrint, so only a record that was opened is closed.
    if (ReportCodeInfoOf(CurrentReportCode).businessRecord)
        DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_CONTROL_BUSINESS);
}
