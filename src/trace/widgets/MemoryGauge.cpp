/*
 * Draws a percentage bar inside a sunken frame. SetValue stores the value and colour and repaints
 * only when either one changed, and paintEvent fills that share of the inner rectangle and prints
 * the number.
 */
#include "trace/widgets/MemoryGauge.h"

#include <QPainter>

MemoryGauge::MemoryGauge(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void MemoryGauge::SetValue(int percent, const QColor &color)
{
    if (percent == m_percent && color == m_color)
        return;
    m_percent = percent;
    m_color = color;
    update();
}

void MemoryGauge::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_percent < 0)
        return;
    QPainter painter(this);
    const QRect inside = contentsRect();
    QRect filled = inside;
    // Example: an inside 120 pixels wide at 45 % fills 54 pixels; a value over 100 fills the whole
    // width, while the text still shows the value as given.
    filled.setWidth(inside.width() * qBound(0, m_percent, 100) / 100);
    painter.fillRect(filled, m_color);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(inside, Qt::AlignCenter, QStringLiteral("%1%").arg(m_percent));
}
