#include "reports/ReportTable.h"

#include "reports/CutTag.h"
#include "reports/Envelopes.h"
#include "reports/MailingLabel.h"
#include "reports/MigratoryBirdTag.h"
#include "reports/ProjectReceipt.h"
#include "reports/ReportCodes.h"
#include "utility/NotesPrint.h"

namespace {

// One line per document: its code and its routines.
QHash<int, TReportRoutines> BuildReports()
{
    QHash<int, TReportRoutines> reports;
    reports.insert(ReportCode_ApplicationNotes, ApplicationNotesReport());
    reports.insert(ReportCode_CustomerReceipt, CustomerReceiptReport());
    reports.insert(ReportCode_ProjectReceipt, ProjectReceiptReport());
    reports.insert(ReportCode_MailingLabels, MailingLabelReport());
    reports.insert(ReportCode_Envelopes, EnvelopesReport());
    reports.insert(ReportCode_CutTags, CutTagReport());
    reports.insert(ReportCode_MigratoryBirdTag, MigratoryBirdTagReport());
    return reports;
}

} // namespace

const QHash<int, TReportRoutines> &RegisteredReports()
{
    static const QHash<int, TReportRoutines> reports = BuildReports();
    return reports;
}
