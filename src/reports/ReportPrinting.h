#pragma once

#include "platform/report/ReportPrintSink.h"
#include "reports/ReportOutput.h"

#include <QList>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

// How the report windows reach printers: the installed printers and a sink for one job.
// Tests swap both for a fixed list and a recording sink.
struct PrinterAccess
{
    std::function<QStringList()> installedPrinters;
    std::function<std::shared_ptr<IPrintSink>(const ReportSetupChoice &choice)> openSink;
};

// The machine's printers, printing on `printer` (which the set-up window configures).
PrinterAccess SystemPrinterAccess(QPrinter &printer);

// The default printer's page on Letter paper in inches, cut to hundredths (what it can
// print on, as the envelope offsets are limited to); the whole sheet without a printer.
QSizeF DefaultPrinterPageInches();

// Sends the pages (all of them when the list is empty) with the choice's copies. Refuses
// with an error box when no printer is installed or the printer will not start the job.
// The status window shows each page as it is sent; Cancel there stops the job. Whenever
// false is returned nothing counts as printed: ReportOutputState is 0.
bool SendToPrinter(const PrinterAccess &access, const ReportDocument &document, const ReportSetupChoice &choice,
    const QList<int> &pages = {});
