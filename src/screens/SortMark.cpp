/*
 * Draws a 12 by 12 transparent icon holding one filled, smoothed triangle in the given colour.
 */
#include "screens/SortMark.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

QIcon SortMark(const QColor &colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The base runs from x 1 to 11 at y 3, with the tip at (6, 10), so the triangle points down.
    painter.drawPolygon(QPolygon({QPoint(1, 3), QPoint(11, 3), QPoint(6, 10)}));
    return QIcon(pixmap);
}
