/*
 * Draws the footer row of a data grid and holds its texts and colours. Texts and per-column
 * colours are kept under upper-cased field names, so both setting and lookup ignore case. Each
 * setter calls update, and paintEvent then asks the grid for each column's field and footer
 * rectangle. Colour falls back from the column's own, to the footer's, to the palette's button
 * text.
 */
#include "platform/DataGridFooter.h"

#include "data/Field.h"
#include "platform/DataGrid.h"

#include <QHeaderView>
#include <QPainter>

TDataGridFooter::TDataGridFooter(TDataGrid *grid) : QWidget(grid), m_grid(grid)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void TDataGridFooter::SetText(const QString &fieldName, const QString &text)
{
    // Setting text for a name already present replaces the earlier text.
    m_texts.insert(fieldName.toUpper(), text);
    update();
}

QString TDataGridFooter::Text(const QString &fieldName) const
{
    return m_texts.value(fieldName.toUpper());
}

void TDataGridFooter::SetColor(const QColor &color)
{
    m_color = color;
    update();
}

void TDataGridFooter::SetColumnColor(const QString &fieldName, const QColor &color)
{
    m_colors.insert(fieldName.toUpper(), color);
    update();
}

QColor TDataGridFooter::ColorOf(const QString &fieldName) const
{
    const QColor own = m_colors.value(fieldName.toUpper());
    if (own.isValid())
        return own;
    // Invalid colours mean unset, so a column without its own colour takes the footer colour, and
    // when that is unset too, the palette's button text.
    return m_color.isValid() ? m_color : palette().color(QPalette::ButtonText);
}

int TDataGridFooter::RowHeight() const
{
    // Four pixels above and below the font height.
    return fontMetrics().height() + 8;
}

void TDataGridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor line = palette().color(QPalette::Mid);
    painter.setPen(line);
    painter.drawLine(0, 0, width(), 0);
    const int frozenRight = m_grid->FrozenAreaRight();
    for (int column = 0; column < m_grid->model()->columnCount(); ++column) {
        const TField *field = m_grid->ColumnField(column);
        const QRect cell = m_grid->FooterCellRect(column);
        // Columns without a field or with an empty footer rectangle are skipped.
        if (!field || cell.isEmpty())
            continue;
        painter.save();
        if (column >= m_grid->FixedCols())
            painter.setClipRect(QRect(QPoint(frozenRight, 0), QPoint(width(), height())));
        painter.setPen(line);
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(ColorOf(field->FieldName()));
        const QString text = Text(field->FieldName());
        painter.drawText(cell.adjusted(4, 1, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
            fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 8));
        painter.restore();
    }
}
