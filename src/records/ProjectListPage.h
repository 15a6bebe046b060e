#pragma once

#include "records/ProjectDetailPage.h"

#include <QMetaObject>

#include <functional>

class DBNavigator;
class TDataGrid;
class TDataSet;
struct TProjectList;

class TProjectListPage;

// What one list page adds to its list: the grid's name and what it prepares before and
// after the list's statement runs (editors of its columns).
struct TProjectListPageDescription
{
    TProjectPage page;
    const char *gridName;
    std::function<void(TProjectListPage &)> beforeStatement;
    std::function<void(TProjectListPage &)> afterStatement;
};

// A page of the project screen showing one list of the current project in an editable
// grid: opened (and pre-filled) each time the page is entered, closed when it is left.
class TProjectListPage : public TProjectDetailPage
{
public:
    TProjectListPage(const TProjectListPageDescription &description, QWidget *parent);
    ~TProjectListPage() override;

    void EnteringTabSheet() override;
    bool LeavingTabSheet() override;
    TDataSource *PageDataSource() const override;
    void PostPending() override;
    void FitToPage() override;

    const TProjectList &List() const { return m_list; }
    TDataGrid *Grid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void registerScreenControls();
    void followNavigator(DBNavigator *navigator);
    void DBNavigator1Click(int button);

    const TProjectListPageDescription &m_description;
    const TProjectList &m_list;
    TDataGrid *m_grid = nullptr;
    const TDataSet *m_registryKey = nullptr;
    bool m_registered = false;
    QMetaObject::Connection m_navigatorClicks;
};

// The page that shows that list dataset while it exists; null when there is none.
TProjectListPage *ProjectListPageOf(const TDataSet &dataSet);
