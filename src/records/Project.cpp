/*
 * Edits the current customer's projects. Species, pose and action choosers sit at the top; below
 * them is a tab control with a Main page, six list pages created deferred and a Migratory page,
 * beside a read-only project list. The constructor builds the widgets, then opens the project,
 * definition and user-value queries. FormActivate connects the chooser handlers and decides which
 * tabs show. Choosing a species clears pose and action. Choosing a pose loads the rates. Every tab
 * switch passes a leave check, which can refuse and switch back, and then an enter step that
 * retargets the navigator and Print. On close, the outstanding tally is stored in
 * PendingCustomerBalance.
 */
#include "records/Project.h"

#include "control/ControlMaterialMeasure.h"
#include "control/ControlPoseAction.h"
#include "control/ControlSpecies.h"
#include "data/DataModule.h"
#include "data/DataModuleProject.h"
#include "data/ProjectChoices.h"
#include "data/ProjectPricing.h"
#include "data/Schema.h"
#include "data/UserFieldTable.h"
#include "platform/DBCheckBox.h"
#include "platform/DBComboBox.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBRadioGroup.h"
#include "platform/DBRichEdit.h"
#include "platform/DBText.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "platform/WindowPositionKeeper.h"
#include "records/CustomerBalance.h"
#include "records/ProjectMigratoryPage.h"
#include "records/ProjectRules.h"
#include "records/ProjectUserFieldDlg.h"
#include "reports/MigratoryBirdTag.h"
#include "reports/ReportCodes.h"
#include "reports/ReportModule.h"
#include "reports/ReportState.h"
#include "screens/HandleExcepts.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Width and height serve both as the starting size and as the minimum size set in the constructor.
constexpr int FormWidth = 860;
constexpr int FormMinimumHeight = 600;
const QString PositionName = QStringLiteral("Form_Project");
// Background given to Base Rate while the project's calculation rate is non-zero
// (EvaluateBaseRateColor).
const QColor InfoTipColour(255, 255, 225);
constexpr int EditWidth = 170;
constexpr int MoneyWidth = 96;

// The :CUSTOMER_KEY parameter limits the list to one customer's projects, ordered by project key.
const QString ProjectSelect = QStringLiteral(
    "SELECT CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, PROJECT_HUNTING_LICENSE, "
    "PROJECT_HUNTING_TAG, PROJECT_DATE_COLLECTED, PROJECT_LOCATION_COLLECTED, PROJECT_SPECIES_CONDITION, "
    "PROJECT_SPECIES_GENDER, PROJECT_DATE_IN, PROJECT_DATE_START, PROJECT_DATE_FINISH, PROJECT_DATE_OUT, "
    "EXPAND_DATE1, PROJECT_WHO_OUT, PROJECT_MISCELLANIOUS_BLOB, PROJECT_BASE_RATE, PROJECT_DISCOUNT, "
    "EXPAND_CHAR10, PROJECT_SALES_TAX, PROJECT_DEPOSIT_REQUEST, EXPAND_CHAR16, PROJECT_BALANCE_PAY, "
    "PROJECT_BALANCE_TAX_LINEITEM, PROJECT_BALANCE_LINEITEM, PROJECT_BALANCE_OUTSTANDING, "
    "PROJECT_CALCULATION_RATE, PROJECT_CALCULATION_DISTANCE, PROJECT_ENTRY_DATE, PROJECT_MODIFY_DATE, "
    "EXPAND_INT1 FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY CUSTOMER_KEY, PROJECT_KEY");
// Definition keys, in the order ListOrderBy gives for CONTROL_USER_PROJECT.
const QString DefinitionSql = QStringLiteral("SELECT USER_PROJECT_DEFINE_KEY FROM CONTROL_USER_PROJECT ")
    + ListOrderBy(QStringLiteral("CONTROL_USER_PROJECT"));
// User values for a single project, selected by both of its keys.
const QString UserValueSql
    = QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, PROJECT_USER_ID_KEY, PROJECT_USER_VALUE_KEY FROM PROJECT_USER "
                     "WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND PROJECT_KEY = :PROJECT_KEY ORDER BY PROJECT_USER_ID_KEY");

// Caption index, tab index and TProjectPage value must agree. buildPages looks up a list page's
// caption by int(page), and ShownPage converts the tab index straight into a page. Migratory takes
// the last caption.
const QStringList PageCaptions = {QStringLiteral("Main"), QStringLiteral("Material"), QStringLiteral("Measure"),
    QStringLiteral("Line Item"), QStringLiteral("Payment"), QStringLiteral("Retained"), QStringLiteral("Commission"),
    QStringLiteral("Migratory")};

// The six list pages in tab order after Main. detailPage finds a page's slot in m_detailPages by
// its position here. Main and Migratory are absent, so they have no detail page.
constexpr std::array<TProjectPage, 6> ListPages = {TProjectPage::Material, TProjectPage::Measure,
    TProjectPage::LineItem, TProjectPage::Payment, TProjectPage::Retained, TProjectPage::Commission};

// Built once; its rules entry is AttachProjectRules.
const TScreenDescription &ProjectScreen()
{
    static const TScreenDescription d {.code = ScreenCode_Project,
        .name = QStringLiteral("TForm_Project"),
        .title = QStringLiteral("Project"),
        .helpContext = 217,
        .helpPage = QStringLiteral("project"),
        .rules = AttachProjectRules};
    return d;
}

