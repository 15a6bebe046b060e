/*
 * Runs one report from start to finish. Execute shows the set-up window, generates the document
 * under a status window, then hands it to the preview, printer or file output chosen. The engine's
 * five events are bound in the constructor to ReportSystem1 handlers. Each handler looks up the
 * current code's TReportRoutines and wraps the document's routines between the common
 * DocumentBeforePrint, header, footer and AfterPrint steps. ReportOutputState records which output
 * happened.
 */
#include "reports/ReportModule.h"

#include "platform/report/ReportPrintSink.h"
#include "reports/DocumentHeader.h"
#include "reports/ReportCodes.h"
#include "reports/ReportState.h"
#include "reports/ReportStatus.h"
#include "reports/ReportTable.h"
#include "reports/StatementSupport.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

void Run(const ReportEngine::Hook &hook, ReportEngine &report)
{
    // An empty hook is skipped, so a document may leave any of its routines out.
    if (hook)
        hook(report);
}

// The default printer's unprintable edges; the engine's own widths without a printer.
QMarginsF DefaultPrinterUnprintable()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer, the engine's own unprintable widths are used.
    if (info.isNull())
        return ReportEngine::NoPrinterUnprintable();
    QPrinter printer(info, QPrinter::HighResolution);
    return UnprintableWidthsOf(printer);
}

// The engine reports its pages to the status window for one run, also one that fails.
class StatusHook
{
public:
    StatusHook(ReportEngine &engine, TForm_ReportStatus &status) : m_engine(engine)
    {
        // The lambda holds a reference to status, so the destructor must clear OnPageStart before
        // status is destroyed. It does this even when Execute throws.
        m_engine.OnPageStart = [&status](int page) { return status.Generating(page); };
    }
    ~StatusHook() { m_engine.OnPageStart = nullptr; }
    StatusHook(const StatusHook &) = delete;
    StatusHook &operator=(const StatusHook &) = delete;

private:
    ReportEngine &m_engine;
};

} // namespace

TReportModule_PLD::TReportModule_PLD(QObject *parent) : QObject(parent), m_reports(RegisteredReports())
{
    PLD_TRACE("TDataModule_ReportPLD.DataModule_ReportPLDCreate");
    m_engine.SetUnprintable(DefaultPrinterUnprintable());
    // Each engine event is forwarded to the matching handler of this module.
    m_engine.OnBeforePrint = [this](ReportEngine &report) { ReportSystem1BeforePrint(report); };
    m_engine.OnPrintHeader = [this](ReportEngine &report) { ReportSystem1PrintHeader(report); };
    m_engine.OnPrint = [this](ReportEngine &report) { ReportSystem1Print(report); };
    m_engine.OnPrintFooter = [this](ReportEngine &report) { ReportSystem1PrintFooter(report); };
    m_engine.OnAfterPrint = [this](ReportEngine &report) { ReportSystem1AfterPrint(report); };
    ReportModule_PLD = this;
}

TReportModule_PLD::~TReportModule_PLD()
{
    PLD_TRACE("TDataModule_ReportPLD.DataModule_ReportPLDDestroy");
    SelectedProjectKeys.clear();
    // Clears the global only if it still points here, so a newer module registered later is left
    // alone.
    if (ReportModule_PLD == this)
        ReportModule_PLD = nullptr;
}

int TReportModule_PLD::CurrentReportCode()
{
    return ::CurrentReportCode;
}

void TReportModule_PLD::RegisterReport(int code, TReportRoutines routines)
{
    m_reports.insert(code, std::move(routines));
}

void TReportModule_PLD::Execute()
{
    // The code is checked before the set-up window appears, so an unknown code never shows a
    // window.
    if (!IsRegistered(CurrentReportCode()))
        throw EPelidor(QStringLiteral("No report is registered for report code %1").arg(CurrentReportCode()));
    const QString jobTitle = ReportJobTitle(CurrentReportCode());
    const ReportSetupChoice choice = ReportSystem1OverrideSetup(jobTitle);
    if (!choice.accepted)
        return;
    // Setup has just reset the state to 0. Printer and file choices set 2 and 3 before generation,
    // and preview leaves it as Setup left it.
    if (choice.destination == ReportSetupChoice::Printer)
        ReportOutputState = 2;
    else if (choice.destination == ReportSetupChoice::File)
        ReportOutputState = 3;
    const ReportDocument document = GenerateDocument(jobTitle);
    if (document.cancelled) {
        ReportOutputState = 0; // nothing produced
        return;
    }
    DeliverDocument(document, choice, jobTitle);
}

