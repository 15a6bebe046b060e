#pragma once

#include <QWidget>

class TDataSource;

// The pages of the project screen, in the order they are shown.
enum class TProjectPage { Main, Material, Measure, LineItem, Payment, Retained, Commission, Migratory };

// A list page of the project screen (materials, measures, line items, payments, retained
// items, commissions): a grid over one detail table of the current project. The screen owns
// the page control, the navigator and the buttons; the page owns its list and its grid.
class TProjectDetailPage : public QWidget
{
public:
    using QWidget::QWidget;

    // The page was entered: open the list for the current project (and pre-fill it where
    // the list has standard rows).
    virtual void EnteringTabSheet() { }
    // The page is about to be left: false keeps it shown (the user kept a pending change).
    virtual bool LeavingTabSheet() { return true; }
    // The source the navigator follows while the page is shown; null: the project's own.
    virtual TDataSource *PageDataSource() const { return nullptr; }
    // "&Ok" on the screen: post the shown list's pending row.
    virtual void PostPending() { }
    // "&Print" on this page; false when the page prints nothing.
    virtual bool PrintPage() { return false; }
    // The page control changed size: fit the grid.
    virtual void FitToPage() { }
};

// The page for one list kind (not Main or Migratory, which the screen builds itself); a
// bare page for a list that is not built yet.
TProjectDetailPage *CreateProjectDetailPage(TProjectPage page, QWidget *parent);

// The same page, built the first time it is entered: the screen opens without building
// lists nobody may look at. Until then it has nothing pending and nothing to print.
TProjectDetailPage *CreateDeferredProjectDetailPage(TProjectPage page, QWidget *parent);