// Gives an empty string when the customer query is closed or empty. In that case the title reads
// "Project Information for , ".
QString CustomerText(const char *column)
{
    TDataSet &customer = *DataModule_PLD->wwQuery_CUSTOMER;
    if (!customer.Active() || customer.IsEmpty())
        return {};
    return customer.FieldByName(QString::fromLatin1(column)).AsString();
}

// The connection named by the data module, used for the chooser and rate lookups.
QSqlDatabase Database()
{
    return QSqlDatabase::database(DataModule_PLD->ConnectionName());
}

} // namespace

// m_pointer registers this screen in Form_Project. openDataSets runs last because it uses the
// navigator, status bar, grids and edits that the build steps create.
TForm_Project::TForm_Project(QWidget *parent)
    : TScreenDialog(ProjectScreen(), *DataModule_PLD->wwQuery_PROJECT, parent),
      m_pointer(Form_Project, this),
      m_project(*DataModule_PLD->wwQuery_PROJECT)
{
    PLD_TRACE("TForm_Project.FormCreate");
    setWindowTitle(QStringLiteral("Project") + QStringLiteral(" Information for ")
        + CustomerText("CUSTOMER_LAST_NAME_KEY") + QStringLiteral(", ") + CustomerText("CUSTOMER_FIRST_NAME_KEY"));
    auto *page = new QVBoxLayout(this);
    buildChoosers(page);
    buildPages(page);
    buildBottomPanel(page);
    // Must exist before openDataSets, which passes it to RegisterControls.
    qivStatus1 = AddStatusBar(page);
    buildPopupMenu();
    resize(FormWidth, FormMinimumHeight);
    setMinimumSize(FormWidth, FormMinimumHeight);
    // Runs after the default size is set. The matching Save is in the destructor.
    WindowPositionKeeper::Restore(this, PositionName);
    openDataSets();
}

TForm_Project::~TForm_Project()
{
    WindowPositionKeeper::Save(this, PositionName);
    // The tally can throw. Catching here sends the error to HandleExcepts instead of letting it
    // escape a destructor, which would terminate the program.
    try {
        PendingCustomerBalance = TallyProjectBalanceOutstanding();
    } catch (const std::exception &error) {
        HandleExcepts(error);
    }
}

// ---- building ----------------------------------------------------------------------------

void TForm_Project::buildChoosers(QBoxLayout *page)
{
    auto *row = new QHBoxLayout;
    const auto addChooser
        = [&](const char *name, const QString &label, const QString &column, const QString &hint, int rows) {
              // Each chooser is bound to its PROJECT column and opens its list on its own. The
              // rows argument caps the visible items: 14 for species, 8 for pose and action.
              auto *chooser = new DBComboBox(DataModule_PLD->wwDataSource_PROJECT, column, this);
              chooser->setObjectName(QString::fromLatin1(name));
              chooser->setToolTip(hint);
              chooser->setMaxVisibleItems(rows);
              chooser->SetAutoDropDown(true);
              chooser->setMinimumWidth(150);
              auto *column_ = new QVBoxLayout;
              auto *caption = new QLabel(label, this);
              // The buddy lets the label's & mnemonic move focus to the chooser.
              caption->setBuddy(chooser);
              column_->addWidget(caption);
              column_->addWidget(chooser);
              row->addLayout(column_);
              return chooser;
          };
    wwDBComboBox_Species = addChooser("wwDBComboBox_Species", QStringLiteral("&Species"), QStringLiteral("SPECIES_KEY"),
        QStringLiteral("Species selection"), 14);
    wwDBComboBox_Pose = addChooser(
        "wwDBComboBox_Pose", QStringLiteral("P&ose"), QStringLiteral("POSE_KEY"), QStringLiteral("Pose selection"), 8);
    wwDBComboBox_Action = addChooser("wwDBComboBox_Action", QStringLiteral("&Action"), QStringLiteral("ACTION_KEY"),
        QStringLiteral("Action selection"), 8);
    // A three-choice gender group laid out in two columns. PageControlEnteringTab shows it only on
    // the Main page.
    DBRadioGroup_Gender = new DBRadioGroup(
        QStringLiteral("Gender"), DataModule_PLD->wwDataSource_PROJECT, QStringLiteral("PROJECT_SPECIES_GENDER"), this);
    DBRadioGroup_Gender->setObjectName(QStringLiteral("DBRadioGroup_Gender"));
    DBRadioGroup_Gender->SetColumns(2);
    DBRadioGroup_Gender->SetItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Unknown")});
    row->addWidget(DBRadioGroup_Gender);
    row->addStretch();
    page->addLayout(row);
}

