/*
 * Builds four screens for naming the user-defined fields of customers, projects, vendors and
 * commissions from one class that takes everything that differs from a TUserDefinitionScreen.
 * Definitions assembles that record: the screen description, member pointers to the module's
 * dataset and data source, the key column and the select text. Each getter builds its record once
 * in a function-local static. The constructor reaches the module's members through the member
 * pointers, lays out a centred one-column grid and opens the query. ScreenFor maps a dataset back
 * to its open screen so the shared name check can refocus the right grid.
 */
#include "control/ControlUserDefinition.h"

#include "control/UserDefinitionRules.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "platform/DBNavigator.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The grid never goes below this height; the stretch factor on its row gives it any extra.
const int MinimumGridHeight = 260;

using M = TDataModule_PLD;

// The screen of one list; every list shares the name rule on its one column.
TUserDefinitionScreen Definitions(const QString &className, int screenCode, const QString &caption, int helpContext,
    TSqlDataSet *M::*dataSet, TDataSource *M::*dataSource, const QString &keyColumn, const QString &table)
{
    // The rules lambda captures the dataset member pointer and key column by value, so each list's
    // check binds to its own dataset and column when the module attaches the rules.
    TScreenDescription screen {.code = screenCode,
        .name = className,
        .title = caption,
        .helpContext = helpContext,
        .helpPage = QStringLiteral("userfields"),
        .rules = [dataSet, keyColumn](M &module) { AttachUserDefinitionRules(module, *(module.*dataSet), keyColumn); },
        .okHandlerName = QStringLiteral("OKBtnClick")};
    // For customers: "SELECT USER_CUSTOMER_DEFINE_KEY FROM CONTROL_USER_CUSTOMER " followed by
    // ListOrderBy's text for that table.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ").arg(keyColumn, table) + ListOrderBy(table);
    return {screen, dataSet, dataSource, keyColumn, sql};
}

const TUserDefinitionScreen &CustomerDefinitions()
{
    // Static, so the returned reference stays valid for the program's life; the same holds for the
    // three getters below.
    static const TUserDefinitionScreen d = Definitions(QStringLiteral("TForm_ControlUserCustomer"),
        ScreenCode_UserCustomer, QStringLiteral("User Defined Customer fields"), 15, &M::wwQuery_CONTROL_USER_CUSTOMER,
        &M::wwDataSource_CONTROL_USER_CUSTOMER, QStringLiteral("USER_CUSTOMER_DEFINE_KEY"),
        QStringLiteral("CONTROL_USER_CUSTOMER"));
    return d;
}

const TUserDefinitionScreen &ProjectDefinitions()
{
    static const TUserDefinitionScreen d = Definitions(QStringLiteral("TForm_ControlUserProject"),
        ScreenCode_UserProject, QStringLiteral("User Defined Project fields"), 7, &M::wwQuery_CONTROL_USER_PROJECT,
        &M::wwDataSource_CONTROL_USER_PROJECT, QStringLiteral("USER_PROJECT_DEFINE_KEY"),
        QStringLiteral("CONTROL_USER_PROJECT"));
    return d;
}

const TUserDefinitionScreen &VendorDefinitions()
{
    static const TUserDefinitionScreen d = Definitions(QStringLiteral("TForm_ControlUserVendor"), ScreenCode_UserVendor,
        QStringLiteral("User Defined Vendor fields"), 25, &M::wwQuery_CONTROL_USER_VENDOR,
        &M::wwDataSource_CONTROL_USER_VENDOR, QStringLiteral("USER_VENDOR_DEFINE_KEY"),
        QStringLiteral("CONTROL_USER_VENDOR"));
    return d;
}

