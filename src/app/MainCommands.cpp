/*
 * Holds the fixed table of main-window commands. Each command is keyed by its menu item name and
 * carries a caption, a trace file and the flags that the command runner reads. Small builders
 * start from the struct's defaults and change only what one kind of command needs. The table is
 * built once, on the first call to MainCommands, and is never changed afterwards, so the pointers
 * handed out by FindMainCommand stay valid for the rest of the run.
 */
#include "app/MainCommands.h"

namespace {

// Sets only the three strings. The flags keep their defaults: the trace is cleared, there is no
// template mode and there is no status refresh.
MainCommand screen(const char *component, const char *caption, const char *traceFile)
{
    return {QString::fromLatin1(component), QString::fromLatin1(caption), QString::fromLatin1(traceFile)};
}

// The table gives mode 0 to the five plain screens and 1 to their template variants, which share
// the same TTemplateScreen value; for example, Pose1 with 0 and PoseTemplate1 with 1 both name
// Pose.
MainCommand templated(
    const char *component, const char *caption, const char *traceFile, TTemplateScreen which, int mode)
{
    MainCommand c = screen(component, caption, traceFile);
    c.templateMode = mode;
    c.templateScreen = which;
    return c;
}

// User-field commands have an empty trace file, so nothing is saved afterwards, and they leave the
// trace window uncleared.
MainCommand userFields(const char *component, const char *caption)
{
    MainCommand c = screen(component, caption, "");
    c.clearsTrace = false;
    return c;
}

// Marks backup and restore, after which RunCommand has the main window re-read its logon status.
MainCommand reconnecting(const char *component, const char *caption, const char *traceFile)
{
    MainCommand c = screen(component, caption, traceFile);
    c.refreshesStatus = true;
    return c;
}

// Each component must be unique, because FindMainCommand returns the first match. It must also
// match the names the main window asks for, since commandAction asserts on a missing one. An empty
// trace file means the trace window is not saved after that screen.
QList<MainCommand> buildCommands()
{
    return {
        screen("Customer1", "C&ustomer...", "PLD_Customer.TXT"),
        screen("SuppliesOnHand1", "&On Hand...", "PLD_SuppliesOnHand.TXT"),
        screen("SuppliesAcquire1", "&Acquire...", "PLD_SuppliesAcquire.TXT"),
        screen("Vendor1", "&Vendor...", ""),
        screen("Commission1", "Co&mmission...", ""),
        reconnecting("Backup1", "&Backup...", "PLD_DataBackup.TXT"),
        reconnecting("Restore1", "Res&tore...", "PLD_DataRestore.TXT"),
        screen("Export1", "&Export...", "PLD_DataExport.TXT"),

        templated("Species1", "&Species...", "PLD_ControlSpecies.TXT", TTemplateScreen::Species, 0),
        templated("Pose1", "&Pose...", "PLD_ControlPose.TXT", TTemplateScreen::Pose, 0),
        templated("Action1", "&Action...", "PLD_ControlAction.TXT", TTemplateScreen::Action, 0),
        templated("Material1", "Ma&terial...", "PLD_ControlMaterial.TXT", TTemplateScreen::Material, 0),
        templated("Measure1", "M&easure...", "PLD_ControlMeasure.TXT", TTemplateScreen::Measure, 0),
        templated(
            "SpeciesTemplate1", "Species Template...", "PLD_ControlSpeciesTemplate.TXT", TTemplateScreen::Species, 1),
        templated("PoseTemplate1", "Pose Template...", "PLD_ControlPoseTemplate.TXT", TTemplateScreen::Pose, 1),
        templated("ActionTemplate1", "Action Template", "PLD_ControlAction.TXT", TTemplateScreen::Action, 1),
        templated("MaterialTemplate1", "Material Template", "PLD_ControlMaterial.TXT", TTemplateScreen::Material, 1),
        templated("MeasureTemplate1", "Measure Template", "PLD_ControlMeasure.TXT", TTemplateScreen::Measure, 1),
        screen("GraphicMenuItem", "&Graphic...", "PLD_ControlGraphic.TXT"),
        screen("TextMenuItem", "Te&xt...", "PLD_ControlText.TXT"),
        screen("Business1", "&Business...", "PLD_ControlBusiness.TXT"),
        screen("TaxCategory1", "Tax Category...", "PLD_ControlTaxCategory.TXT"),
        userFields("UserDefinedCustomerfields1", "User Defined Customer fields..."),
        userFields("UserDefinedProjectfields1", "User Defined Project fields..."),
        userFields("UserDefinedVendorfields1", "User Defined Vendor fields..."),
        userFields("UserDefinedCommissionfields1", "User Defined Commission fields..."),

        screen("ReportsProjectWorksheets", "Project &Worksheets...", "PLD_RPTProjectWorksheet.TXT"),
        screen("ReportsProjectMaterial", "Pro&ject Material...", "PLD_RPTProjectMaterial.TXT"),
        screen("ReportsProjectSummary", "Project Summar&y...", "PLD_RPTProjectSummary.TXT"),
        screen("ReportsProjectCompletion", "Project Date Completion...", "PLD_RPTProjectCompletion.TXT"),
        screen("ReportsProjectEstimate", "Project Date E&stimate...", "PLD_RPTProjectEstimate.TXT"),
        screen("ReportsOutstandingProjects", "Outstanding &Projects...", "PLD_RPTProjectOutstanding.TXT"),
        screen("ReportsMigratoryBirdProjects", "Migratory &Bird Projects...", "PLD_RPTProjectMigratoryBird.TXT"),
        screen("ReportsPriceList", "P&rice List...", "PLD_RPTPriceList.TXT"),
        screen("ReportsCustomerList", "&Customer List...", "PLD_RPTCustomerList.TXT"),
        screen("ReportsSuppliesList", "S&upplies List...", "PLD_RPTSuppliesList.TXT"),
        screen("ReportsVendorList", "&Vendor List...", "PLD_RPTVendorList.TXT"),
        screen("ReportsIncome", "&Income...", "PLD_RPTIncome.TXT"),
        screen("ReportsExpense", "&Expense...", "PLD_RPTExpense.TXT"),
        screen("ReportsTaxExpense", "T&ax Expense...", "PLD_RPTTaxExpense.TXT"),
        screen("ReportsInvoiceBilling", "I&nvoice Billing...", "PLD_RPTInvoiceBilling.TXT"),
        screen("ReportsSalesTax", "Sales Ta&x...", "PLD_RPTSalesTax.TXT"),
        screen("ReportsDepositRequest", "&Deposit Request...", "PLD_RPTDepositRequest.TXT"),
        screen("ReportsOutstandingBalance", "Outstandin&g Balance...", "PLD_RPTOutstandingBalance.TXT"),
        screen("ReportsCommission", "C&ommission...", "PLD_RPTCommission.TXT"),
        screen("ReportsMailingLabels", "&Mailing Labels...", "PLD_RPTMailingLabels.TXT"),
        screen("ReportsEnvelopes", "Enve&lopes...", "PLD_RPTEnvelopes.TXT"),
        screen("ReportsCutTags", "Cut &Tags...", "PLD_RPTCutTag.TXT"),
    };
}

} // namespace

const QList<MainCommand> &MainCommands()
{
    // A function-local static is built once, on first use, with thread-safe initialisation under
    // C++11, and it lives until the program exits.
    static const QList<MainCommand> commands = buildCommands();
    return commands;
}

const MainCommand *FindMainCommand(const QString &component)
{
    // A linear, case-sensitive search by component that returns nullptr when the name is unknown.
    // RunCommand and GuideFirstStart rely on that null to do nothing.
    for (const MainCommand &c : MainCommands())
        if (c.component == component)
            return &c;
    return nullptr;
}
