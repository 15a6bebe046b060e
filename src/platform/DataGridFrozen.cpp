/*
 * Keeps the grid's first columns in place by laying a second table view over the grid's left edge.
 * It shares the grid's model, selection model and delegate, shows only the first m_count columns
 * at the grid's widths, and keeps its vertical scroll position equal to the grid's in both
 * directions. UpdateColumns must run whenever the grid's columns or widths change, and
 * UpdateGeometry whenever the grid's viewport or header moves.
 */
#include "platform/DataGridFrozen.h"

#include "platform/DataGrid.h"

#include <QHeaderView>
#include <QScrollBar>

TDataGridFrozenView::TDataGridFrozenView(TDataGrid *grid) : QTableView(grid), m_grid(grid)
{
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    // With the shared delegate, the fixed cells are painted the same way as the grid's own.
    setItemDelegate(grid->itemDelegate());
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    // No editing or keyboard focus here: edits and keys stay with the grid underneath.
    setEditTriggers(NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(grid->horizontalHeader()->defaultAlignment());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScroll(false);
    // Puts the grid's viewport below this view, so the fixed columns are drawn on top of the
    // grid's cells.
    grid->viewport()->stackUnder(this);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    // The two-way link settles after one round, because a scroll bar does not signal again when
    // set to the value it already holds.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // A click on a fixed title is re-emitted as the grid header's own sectionClicked, so sorting
    // code sees it the same way as any other click.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, grid->horizontalHeader(), &QHeaderView::sectionClicked);
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &TDataGridFrozenView::UpdateColumns);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, &TDataGridFrozenView::UpdateColumns);
}

void TDataGridFrozenView::SetColumnCount(int count)
{
    m_count = count;
    UpdateColumns();
}

int TDataGridFrozenView::AreaWidth() const
{
    int width = 0;
    // E.g. two fixed columns of 80 and 120 pixels give 200; a count above the model's column count
    // is clamped.
    for (int column = 0; column < qMin(m_count, m_grid->model()->columnCount()); ++column)
        width += m_grid->columnWidth(column);
    return width;
}

void TDataGridFrozenView::UpdateColumns()
{
    const int columns = model()->columnCount();
    for (int column = 0; column < columns; ++column) {
        // Every column from m_count on is hidden, so only the fixed columns show.
        setColumnHidden(column, column >= m_count);
        if (column < m_count)
            setColumnWidth(column, m_grid->columnWidth(column));
    }
    UpdateGeometry();
}

void TDataGridFrozenView::UpdateGeometry()
{
    const QRect port = m_grid->viewport()->geometry();
    const bool titles = !m_grid->horizontalHeader()->isHidden();
    const int headerHeight = titles ? m_grid->horizontalHeader()->height() : 0;
    horizontalHeader()->setVisible(titles);
    horizontalHeader()->setFixedHeight(headerHeight);
    // The view starts a header's height above the grid's viewport, so its own header covers the
    // grid's titles for the fixed columns.
    setGeometry(port.x(), port.y() - headerHeight, AreaWidth(), port.height() + headerHeight);
    // Hidden when there are no fixed columns or their widths add up to nothing.
    setVisible(m_count > 0 && AreaWidth() > 0);
    verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
}
