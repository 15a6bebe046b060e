/*
 * Sends a finished report document to an output sink one page at a time. PrintReportDocument picks
 * the pages and brackets them between BeginJob and EndJob. QPrinterSink paints onto a QPrinter,
 * beginning its painter on the first page and calling newPage before each later one.
 * RecordingPrintSink keeps jobs and pages in memory.
 */
#include "platform/report/ReportPrintSink.h"

#include "platform/report/ReportRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <set>

bool PrintReportDocument(const ReportDocument &document, IPrintSink &sink, int copies, const QList<int> &pages,
    const std::function<bool(int page)> &onPage)
{
    // A set drops duplicate numbers; the page loop below gives the ascending order and skips
    // numbers beyond the document.
    std::set<int> chosen(pages.begin(), pages.end());
    if (!sink.BeginJob(document.title, copies))
        return false;
    for (int number = 1; number <= document.pageCount(); ++number) {
        if (!chosen.empty() && !chosen.count(number))
            continue;
        // Stopping still reaches EndJob and returns true, since the job had started.
        if (onPage && !onPage(number))
            break;
        sink.PrintPage(document.pages[size_t(number - 1)]);
    }
    sink.EndJob();
    return true;
}

QMarginsF UnprintableWidthsOf(const QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    // Minimum margins come back in inches, the engine's unit.
    layout.setUnits(QPageLayout::Inch);
    return layout.minimumMargins();
}

QPrinterSink::QPrinterSink(QPrinter &printer) : m_printer(printer) { }

QPrinterSink::~QPrinterSink()
{
    // Ends a painter that is still active when the job was never ended.
    if (m_painter.isActive())
        m_painter.end();
}

bool QPrinterSink::BeginJob(const QString &title, int copies)
{
    m_printer.setDocName(title);
    m_printer.setCopyCount(copies);
    // Full-page mode puts the painter's origin at the paper corner, matching the engine's
    // positions from the paper edges.
    m_printer.setFullPage(true);
    m_printer.setPageSize(QPageSize(QPageSize::Letter));
    m_firstPage = true;
    return m_printer.isValid();
}

void QPrinterSink::PrintPage(const ReportPage &page)
{
    const bool landscape = page.paperSize.width() > page.paperSize.height();
    // Orientation is set per page from its paper size, before the painter begins or the new page
    // starts.
    m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (m_firstPage) {
        // If the painter cannot begin, this page is skipped and m_firstPage stays true, so the
        // next page tries again.
        if (!m_painter.begin(&m_printer))
            return;
        m_firstPage = false;
    } else {
        m_printer.newPage();
    }
    PaintReportPage(page, m_painter, m_printer.resolution());
}

void QPrinterSink::EndJob()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool RecordingPrintSink::BeginJob(const QString &title, int copies)
{
    // Lets a test see how callers handle a job that does not start.
    if (refuseJobs)
        return false;
    jobs.push_back({title, copies, {}, false});
    return true;
}

void RecordingPrintSink::PrintPage(const ReportPage &page)
{
    jobs.back().pages.push_back(page);
}

void RecordingPrintSink::EndJob()
{
    jobs.back().ended = true;
}
