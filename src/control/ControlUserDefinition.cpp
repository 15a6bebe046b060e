#include "control/ControlUserDefinition.h"

#include "control/UserDefinitionRules.h"
#include "data/DataModule.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"
#include "utility/ScreenPopup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int MinimumGridHeight = 260;

using M = TDataModule_PLD;

const TUserDefinitionScreen &CustomerDefinitions()
{
    static const TUserDefinitionScreen d {.className = QStringLiteral("TForm_ControlUserCustomer"),
        .screenCode = 1425,
        .caption = QStringLiteral("User Defined Customer fields"),
        .helpContext = 15,
        .dataSet = &M::wwQuery_CONTROL_USER_CUSTOMER,
        .dataSource = &M::wwDataSource_CONTROL_USER_CUSTOMER,
        .keyColumn = QStringLiteral("USER_CUSTOMER_DEFINE_KEY"),
        .selectSql = QStringLiteral("SELECT USER_CUSTOMER_DEFINE_KEY FROM CONTROL_USER_CUSTOMER ORDER BY "
                                    "USER_CUSTOMER_DEFINE_KEY"),
        .helpPage = QStringLiteral("userfields")};
    return d;
}

const TUserDefinitionScreen &ProjectDefinitions()
{
    static const TUserDefinitionScreen d {.className = QStringLiteral("TForm_ControlUserProject"),
        .screenCode = 1450,
        .caption = QStringLiteral("User Defined Project fields"),
        .helpContext = 7,
        .dataSet = &M::wwQuery_CONTROL_USER_PROJECT,
        .dataSource = &M::wwDataSource_CONTROL_USER_PROJECT,
        .keyColumn = QStringLiteral("USER_PROJECT_DEFINE_KEY"),
        .selectSql = QStringLiteral("SELECT USER_PROJECT_DEFINE_KEY FROM CONTROL_USER_PROJECT ORDER BY "
                                    "USER_PROJECT_DEFINE_KEY"),
        .helpPage = QStringLiteral("userfields")};
    return d;
}

const TUserDefinitionScreen &VendorDefinitions()
{
    static const TUserDefinitionScreen d {.className = QStringLiteral("TForm_ControlUserVendor"),
        .screenCode = 1475,
        .caption = QStringLiteral("User Defined Vendor fields"),
        .helpContext = 25,
        .dataSet = &M::wwQuery_CONTROL_USER_VENDOR,
        .dataSource = &M::wwDataSource_CONTROL_USER_VENDOR,
        .keyColumn = QStringLiteral("USER_VENDOR_DEFINE_KEY"),
        .selectSql = QStringLiteral("SELECT USER_VENDOR_DEFINE_KEY FROM CONTROL_USER_VENDOR ORDER BY "
                                    "USER_VENDOR_DEFINE_KEY"),
        .helpPage = QStringLiteral("userfields")};
    return d;
}

const TUserDefinitionScreen &CommissionDefinitions()
{
    static const TUserDefinitionScreen d {.className = QStringLiteral("TForm_ControlUserCommission"),
        .screenCode = 1480,
        .caption = QStringLiteral("User Defined Commission fields"),
        .helpContext = 19,
        .dataSet = &M::wwQuery_CONTROL_USER_COMMISSION,
        .dataSource = &M::wwDataSource_CONTROL_USER_COMMISSION,
        .keyColumn = QStringLiteral("USER_COMMISSION_DEFINE_KEY"),
        .selectSql = QStringLiteral("SELECT USER_COMMISSION_DEFINE_KEY FROM CONTROL_USER_COMMISSION ORDER BY "
                                    "USER_COMMISSION_DEFINE_KEY"),
        .helpPage = QStringLiteral("userfields")};
    return d;
}

} // namespace

