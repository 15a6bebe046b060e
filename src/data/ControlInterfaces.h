#pragma once

#include <QFlags>
#include <QString>

class TDataSource;

// What the data module's common routines need from a screen's controls. The widgets
// in platform/ implement these, so the data library touches screens without linking
// any widgets.

enum TNavigateBtn {
    nbFirst = 0x001,
    nbPrior = 0x002,
    nbNext = 0x004,
    nbLast = 0x008,
    nbInsert = 0x010,
    nbDelete = 0x020,
    nbEdit = 0x040,
    nbPost = 0x080,
    nbCancel = 0x100,
    nbRefresh = 0x200,
};
Q_DECLARE_FLAGS(TButtonSet, TNavigateBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TButtonSet)

// A record navigator: its data source and which of its buttons are visible.
class INavigator
{
public:
    virtual ~INavigator() = default;
    virtual TDataSource *NavigatorDataSource() const = 0;
    virtual TButtonSet VisibleButtons() const = 0;
    virtual void SetVisibleButtons(TButtonSet buttons) = 0;
    virtual bool NavigatorVisible() const = 0;
};

// A screen's status bar caption ("Database BROWSE mode" ...).
class IStatusCaption
{
public:
    virtual ~IStatusCaption() = default;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
};

// A data-aware grid as the focus routines see it.
class IGridFocus
{
public:
    virtual ~IGridFocus() = default;
    // Only while the grid is visible: focus it unless it has the focus, select the given
    // column when it is 0 or more, and repaint it.
    virtual void AlterGridFocus(int column) = 0;
};
