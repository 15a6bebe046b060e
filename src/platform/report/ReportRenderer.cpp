/*
 * Paints report pages, made of text, line, shade, box and picture items measured in inches, onto
 * any QPainter, and uses that painting for a multi-page PDF and for a one-page image.
 * PaintReportPage is the single painting path: it visits each item with ItemPainter, which
 * multiplies inch coordinates by the caller's dpi and caches the current font and text pen across
 * the items of a page. The PDF gives each page a zero-margin Letter layout, so the painter's
 * origin is the paper corner, and the file is committed only after painting succeeds.
 */
#include "platform/report/ReportRenderer.h"

#include "data/SafeFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace {

// Point sizes are measured against the device's own resolution; scale them so a font
// comes out at its size on paper whatever `dpi` the caller paints at.
QFont DeviceFont(const ReportFont &font, const QPainter &painter, double dpi)
{
    QFont qfont = ReportQFont(font);
    // Qt scales a point size by the device's logical dpi, so dividing by that dpi and multiplying
    // by the painting dpi gives `dpi` pixels per inch. Example: 10 pt painted at 300 dpi on a
    // 96-dpi image is set as 10 × 300 / 96 = 31.25 pt. The image draws that 31.25 × 96 / 72 ≈ 41.7
    // pixels tall, which equals 10 / 72 inch × 300. A painter with no device is taken as 72 dpi.
    const int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    qfont.setPointSizeF(font.size * dpi / deviceDpi);
    return qfont;
}

QPen DevicePen(const ReportPen &pen, double dpi)
{
    // A width of zero or less becomes a half-point line, and points become device pixels at dpi /
    // 72. At 300 dpi the default line is about 2.08 pixels wide.
    const double points = pen.width > 0 ? pen.width : 0.5;
    QPen qpen(pen.colour, points * dpi / 72, pen.style);
    // Square caps carry each end half a width past its point, so separately drawn lines that meet
    // at a corner close it.
    qpen.setCapStyle(Qt::SquareCap);
    return qpen;
}

QPointF Scaled(const QPointF &inches, double dpi)
{
    return inches * dpi;
}

QRectF Scaled(const QRectF &inches, double dpi)
{
    return {inches.topLeft() * dpi, inches.size() * dpi};
}

struct ItemPainter
{
    QPainter &painter;
    double dpi;
    // Fonts are set only when they change: most items of a page share one, and setting
    // a font costs far more than setting a pen. Boxes between texts only change the pen.
    mutable std::optional<ReportFont> currentFont;
    mutable bool textPen = false;

    void UseFont(const ReportFont &font) const
    {
        if (currentFont != font) {
            painter.setFont(DeviceFont(font, painter, dpi));
            currentFont = font;
            // A new font also clears textPen, so the pen is set again in the new font's colour.
            textPen = false;
        }
        if (!textPen) {
            painter.setPen(font.colour);
            textPen = true;
        }
    }
    void operator()(const ReportTextItem &item) const
    {
        UseFont(item.font);
        if (item.rotation == 0) {
            painter.drawText(QPointF(item.left() * dpi, item.baseline() * dpi), item.text);
            return;
        }
        painter.save();
        painter.translate(Scaled(QPointF(item.x, item.y), dpi));
        // QPainter turns clockwise for positive angles, so the negative angle turns the text
        // counter-clockwise about (x, y). In the turned frame the text starts at (left − x), with
        // its baseline one ascent below the anchor.
        painter.rotate(-item.rotation);
        painter.drawText(QPointF((item.left() - item.x) * dpi, item.ascent * dpi), item.text);
        painter.restore();
    }
    void operator()(const ReportLineItem &item) const
    {
        textPen = false;
        painter.setPen(DevicePen(item.pen, dpi));
        painter.drawLine(Scaled(item.from, dpi), Scaled(item.to, dpi));
    }
    void operator()(const ReportShadeItem &item) const
    {
        // A 0 percent shade gives grey level 255 (white) and 100 percent gives 0 (black). qBound
        // keeps percents outside that range within the colour range.
        const int level = qBound(0, qRound(255 * (1 - item.percent / 100)), 255);
        painter.fillRect(Scaled(item.rect, dpi), QColor(level, level, level));
    }
    void operator()(const ReportRectItem &item) const
    {
        textPen = false;
        painter.setPen(DevicePen(item.pen, dpi));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Scaled(item.rect, dpi));
    }
    void operator()(const ReportPictureItem &item) const { painter.drawImage(Scaled(item.rect, dpi), item.image); }
};

QPageLayout LetterLayout(const ReportPage &page)
{
    // Only the orientation follows the page: a page wider than tall gets a landscape Letter sheet,
    // and any other page a portrait one.
    const bool landscape = page.paperSize.width() > page.paperSize.height();
    return QPageLayout(QPageSize(QPageSize::Letter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0));
}

} // namespace

void PaintReportPage(const ReportPage &page, QPainter &painter, double dpi)
{
    // save and restore keep the hints, fonts and pens set here out of the caller's painter. The
    // ItemPainter is made anew for each page, so its font cache never outlives the restore that
    // undoes the font.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const ItemPainter paintItem {painter, dpi, std::nullopt, false};
    for (const ReportItem &item : page.items)
        std::visit(paintItem, item);
    painter.restore();
}

namespace {

bool PaintPdf(const ReportDocument &document, QIODevice &device, int dpi)
{
    QPdfWriter writer(&device);
    writer.setResolution(dpi);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Pelidor"));
    // The first page's layout must be set before begin, which opens the first page. Later layouts
    // are set before newPage, so they apply to the page it opens.
    if (!document.pages.empty())
        writer.setPageLayout(LetterLayout(document.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0) {
            // Changing the layout costs; most documents keep one orientation throughout.
            if (document.pages[i].paperSize != document.pages[i - 1].paperSize)
                writer.setPageLayout(LetterLayout(document.pages[i]));
            writer.newPage();
        }
        PaintReportPage(document.pages[i], painter, dpi);
    }
    return painter.end();
}

} // namespace

bool WriteReportPdf(const ReportDocument &document, const QString &fileName, int dpi, QString *error)
{
    TSafeFile file(fileName);
    // Short-circuit order: painting runs only when the file opened, and Commit runs only when
    // painting succeeded.
    const bool written = file.Open() && PaintPdf(document, file, dpi) && file.Commit();
    if (!written && error)
        *error = file.ErrorText().isEmpty() ? QStringLiteral("The PDF could not be made.") : file.ErrorText();
    return written;
}

QImage RenderReportPage(const ReportPage &page, double dpi)
{
    QImage image((page.paperSize * dpi).toSize(), QImage::Format_RGB32);
    // dpi / 0.0254 makes the image's logical dpi equal to `dpi` (96 gives 3780 per metre).
    // DeviceFont then divides by the same dpi it multiplies by, so fonts keep their point size.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // An RGB32 image starts with undefined pixels, so it is filled white before the items are
    // drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(page, painter, dpi);
    return image;
}
