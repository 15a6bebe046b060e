/*
 * Builds the same multi-page boxed table twice: once through ReportEngine's hooks, and once
 * painted straight onto a QPdfWriter as a baseline. Both paths draw on the shared constants,
 * RowCells and PageTotalText, so their texts and cell geometry match. The engine path installs
 * every hook before Execute. OnBeforePrint sets the margins and saves two tab rows in slots 1 and
 * 2, the header and footer hooks run for each page, and OnPrint restores slot 1 for each page's
 * rows and slot 2 for its total.
 */
#include "platform/report/ReportSample.h"

#include "platform/report/ReportEngine.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int RowsPerPage = 40;
constexpr double TableLeft = 0.75;
// Laid end to end from TableLeft, these widths put the columns at 0.75, 1.5, 4.25 and 6.5 inches.
constexpr double CellWidths[] = {0.75, 2.75, 2.25, 1.25};
const ReportAlign CellAligns[] = {ReportAlign::Left, ReportAlign::Left, ReportAlign::Center, ReportAlign::Right};

QStringList RowCells(int row)
{
    // The row number drives every cell. Row 41 gives " 41" and " Customer 41", a date whose month
    // is 41 % 12 + 1 = 06 and whose day is 41 % 28 + 1 = 14, and an amount of 41 × 7 % 1000 = 287
    // with 41 % 100 = 41, written "287.41 ". The outer spaces keep left- and right-aligned text
    // off the box line.
    return {QStringLiteral(" %1").arg(row), QStringLiteral(" Customer %1").arg(row),
        QStringLiteral("2026-%1-%2").arg(row % 12 + 1, 2, 10, QChar(u'0')).arg(row % 28 + 1, 2, 10, QChar(u'0')),
        QStringLiteral("%1.%2 ").arg(row * 7 % 1000).arg(row % 100, 2, 10, QChar(u'0'))};
}

// 0.75 + 0.75 + 2.75 + 2.25 = 6.5 inches, where the fourth column starts, so the total sits under
// that column.
constexpr double TotalLeft = TableLeft + 0.75 + 2.75 + 2.25;
constexpr double TotalShade = 10;

// Slot 1: the detail row; slot 2: the shaded total under the last column.
void SaveSampleTabs(ReportEngine &engine)
{
    engine.ClearTabs();
    for (size_t i = 0; i < std::size(CellWidths); ++i)
        engine.SetTab(i == 0 ? TableLeft : ReportTabSet::AfterPrevious, CellAligns[i], CellWidths[i], 0.03, BoxAll);
    engine.SaveTabs(1);
    engine.ClearTabs();
    engine.SetTab(TotalLeft, ReportAlign::Right, CellWidths[3], 0.03, BoxAll, TotalShade);
    engine.SaveTabs(2);
}

QString PageTotalText(int page)
{
    // Page 0 gives "40.00 " and page 1 gives "80.00 ".
    return QStringLiteral("%1.00 ").arg((page + 1) * RowsPerPage);
}

} // namespace

int TabularSampleRowsPerPage()
{
    return RowsPerPage;
}