const TUserDefinitionScreen &CommissionDefinitions()
{
    static const TUserDefinitionScreen d = Definitions(QStringLiteral("TForm_ControlUserCommission"),
        ScreenCode_UserCommission, QStringLiteral("User Defined Commission fields"), 19,
        &M::wwQuery_CONTROL_USER_COMMISSION, &M::wwDataSource_CONTROL_USER_COMMISSION,
        QStringLiteral("USER_COMMISSION_DEFINE_KEY"), QStringLiteral("CONTROL_USER_COMMISSION"));
    return d;
}

} // namespace

// The four subclasses each pass one of the static records above, so the definition outlives the
// screen.
TForm_ControlUserDefinition::TForm_ControlUserDefinition(const TUserDefinitionScreen &definition, QWidget *parent)
    : TScreenDialog(definition.screen, *(DataModule_PLD->*definition.dataSet), parent)
{
    const TraceScope trace(TraceName(QStringLiteral("FormCreate")));
    // Dereferences the member pointer on the one module instance, giving this list's data source.
    TDataSource *source = DataModule_PLD->*definition.dataSource;
    auto *page = new QVBoxLayout(this);
    DBNavigator1 = AddNavigatorRow(page, source);

    // The grid keeps the width of its one column and stands in the middle.
    auto *gridRow = new QHBoxLayout;
    wwDBGrid1 = new TDataGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setMinimumHeight(MinimumGridHeight);
    wwDBGrid1->SetDataSource(source);
    // Stretches on both sides centre the grid; its width is set later in FormActivate.
    gridRow->addStretch();
    gridRow->addWidget(wwDBGrid1);
    gridRow->addStretch();
    page->addLayout(gridRow, 1);
    // Here OK is the default button, unlike the tax and text screens.
    AddButtonRow(page, {.okIsDefault = true});
    qivStatus1 = AddStatusBar(page);

    RegisterControls(MainDataSet(), DBNavigator1, qivStatus1, wwDBGrid1);
    OpenQuery(*(DataModule_PLD->*definition.dataSet), definition.selectSql);
}

TForm_ControlUserDefinition *TForm_ControlUserDefinition::ScreenFor(const TDataSet &dataSet)
{
    // Checks the four global screen pointers in turn and compares datasets by address. A null
    // pointer (screen not open) is skipped, and nullptr is returned when no open screen uses the
    // dataset.
    for (TForm_ControlUserDefinition *screen : std::initializer_list<TForm_ControlUserDefinition *> {
             Form_ControlUserCustomer, Form_ControlUserProject, Form_ControlUserVendor, Form_ControlUserCommission})
        if (screen && &screen->DataSet() == &dataSet)
            return screen;
    return nullptr;
}

void TForm_ControlUserDefinition::FormActivate()
{
    AlterGridWidth(wwDBGrid1, false, 0); // the row layout centres it
    // Same first-column focus the name check uses after a refusal.
    FocusFirstColumn();
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, MainDataSet().State());
    DataModule_PLD->CommonSetNavigatorButtons(DBNavigator1, MainDataSet().State());
}

void TForm_ControlUserDefinition::FocusFirstColumn()
{
    wwDBGrid1->AlterGridFocus(0);
}

TForm_ControlUserCustomer::TForm_ControlUserCustomer(QWidget *parent)
    : TForm_ControlUserDefinition(CustomerDefinitions(), parent), m_pointer(Form_ControlUserCustomer, this)
{ }

TForm_ControlUserProject::TForm_ControlUserProject(QWidget *parent)
    : TForm_ControlUserDefinition(ProjectDefinitions(), parent), m_pointer(Form_ControlUserProject, this)
{ }

TForm_ControlUserVendor::TForm_ControlUserVendor(QWidget *parent)
    : TForm_ControlUserDefinition(VendorDefinitions(), parent), m_pointer(Form_ControlUserVendor, this)
{ }

TForm_ControlUserCommission::TForm_ControlUserCommission(QWidget *parent)
    : TForm_ControlUserDefinition(CommissionDefinitions(), parent), m_pointer(Form_ControlUserCommission, this)
{ }
