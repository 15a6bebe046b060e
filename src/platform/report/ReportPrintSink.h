#pragma once

#include "platform/report/ReportDocument.h"

#include <QMarginsF>
#include <QPainter>

#include <functional>
#include <memory>

class QPrinter;

// Where printed pages go: the real printer, or a test standing in for it.
class IPrintSink
{
public:
    virtual ~IPrintSink() = default;
    // False when the job cannot start (no printer, device refused).
    virtual bool BeginJob(const QString &title, int copies) = 0;
    virtual void PrintPage(const ReportPage &page) = 0;
    virtual void EndJob() = 0;
};

// Sends pages (1-based numbers; all of them when the list is empty) to a sink in
// ascending order; pages beyond the document are ignored. False when the job did not start.
// onPage hears each page's number before it is sent; false stops there and ends the job.
bool PrintReportDocument(const ReportDocument &document, IPrintSink &sink, int copies = 1, const QList<int> &pages = {},
    const std::function<bool(int page)> &onPage = {});

// What the printer cannot reach at each edge, in inches (its page layout's minimum margins).
QMarginsF UnprintableWidthsOf(const QPrinter &printer);

// Prints on a QPrinter, from the paper's corner at the printer's resolution.
class QPrinterSink : public IPrintSink
{
public:
    explicit QPrinterSink(QPrinter &printer);
    ~QPrinterSink() override;
    bool BeginJob(const QString &title, int copies) override;
    void PrintPage(const ReportPage &page) override;
    void EndJob() override;

private:
    QPrinter &m_printer;
    QPainter m_painter;
    bool m_firstPage = true;
};

// Keeps what it was sent, for tests and for counting.
class RecordingPrintSink : public IPrintSink
{
public:
    struct Job
    {
        QString title;
        int copies = 0;
        std::vector<ReportPage> pages;
        bool ended = false;
    };
    bool BeginJob(const QString &title, int copies) override;
    void PrintPage(const ReportPage &page) override;
    void EndJob() override;

    bool refuseJobs = false;
    std::vector<Job> jobs;
};
