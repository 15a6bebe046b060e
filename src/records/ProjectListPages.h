#pragma once

#include "records/ProjectListPage.h"

class DBComboBox;
class DBLookupCombo;

// The "Measure" page: its unit column picks from the units of measure, nothing typed.
class TProjectMeasurePage : public TProjectListPage
{
public:
    explicit TProjectMeasurePage(QWidget *parent);
    DBComboBox *wwDBComboBox_Unit = nullptr;
};

// The "Commission" page: its name column picks an agent from the agents' list.
class TProjectCommissionPage : public TProjectListPage
{
public:
    explicit TProjectCommissionPage(QWidget *parent);
    DBLookupCombo *wwDBLookupCombo_Commission = nullptr;
};

// The list page of "Material", "Measure", "Line Item", "Retained" or "Commission"; null
// for any other page.
TProjectDetailPage *CreateProjectListPage(TProjectPage page, QWidget *parent);
