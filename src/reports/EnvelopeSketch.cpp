/*
 * Draws a preview of where an envelope sits on the printer's page. SetPage and SetEnvelope store
 * values in inches and call update(), and paintEvent redraws everything from them. scale() turns
 * inches into pixels so the whole page fits the widget. PageRect centres the scaled page, and
 * EnvelopeRect places the envelope at its offsets from the page's top left, with width and height
 * swapped for a vertical feed. The stamp colour is a random hue chosen once per widget.
 */
#include "reports/EnvelopeSketch.h"

#include <QPainter>
#include <QRandomGenerator>

TEnvelopeSketch::TEnvelopeSketch(QWidget *parent)
    : QWidget(parent), m_stamp(QColor::fromHsv(int(QRandomGenerator::global()->bounded(360)), 160, 200))
{
    setMinimumSize(170, 220);
}

void TEnvelopeSketch::SetEnvelope(bool vertical, double fromTop, double fromLeft)
{
    m_vertical = vertical;
    m_fromTop = fromTop;
    m_fromLeft = fromLeft;
    update();
}

void TEnvelopeSketch::SetPage(const QSizeF &inches)
{
    m_page = inches;
    update();
}

// Pixels per inch: the page kept in proportion, as large as the panel allows.
double TEnvelopeSketch::scale() const
{
    // Two pixels are held back, and the smaller ratio wins. For example, Letter in a 170×220 panel
    // gives min(168/8.5, 218/11) = min(19.76, 19.82) = 19.76 pixels per inch, so the width limits.
    return qMin((width() - 2) / m_page.width(), (height() - 2) / m_page.height());
}

QRectF TEnvelopeSketch::PageRect() const
{
    const double s = scale();
    const QSizeF page = m_page * s;
    // Whatever room the smaller ratio leaves over is split evenly on both sides.
    return {(width() - page.width()) / 2, (height() - page.height()) / 2, page.width(), page.height()};
}

QRectF TEnvelopeSketch::EnvelopeRect() const
{
    const double s = scale();
    const QRectF page = PageRect();
    // A vertical feed stands the envelope up, so it is 3.625 inches wide and 6.5 tall.
    const double w = m_vertical ? EnvelopeHeight : EnvelopeWidth;
    const double h = m_vertical ? EnvelopeWidth : EnvelopeHeight;
    return {page.left() + m_fromLeft * s, page.top() + m_fromTop * s, w * s, h * s};
}

void TEnvelopeSketch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::white);
    painter.drawRect(PageRect());

    const QRectF envelope = EnvelopeRect();
    painter.save();
    // The clip hides any part of the envelope that the offsets push off the paper.
    painter.setClipRect(PageRect());
    // Drawn lying down; a vertical feed turns it a quarter so the stamp is at the bottom right.
    const double s = scale();
    painter.translate(envelope.topLeft());
    if (m_vertical) {
        // After the shift and the 90-degree turn, a point (x, y) of the lying envelope lands at
        // (width − y, x), so the upright envelope exactly fills EnvelopeRect.
        painter.translate(envelope.width(), 0);
        painter.rotate(90);
    }
    const QRectF lying(0, 0, EnvelopeWidth * s, EnvelopeHeight * s);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(QColor(250, 246, 230));
    painter.drawRect(lying);
    const auto lines = [&](double left, double top, const QList<double> &lengths) {
        painter.setPen(QPen(QColor(70, 70, 120), qMax(1.0, s * 0.06)));
        for (int i = 0; i < lengths.size(); ++i) {
            const double y = (top + i * 0.22) * s;
            painter.drawLine(QPointF(left * s, y), QPointF((left + lengths.at(i)) * s, y));
        }
    };
    // Three return-address lines at the upper left, then four address lines lower and further
    // right.
    lines(0.25, 0.3, {1.6, 1.3, 1.45});
    lines(2.6, 1.6, {2.4, 2.0, 2.2, 1.5});
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_stamp);
    // The stamp is 0.6 by 0.7 inches, 0.25 inch in from the right edge and 0.2 inch down.
    painter.drawRect(QRectF((EnvelopeWidth - 0.85) * s, 0.2 * s, 0.6 * s, 0.7 * s));
    // Restoring drops the clip and the transform together.
    painter.restore();
}
