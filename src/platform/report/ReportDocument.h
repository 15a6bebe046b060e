#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// The document a report run produces: pages of items placed in inches from the paper's
// top-left corner. Renderers paint it; tests read it.

enum class ReportAlign { Left, Center, Right };

struct ReportFont
{
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor colour = Qt::black;

    bool operator==(const ReportFont &) const = default;
};

struct ReportPen
{
    QColor colour = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    double width = 0; // points; 0 is the thinnest line the device draws well

    bool operator==(const ReportPen &) const = default;
};

// Text anchored at x (its left edge, centre or right edge by the alignment) on a line whose
// top is y; the baseline lies `ascent` below the top. Rotation turns the text
// counter-clockwise around the anchor.
struct ReportTextItem
{
    double x = 0;
    double y = 0;
    double ascent = 0;
    double width = 0;
    QString text;
    ReportFont font;
    ReportAlign align = ReportAlign::Left;
    double rotation = 0; // degrees

    double baseline() const { return y + ascent; }
    double left() const;
};

struct ReportLineItem
{
    QPointF from;
    QPointF to;
    ReportPen pen;
};

// A rectangle filled with grey: 0 percent is white, 100 black.
struct ReportShadeItem
{
    QRectF rect;
    double percent = 0;
};

struct ReportRectItem
{
    QRectF rect;
    ReportPen pen;
};

struct ReportPictureItem
{
    QRectF rect;
    QImage image;
};

using ReportItem = std::variant<ReportTextItem, ReportLineItem, ReportShadeItem, ReportRectItem, ReportPictureItem>;

struct ReportPage
{
    QSizeF paperSize {8.5, 11}; // inches, as the page is turned
    std::vector<ReportItem> items;
};

// One text item as a test reads it.
struct ReportTextRecord
{
    int page = 0; // from 1
    double x = 0;
    double y = 0; // top of the text line
    double baseline = 0;
    double left = 0;
    double width = 0;
    ReportFont font;
    ReportAlign align = ReportAlign::Left;
    double rotation = 0;
    QString text;
};

struct ReportDocument
{
    QString title;
    std::vector<ReportPage> pages;
    bool cancelled = false; // the run was cancelled while the pages were generated

    int pageCount() const { return int(pages.size()); }
    std::vector<ReportTextRecord> TextItems() const;
    // Every text of one page (from 1), in the order printed.
    QStringList PageTexts(int page) const;
    template <typename T> std::vector<T> ItemsOf(int page) const
    {
        std::vector<T> found;
        for (const ReportItem &item : pages.at(size_t(page - 1)).items)
            if (auto *typed = std::get_if<T>(&item))
                found.push_back(*typed);
        return found;
    }
};

// Text measurement in inches, at a resolution high enough that hinting does not matter.
QFont ReportQFont(const ReportFont &font);
double TextWidthInches(const ReportFont &font, const QString &text);
double AscentInches(const ReportFont &font);
double DescentInches(const ReportFont &font);
double LineHeightInches(const ReportFont &font);
// The device the measurements come from (dots per inch below).
QPaintDevice *MeasuringDevice();
constexpr double MeasuringDpi = 1200;
