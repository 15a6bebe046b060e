/*
 * Implements the report document's queries and its text measurement. TextItems and PageTexts read
 * the text items back from the pages for tests. The measuring functions take font metrics from a
 * fixed 1200-dpi image through a small cache and divide by MeasuringDpi to give inches, so
 * measurements do not depend on the screen or the printer.
 */
#include "platform/report/ReportDocument.h"

#include <QFontMetricsF>

double ReportTextItem::left() const
{
    switch (align) {
    case ReportAlign::Center:
        // For x = 4 and width 2, centred text starts at 3 and right-aligned text at 2.
        return x - width / 2;
    case ReportAlign::Right:
        return x - width;
    case ReportAlign::Left:
        break;
    }
    return x;
}

std::vector<ReportTextRecord> ReportDocument::TextItems() const
{
    std::vector<ReportTextRecord> records;
    for (size_t p = 0; p < pages.size(); ++p)
        for (const ReportItem &item : pages[p].items)
            if (auto *text = std::get_if<ReportTextItem>(&item))
                records.push_back({int(p) + 1, text->x, text->y, text->baseline(), text->left(), text->width,
                    text->font, text->align, text->rotation, text->text});
    return records;
}

QStringList ReportDocument::PageTexts(int page) const
{
    QStringList texts;
    // ItemsOf uses pages.at, so a page outside 1 to pageCount throws std::out_of_range.
    for (const ReportTextItem &text : ItemsOf<ReportTextItem>(page))
        texts << text.text;
    return texts;
}

QPaintDevice *MeasuringDevice()
{
    // Built once, on first use, and shared by every measurement.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1200 / 0.0254 is about 47244.09, stored as 47244 dots per metre, which rounds back to
        // 1200 dpi.
        const int dotsPerMeter = qRound(MeasuringDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont ReportQFont(const ReportFont &font)
{
    QFont qfont(font.family);
    qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    return qfont;
}

namespace {
// Reports use a handful of fonts thousands of times: keep the metrics of the last few
// (reports run on the GUI thread only).
const QFontMetricsF &MetricsOf(const ReportFont &font)
{
    struct Entry
    {
        ReportFont font;
        QFontMetricsF metrics;
    };
    static std::vector<Entry> cache;
    // Fonts match on every field except colour, which does not change metrics.
    for (const Entry &entry : cache)
        if (entry.font.family == font.family && entry.font.size == font.size && entry.font.bold == font.bold
            && entry.font.italic == font.italic && entry.font.underline == font.underline
            && entry.font.strikeOut == font.strikeOut)
            return entry.metrics;
    // At 32 entries the oldest one added is dropped first; a hit does not move an entry.
    if (cache.size() >= 32)
        cache.erase(cache.begin());
    cache.push_back({font, QFontMetricsF(ReportQFont(font), MeasuringDevice())});
    // The reference stays valid only until a later call adds an entry, so callers use it at once.
    return cache.back().metrics;
}
} // namespace

double TextWidthInches(const ReportFont &font, const QString &text)
{
    // horizontalAdvance is measured in 1200-dpi pixels, so 600 of them make half an inch.
    return MetricsOf(font).horizontalAdvance(text) / MeasuringDpi;
}

double AscentInches(const ReportFont &font)
{
    return MetricsOf(font).ascent() / MeasuringDpi;
}

double DescentInches(const ReportFont &font)
{
    return MetricsOf(font).descent() / MeasuringDpi;
}

double LineHeightInches(const ReportFont &font)
{
    // lineSpacing adds the font's leading to its ascent and descent.
    return MetricsOf(font).lineSpacing() / MeasuringDpi;
}
