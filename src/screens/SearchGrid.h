#pragma once

#include <QList>
#include <QString>

class IncrementalSearchBox;
class QWidget;
class TDataGrid;
class TDataSource;

// One type-ahead box under a grid column, in column order.
struct TSearchColumn
{
    const char *name;
    QString column;
    QString hint;
};

// A grid with its type-ahead boxes under its first columns. Grid and boxes share the
// parent area, where they are placed by hand (a grid fitted to its columns and the boxes
// under them are positions that matter).
struct TSearchGrid
{
    TDataGrid *grid = nullptr;
    QList<IncrementalSearchBox *> boxes;

    // Puts box i under column i, gap pixels under the grid, narrower pixels narrower.
    void PlaceBoxes(int gap = 3, int narrower = 0) const;
    void ClearBoxes() const;
    void ShowBoxes(bool visible) const;
};

TSearchGrid AddSearchGrid(QWidget *area, TDataSource *source, const char *gridName, const QList<TSearchColumn> &boxes);
