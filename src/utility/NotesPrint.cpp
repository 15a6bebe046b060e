// The application notes printout (report code 400): the current note of the note pad,
// with the business heading and the note's title as its check boxes ask.
#include "utility/NotesPrint.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportMemo.h"
#include "trace/DebugModule.h"
#include "utility/ApplicationNotes.h"

#include <algorithm>

namespace {

constexpr double BusinessHeadingDepth = 2.0; // inches kept for the business block
constexpr double HeadingIndent = 1.0;

bool businessHeading()
{
    return Form_ApplicationNotes && Form_ApplicationNotes->BusinessHeadingFlag;
}
bool noteHeading()
{
    return Form_ApplicationNotes && Form_ApplicationNotes->NoteHeadingFlag;
}

QString currentNote(const QString &column)
{
    return DataModule_PLD->wwQuery_APPLICATION_NOTES->FieldByName(column).AsString();
}

void NotesPrintHeader(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ApplicationNotesPrintHeader");
    if (!noteHeading())
        return;
    report.PrintCenter(currentNote(QStringLiteral("NOTE_KEY")), report.PageWidth() / 2);
    report.NewLine();
}

// The text starts at its fixed depth, but never over the title a header printed.
void MoveToBodyTop(ReportEngine &report, double bodyTop)
{
    report.SetYPos(std::max(bodyTop, report.YPos()));
}

void NotesPrint(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ApplicationNotesPrint");
    const double bodyTop = report.Margins().top() + (businessHeading() ? BusinessHeadingDepth : 0);
    if (noteHeading())
        report.SetFont(QStringLiteral("Arial"), 12);
    MoveToBodyTop(report, bodyTop);
    report.SetTopOfSection();
    const double left = report.SectionLeft() + (businessHeading() || noteHeading() ? HeadingIndent : 0);
    ReportMemo memo(currentNote(QStringLiteral("NOTE_BLOB")), report.Font());
    while (!report.PrintMemo(memo, left, report.SectionRight())) {
        report.NewPage();
        MoveToBodyTop(report, bodyTop);
    }
    report.SetFont(QStringLiteral("Arial"), 12);
}

} // namespace

TReportRoutines ApplicationNotesReport()
{
    return {.printHeader = NotesPrintHeader, .print = NotesPrint, .businessHeading = businessHeading};
}