ReportDocument TReportModule_PLD::Generate()
{
    if (!IsRegistered(CurrentReportCode()))
        throw EPelidor(QStringLiteral("No report is registered for report code %1").arg(CurrentReportCode()));
    return GenerateDocument(ReportJobTitle(CurrentReportCode()));
}

ReportDocument TReportModule_PLD::GenerateDocument(const QString &jobTitle)
{
    // status is declared before hook, so it is destroyed after hook has unhooked the engine.
    TForm_ReportStatus status;
    const StatusHook hook(m_engine, status);
    return m_engine.Execute(jobTitle);
}

void TReportModule_PLD::DeliverDocument(
    const ReportDocument &document, const ReportSetupChoice &choice, const QString &jobTitle)
{
    switch (choice.destination) {
    case ReportSetupChoice::Preview:
        ReportSystem1OverridePreview(document, jobTitle);
        break;
    case ReportSetupChoice::Printer:
        ReportOutput().Print(document, choice, jobTitle);
        break;
    case ReportSetupChoice::File:
        // The CSV path needs both a tableLines routine and a spreadsheet file name. The CSV then
        // replaces the document; any other name gets the document itself.
        if (const TReportRoutines routines = RoutinesOfCurrentReport();
            routines.tableLines && IsSpreadsheetFileName(choice.fileName)) {
            WriteStatementCsv(choice.fileName, routines.tableLines());
            break;
        }
        ReportOutput().WriteFile(document, choice.fileName);
        break;
    }
}

ReportSetupChoice TReportModule_PLD::ReportSystem1OverrideSetup(const QString &jobTitle)
{
    PLD_TRACE("TDataModule_ReportPLD.ReportSystem1OverrideSetup");
    ReportOutputState = 0; // a new set-up window: nothing printed yet
    return ReportOutput().Setup(jobTitle);
}

void TReportModule_PLD::ReportSystem1OverridePreview(const ReportDocument &document, const QString &jobTitle)
{
    PLD_TRACE("TDataModule_ReportPLD.ReportSystem1OverridePreview");
    ReportOutput().Preview(document, jobTitle);
}

void TReportModule_PLD::ReportSystem1BeforePrint(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ReportSystem1BeforePrint");
    DocumentBeforePrint(report);
    Run(RoutinesOfCurrentReport().beforePrint, report);
}

void TReportModule_PLD::ReportSystem1PrintHeader(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ReportSystem1PrintHeader");
    const ReportCodeInfo info = ReportCodeInfoOf(CurrentReportCode());
    const TReportRoutines routines = RoutinesOfCurrentReport();
    // The common header prints only when the code's entry asks for it and the document's
    // businessHeading is empty or returns true. The document's own printHeader then runs after it
    // either way.
    if (info.businessHeader && (!routines.businessHeading || routines.businessHeading()))
        DocumentPrintHeader(report, info.pageTitle);
    Run(routines.printHeader, report);
}

void TReportModule_PLD::ReportSystem1Print(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ReportSystem1Print");
    Run(RoutinesOfCurrentReport().print, report);
}

void TReportModule_PLD::ReportSystem1PrintFooter(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ReportSystem1PrintFooter");
    // Footer-less codes, such as receipts and plain documents, print nothing here.
    if (ReportCodeInfoOf(CurrentReportCode()).footer)
        DocumentFooter(report);
}

void TReportModule_PLD::ReportSystem1AfterPrint(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ReportSystem1AfterPrint");
    // The document's afterPrint runs before the common one, mirroring BeforePrint, where the
    // common step runs first.
    Run(RoutinesOfCurrentReport().afterPrint, report);
    DocumentAfterPrint(report);
}
