#pragma once

#include "platform/report/ReportDocument.h"

class QPainter;

// Paints one page with its top-left paper corner at the painter's origin, at `dpi`
// device pixels per inch (a screen preview, a printer, a PDF).
void PaintReportPage(const ReportPage &page, QPainter &painter, double dpi);

// Writes the whole document as a PDF (US Letter pages, text kept as text) through the
// program's safe save: an earlier file of that name stays whole until the new one is.
// False, with the reason in *error when given, when the file cannot be written.
bool WriteReportPdf(const ReportDocument &document, const QString &fileName, int dpi = 300, QString *error = nullptr);

// One page as a picture, for a preview.
QImage RenderReportPage(const ReportPage &page, double dpi);
