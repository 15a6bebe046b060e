#pragma once

// What the grid routines need from a type-ahead search box: a way to empty it. A box
// (a QWidget) inherits this next to its widget class; boxes are told apart by their
// objectName.
class IIncrementalSearch
{
public:
    virtual ~IIncrementalSearch() = default;
    // Empties the box's text without searching again.
    virtual void ClearSearch() = 0;
};
