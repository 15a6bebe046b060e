#pragma once

#include "reports/ReportOutput.h"
#include "reports/ReportPrinting.h"

#include <memory>

class QPrinter;

// The output a report run ends in on the desktop: the set-up window, the preview window,
// the printer configured in the set-up window, and PDF files.
class WindowReportOutput : public IReportOutput
{
public:
    WindowReportOutput();
    // Tests give a fixed printer list and a recording sink.
    explicit WindowReportOutput(const PrinterAccess &access);
    ~WindowReportOutput() override;

    ReportSetupChoice Setup(const QString &jobTitle) override;
    void Preview(const ReportDocument &document, const QString &jobTitle) override;
    void Print(const ReportDocument &document, const ReportSetupChoice &choice, const QString &jobTitle) override;
    void WriteFile(const ReportDocument &document, const QString &fileName) override;

private:
    std::unique_ptr<QPrinter> m_printer; // kept across runs, so the printer set-up sticks
    PrinterAccess m_access;
    ReportSetupChoice m_lastChoice; // the preview prints with the last set-up's copies
};
