/*
 * Creates a data grid and one incremental search box per listed column, all children of one area
 * and bound to the same data source. PlaceBoxes lines the boxes up under the grid's columns, and
 * the boxes can be cleared or hidden together.
 */
#include "screens/SearchGrid.h"

#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"

TSearchGrid AddSearchGrid(QWidget *area, TDataSource *source, const char *gridName, const QList<TSearchColumn> &boxes)
{
    TSearchGrid result;
    result.grid = new TDataGrid(area);
    result.grid->setObjectName(QString::fromLatin1(gridName));
    result.grid->SetDataSource(source);
    for (const TSearchColumn &column : boxes) {
        // Each box searches the dataset column named in its entry, through the same source the
        // grid shows.
        auto *box = new IncrementalSearchBox(source, column.column, area);
        box->setObjectName(QString::fromLatin1(column.name));
        box->setToolTip(column.hint);
        result.boxes << box;
    }
    return result;
}

void TSearchGrid::PlaceBoxes(int gap, int narrower) const
{
    // Box i is placed under grid column i, so the boxes must be listed in column order.
    for (int column = 0; column < boxes.size(); ++column)
        SetIncrementalLookupPositions(boxes.at(column), grid, column, gap, narrower);
}

void TSearchGrid::ClearBoxes() const
{
    for (IncrementalSearchBox *box : boxes)
        box->ClearSearch();
}

void TSearchGrid::ShowBoxes(bool visible) const
{
    for (IncrementalSearchBox *box : boxes)
        box->setVisible(visible);
}
