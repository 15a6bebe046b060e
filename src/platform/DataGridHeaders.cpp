/*
 * Paints the grid's row indicator and builds the default sort arrows for titles.
 * TGridIndicatorHeader draws its sections as usual, then adds one glyph at the model's current
 * row, chosen by the dataset state: a pencil when editing, a star when inserting, a triangle
 * otherwise. The glyph helpers all fill or stroke with the painter's pen colour inside a given
 * box. DefaultTitleImages returns two arrow icons, obtained by name through DrawnIcon.
 */
#include "platform/DataGridHeaders.h"

#include "platform/DataGridModel.h"
#include "platform/DrawnIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void paintBrowseGlyph(QPainter &painter, const QRectF &box)
{
    QPainterPath triangle;
    // The triangle points right, spanning 30 to 80 percent of the box's width and 20 to 80 percent
    // of its height.
    triangle.moveTo(box.left() + box.width() * 0.3, box.top() + box.height() * 0.2);
    triangle.lineTo(box.left() + box.width() * 0.8, box.center().y());
    triangle.lineTo(box.left() + box.width() * 0.3, box.top() + box.height() * 0.8);
    triangle.closeSubpath();
    painter.fillPath(triangle, painter.pen().color());
}

void paintEditGlyph(QPainter &painter, const QRectF &box)
{
    // A pencil lying from the lower left to the upper right.
    painter.save();
    painter.translate(box.center());
    painter.rotate(-45);
    // E.g. a 12-pixel box gives a pencil 10.8 long and 3.36 thick, whose body stops one thickness
    // short of the left end to leave room for the tip.
    const qreal length = box.width() * 0.9, thickness = box.width() * 0.28;
    const QRectF body(-length / 2 + thickness, -thickness / 2, length - thickness, thickness);
    painter.fillRect(body, painter.pen().color());
    QPainterPath tip;
    tip.moveTo(body.left(), body.top());
    tip.lineTo(body.left() - thickness, 0);
    tip.lineTo(body.left(), body.bottom());
    tip.closeSubpath();
    painter.fillPath(tip, painter.pen().color());
    painter.restore();
}

void paintInsertGlyph(QPainter &painter, const QRectF &box)
{
    painter.save();
    QPen pen = painter.pen();
    pen.setWidthF(1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.translate(box.center());
    const qreal arm = box.width() * 0.32;
    // Three diameters at 60-degree steps make a six-armed star, each arm 32 percent of the box's
    // width.
    for (int i = 0; i < 3; ++i) {
        painter.drawLine(QPointF(0, -arm), QPointF(0, arm));
        painter.rotate(60);
    }
    painter.restore();
}

QIcon arrowIcon(const QColor &color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // A triangle pointing down inside the 12 by 12 pixmap.
    arrow.moveTo(2, 4);
    arrow.lineTo(10, 4);
    arrow.lineTo(6, 9);
    arrow.closeSubpath();
    painter.fillPath(arrow, color);
    return QIcon(pixmap);
}

} // namespace

TGridIndicatorHeader::TGridIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionResizeMode(QHeaderView::Fixed);
    // Indicator sections cannot be resized or clicked; they only show a glyph.
    setSectionsClickable(false);
    setHighlightSections(false);
    setFixedWidth(IndicatorWidth);
}

void TGridIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The style leaves a clip on the painter after drawing a section.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const auto *grid = qobject_cast<const TDataGridModel *>(model());
    // Only the current row gets a glyph; with no grid model, no row has one.
    if (!grid || logicalIndex != grid->CurrentRow())
        return;
    // E.g. a section 16 wide and 20 high gives a 12-pixel box centred in it.
    const int side = qMin(rect.width(), rect.height()) - 4;
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    switch (grid->State()) {
    case dsEdit:
        paintEditGlyph(*painter, box);
        break;
    case dsInsert:
        paintInsertGlyph(*painter, box);
        break;
    default:
        paintBrowseGlyph(*painter, box);
        break;
    }
    painter->restore();
}

QList<QIcon> DefaultTitleImages()
{
    return {DrawnIcon(QStringLiteral("title arrow dark"), [] { return arrowIcon(QColor(40, 40, 40)); }),
        DrawnIcon(QStringLiteral("title arrow light"), [] { return arrowIcon(Qt::white); })};
}
