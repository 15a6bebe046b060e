/*
 * The base of the data screens. The constructor puts the screen on top of a stack of open screens
 * linked through m_below, sets CurrentScreenCode through m_screenCode, adds the pop-up menu and
 * attaches the dataset rules. Subclasses build pages with the Add* row helpers and register
 * queries, controls and undo steps, which the destructor releases newest first before it unlinks
 * the screen. OK posts the main dataset's pending change and accepts. Close and Escape go through
 * reject, which asks before dropping a change.
 */
#include "screens/ScreenDialog.h"

#include "data/DataModule.h"
#include "platform/DBNavigator.h"
#include "screens/HandleExcepts.h"
#include "screens/HelpWindow.h"
#include "screens/ScreenPopup.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The open screens, the last opened on top.
TScreenDialog *topScreen = nullptr;

} // namespace

TScreenDialog::TScreenDialog(const TScreenDescription &description, TDataSet &mainDataSet, QWidget *parent)
    : TScreenDialog(description, parent)
{
    // The delegating constructor has already added the menu and applied the rules by the time the
    // main dataset is recorded.
    m_mainDataSet = &mainDataSet;
}

TScreenDialog::TScreenDialog(const TScreenDescription &description, QWidget *parent)
    : QDialog(parent),
      m_description(description),
      m_mainDataSet(nullptr),
      m_screenCode(description.code),
      m_below(topScreen)
{
    topScreen = this;
    setObjectName(m_description.name.mid(1)); // "Form_..." after the class's "T"
    setWindowTitle(m_description.title);
    setProperty("helpContext", m_description.helpContext);
    if (m_description.notePadInMenu)
        AddNotesAndCalendarMenu(this);
    else
        AddCalendarMenu(this);
    // The rules are applied only when the data module exists; each new screen applies them again.
    if (m_description.rules && DataModule_PLD)
        m_description.rules(*DataModule_PLD);
}

TScreenDialog::~TScreenDialog()
{
    {
        const TraceScope trace(TraceName(QStringLiteral("FormDestroy")));
        // Releasing inside the trace scope puts the close steps under FormDestroy; the member's
        // own destructor later finds nothing left to release.
        m_resources.Release();
    }
    // Screens are modal, so the last opened closes first; unlink it wherever it is anyway.
    for (TScreenDialog **link = &topScreen; *link; link = &(*link)->m_below)
        if (*link == this) {
            *link = m_below;
            break;
        }
}

const TScreenDialog *TScreenDialog::Current()
{
    // Gives null when the top screen's code differs from CurrentScreenCode, as well as when no
    // screen is open.
    return topScreen && topScreen->m_description.code == CurrentScreenCode ? topScreen : nullptr;
}

QString TScreenDialog::TraceName(const QString &routine) const
{
    return m_description.name + QLatin1Char('.') + routine;
}

// ---- resources ---------------------------------------------------------------------------

void TScreenDialog::OpenQuery(TSqlDataSet &query, const QString &sql)
{
    // The close is queued before the open, so a query whose open throws is still closed when the
    // screen is destroyed.
    CloseWhenDestroyed(query);
    DataModule_PLD->wwQueryOpen(query, sql);
}

void TScreenDialog::CloseWhenDestroyed(TDataSet &dataSet)
{
    // The dataset is captured by reference and must still exist when the step runs. The data
    // module is looked up at that time and skipped when null.
    m_resources.Add([&dataSet] {
        if (DataModule_PLD)
            DataModule_PLD->wwQueryClose(dataSet);
    });
}

void TScreenDialog::RegisterControls(
    const TDataSet &dataSet, DBNavigator *navigator, TqivStatus *status, IGridFocus *grid)
{
    DataModule_PLD->SetScreenControls(dataSet, navigator, status, grid);
    m_resources.Add([&dataSet] {
        if (DataModule_PLD)
            DataModule_PLD->ClearScreenControls(dataSet);
    });
}

void TScreenDialog::WhenDestroyed(std::function<void()> undo)
{
    m_resources.Add(std::move(undo));
}

// ---- common rows -------------------------------------------------------------------------

DBNavigator *TScreenDialog::AddNavigatorRow(QBoxLayout *page, TDataSource *source)
{
    auto *navigator = new DBNavigator(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->SetDataSource(source);
    auto *row = new QHBoxLayout;
    row->addWidget(navigator);
    row->addStretch();
    page->addLayout(row);
    return navigator;
}

TScreenButtons &TScreenDialog::AddButtonRow(QBoxLayout *page, const TButtonRowOptions &options)
{
    Buttons = BuildScreenButtons(this, options);
    connect(Buttons.BitBtn_Ok, &QPushButton::clicked, this, &TScreenDialog::BitBtn_OkClick);
    connect(Buttons.CloseBtn, &QPushButton::clicked, this, &TScreenDialog::CloseBtnClick);
    // Help opens the page named in the description; this screen becomes the parent only if the
    // help window does not exist yet.
    connect(Buttons.HelpBtn, &QPushButton::clicked, this, [this] { ShowHelp(m_description.helpPage, this); });
    page->addLayout(Buttons.layout);
    return Buttons;
}

TqivStatus *TScreenDialog::AddStatusBar(QBoxLayout *page)
{
    auto *status = new TqivStatus(this);
    status->SetShowResources(false); // screens show no memory gauge
    status->setObjectName(QStringLiteral("qivStatus1"));
    page->addWidget(status);
    return status;
}

// ---- handlers ----------------------------------------------------------------------------

void TScreenDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_activated makes FormActivate run on the first show only; later shows just show the screen.
    if (m_activated)
        return;
    m_activated = true;
    const TraceScope trace(TraceName(QStringLiteral("FormActivate")));
    // The guard covers screens that never called AddButtonRow, whose button pointers are still
    // null.
    if (Buttons.BitBtn_ClearDebugWindow)
        ShowClearDebugButton(Buttons);
    FormActivate();
}

void TScreenDialog::BitBtn_OkClick()
{
    const TraceScope trace(TraceName(m_description.okHandlerName));
    PostAndClose();
}

void TScreenDialog::CloseBtnClick()
{
    const TraceScope trace(TraceName(QStringLiteral("CloseBtnClick")));
    reject();
}

void TScreenDialog::PostAndClose()
{
    // When the post throws, the error is reported and accept is skipped, so the screen stays open
    // on the row.
    try {
        PostPendingChange();
    } catch (const std::exception &error) {
        HandleExcepts(error);
        return;
    }
    accept();
}

void TScreenDialog::reject()
{
    const TraceScope trace(TraceName(QStringLiteral("FormCloseQuery")));
    // A false answer keeps the dialog open; QDialog::reject runs only when dropping the change is
    // allowed.
    if (!MayDropPendingChange())
        return;
    QDialog::reject();
}

void TScreenDialog::PostPendingChange()
{
    if (m_mainDataSet)
        DataModule_PLD->wwQueryForce(*m_mainDataSet);
}

bool TScreenDialog::MayDropPendingChange()
{
    // With no main dataset nothing is pending, so closing is always allowed; otherwise the data
    // module's question decides.
    return !m_mainDataSet || DataModule_PLD->wwQueryQuestion(*m_mainDataSet);
}
