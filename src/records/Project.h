#pragma once

#include "records/ProjectDetailPage.h"
#include "screens/ScreenDialog.h"

#include <array>

class DBCheckBox;
class DBComboBox;
class DBDateTimePicker;
class DBEdit;
class DBNavigator;
class DBRadioGroup;
class DBRichEdit;
class DBText;
class IncrementalSearchBox;
class QAction;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class TDataGrid;
class TDataSet;
class TField;
class TMigratoryPage;
class TqivStatus;

// "Project Information": the projects of the current customer, their price, their user
// fields and notes, and the list pages of their details.
class TForm_Project : public TScreenDialog
{
    Q_OBJECT
public:
    explicit TForm_Project(QWidget *parent = nullptr);
    ~TForm_Project() override;

    // ---- routines the project rules call -------------------------------------------
    // Each chooser holds the current project's key alone (browse mode).
    void ProjectComboBoxSingleFill();
    // Full lists from the selection procedures (edit and insert mode).
    void FillSpeciesComboBox();
    void FillPoseComboBox();
    void FillActionComboBox();
    // The detail pages are shown exactly when species, pose and action are all set.
    bool dmProjectEvaluateTabSet();
    // "Migratory" is shown exactly when the species is a migratory bird.
    void dmProjectMigratoryTabSet();
    // The project list and the catalogue entries of the menu work only in browse mode.
    void EvaluatewwDBGrid_Project();
    void EvaluatewwDBGrid_ASCII_PROJECT_USER();
    // A base rate worked out from a measure gets the info-tip colour.
    void EvaluateBaseRateColor(double calculationRate);
    // The detail pages and the migratory page follow the current project.
    void EvaluatePages();
    TProjectPage ShownPage() const;
    bool MainPageShown() const { return ShownPage() == TProjectPage::Main; }
    void ShowPage(TProjectPage page);
    bool PageVisible(TProjectPage page) const;

    // ---- handlers ------------------------------------------------------------------
    void wwDBComboBox_SpeciesChange();
    void wwDBComboBox_PoseChange();
    void wwDBComboBox_ActionChange();
    void BitBtn_OkClick();
    void PrintBtnClick();
    void wwDBComboDlg1CustomDlg(TField &value);

    TDataGrid *wwDBGrid_Project = nullptr;
    // Under the list: a project's number typed, or scanned from its cut tag with Enter.
    IncrementalSearchBox *wwIncrementalSearch_Number = nullptr;
    DBComboBox *wwDBComboBox_Species = nullptr;
    DBComboBox *wwDBComboBox_Pose = nullptr;
    DBComboBox *wwDBComboBox_Action = nullptr;
    DBRadioGroup *DBRadioGroup_Gender = nullptr;
    QTabWidget *PageControl1 = nullptr;
    DBEdit *wwDBEdit_HuntingLicense = nullptr;
    DBEdit *wwDBEdit_HuntingTag = nullptr;
    DBEdit *wwDBEdit_LocationCollected = nullptr;
    DBEdit *wwDBEdit_SpecimenCondition = nullptr;
    DBEdit *wwDBEdit_ReleasedTo = nullptr;
    std::array<DBDateTimePicker *, 6> DatePickers {}; // collected, in, start, finish, out, estimate
    DBEdit *wwDBEdit_BaseRate = nullptr;
    DBEdit *wwDBEdit_Discount = nullptr;
    DBRadioGroup *DBRadioGroup_Discount = nullptr;
    DBEdit *wwDBEdit_SalesTaxPercent = nullptr;
    DBEdit *wwDBEdit_DepositRequest = nullptr;
    DBRadioGroup *DBRadioGroup_DepositRequest = nullptr;
    TDataGrid *wwDBGrid_ASCII_PROJECT_USER = nullptr;
    DBRichEdit *wwDBRichEdit1 = nullptr;
    DBCheckBox *DBCheckBox_NotesOnReceipt = nullptr;
    TMigratoryPage *MigratoryPage = nullptr;
    DBText *EntryDate = nullptr;
    DBText *ModifyDate = nullptr;
    DBText *Outstanding = nullptr;
    DBNavigator *DBNavigator1 = nullptr;
    QPushButton *PrintBtn = nullptr;
    TqivStatus *qivStatus1 = nullptr;
    std::array<QAction *, 5> CatalogueEntries {}; // species, pose, action, material, measure

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TScreenPointer<TForm_Project> m_pointer;

    void buildChoosers(QBoxLayout *page);
    void buildPages(QBoxLayout *area);
    QWidget *buildMainPage();
    void buildMainEdits(QGridLayout *grid);
    void buildMoneyEdits(QGridLayout *grid, int row);
    QWidget *buildUserFieldsAndNotes();
    void buildBottomPanel(QBoxLayout *page);
    void buildPopupMenu();
    DBEdit *addEdit(
        QGridLayout *grid, int row, int column, const char *name, const QString &label, const QString &fieldName);
    DBDateTimePicker *addDatePicker(
        QGridLayout *grid, int row, int column, const QString &label, const QString &fieldName);
    void openDataSets();
    void FormActivate() override;
    void FormResize();
    void fillComboBox(DBComboBox *chooser, const QStringList &keys);
    bool editing() const;
    void openCatalogueScreen(int entry);

    // Pages.
    void PageControlLeavingTab(int from, bool *allowed);
    void PageControlEnteringTab(int index);
    TProjectDetailPage *detailPage(TProjectPage page) const;
    TDataSource *pageDataSource(TProjectPage page) const;
    void DBNavigator1Click(int button);

    TDataSet &m_project;
    std::array<TProjectDetailPage *, 6> m_detailPages {};
    int m_shownIndex = 0;
    bool m_changingPage = false;
};

inline TForm_Project *Form_Project = nullptr;
