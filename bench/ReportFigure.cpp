/*
 * Times the report engine building a 1,000-page tabular sample and writing it as a PDF against
 * painting the same sample straight onto a QPdfWriter. The two paths alternate within each run,
 * and the function returns the ratio of their medians.
 */
#include "ReportFigure.h"

#include "BenchFigures.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportSample.h"

#include <QElapsedTimer>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

constexpr int Pages = 1000;

} // namespace

double ReportThousandPagesRatio()
{
    // Both PDFs go into one temporary folder and are overwritten on every run.
    QTemporaryDir folder;
    QList<double> engine, direct;
    for (int run = 0; run < FigureRuns; ++run) {
        engine << SecondsOf([&] {
            ReportEngine reportEngine;
            const ReportDocument document = BuildTabularSample(reportEngine, Pages);
            WriteReportPdf(document, folder.filePath(QStringLiteral("engine.pdf")));
        });
        direct << SecondsOf([&] {
            QPdfWriter writer(folder.filePath(QStringLiteral("direct.pdf")));
            DrawTabularSampleDirect(writer, Pages);
        });
    }
    // Above 1 means the engine is slower; for example, medians of 3.0 s and 1.5 s give 2.0.
    return Median(engine) / Median(direct);
}
