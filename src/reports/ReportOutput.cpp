#include "reports/ReportOutput.h"

#include "reports/WindowReportOutput.h"

namespace {

IReportOutput *InstalledOutput = nullptr;

// Built on first use: the windows need the application object to exist.
IReportOutput &WindowOutput()
{
    static WindowReportOutput output;
    return output;
}

} // namespace

IReportOutput &ReportOutput()
{
    return InstalledOutput ? *InstalledOutput : WindowOutput();
}

IReportOutput *SetReportOutput(IReportOutput *output)
{
    IReportOutput *previous = InstalledOutput;
    InstalledOutput = output;
    return previous;
}
