/*
 * Maps each report code to its job title, page title and whether the common header, business
 * record and footer apply. The table is built once, on first lookup, and a code not in it falls
 * back to a plain "PLD Report" entry with all three switched off. ReportMarginsFor picks margins
 * by code separately from the table.
 */
#include "reports/ReportCodes.h"

#include <QHash>

namespace {

// Headed documents always get the business header and business record. The footer is on unless the
// caller passes false, as both receipts do.
ReportCodeInfo Headed(int code, const char *jobTitle, const char *pageTitle, bool footer = true)
{
    return {code, QString::fromLatin1(jobTitle), QString::fromLatin1(pageTitle), true, true, footer};
}

// No page title, header or footer. Only the envelopes ask for the business record.
ReportCodeInfo Plain(int code, const char *jobTitle, bool businessRecord = false)
{
    return {code, QString::fromLatin1(jobTitle), QString(), false, businessRecord, false};
}

QHash<int, ReportCodeInfo> BuildTable()
{
    const QList<ReportCodeInfo> codes {
        Headed(ReportCode_ApplicationNotes, "PLD Application Notes Report", "Application Notes"),
        Headed(ReportCode_CustomerReceipt, "PLD Customer Receipt Report", "Receipt", false),
        Headed(ReportCode_ProjectReceipt, "PLD Project Receipt Report", "Receipt", false),
        Headed(8101, "PLD Project Worksheet Report", "Project Worksheet"),
        Headed(8102, "PLD Project Material Report", "Project Material"),
        Headed(8103, "PLD Project Summary Report", "Project Summary"),
        Headed(8104, "PLD Project Outstanding Report", "Outstanding Projects"),
        Headed(8105, "PLD Project Migratory Bird Report", "Migratory Bird Projects"),
        Plain(ReportCode_MailingLabels, "PLD Mailing Labels"),
        // Envelopes print the business's return address, so they read the record.
        Plain(ReportCode_Envelopes, "PLD Envelopes", true),
        Headed(8108, "PLD Price List Report", "Price List"),
        Headed(8109, "PLD Customer List Report", "Customer List"),
        Headed(8110, "PLD Supplies List Report", "Supplies List"),
        Headed(8111, "PLD Vendor List Report", "Vendor List"),
        Headed(8112, "PLD Income Report", "Income"),
        Headed(8113, "PLD Expense Report", "Expense"),
        Headed(8114, "PLD Tax Expense Report", "Tax Expense"),
        Headed(8115, "PLD Invoice Billing Report", "Invoice"),
        Headed(8116, "PLD Sales Tax Report", "Sales Tax"),
        Headed(8117, "PLD Deposit Request Report", "Deposit Request"),
        Headed(8118, "PLD Outstanding Balance Report", "Outstanding Balance"),
        Headed(8119, "PLD Commission Report", "Commission"),
        Plain(ReportCode_CutTags, "PLD Report"),
        Headed(8121, "PLD Project Date Estimate Report", "Project Date Estimate"),
        Headed(8122, "PLD Project Date Completion Report", "Project Date Completion"),
        Plain(ReportCode_MigratoryBirdTag, "PLD Migratory Bird Tag"),
    };
    QHash<int, ReportCodeInfo> table;
    // QHash::insert replaces an existing key, so a code listed twice keeps its last entry.
    for (const ReportCodeInfo &info : codes)
        table.insert(info.code, info);
    return table;
}

} // namespace

ReportCodeInfo ReportCodeInfoOf(int code)
{
    // Built on the first call and then shared by every later lookup.
    static const QHash<int, ReportCodeInfo> table = BuildTable();
    return table.value(code, Plain(code, "PLD Report"));
}

QString ReportJobTitle(int code)
{
    return ReportCodeInfoOf(code).jobTitle;
}

QMarginsF ReportMarginsFor(int code, const QMarginsF &printerUnprintable)
{
    switch (code) {
    case ReportCode_MailingLabels:
        // Only the left margin is nonzero; top, right and bottom are 0.
        return {0.15, 0, 0, 0};
    case ReportCode_MigratoryBirdTag:
        return {0, 0, 0, 0};
    default:
        return printerUnprintable;
    }
}
