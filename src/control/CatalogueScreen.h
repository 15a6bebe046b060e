#pragma once

#include "screens/ScreenDialog.h"
#include "screens/SearchGrid.h"

class DBNavigator;
class QHBoxLayout;
class TDataGrid;
class TSqlDataSet;
class TqivStatus;

// The five price-catalogue screens: species, pose, action, material and measure, in the
// order of their template flags (TTemplateScreen).
enum class TCatalogueLevel { Species, Pose, Action, Material, Measure };

// The SELECT a catalogue dataset opens with on a screen of that mode: on the plain table
// (0) or on its template twin (1).
QString CatalogueSql(TCatalogueLevel level, int mode);

// What the five screens share: the same datasets in plain and template mode (the mode is
// the screen's TemplateMode flag as the opener set it), the read-only master grids with their type-ahead
// boxes above the editable grid, navigator, buttons and status bar.
class TCatalogueScreen : public TScreenDialog
{
    Q_OBJECT
public:
    int Mode() const { return m_mode; }
    TCatalogueLevel Level() const { return m_level; }
    TDataGrid *EditGrid() const { return m_edit.grid; }
    // Focuses the editable grid on a column (0: the key).
    void FocusEditColumn(int column);

    DBNavigator *DBNavigator1 = nullptr;
    TqivStatus *qivStatus1 = nullptr;
    TDataGrid *wwDBGrid_Species = nullptr; // editable on the species screen only
    TDataGrid *wwDBGrid_Pose = nullptr; // editable on the pose screen only
    IncrementalSearchBox *wwIncrementalSearch_Species = nullptr;
    IncrementalSearchBox *wwIncrementalSearch_Pose = nullptr;

protected:
    TCatalogueScreen(TCatalogueLevel level, QWidget *parent);

    // Opens the screen's datasets, master first; call at the end of the subclass's
    // constructor, once its own controls exist.
    void OpenDataSets();
    // Room to the right of the editable grid (the species screen's template controls).
    QHBoxLayout *EditRow() const { return m_editRow; }
    void FormActivate() override;
    // After any navigator button: the editable grid gets the focus, with the first
    // column selected after Insert.
    void DBNavigator1Click(int button);

private:
    TSearchGrid addGrid(QWidget *area, TCatalogueLevel gridLevel, bool editable);
    void buildMasters(QBoxLayout *page);

    int m_mode;
    TCatalogueLevel m_level;
    TSearchGrid m_edit;
    QHBoxLayout *m_editRow = nullptr;
};
