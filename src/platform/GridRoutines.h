#pragma once

class IGridFocus;
class QWidget;
class TDataGrid;

// Sizes a grid once (its Tag becomes 1) so that its columns fit exactly: the scroll-bar
// allowance, plus the row indicator when shown, plus every column, plus one pixel per
// shown field when there is more than one. With centre set the grid is moved to the
// middle of a container that wide. Traced with the allowance, the field count and each
// column's width.
void AlterGridWidth(TDataGrid *grid, bool centre, int containerWidth);

// The room a grid needs beside its columns for its frame and vertical scroll bar:
// measured on the first grid sized and kept for the rest of the run; -1 until then.
int GridScrollBarAllowance();

// Stretches the last column over what the others (and the indicator) leave of the
// grid's width, less 21 pixels.
void AlterGridLastColumnWidth(TDataGrid *grid);

// Only while the grid is visible: focus it, select the column when it is 0 or more.
void AlterGridFocus(IGridFocus *grid, int column);

// Empties every type-ahead box of the screen but the one named like searchBox.
void ClearOtherIncrementalSearches(QWidget *screen, const QWidget *searchBox);

// Puts a type-ahead box gap pixels under a grid column, as wide as the column less
// narrower pixels. The box's parent must contain the grid's window position.
void SetIncrementalLookupPositions(
    QWidget *searchBox, const TDataGrid *grid, int column, int gap = 3, int narrower = 0);
