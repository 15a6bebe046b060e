#include "reports/ReportOutput.h"

#include "reports/WindowReportOutput.h"

#include <QCoreApplication>

namespace {

IReportOutput *InstalledOutput = nullptr;

WindowReportOutput *WindowOutputInstance = nullptr;

// Built on first use, since the windows and the printer need the application object, and
// freed while it still exists: a printer outliving it may crash on its way out.
IReportOutput &WindowOutput()
{
    if (!WindowOutputInstance) {
        WindowOutputInstance = new WindowReportOutput;
        qAddPostRoutine([] {
            delete WindowOutputInstance;
            WindowOutputInstance = nullptr;
        });
    }
    return *WindowOutputInstance;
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