ReportDocument BuildTabularSample(ReportEngine &engine, int pages)
{
    engine.OnBeforePrint = [](ReportEngine &e) {
        e.SetMargins(e.Unprintable());
        SaveSampleTabs(e);
    };
    engine.OnPrintHeader = [](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 16);
        e.PrintHeader(QStringLiteral("Tabular Sample"), ReportAlign::Center);
        // The body starts 0.75 inch below the section top, under the title, and that position is
        // made the section's top.
        e.SetYPos(e.SectionTop() + 0.75);
        e.SetTopOfSection();
        e.SetFont(QStringLiteral("Arial"), 10);
    };
    engine.OnPrintFooter = [](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 8);
        e.PrintFooter(
            QStringLiteral(" Page ") + e.CurrentPageText() + QStringLiteral(" of ") + ReportEngine::TotalPagesText(),
            ReportAlign::Left);
        e.PrintFooter(QStringLiteral("Sample "), ReportAlign::Right);
    };
    // pages is captured by value; zero or fewer pages print no rows.
    engine.OnPrint = [pages](ReportEngine &e) {
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                e.NewPage();
            e.RestoreTabs(1);
            for (int row = 0; row < RowsPerPage; ++row) {
                for (const QString &cell : RowCells(page * RowsPerPage + row))
                    e.PrintTab(cell);
                e.NewLine();
            }
            // Slot 2 holds only the shaded total cell, so one PrintTab fills it.
            e.RestoreTabs(2);
            e.PrintTab(PageTotalText(page));
            e.NewLine();
        }
    };
    // Every hook is assigned here, so nothing left on the engine by an earlier run fires.
    engine.OnAfterPrint = nullptr;
    return engine.Execute(QStringLiteral("Tabular Sample"));
}

void DrawTabularSampleDirect(QPdfWriter &writer, int pages)
{
    const double dpi = 300;
    writer.setResolution(int(dpi));
    // Zero margins at 300 dpi make painter coordinates pixels from the paper's top-left corner, as
    // in PaintPdf.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    const auto fontOf = [&](double points) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(points);
        return font;
    };
    const QFont body = fontOf(10);
    // The metrics are taken on the writer, so lineSpacing is in the writer's pixels, the same unit
    // as every other coordinate here.
    const QFontMetricsF metrics(body, &writer);
    const double lineHeight = metrics.lineSpacing();
    // Half a point, the width DevicePen gives a pen with no width: 0.5 × 300 / 72 ≈ 2.08 pixels.
    painter.setPen(QPen(Qt::black, 0.5 * dpi / 72));
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(fontOf(16));
        painter.drawText(
            QRectF(0, 0.25 * dpi, 8.5 * dpi, dpi), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Tabular Sample"));
        painter.setFont(body);
        double y = 1.0 * dpi;
        for (int row = 0; row < RowsPerPage; ++row, y += lineHeight) {
            const QStringList cells = RowCells(page * RowsPerPage + row);
            double x = TableLeft * dpi;
            for (int i = 0; i < cells.size(); ++i) {
                const QRectF cell(x, y, CellWidths[i] * dpi, lineHeight);
                painter.drawRect(cell);
                const Qt::Alignment align = CellAligns[i] == ReportAlign::Left ? Qt::AlignLeft
                    : CellAligns[i] == ReportAlign::Right                      ? Qt::AlignRight
                                                                               : Qt::AlignHCenter;
                // The 0.03-inch inset on each side matches the tab margin the engine path uses.
                painter.drawText(cell.adjusted(0.03 * dpi, 0, -0.03 * dpi, 0), align | Qt::AlignVCenter, cells[i]);
                x += cell.width();
            }
        }
        // After the loop, y has moved one line past the last row, so the total cell sits directly
        // under it.
        const QRectF total(TotalLeft * dpi, y, CellWidths[3] * dpi, lineHeight);
        painter.fillRect(total, QColor(230, 230, 230));
        painter.drawRect(total);
        painter.drawText(total.adjusted(0, 0, -0.03 * dpi, 0), Qt::AlignRight | Qt::AlignVCenter, PageTotalText(page));
        painter.setFont(fontOf(8));
        // The footer band runs from 10.5 to 10.75 inches, with its text bottom-aligned. Here the
        // page count is known directly from pages.
        painter.drawText(QRectF(0.25 * dpi, 10.5 * dpi, 8 * dpi, 0.25 * dpi), Qt::AlignLeft | Qt::AlignBottom,
            QStringLiteral(" Page %1 of %2").arg(page + 1).arg(pages));
        painter.drawText(QRectF(0.25 * dpi, 10.5 * dpi, 8 * dpi, 0.25 * dpi), Qt::AlignRight | Qt::AlignBottom,
            QStringLiteral("Sample "));
        painter.setFont(body);
    }
}