void TForm_Project::buildPages(QBoxLayout *area)
{
    auto *row = new QHBoxLayout;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Main sits at index 0, the list pages at 1 to 6 and Migratory at 7, matching PageCaptions.
    PageControl1->addTab(buildMainPage(), PageCaptions.at(0));
    for (size_t i = 0; i < ListPages.size(); ++i) {
        // Stored in the m_detailPages slot that matches the page's position in ListPages.
        m_detailPages.at(i) = CreateDeferredProjectDetailPage(ListPages.at(i), PageControl1);
        PageControl1->addTab(m_detailPages.at(i), PageCaptions.at(int(ListPages.at(i))));
    }
    MigratoryPage = new TMigratoryPage(PageControl1);
    MigratoryPage->setObjectName(QStringLiteral("TabSheet_Migratory"));
    PageControl1->addTab(MigratoryPage, PageCaptions.last());
    PageControl1->setCurrentIndex(0);
    // Connected after setCurrentIndex(0), so building the tabs triggers no leave or enter calls.
    // The tab has already switched when this runs. If leaving is refused, it switches back with
    // m_changingPage set, and the flag makes that nested signal return early. For example: while
    // editing on Main, the user clicks Payment; wwQueryQuestion says no; the tab returns to 0; and
    // m_shownIndex stays 0.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_changingPage || index == m_shownIndex)
            return;
        bool allowed = true;
        PageControlLeavingTab(m_shownIndex, &allowed);
        if (!allowed) {
            m_changingPage = true;
            PageControl1->setCurrentIndex(m_shownIndex);
            m_changingPage = false;
            return;
        }
        PageControlEnteringTab(index);
    });
    row->addWidget(PageControl1, 1);

    wwDBGrid_Project = new TDataGrid(this);
    wwDBGrid_Project->setObjectName(QStringLiteral("wwDBGrid_Project"));
    wwDBGrid_Project->SetDataSource(DataModule_PLD->wwDataSource_PROJECT);
    // The list is read-only and selects whole rows. It is disabled while a row is being edited, so
    // the current project cannot change underneath the edit.
    wwDBGrid_Project->SetReadOnly(true);
    wwDBGrid_Project->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid_Project->SetDisableWhileEditing(true);
    wwIncrementalSearch_Number
        = new IncrementalSearchBox(DataModule_PLD->wwDataSource_PROJECT, QStringLiteral("PROJECT_KEY"), this);
    wwIncrementalSearch_Number->setObjectName(QStringLiteral("wwIncrementalSearch_Number"));
    wwIncrementalSearch_Number->setToolTip(QStringLiteral("Project number lookup"));
    // Pressing Enter in the search box runs the lookup on PROJECT_KEY.
    wwIncrementalSearch_Number->SetOnEnter([this](const QString &) { return wwIncrementalSearch_Number->Search(); });
    auto *list = new QVBoxLayout;
    list->addWidget(wwDBGrid_Project, 1);
    list->addWidget(wwIncrementalSearch_Number);
    row->addLayout(list);
    area->addLayout(row, 1);
}

QWidget *TForm_Project::buildMainPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_Main"));
    auto *columns = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    buildMainEdits(grid);
    columns->addLayout(grid);
    columns->addWidget(buildUserFieldsAndNotes(), 1);
    return page;
}

// Places the label at (row, column) and the edit at (row, column + 1). The buddy makes the label's
// mnemonic focus the edit.
DBEdit *TForm_Project::addEdit(
    QGridLayout *grid, int row, int column, const char *name, const QString &label, const QString &fieldName)
{
    auto *edit = new DBEdit(DataModule_PLD->wwDataSource_PROJECT, fieldName, grid->parentWidget());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(EditWidth);
    auto *caption = new QLabel(label);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column);
    grid->addWidget(edit, row, column + 1);
    return edit;
}

DBDateTimePicker *TForm_Project::addDatePicker(
    QGridLayout *grid, int row, int column, const QString &label, const QString &fieldName)
{
    // Created without a parent; adding it to the grid layout reparents it to the layout's widget.
    auto *picker = new DBDateTimePicker(DataModule_PLD->wwDataSource_PROJECT, fieldName);
    // The name comes from the field, for example "wwDBDateTimePicker_PROJECT_DATE_IN".
    picker->setObjectName(QStringLiteral("wwDBDateTimePicker_") + fieldName);
    picker->SetMinDate(QDate(1901, 1, 1));
    picker->SetMaxDate(QDate(2199, 12, 31));
    // Two-digit years count from 1950, and the popup calendar starts ten years before the
    // program's today, the same as the payment picker.
    picker->SetCenturyStart(1950);
    picker->SetPopupYearStart(ProgramToday().year() - 10);
    picker->setMinimumWidth(EditWidth);
    grid->addWidget(new QLabel(label), row, column);
    grid->addWidget(picker, row, column + 1);
    return picker;
}

void TForm_Project::buildMainEdits(QGridLayout *grid)
{
    wwDBEdit_HuntingLicense
        = addEdit(grid, 0, 0, "wwDBEdit_HuntingLicense", QStringLiteral("Hunting License"), "PROJECT_HUNTING_LICENSE");
    wwDBEdit_HuntingTag
        = addEdit(grid, 1, 0, "wwDBEdit_HuntingTag", QStringLiteral("Hunting Tag"), "PROJECT_HUNTING_TAG");
    wwDBEdit_LocationCollected = addEdit(
        grid, 2, 0, "wwDBEdit_LocationCollected", QStringLiteral("Location Collected"), "PROJECT_LOCATION_COLLECTED");
    wwDBEdit_SpecimenCondition = addEdit(
        grid, 3, 0, "wwDBEdit_SpecimenCondition", QStringLiteral("Specimen Condition"), "PROJECT_SPECIES_CONDITION");
    wwDBEdit_ReleasedTo = addEdit(grid, 4, 0, "wwDBEdit_ReleasedTo", QStringLiteral("Released To"), "PROJECT_WHO_OUT");
    const QList<QPair<QString, QString>> dates = {{QStringLiteral("Date Collected"), "PROJECT_DATE_COLLECTED"},
        {QStringLiteral("Date In"), "PROJECT_DATE_IN"}, {QStringLiteral("Date Start"), "PROJECT_DATE_START"},
        {QStringLiteral("Date Finish"), "PROJECT_DATE_FINISH"}, {QStringLiteral("Date Out"), "PROJECT_DATE_OUT"},
        {QStringLiteral("Date Estimate"), "EXPAND_DATE1"}};
    for (int i = 0; i < int(dates.size()); ++i)
        DatePickers.at(size_t(i)) = addDatePicker(grid, 5 + i, 0, dates.at(i).first, dates.at(i).second);
    // Row 11 is the first free row: five edits on rows 0 to 4 plus six dates on rows 5 to 10.
    buildMoneyEdits(grid, 11);
}

