/*
 * Sizes and places data grids and their type-ahead boxes, tracing the sizing through AddLine. The
 * scroll-bar allowance is measured on the first grid AlterGridWidth sizes, by laying that grid out
 * with its vertical scroll bar forced off and then on. It is kept in a file-wide value for every
 * later grid, and GridScrollBarAllowance reads it. AlterGridWidth marks each grid it sizes with
 * Tag 1 and skips such grids afterwards.
 */
#include "platform/GridRoutines.h"

#include "platform/DataGrid.h"
#include "platform/IncrementalSearch.h"
#include "trace/DebugModule.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

// -1 means not measured yet; measuredAllowance fills it on its first call and never again.
int scrollBarAllowance = -1;

// Outer width minus client width (the viewport with the headers beside it) with the
// vertical scroll bar forced on or off. The grid lays its parts out as on a resize,
// which works before it is first shown too.
int clientGap(TDataGrid *grid, Qt::ScrollBarPolicy policy)
{
    const Qt::ScrollBarPolicy previous = grid->verticalScrollBarPolicy();
    grid->setVerticalScrollBarPolicy(policy);
    // Old and new size are the same, so the event only re-lays the grid out; sendEvent delivers it
    // at once, before the viewport geometry is read.
    QResizeEvent layOut(grid->size(), grid->size());
    QCoreApplication::sendEvent(grid, &layOut);
    // The client area runs from inside the frame to the viewport's right edge; the row
    // indicator and the titles sit in it beside the viewport.
    const int client = grid->viewport()->geometry().right() + 1 - grid->contentsRect().left();
    // Restoring the policy and laying out a second time leaves the grid as it was before the
    // measurement.
    grid->setVerticalScrollBarPolicy(previous);
    QCoreApplication::sendEvent(grid, &layOut);
    return grid->width() - client;
}

int measuredAllowance(TDataGrid *grid)
{
    if (scrollBarAllowance < 0) {
        const int hidden = clientGap(grid, Qt::ScrollBarAlwaysOff);
        const int shown = clientGap(grid, Qt::ScrollBarAlwaysOn);
        // If forcing the bar on changes nothing, the allowance is that gap plus 4 (a gap of 2
        // gives 6); otherwise the two gaps are added, e.g. 4 and 21 give 25.
        scrollBarAllowance = hidden == shown ? hidden + 4 : hidden + shown;
    }
    return scrollBarAllowance;
}

int indicatorWidth(const TDataGrid *grid)
{
    return grid->ShowIndicator() ? grid->verticalHeader()->width() : 0;
}

} // namespace

int GridScrollBarAllowance()
{
    return scrollBarAllowance;
}

void AlterGridWidth(TDataGrid *grid, bool centre, int containerWidth)
{
    PLD_TRACE("AlterGridWidth");
    // A null grid, or one already sized (Tag 1), is left as it is.
    if (!grid || grid->Tag() == 1)
        return;
    const int allowance = measuredAllowance(grid);
    AddLine(QStringLiteral("wwScrollBarWidth =") + QString::number(allowance));
    const int fieldCount = grid->ColumnCount();
    AddLine(QStringLiteral("FieldCount =") + QString::number(fieldCount));
    int width = allowance + indicatorWidth(grid);
    for (int column = 0; column < fieldCount; ++column) {
        AddLine(QStringLiteral("Field ") + QString::number(column) + QStringLiteral("= ")
            + QString::number(grid->columnWidth(column)));
        width += grid->columnWidth(column);
    }
    // One extra pixel per column, only for two or more columns: three columns of 80 with an
    // allowance of 25 and no indicator give 25 + 240 + 3 = 268.
    if (fieldCount > 1)
        width += fieldCount;
    grid->setFixedWidth(width);
    // Centres horizontally in containerWidth and keeps y; a grid wider than the container gets a
    // negative x.
    if (centre)
        grid->move((containerWidth - width) / 2, grid->y());
    grid->SetTag(1);
}

void AlterGridLastColumnWidth(TDataGrid *grid)
{
    PLD_TRACE("AlterGridLastColumnWidth");
    if (!grid)
        return;
    AddLine(QStringLiteral("Width=") + QString::number(grid->width()));
    const int fieldCount = grid->ColumnCount();
    AddLine(QStringLiteral("FieldCount =") + QString::number(fieldCount));
    // With no columns there is nothing to stretch.
    if (fieldCount == 0)
        return;
    int accumulated = indicatorWidth(grid);
    for (int column = 0; column < fieldCount - 1; ++column)
        accumulated += grid->columnWidth(column);
    AddLine(QStringLiteral("AccumWidth=") + QString::number(accumulated));
    // Example: width 400, indicator 20 and the other columns 100 and 80 give 200 accumulated, so
    // the last column gets 400 - 200 - 21 = 179, never less than the header's minimum section
    // size.
    const int last = qMax(grid->width() - accumulated - 21, grid->horizontalHeader()->minimumSectionSize());
    AddLine(QStringLiteral("Last Column=") + QString::number(last));
    grid->setColumnWidth(fieldCount - 1, last);
}

void AlterGridFocus(IGridFocus *grid, int column)
{
    PLD_TRACE("AlterGridFocus");
    if (grid)
        grid->AlterGridFocus(column);
}

void ClearOtherIncrementalSearches(QWidget *screen, const QWidget *searchBox)
{
    PLD_TRACE("ClearOtherIncrementalSearches");
    if (!screen)
        return;
    // A null searchBox gives an empty name, so every box is cleared; otherwise every box sharing
    // the kept name is spared.
    const QString keep = searchBox ? searchBox->objectName() : QString();
    for (QWidget *widget : screen->findChildren<QWidget *>()) {
        // findChildren walks all descendants; only widgets that also implement IIncrementalSearch
        // are cleared.
        auto *box = dynamic_cast<IIncrementalSearch *>(widget);
        if (box && (keep.isEmpty() || widget->objectName() != keep))
            box->ClearSearch();
    }
}

void SetIncrementalLookupPositions(QWidget *searchBox, const TDataGrid *grid, int column, int gap, int narrower)
{
    // A missing widget or an out-of-range column leaves the box where it is.
    if (!searchBox || !grid || column < 0 || column >= grid->ColumnCount())
        return;
    const QWidget *viewport = grid->viewport();
    // The column's left edge in viewport coordinates and the grid's bottom are both made global,
    // so the box can be placed under any parent.
    const QPoint columnLeft = viewport->mapToGlobal(QPoint(grid->columnViewportPosition(column), 0));
    const QPoint gridBottom = grid->mapToGlobal(QPoint(0, grid->height()));
    QPoint place(columnLeft.x(), gridBottom.y() + gap);
    // Without a parent the box is a window of its own, and the global point is used as it is.
    if (QWidget *parent = searchBox->parentWidget())
        place = parent->mapFromGlobal(place);
    // Example: a column 120 wide with narrower 4 gives a box 116 wide; the box keeps its height.
    searchBox->setGeometry(place.x(), place.y(), grid->columnWidth(column) - narrower, searchBox->height());
}
