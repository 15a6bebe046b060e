// PLDReportModuleProjectMaterial: Project Material.
#include "reports/ProjectMaterialReport.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "reports/PrintConventions.h"
#include "reports/ReportRecords.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"

namespace {

// Start is the first column's offset from the section's left edge. BreakLines is how many lines
// are kept free before each printed line.
constexpr double Start = 0.5;
constexpr int BreakLines = 4;

const QList<TReportColumn> &Columns()
{
    // Five columns on the landscape page. Material is the wide one, holding one text per line.
    static const QList<TReportColumn> columns {{QStringLiteral("Cust."), 0.625}, {QStringLiteral("Last Name"), 1.25},
        {QStringLiteral("First Name"), 1}, {QStringLiteral("Proj."), 0.625}, {QStringLiteral("Material"), 6.25}};
    return columns;
}

TReportRecords &Records()
{
    static TReportRecords records;
    return records;
}

// The Material column of each line: each material with its part, then each line item.
QStringList MaterialTexts()
{
    // Reads the materials and line items that Records() opened for the current project. For
    // example, two materials and one line item give three texts.
    QStringList texts;
    TSqlDataSet &materials = *DataModule_PLD->wwQuery_PROJECT_MATERIAL;
    // Each text is the material key, two spaces, then its part.
    for (materials.First(); !materials.Eof(); materials.Next())
        texts << materials.FieldByName(QStringLiteral("MATERIAL_KEY")).AsString() + QStringLiteral("  ")
                + materials.FieldByName(QStringLiteral("PROJECT_MATERIAL_PART")).AsString();
    TSqlDataSet &items = *DataModule_PLD->wwQuery_PROJECT_LINE_ITEM;
    for (items.First(); !items.Eof(); items.Next())
        texts << items.FieldByName(QStringLiteral("LINE_ITEM_KEY")).AsString();
    return texts;
}

void PrintProject(ReportEngine &report)
{
    const QStringList texts = MaterialTexts();
    // A project with neither materials nor line items prints nothing, not even its customer line.
    if (texts.isEmpty())
        return;
    const TSqlDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    const TSqlDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        KeepLines(report, BreakLines);
        // Lines after the first leave the customer and project cells empty, so these appear once
        // per project.
        if (i > 0) {
            PrintDetailLine(report, {QString(), QString(), QString(), QString(), texts.at(i)});
            continue;
        }
        PrintDetailLine(report,
            {RecordText(customer, QStringLiteral("CUSTOMER_KEY")),
                RecordText(customer, QStringLiteral("CUSTOMER_LAST_NAME_KEY")),
                RecordText(customer, QStringLiteral("CUSTOMER_FIRST_NAME_KEY")),
                RecordText(project, QStringLiteral("PROJECT_KEY")), texts.at(i)});
    }
    // The empty line after each printed project.
    report.NewLine();
}

void RPTProjectMaterialBeforePrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleProjectMaterial.RPTProjectMaterialBeforePrint");
    // The page orientation and section are set before the header prints.
    report.SetLandscape(true);
    report.ResetSection();
}

void RPTProjectMaterialPrintHeader(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleProjectMaterial.RPTProjectMaterialPrintHeader");
    MoveToTableTop(report);
    PrintColumnHeadings(report, report.SectionLeft() + Start, Columns());
}

void RPTProjectMaterialPrint(ReportEngine &report)
{
    PLD_TRACE("PLDReportModuleProjectMaterial.RPTProjectMaterialPrint");
    TForm_ReportSelection &screen = ReportScreen(Form_ReportProjectMaterial, QStringLiteral("Project Material"));
    // The datasets are opened in order: customer, then project by customer key, then the project's
    // materials and line items that PrintProject reads.
    ForEachSelectedRow(screen, [&](TSqlDataSet &row, int) {
        const QVariant customerKey = row.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value();
        Records().OpenCustomer(customerKey);
        Records().OpenProject(customerKey, row.FieldByName(QStringLiteral("PROJECT_KEY")).Value());
        Records().OpenProjectMaterials();
        Records().OpenProjectLineItems();
        PrintProject(report);
    });
}

void RPTProjectMaterialAfterPrint(ReportEngine &)
{
    PLD_TRACE("PLDReportModuleProjectMaterial.RPTProjectMaterialAfterPrint");
    // Closes everything opened during Print.
    Records().Close();
}

} // namespace

TReportRoutines ProjectMaterialReport()
{
    // Each stage of the report maps to one of the routines above.
    return {.beforePrint = RPTProjectMaterialBeforePrint,
        .printHeader = RPTProjectMaterialPrintHeader,
        .print = RPTProjectMaterialPrint,
        .afterPrint = RPTProjectMaterialAfterPrint};
}