void TForm_Project::buildMoneyEdits(QGridLayout *grid, int row)
{
    const auto typeGroup = [&](const char *name, const QString &column, const QString &hint) {
        // A flat, untitled two-column choice between percent and amount. Its items are set later
        // in openDataSets.
        auto *group = new DBRadioGroup(QString(), DataModule_PLD->wwDataSource_PROJECT, column);
        group->setObjectName(QString::fromLatin1(name));
        group->setToolTip(hint);
        group->SetColumns(2);
        group->setFlat(true);
        group->layout()->setContentsMargins(4, 0, 4, 0);
        return group;
    };
    // A money edit, with its %/amount choice beside it where it has one.
    const auto addMoney
        = [&](int at, const char *name, const QString &label, const QString &column, DBRadioGroup *type) {
              auto *edit = new DBEdit(DataModule_PLD->wwDataSource_PROJECT, column);
              edit->setObjectName(QString::fromLatin1(name));
              edit->setFixedWidth(MoneyWidth);
              auto *caption = new QLabel(label);
              caption->setBuddy(edit);
              auto *line = new QHBoxLayout;
              line->addWidget(edit);
              if (type)
                  line->addWidget(type);
              line->addStretch();
              grid->addWidget(caption, at, 0);
              grid->addLayout(line, at, 1);
              return edit;
          };
    // The groups are made first because addMoney places each one beside its money edit.
    DBRadioGroup_Discount = typeGroup("DBRadioGroup_Discount", QStringLiteral("EXPAND_CHAR10"),
        QStringLiteral("Discount percent or flat rate selection"));
    DBRadioGroup_DepositRequest = typeGroup("DBRadioGroup_DepositRequest", QStringLiteral("EXPAND_CHAR16"),
        QStringLiteral("Deposit Request percent or flat rate selection"));
    wwDBEdit_BaseRate
        = addMoney(row, "wwDBEdit_BaseRate", QStringLiteral("Base Rate"), QStringLiteral("PROJECT_BASE_RATE"), nullptr);
    wwDBEdit_Discount = addMoney(row + 1, "wwDBEdit_Discount", QStringLiteral("Discount"),
        QStringLiteral("PROJECT_DISCOUNT"), DBRadioGroup_Discount);
    wwDBEdit_SalesTaxPercent = addMoney(row + 2, "wwDBEdit_SalesTaxPercent", QStringLiteral("Sales Tax %"),
        QStringLiteral("PROJECT_SALES_TAX"), nullptr);
    wwDBEdit_DepositRequest = addMoney(row + 3, "wwDBEdit_DepositRequest", QStringLiteral("Deposit Rqst"),
        QStringLiteral("PROJECT_DEPOSIT_REQUEST"), DBRadioGroup_DepositRequest);
    // The stretch row below the four money edits keeps them packed at the top.
    grid->setRowStretch(row + 4, 1);
}

QWidget *TForm_Project::buildUserFieldsAndNotes()
{
    auto *area = new QWidget;
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    wwDBGrid_ASCII_PROJECT_USER = new TDataGrid(area);
    wwDBGrid_ASCII_PROJECT_USER->setObjectName(QStringLiteral("wwDBGrid_ASCII_PROJECT_USER"));
    wwDBGrid_ASCII_PROJECT_USER->SetDataSource(DataModule_PLD->wwDataSource_ASCII_PROJECT_USER);
    // The first column (the field name) stays fixed while the grid scrolls.
    wwDBGrid_ASCII_PROJECT_USER->SetFixedCols(1);
    column->addWidget(new QLabel(QStringLiteral("Project User Fields"), area));
    column->addWidget(wwDBGrid_ASCII_PROJECT_USER, 1);

    wwDBRichEdit1
        = new DBRichEdit(DataModule_PLD->wwDataSource_PROJECT, QStringLiteral("PROJECT_MISCELLANIOUS_BLOB"), area);
    wwDBRichEdit1->setObjectName(QStringLiteral("wwDBRichEdit1"));
    wwDBRichEdit1->SetEditorCaption(QStringLiteral("Edit Project Note Text"));
    wwDBRichEdit1->SetPrintJobName(QStringLiteral("PLD Project Notes"));
    DBCheckBox_NotesOnReceipt = new DBCheckBox(QStringLiteral("Include project notes on payment receipt"),
        DataModule_PLD->wwDataSource_PROJECT, QStringLiteral("EXPAND_INT1"), area);
    DBCheckBox_NotesOnReceipt->setObjectName(QStringLiteral("DBCheckBox_NotesOnReceipt"));
    // The two texts held in EXPAND_INT1 for the checked and unchecked states.
    DBCheckBox_NotesOnReceipt->SetValues(QStringLiteral("1"), QStringLiteral("0"));
    auto *notesTitle = new QHBoxLayout;
    notesTitle->addWidget(new QLabel(QStringLiteral("Project Notes"), area));
    notesTitle->addStretch();
    notesTitle->addWidget(DBCheckBox_NotesOnReceipt);
    column->addSpacing(18);
    column->addLayout(notesTitle);
    column->addWidget(wwDBRichEdit1, 1);
    return area;
}

