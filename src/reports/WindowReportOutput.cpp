/*
 * Sends finished report documents to the desktop. Setup runs the set-up window against the kept
 * printer and remembers the choice made. Preview shows the document with that remembered choice.
 * Print passes the document and a choice to SendToPrinter, and WriteFile saves a PDF, showing an
 * error window when that fails rather than throwing.
 */
#include "reports/WindowReportOutput.h"

#include "data/Dialogs.h"
#include "platform/report/ReportRenderer.h"
#include "reports/Preview.h"
#include "reports/PrintNormalSetup.h"
#include "trace/DebugModule.h"

#include <QApplication>
#include <QPrinter>

namespace {

ReportDocument Titled(const ReportDocument &document, const QString &jobTitle)
{
    // The copy is retitled, so the caller's document keeps its own title. An empty job title
    // leaves the title as it is.
    ReportDocument titled = document;
    if (!jobTitle.isEmpty())
        titled.title = jobTitle;
    return titled;
}

} // namespace

WindowReportOutput::WindowReportOutput()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_access(SystemPrinterAccess(*m_printer))
{ }

WindowReportOutput::WindowReportOutput(const PrinterAccess &access)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_access(access)
{ }

WindowReportOutput::~WindowReportOutput() = default;

ReportSetupChoice WindowReportOutput::Setup(const QString &jobTitle)
{
    PLD_TRACE("ReportSystem1OverrideSetup");
    Q_UNUSED(jobTitle)
    TForm_PrintNormalSetup form(m_access, *m_printer, QApplication::activeWindow());
    form.exec();
    // Kept so a later Preview uses this set-up's choice.
    m_lastChoice = form.choice();
    return m_lastChoice;
}

void WindowReportOutput::Preview(const ReportDocument &document, const QString &jobTitle)
{
    PLD_TRACE("ReportSystem1OverridePreview");
    // Before any Setup, this passes a default-constructed choice.
    TForm_Preview form(Titled(document, jobTitle), m_access, m_lastChoice, QApplication::activeWindow());
    form.exec();
}

void WindowReportOutput::Print(const ReportDocument &document, const ReportSetupChoice &choice, const QString &jobTitle)
{
    PLD_TRACE("ReportSystem1Print");
    SendToPrinter(m_access, Titled(document, jobTitle), choice);
}

void WindowReportOutput::WriteFile(const ReportDocument &document, const QString &fileName)
{
    PLD_TRACE("ReportSystem1WriteFile");
    QString error;
    if (!WriteReportPdf(document, fileName, 300, &error))
        ShowError(QStringLiteral("The report could not be written to \"%1\".\n\n%2").arg(fileName, error));
}
