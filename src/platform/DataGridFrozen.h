#pragma once

#include <QTableView>

class TDataGrid;

// The fixed first columns of a grid: a second view laid over the grid's left edge that
// shares its model, selection and delegate and scrolls only up and down with it.
class TDataGridFrozenView : public QTableView
{
    Q_OBJECT
public:
    explicit TDataGridFrozenView(TDataGrid *grid);

    void SetColumnCount(int count);
    int AreaWidth() const; // the summed widths of the fixed columns
    void UpdateColumns(); // after the grid's columns changed
    void UpdateGeometry();

private:
    TDataGrid *m_grid;
    int m_count = 0;
};