void TForm_Project::buildBottomPanel(QBoxLayout *page)
{
    auto *facts = new QHBoxLayout;
    const auto addFact = [&](const QString &caption, const char *name, const QString &column) {
        auto *text = new DBText(DataModule_PLD->wwDataSource_PROJECT, column, this);
        text->setObjectName(QString::fromLatin1(name));
        text->setFrameShape(QFrame::Panel);
        text->setFrameShadow(QFrame::Sunken);
        // Wide enough to show "00/00/0000" plus 12 pixels.
        text->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
        facts->addWidget(new QLabel(caption, this));
        facts->addWidget(text);
        return text;
    };
    EntryDate = addFact(QStringLiteral("Entry Date"), "EntryDate", QStringLiteral("PROJECT_ENTRY_DATE"));
    ModifyDate = addFact(QStringLiteral("Modify Date"), "ModifyDate", QStringLiteral("PROJECT_MODIFY_DATE"));
    Outstanding = addFact(QStringLiteral("Outstanding"), "Outstanding", QStringLiteral("PROJECT_BALANCE_OUTSTANDING"));
    Outstanding->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    facts->addStretch();
    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetDataSource(DataModule_PLD->wwDataSource_PROJECT);
    // The clicked button is passed on as an int. DBNavigator1Click ignores it and moves focus to
    // the shown list page.
    connect(DBNavigator1, &DBNavigator::Click, this, [this](TNavigateBtn button) { DBNavigator1Click(int(button)); });
    facts->addWidget(DBNavigator1);
    page->addLayout(facts);

    AddButtonRow(page, {.afterOk = {{"PrintBtn", QStringLiteral("&Print"), QStringLiteral("Print output")}}});
    // "&Ok" posts the shown page's pending row, not only the project's.
    disconnect(Buttons.BitBtn_Ok, &QPushButton::clicked, this, nullptr);
    connect(Buttons.BitBtn_Ok, &QPushButton::clicked, this, &TForm_Project::BitBtn_OkClick);
    PrintBtn = Buttons.Extra("PrintBtn");
    // Hidden until the Payment or Migratory page is entered.
    PrintBtn->setVisible(false);
    connect(PrintBtn, &QPushButton::clicked, this, &TForm_Project::PrintBtnClick);
}

void TForm_Project::buildPopupMenu()
{
    auto *menu = findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    // Without PopupMenu1 no entries are added, CatalogueEntries stay null, and
    // EvaluatewwDBGrid_Project skips them.
    if (!menu)
        return;
    menu->addSeparator();
    const QStringList captions = {QStringLiteral("Species..."), QStringLiteral("Pose..."), QStringLiteral("Action..."),
        QStringLiteral("Material..."), QStringLiteral("Measure...")};
    const QStringList names = {QStringLiteral("Species1"), QStringLiteral("Pose1"), QStringLiteral("Action1"),
        QStringLiteral("Material1"), QStringLiteral("Measure1")};
    for (int i = 0; i < int(captions.size()); ++i) {
        QAction *entry = menu->addAction(captions.at(i));
        entry->setObjectName(names.at(i));
        // Captures the index i. openCatalogueScreen maps 0 to 4 onto Species, Pose, Action,
        // Material and Measure, so it must follow the order of captions.
        connect(entry, &QAction::triggered, this, [this, i] { openCatalogueScreen(i); });
        CatalogueEntries.at(size_t(i)) = entry;
    }
}

// ---- opening -----------------------------------------------------------------------------

void TForm_Project::openDataSets()
{
    TUserFieldTable &userFields = ProjectUserTable();
    // The user-field table stays disabled while the queries open. It is enabled again only after
    // the project rows are in place.
    userFields.SetEnabled(false);
    userFields.SetEditStarted(false);
    // On destruction the text table is closed, but only when the data module pointer is still set.
    // The table is then left disabled.
    WhenDestroyed([] {
        if (DataModule_PLD)
            DataModule_PLD->wwTable_ASCII_PROJECT_USER->Close();
        ProjectUserTable().SetEnabled(false);
    });
    userFields.GenerateTextScheme();
    // Opened in this order: projects first, then the definitions, then one project's user values.
    OpenQuery(*DataModule_PLD->wwQuery_PROJECT, ProjectSelect);
    OpenQuery(*DataModule_PLD->wwQuery_CONTROL_USER_PROJECT, DefinitionSql);
    OpenQuery(*DataModule_PLD->wwQuery_PROJECT_USER, UserValueSql);
    RegisterControls(m_project, DBNavigator1, qivStatus1, nullptr);
    // With no projects, the full species list is loaded so a first project can be set up.
    // Otherwise each chooser holds only the current row's key.
    if (m_project.IsEmpty())
        FillSpeciesComboBox();
    else
        ProjectComboBoxSingleFill();
    AlterGridWidth(wwDBGrid_Project, false, 0);
    // Sized after AlterGridWidth, so the search box lines up with the fitted list.
    wwIncrementalSearch_Number->setFixedWidth(wwDBGrid_Project->width());
    userFields.SetEnabled(true);
    // Fills the table now that the queries are open and the table is enabled.
    userFields.GenerateTextData();
    AlterGridLastColumnWidth(wwDBGrid_ASCII_PROJECT_USER);
    wwDBGrid_ASCII_PROJECT_USER->SetButtonColumn(
        QStringLiteral("fieldvalue"), [this](TField &value) { wwDBComboDlg1CustomDlg(value); });
    wwDBEdit_BaseRate->SetPictureMask(PictureMask7x2);
    wwDBEdit_Discount->SetPictureMask(PictureMask3x2);
    wwDBEdit_SalesTaxPercent->SetPictureMask(PictureMask3x3);
    wwDBEdit_DepositRequest->SetPictureMask(PictureMask3x2);
    // Percent first, then the amount symbol, for each of the two type groups.
    DBRadioGroup_Discount->SetItems({QStringLiteral("%"), DiscountAmountSymbol});
    DBRadioGroup_DepositRequest->SetItems({QStringLiteral("%"), DepositRequestAmountSymbol});
}

