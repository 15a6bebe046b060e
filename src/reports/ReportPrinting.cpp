#include "reports/ReportPrinting.h"

#include "data/Dialogs.h"
#include "reports/ReportState.h"
#include "reports/ReportStatus.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// Applies the set-up window's collate and duplex to the printer for this job.
class ChosenPrinterSink : public QPrinterSink
{
public:
    ChosenPrinterSink(QPrinter &printer, const ReportSetupChoice &choice) : QPrinterSink(printer)
    {
        printer.setCollateCopies(choice.collate);
        // Duplex only ever switches on: an unticked box keeps what the printer set-up chose.
        if (choice.duplex)
            printer.setDuplex(QPrinter::DuplexAuto);
    }
};

// Nothing printed: a billing run must not take the document for printed.
bool NotPrinted(const QString &message)
{
    ReportOutputState = 0;
    ShowError(message);
    return false;
}

} // namespace

PrinterAccess SystemPrinterAccess(QPrinter &printer)
{
    PrinterAccess access;
    access.installedPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
    access.openSink
        = [&printer](const ReportSetupChoice &choice) { return std::make_shared<ChosenPrinterSink>(printer, choice); };
    return access;
}

QSizeF DefaultPrinterPageInches()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return {8.5, 11.0};
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const QRectF page = printer.pageRect(QPrinter::Inch);
    const auto cut = [](double inches) { return std::floor(inches * 100) / 100; };
    return {cut(page.width()), cut(page.height())};
}

bool SendToPrinter(const PrinterAccess &access, const ReportDocument &document, const ReportSetupChoice &choice,
    const QList<int> &pages)
{
    if (access.installedPrinters().isEmpty())
        return NotPrinted(QStringLiteral("No printers are defined, aborting print job."));
    const std::shared_ptr<IPrintSink> sink = access.openSink(choice);
    TForm_ReportStatus status;
    if (!PrintReportDocument(
            document, *sink, choice.copies, pages, [&status](int page) { return status.Printing(page); }))
        return NotPrinted(QStringLiteral("The printer did not accept the print job."));
    if (status.Cancelled()) { // what was sent is not a printed document
        ReportOutputState = 0;
        return false;
    }
    return true;
}