TForm_ControlUserDefinition::TForm_ControlUserDefinition(const TUserDefinitionScreen &description, QWidget *parent)
    : TScreenDialog(description.screenCode, *(DataModule_PLD->*description.dataSet), parent),
      m_description(description),
      m_dataSet(*(DataModule_PLD->*description.dataSet)),
      m_dataSource(DataModule_PLD->*description.dataSource)
{
    const TraceScope trace(traceName("FormCreate"));
    setObjectName(m_description.className.mid(1)); // "Form_ControlUser..."
    setWindowTitle(m_description.caption);
    setProperty("helpContext", m_description.helpContext);
    AttachUserDefinitionRules(*DataModule_PLD, m_dataSet, m_description.keyColumn);

    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, this, m_dataSource);

    // The grid keeps the width of its one column and stands in the middle.
    auto *gridRow = new QHBoxLayout;
    wwDBGrid1 = new TDataGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setMinimumHeight(MinimumGridHeight);
    wwDBGrid1->SetDataSource(m_dataSource);
    gridRow->addStretch();
    gridRow->addWidget(wwDBGrid1);
    gridRow->addStretch();
    page->addLayout(gridRow, 1);

    Buttons = BuildControlScreenButtons(this, m_description.helpPage);
    Buttons.BitBtn_OK->setDefault(true);
    connect(Buttons.BitBtn_OK, &QPushButton::clicked, this, &TForm_ControlUserDefinition::OKBtnClick);
    page->addLayout(Buttons.layout);
    qivStatus1 = AddScreenStatusBar(page, this);

    AddNotesAndCalendarMenu(this);
    DataModule_PLD->SetScreenControls(m_dataSet, DBNavigator1, qivStatus1, wwDBGrid1);
    DataModule_PLD->wwQueryOpen(m_dataSet, m_description.selectSql);
}

TForm_ControlUserDefinition::~TForm_ControlUserDefinition()
{
    const TraceScope trace(traceName("FormDestroy"));
    if (DataModule_PLD) {
        DataModule_PLD->ClearScreenControls(m_dataSet);
        DataModule_PLD->wwQueryClose(m_dataSet);
    }
}

QString TForm_ControlUserDefinition::traceName(const char *routine) const
{
    return m_description.className + QLatin1Char('.') + QString::fromLatin1(routine);
}

TForm_ControlUserDefinition *TForm_ControlUserDefinition::ScreenFor(const TDataSet &dataSet)
{
    for (TForm_ControlUserDefinition *screen : std::initializer_list<TForm_ControlUserDefinition *> {
             Form_ControlUserCustomer, Form_ControlUserProject, Form_ControlUserVendor, Form_ControlUserCommission})
        if (screen && &screen->DataSet() == &dataSet)
            return screen;
    return nullptr;
}

void TForm_ControlUserDefinition::FormActivate()
{
    const TraceScope trace(traceName("FormActivate"));
    ShowClearDebugButton(Buttons);
    AlterGridWidth(wwDBGrid1, false, 0); // the row layout centres it
    FocusFirstColumn();
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, m_dataSet.State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, m_dataSet.State());
}

void TForm_ControlUserDefinition::FocusFirstColumn()
{
    wwDBGrid1->AlterGridFocus(0);
}

void TForm_ControlUserDefinition::OKBtnClick()
{
    const TraceScope trace(traceName("OKBtnClick"));
    PostAndClose();
}

void TForm_ControlUserDefinition::reject()
{
    const TraceScope trace(traceName("FormCloseQuery"));
    TScreenDialog::reject();
}

TForm_ControlUserCustomer::TForm_ControlUserCustomer(QWidget *parent)
    : TForm_ControlUserDefinition(CustomerDefinitions(), parent)
{
    Form_ControlUserCustomer = this;
}

TForm_ControlUserCustomer::~TForm_ControlUserCustomer()
{
    if (Form_ControlUserCustomer == this)
        Form_ControlUserCustomer = nullptr;
}

TForm_ControlUserProject::TForm_ControlUserProject(QWidget *parent)
    : TForm_ControlUserDefinition(ProjectDefinitions(), parent)
{
    Form_ControlUserProject = this;
}

TForm_ControlUserProject::~TForm_ControlUserProject()
{
    if (Form_ControlUserProject == this)
        Form_ControlUserProject = nullptr;
}

TForm_ControlUserVendor::TForm_ControlUserVendor(QWidget *parent)
    : TForm_ControlUserDefinition(VendorDefinitions(), parent)
{
    Form_ControlUserVendor = this;
}

TForm_ControlUserVendor::~TForm_ControlUserVendor()
{
    if (Form_ControlUserVendor == this)
        Form_ControlUserVendor = nullptr;
}

TForm_ControlUserCommission::TForm_ControlUserCommission(QWidget *parent)
    : TForm_ControlUserDefinition(CommissionDefinitions(), parent)
{
    Form_ControlUserCommission = this;
}

TForm_ControlUserCommission::~TForm_ControlUserCommission()
{
    if (Form_ControlUserCommission == this)
        Form_ControlUserCommission = nullptr;
}