// The choosers' handlers are connected only now, so that filling them earlier changed
// nothing.
void TForm_Project::FormActivate()
{
    connect(wwDBComboBox_Species, &DBComboBox::changed, this, &TForm_Project::wwDBComboBox_SpeciesChange);
    connect(wwDBComboBox_Pose, &DBComboBox::changed, this, &TForm_Project::wwDBComboBox_PoseChange);
    connect(wwDBComboBox_Action, &DBComboBox::changed, this, &TForm_Project::wwDBComboBox_ActionChange);
    // The status line and navigator reflect the project query's current state. Base Rate's colour
    // follows the stored calculation rate.
    wwDBComboBox_Species->setFocus();
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, m_project.State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, m_project.State());
    EvaluateBaseRateColor(m_project.FieldByName(QStringLiteral("PROJECT_CALCULATION_RATE")).AsFloat());
    EvaluatePages();
    EvaluatewwDBGrid_Project();
    // Forces the layout first, so the user-field grid has its real width before its last column is
    // fitted.
    layout()->activate();
    AlterGridLastColumnWidth(wwDBGrid_ASCII_PROJECT_USER);
}

void TForm_Project::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

// The layouts share the height above the minimum; the list pages fit their grids.
void TForm_Project::FormResize()
{
    for (TProjectDetailPage *page : m_detailPages)
        if (page)
            page->FitToPage();
    // Skipped while the grid is missing or not yet bound to a data source.
    if (wwDBGrid_ASCII_PROJECT_USER && wwDBGrid_ASCII_PROJECT_USER->DataSource())
        AlterGridLastColumnWidth(wwDBGrid_ASCII_PROJECT_USER);
}

// ---- choosers ----------------------------------------------------------------------------

bool TForm_Project::editing() const
{
    // Editing means either edit or insert state.
    return m_project.State() == dsEdit || m_project.State() == dsInsert;
}

void TForm_Project::fillComboBox(DBComboBox *chooser, const QStringList &keys)
{
    chooser->ClearItems();
    chooser->SetItems(keys);
}

void TForm_Project::ProjectComboBoxSingleFill()
{
    PLD_TRACE("TDataModule_PLD.ProjectComboBoxSingleFill");
    // A missing key gives an empty list rather than a list holding one empty entry.
    const auto single = [&](DBComboBox *chooser, const char *column) {
        const QString key = m_project.Active() && !m_project.IsEmpty()
            ? m_project.FieldByName(QString::fromLatin1(column)).AsString()
            : QString();
        fillComboBox(chooser, key.isEmpty() ? QStringList() : QStringList {key});
    };
    single(wwDBComboBox_Species, "SPECIES_KEY");
    single(wwDBComboBox_Pose, "POSE_KEY");
    single(wwDBComboBox_Action, "ACTION_KEY");
}

void TForm_Project::FillSpeciesComboBox()
{
    PLD_TRACE("TForm_Project.FillSpeciesComboBox");
    // The full species list, read through the module's connection.
    fillComboBox(wwDBComboBox_Species, SpeciesChoices(Database()));
}

void TForm_Project::FillPoseComboBox()
{
    PLD_TRACE("TForm_Project.FillPoseComboBox");
    // Poses offered depend on the project's species.
    fillComboBox(
        wwDBComboBox_Pose, PoseChoices(Database(), m_project.FieldByName(QStringLiteral("SPECIES_KEY")).AsString()));
}

void TForm_Project::FillActionComboBox()
{
    PLD_TRACE("TForm_Project.FillActionComboBox");
    // Actions offered depend on both species and pose.
    fillComboBox(wwDBComboBox_Action,
        ActionChoices(Database(), m_project.FieldByName(QStringLiteral("SPECIES_KEY")).AsString(),
            m_project.FieldByName(QStringLiteral("POSE_KEY")).AsString()));
}

void TForm_Project::wwDBComboBox_SpeciesChange()
{
    PLD_TRACE("TForm_Project.wwDBComboBox_SpeciesChange");
    const QString species = wwDBComboBox_Species->Value();
    // Ignored outside edit or insert and for an empty value, so filling the choosers while
    // browsing writes nothing.
    if (!editing() || species.isEmpty())
        return;
    m_project.FieldByName(QStringLiteral("SPECIES_KEY")).SetAsString(species);
    // A new species invalidates the old pose and action. For example, changing species clears
    // both, empties the action list and loads that species' poses.
    m_project.FieldByName(QStringLiteral("POSE_KEY")).SetAsString(QString());
    m_project.FieldByName(QStringLiteral("ACTION_KEY")).SetAsString(QString());
    wwDBComboBox_Action->ClearItems();
    FillPoseComboBox();
    EvaluatePages();
}

