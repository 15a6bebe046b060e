/*
 * Prints a rich-text document: PrintRichText makes a high-resolution printer, applies any saved
 * page layout, asks the installed chooser or the print dialog, then lays a copy of the document
 * out on the printer's page. The chooser lives in one function-local static that
 * SetRichTextPrinterChooser swaps.
 */
#include "platform/RichTextPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace {

RichTextPrinterChooser &installedChooser()
{
    // Empty until a chooser is installed; while it is empty, PrintRichText falls back to the print
    // dialog.
    static RichTextPrinterChooser chooser;
    return chooser;
}

bool showPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void PrepareRichTextPrinter(QPrinter &printer, const QString &jobName)
{
    printer.setDocName(jobName);
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
}

// A document with a page size of its own is printed as laid out, without the extra
// margins QTextDocument::print adds to one without.
void PrintRichTextOn(const QTextDocument &document, QPrinter &printer)
{
    // A clone is laid out and changed, so the caller's document keeps its own margin, page size
    // and layout device.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Layout then measures fonts at the printer's resolution rather than the screen's.
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    // With the printable rectangle as its page size, print paginates on exactly that area, inside
    // the margins.
    copy->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    copy->print(&printer);
}

RichTextPrinterChooser SetRichTextPrinterChooser(RichTextPrinterChooser chooser)
{
    return std::exchange(installedChooser(), std::move(chooser));
}

bool PrintRichText(
    const QTextDocument &document, const QString &jobName, QWidget *parent, const std::optional<QPageLayout> &pageSetup)
{
    QPrinter printer(QPrinter::HighResolution);
    PrepareRichTextPrinter(printer, jobName);
    // Set after PrepareRichTextPrinter, so a saved layout replaces the one-inch margins.
    if (pageSetup)
        printer.setPageLayout(*pageSetup);
    const RichTextPrinterChooser &chooser = installedChooser();
    if (!(chooser ? chooser(printer, parent) : showPrintDialog(printer, parent)))
        return false;
    PrintRichTextOn(document, printer);
    return true;
}