void TForm_Project::wwDBComboBox_PoseChange()
{
    PLD_TRACE("TForm_Project.wwDBComboBox_PoseChange");
    const QString pose = wwDBComboBox_Pose->Value();
    if (!editing() || pose.isEmpty())
        return;
    m_project.FieldByName(QStringLiteral("POSE_KEY")).SetAsString(pose);
    // Loads both rates for the species and pose pair. It then clears the action, refills the
    // action list and recolours Base Rate.
    const ProjectBaseRate rate
        = FillProjectBaseRate(Database(), m_project.FieldByName(QStringLiteral("SPECIES_KEY")).AsString(), pose);
    m_project.FieldByName(QStringLiteral("PROJECT_BASE_RATE")).SetAsFloat(rate.baseRate);
    m_project.FieldByName(QStringLiteral("PROJECT_CALCULATION_RATE")).SetAsFloat(rate.calculationRate);
    m_project.FieldByName(QStringLiteral("ACTION_KEY")).SetAsString(QString());
    FillActionComboBox();
    EvaluateBaseRateColor(rate.calculationRate);
    EvaluatePages();
}

void TForm_Project::wwDBComboBox_ActionChange()
{
    PLD_TRACE("TForm_Project.wwDBComboBox_ActionChange");
    const QString action = wwDBComboBox_Action->Value();
    if (!editing() || action.isEmpty())
        return;
    m_project.FieldByName(QStringLiteral("ACTION_KEY")).SetAsString(action);
    EvaluatePages();
}

// ---- evaluations -------------------------------------------------------------------------

bool TForm_Project::dmProjectEvaluateTabSet()
{
    PLD_TRACE("TDataModule_PLD.dmProjectEvaluateTabSet");
    // Complete only when a row exists and species, pose and action are all set. For example, with
    // species and pose set but action empty, every tab except Main is hidden, Migratory included.
    bool complete = m_project.Active() && !m_project.IsEmpty();
    for (const char *column : {"SPECIES_KEY", "POSE_KEY", "ACTION_KEY"})
        complete = complete && !m_project.FieldByName(QString::fromLatin1(column)).AsString().isEmpty();
    for (int index = 1; index < PageControl1->count(); ++index)
        PageControl1->setTabVisible(index, complete);
    return complete;
}

void TForm_Project::dmProjectMigratoryTabSet()
{
    const bool migratory
        = dmProjectSpeciesIsMigratory(Database(), m_project.FieldByName(QStringLiteral("SPECIES_KEY")).AsString());
    PageControl1->setTabVisible(int(TProjectPage::Migratory), migratory);
}

void TForm_Project::EvaluatePages()
{
    if (dmProjectEvaluateTabSet())
        dmProjectMigratoryTabSet();
}

void TForm_Project::EvaluatewwDBGrid_Project()
{
    PLD_TRACE("TDataModule_PLD.EvaluatewwDBGrid_Project");
    // The project list, the number search and the catalogue entries work only in browse state, so
    // the current project cannot change during an edit.
    const bool browse = m_project.State() == dsBrowse;
    wwDBGrid_Project->setEnabled(browse);
    wwIncrementalSearch_Number->setEnabled(browse);
    for (QAction *entry : CatalogueEntries)
        if (entry)
            entry->setEnabled(browse);
}

// The table is read again for each project: its value column is fitted again.
void TForm_Project::EvaluatewwDBGrid_ASCII_PROJECT_USER()
{
    AlterGridLastColumnWidth(wwDBGrid_ASCII_PROJECT_USER);
    wwDBGrid_ASCII_PROJECT_USER->viewport()->update();
}

void TForm_Project::EvaluateBaseRateColor(double calculationRate)
{
    QPalette palette = wwDBEdit_BaseRate->palette();
    // A non-zero calculation rate gives the info-tip colour; zero restores the application's
    // normal base colour.
    palette.setColor(
        QPalette::Base, calculationRate != 0 ? InfoTipColour : QApplication::palette().color(QPalette::Base));
    wwDBEdit_BaseRate->setPalette(palette);
}

// ---- pages -------------------------------------------------------------------------------

TProjectPage TForm_Project::ShownPage() const
{
    // Relies on the tab index equalling the TProjectPage value.
    return TProjectPage(PageControl1->currentIndex());
}

bool TForm_Project::PageVisible(TProjectPage page) const
{
    return PageControl1->isTabVisible(int(page));
}

void TForm_Project::ShowPage(TProjectPage page)
{
    PageControl1->setCurrentIndex(int(page));
}

TProjectDetailPage *TForm_Project::detailPage(TProjectPage page) const
{
    const auto found = std::find(ListPages.begin(), ListPages.end(), page);
    // Null for Main and Migratory, which are not in ListPages.
    return found == ListPages.end() ? nullptr : m_detailPages.at(size_t(found - ListPages.begin()));
}

TDataSource *TForm_Project::pageDataSource(TProjectPage page) const
{
    // Migratory has no data source, so the navigator is hidden there.
    if (page == TProjectPage::Migratory)
        return nullptr;
    TProjectDetailPage *list = detailPage(page);
    TDataSource *source = list ? list->PageDataSource() : nullptr;
    // A list page without its own source, and the Main page, both use the project source.
    return source ? source : DataModule_PLD->wwDataSource_PROJECT;
}

void TForm_Project::PageControlLeavingTab(int from, bool *allowed)
{
    PLD_TRACE("TForm_Project.PageControlLeavingTab");
    const TProjectPage page = TProjectPage(from);
    // Leaving Migratory is always allowed, since allowed stays true.
    if (page == TProjectPage::Migratory)
        return;
    if (page == TProjectPage::Main) {
        *allowed = DataModule_PLD->wwQueryQuestion(m_project);
        if (*allowed && editing())
            m_project.Cancel();
        return;
    }
    *allowed = detailPage(page)->LeavingTabSheet();
}

void TForm_Project::PageControlEnteringTab(int index)
{
    PLD_TRACE("TForm_Project.PageControlEnteringTab");
    // Recorded first, so later switches compare against this page and refused leaves return to it.
    m_shownIndex = index;
    const TProjectPage page = TProjectPage(index);
    TDataSource *source = pageDataSource(page);
    if (TProjectDetailPage *list = detailPage(page)) {
        list->EnteringTabSheet();
        list->FitToPage();
    }
    if (page == TProjectPage::Migratory)
        MigratoryPage->EnteringTabSheet();
    if (source)
        DBNavigator1->SetDataSource(source);
    // The navigator is retargeted when a source exists and hidden when there is none.
    DBNavigator1->setVisible(source != nullptr);
    DBRadioGroup_Gender->setVisible(page == TProjectPage::Main);
    // Print serves two pages: the receipt on Payment and the bird tag on Migratory.
    const bool prints = page == TProjectPage::Payment || page == TProjectPage::Migratory;
    PrintBtn->setVisible(prints);
    PrintBtn->setToolTip(
        page == TProjectPage::Payment ? QStringLiteral("Print receipt") : QStringLiteral("Print migratory bird tag"));
    if (source && source->DataSet())
        DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, source->DataSet()->State());
}

void TForm_Project::DBNavigator1Click(int)
{
    if (TProjectDetailPage *list = detailPage(ShownPage()))
        list->setFocus();
}

// ---- buttons -----------------------------------------------------------------------------

void TForm_Project::BitBtn_OkClick()
{
    PLD_TRACE("TForm_Project.BitBtn_OkClick");
    try {
        // A list page posts its own pending row. Main and Migratory force the project row instead.
        if (TProjectDetailPage *list = detailPage(ShownPage()))
            list->PostPending();
        else
            DataModule_PLD->wwQueryForce(m_project);
    } catch (const std::exception &error) {
        HandleExcepts(error);
        // On an error the dialog stays open, so the user can correct the row.
        return;
    }
    accept();
}

void TForm_Project::PrintBtnClick()
{
    PLD_TRACE("TForm_Project.PrintBtnClick");
    if (ShownPage() == TProjectPage::Migratory) {
        PLD_TRACE("TForm_Project.MigratoryTagOutput");
        // The tag position and report code are set first, because Execute reads them.
        MigratoryTagPosition = MigratoryPage->SelectedPosition();
        CurrentReportCode = ReportCode_MigratoryBirdTag;
        if (ReportModule_PLD)
            ReportModule_PLD->Execute();
        return;
    }
    // Print is visible only on Payment or Migratory, so this branch prints the Payment page.
    if (TProjectDetailPage *list = detailPage(ShownPage()))
        list->PrintPage();
}

void TForm_Project::wwDBComboDlg1CustomDlg(TField &value)
{
    PLD_TRACE("TForm_Project.wwDBComboDlg1CustomDlg");
    TDataSet &table = *DataModule_PLD->wwTable_ASCII_PROJECT_USER;
    // The field's name comes from the text table's first column. It decides whether the dialog
    // treats the value as a date.
    const QString name = table.Fields(0)->AsString().trimmed();
    TForm_ProjectUserFieldDlg dialog(
        name, value.AsString().trimmed(), TForm_ProjectUserFieldDlg::IsDateUserField(name), this);
    dialog.exec();
    // No result, for example a cancelled dialog, leaves the value untouched.
    if (!dialog.Result())
        return;
    // The table is put into edit state before the value is written.
    if (table.State() == dsBrowse)
        table.Edit();
    value.SetAsString(*dialog.Result());
}

void TForm_Project::openCatalogueScreen(int entry)
{
    // Trace names, indexed by entry in the same order as the switch below.
    static const char *const Names[]
        = {"Species1Click", "Pose1Click", "Action1Click", "Material1Click", "Measure1Click"};
    const TraceScope trace(TraceName(QString::fromLatin1(Names[entry])));
    // Entries in the order of the screens' template flags: each opens its screen plain.
    TemplateMode(TTemplateScreen(entry)) = 0;
    try {
        std::unique_ptr<QDialog> screen;
        switch (entry) {
        case 0:
            screen = std::make_unique<TForm_ControlSpecies>(this);
            break;
        case 1:
            screen = std::make_unique<TForm_ControlPose>(this);
            break;
        case 2:
            screen = std::make_unique<TForm_ControlAction>(this);
            break;
        case 3:
            screen = std::make_unique<TForm_ControlMaterial>(this);
            break;
        // Entry 4 (Measure) and any higher index open the Measure screen.
        default:
            screen = std::make_unique<TForm_ControlMeasure>(this);
            break;
        }
        screen->exec();
    } catch (const std::exception &error) {
        // A failure while creating or running the screen is reported, not passed on.
        HandleExcepts(error);
    }
    // Runs even after an error, so the current screen code returns to Project once the catalogue
    // screen closes.
    CurrentScreenCode = ScreenCode_Project;
}
