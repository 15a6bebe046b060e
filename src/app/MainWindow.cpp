/*
 * Builds the main window and routes every screen command through one path. Menu items, tool
 * buttons and side-bar entries all name a component. RunCommand looks that component up in the
 * command table and the screen factories, then RunScreenCommand shows the screen modally. The
 * menus create one QAction per component in m_actions, and the tool bar and side bar copy their
 * enabled state from those actions. The first show queues FormActivate, which opens the database
 * once and sets the logon status label. An event filter tiles the background image beside the side
 * bar.
 */
#include "app/MainWindow.h"

#include "app/AboutForm.h"
#include "app/MainCommands.h"
#include "app/Screens.h"
#include "app/SplashDlg.h"
#include "app/StartupChecks.h"
#include "data/Connection.h"
#include "platform/OutlookBar.h"
#include "platform/WindowPositionKeeper.h"
#include "records/CustomerPayment.h"
#include "screens/HelpWindow.h"
#include "screens/ScreenPopup.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramTimer.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/SystemParameterBlock.h"
#include "utility/ScreenTools.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

const QString WindowKey = QStringLiteral("TPLDMainForm");

// A side-bar entry; a null text marks a separator, whose component is empty.
struct SideItem
{
    const char *text;
    const char *component; // empty for a separator
};

// The separators keep the same grouping as the Control menu, and each array index is the item
// index the side bar reports back.
const SideItem ControlItems[] = {
    {"Species", "Species1"}, {"Pose", "Pose1"}, {"Action", "Action1"}, {"Material", "Material1"},
    {"Measure", "Measure1"}, {nullptr, ""},
    {"Species Template", "SpeciesTemplate1"}, {"Pose Template", "PoseTemplate1"},
    {"Action Template", "ActionTemplate1"}, {"Material Template", "MaterialTemplate1"},
    {"Measure Template", "MeasureTemplate1"}, {nullptr, ""},
    {"Graphic", "GraphicMenuItem"}, {"Text", "TextMenuItem"}, {"Business", "Business1"},
    {"Tax Category", "TaxCategory1"}, {nullptr, ""},
    {"Customer Fields", "UserDefinedCustomerfields1"}, {"Project Fields", "UserDefinedProjectfields1"},
    {"Vendor Fields", "UserDefinedVendorfields1"}, {"Commission Fields", "UserDefinedCommissionfields1"},
};

const SideItem ReportItems[] = {
    {"Project Worksheets", "ReportsProjectWorksheets"}, {"Project Material", "ReportsProjectMaterial"},
    {"Project Summary", "ReportsProjectSummary"}, {"Project Date Completion", "ReportsProjectCompletion"},
    {"Project Date Estimate", "ReportsProjectEstimate"}, {"Outstanding Projects", "ReportsOutstandingProjects"},
    {"Migratory Bird Projects", "ReportsMigratoryBirdProjects"}, {"Price List", "ReportsPriceList"},
    {"Customer List", "ReportsCustomerList"}, {"Supplies List", "ReportsSuppliesList"},
    {"Vendor List", "ReportsVendorList"}, {"Income", "ReportsIncome"}, {"Expense", "ReportsExpense"},
    {"Tax Expense", "ReportsTaxExpense"}, {"Invoice Billing", "ReportsInvoiceBilling"},
    {"Sales Tax", "ReportsSalesTax"}, {"Deposit Request", "ReportsDepositRequest"},
    {"Outstanding Balance", "ReportsOutstandingBalance"}, {"Commission", "ReportsCommission"},
    {"Mailing Labels", "ReportsMailingLabels"}, {"Envelopes", "ReportsEnvelopes"}, {"Cut Tags", "ReportsCutTags"},
};

const SideItem SuppliesItems[] = {{"On Hand", "SuppliesOnHand1"}, {"Acquire", "SuppliesAcquire1"}};
const SideItem UtilityItems[] = {{"Backup", "Backup1"}, {"Restore", "Restore1"}, {"Export", "Export1"}};

// A side-bar group holds either a list of items or, with count 0 and a null items pointer, a
// single command that runs when the group itself is clicked.
struct SideGroup
{
    const char *caption;
    const char *component;      // a group without a list runs this command
    const SideItem *items;
    int count;
};

// Takes the count from the array's size, so adding an entry to a table needs no count update;
// UtilityItems, for example, gives 3.
template <int N>
SideGroup listGroup(const char *caption, const SideItem (&items)[N])
{
    return {caption, "", items, N};
}

// The order here is the group index the side bar reports in its click signals, and those handlers
// index this same list.
const QList<SideGroup> &sideGroups()
{
    static const QList<SideGroup> groups = {
        {"Customer...", "Customer1", nullptr, 0},
        listGroup("Control", ControlItems),
        listGroup("Reports", ReportItems),
        listGroup("Supplies", SuppliesItems),
        {"Vendor...", "Vendor1", nullptr, 0},
        {"Commission...", "Commission1", nullptr, 0},
        listGroup("Utility", UtilityItems),
    };
    return groups;
}

QStringList itemTexts(const SideGroup &group)
{
    QStringList texts;
    // Separators are kept as entries so that item positions line up with the array indices used in
    // sideBarItemClicked.
    for (int i = 0; i < group.count; ++i)
        texts << (group.items[i].text ? QString::fromLatin1(group.items[i].text) : OutlookBar::SeparatorText);
    return texts;
}

QString withoutBlanks(const char *text)
{
    // For example, "Species Template" gives "SpeciesTemplate", which is used in the Control
    // group's trace name.
    return QString::fromLatin1(text).remove(QLatin1Char(' '));
}

} // namespace

// Resources compiled into a static library must be pulled in by name.
static void initResources()
{
    Q_INIT_RESOURCE(app);
    Q_INIT_RESOURCE(help);
}

// The inner block ends the trace scope and destroys the dialog before the trace window is saved.
// The template mode is set before the factory runs, so the screen sees it when it is built. An
// empty factory leaves only the trace handling. The dialog runs modally and is deleted on return,
// even if exec throws.
void RunScreenCommand(const MainCommand &command, const ScreenFactory &create, QWidget *parent)
{
    {
        const TraceScope trace(QStringLiteral("TPLDMainForm.") + command.component + QStringLiteral("Click"));
        if (command.clearsTrace && DataModule_Debug)
            DataModule_Debug->qivDebugBox1()->ClearLines();
        if (command.templateMode >= 0)
            TemplateMode(command.templateScreen) = command.templateMode;
        if (create) {
            std::unique_ptr<QDialog> screen(create(parent));
            screen->exec();
        }
    }
    if (!command.traceFile.isEmpty() && DataModule_Debug)
        DataModule_Debug->SaveTraceWindow(command.traceFile);
}

TPLDMainForm::TPLDMainForm(QWidget *parent) : QMainWindow(parent)
{
    initResources();
    InstallScreenTools();
    InstallChildScreens();
    InstallCustomerPaymentScreen();
    // The global is set before FormCreate, so code run while building the window can already reach
    // it.
    PLDMainForm = this;
    setObjectName(QStringLiteral("PLDMainForm"));
    resize(600, 480);
    FormCreate();
}

TPLDMainForm::~TPLDMainForm()
{
    FormDestroy();
    // The global is cleared only if it still points here, so a newer main window stays registered.
    if (PLDMainForm == this)
        PLDMainForm = nullptr;
}

void TPLDMainForm::FormCreate()
{
    PLD_TRACE("TPLDMainForm.FormCreate");
    // A 4000 ms timer closes the splash; Timer_SplashTimer stops it, so it fires once.
    m_splashTimer = new TProgramTimer(this);
    m_splashTimer->setObjectName(QStringLiteral("Timer_Splash"));
    m_splashTimer->setInterval(4000);
    connect(m_splashTimer, &TProgramTimer::timeout, this, &TPLDMainForm::Timer_SplashTimer);
    m_splashTimer->start();
    m_background.load(QStringLiteral(":/app/images/background.png"));
    QApplication::setApplicationDisplayName(QString());
    // The application name is set first because the window title copies it.
    QApplication::setApplicationName(QStringLiteral("Pelidor  v2"));
    setWindowTitle(QApplication::applicationName());
    setWindowIcon(QIcon(QStringLiteral(":/app/images/icon.png")));
    // The menus come before the tool bar and side bar, which read enabled states from m_actions
    // and would dereference a null action otherwise.
    buildMenus();
    buildToolBar();
    buildSideBar();
    buildPopupMenu();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setAutoFillBackground(true);
    statusBar()->addWidget(m_status, 1);
    // The side bar stays hidden until FormActivate opens its first group and shows it.
    m_sideBar->setVisible(false);
    WriteSystemParameterBlock();
    BusinessAddressLines.clear();
    CustomerAddressLines.clear();
    // The clear-debug button is visible only while the trace window is shown, and buildToolBar
    // keeps it in step afterwards.
    m_clearDebugAction->setVisible(TraceWindowShown());
    // Centres the window on the primary screen before any position kept under WindowKey is
    // restored.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    WindowPositionKeeper::Restore(this, WindowKey);
}

void TPLDMainForm::FormDestroy()
{
    PLD_TRACE("TPLDMainForm.FormDestroy");
    BusinessAddressLines.clear();
    CustomerAddressLines.clear();
    CloseDatabase();
    m_background = QPixmap();
    CloseHelpWindow();
}

void TPLDMainForm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(commandAction(QStringLiteral("Customer1"), file));
    file->addSeparator();
    file->addMenu(buildControlMenu());
    file->addSeparator();
    file->addMenu(buildReportsMenu());
    file->addSeparator();
    file->addMenu(buildSuppliesMenu());
    file->addSeparator();
    addCommandItems(file, {QStringLiteral("Vendor1"), QStringLiteral("Commission1")});
    file->addSeparator();
    addCommandItems(file, {QStringLiteral("Backup1"), QStringLiteral("Restore1"), QStringLiteral("Export1")});
    file->addSeparator();
    // Exit closes the window, which goes through closeEvent and saves its position.
    QAction *exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("Exit1"));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction *contents = help->addAction(QStringLiteral("&Help Topics"), this, &TPLDMainForm::showHelpContents);
    contents->setObjectName(QStringLiteral("Contents1"));
    help->addSeparator();
    QAction *about = help->addAction(QStringLiteral("&About PLD"), this, &TPLDMainForm::showAbout);
    about->setObjectName(QStringLiteral("About1"));
    // F1 anywhere on the main window opens its own page; Help Topics the index.
    auto *windowHelp = new QAction(this);
    // The shortcut works because the action is added to the window itself rather than to a menu.
    windowHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(windowHelp, &QAction::triggered, this, [this] { ShowHelp(QStringLiteral("main-window"), this); });
    addAction(windowHelp);
}

QMenu *TPLDMainForm::buildControlMenu()
{
    auto *menu = new QMenu(QStringLiteral("C&ontrol"), this);
    menu->setObjectName(QStringLiteral("Control1"));
    addCommandItems(menu, {QStringLiteral("Species1"), QStringLiteral("Pose1"), QStringLiteral("Action1"),
                           QStringLiteral("Material1"), QStringLiteral("Measure1")});
    menu->addSeparator();
    addCommandItems(menu, {QStringLiteral("SpeciesTemplate1"), QStringLiteral("PoseTemplate1"),
                           QStringLiteral("ActionTemplate1"), QStringLiteral("MaterialTemplate1"),
                           QStringLiteral("MeasureTemplate1")});
    menu->addSeparator();
    addCommandItems(menu, {QStringLiteral("GraphicMenuItem"), QStringLiteral("TextMenuItem"),
                           QStringLiteral("Business1"), QStringLiteral("TaxCategory1")});
    menu->addSeparator();
    addCommandItems(menu, {QStringLiteral("UserDefinedCustomerfields1"), QStringLiteral("UserDefinedProjectfields1"),
                           QStringLiteral("UserDefinedVendorfields1"), QStringLiteral("UserDefinedCommissionfields1")});
    return menu;
}

QMenu *TPLDMainForm::buildReportsMenu()
{
    auto *menu = new QMenu(QStringLiteral("&Reports"), this);
    menu->setObjectName(QStringLiteral("Reports1"));
    // The Reports menu reuses the side-bar table, so both list the reports in the same order.
    for (const SideItem &item : ReportItems)
        menu->addAction(commandAction(QString::fromLatin1(item.component), menu));
    return menu;
}

QMenu *TPLDMainForm::buildSuppliesMenu()
{
    auto *menu = new QMenu(QStringLiteral("&Supplies"), this);
    menu->setObjectName(QStringLiteral("Supplies1"));
    addCommandItems(menu, {QStringLiteral("SuppliesOnHand1"), QStringLiteral("SuppliesAcquire1")});
    return menu;
}

void TPLDMainForm::addCommandItems(QMenu *menu, const QStringList &components)
{
    for (const QString &component : components)
        menu->addAction(commandAction(component, menu));
}

QAction *TPLDMainForm::commandAction(const QString &component, QObject *owner)
{
    // One action per component is cached, so a later call for the same name returns the first
    // action instead of making a second.
    if (QAction *existing = m_actions.value(component))
        return existing;
    const MainCommand *command = FindMainCommand(component);
    // Every component named by a menu must be in the command table.
    Q_ASSERT(command);
    auto *action = new QAction(command->caption, owner);
    action->setObjectName(component);
    // The action is disabled when no screen factory exists for the component, and RunCommand
    // checks the same thing again.
    action->setEnabled(bool(ScreenFactoryFor(component)));
    connect(action, &QAction::triggered, this, [this, component] { RunCommand(component); });
    m_actions.insert(component, action);
    return action;
}

void TPLDMainForm::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFixedHeight(47);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Tool { const char *text; const char *hint; const char *component; const char *icon; };
    const Tool tools[] = {
        {"Customer...", "Launch customer screen", "Customer1", ":/app/images/customer.png"},
        {"Vendor...", "Launch vendor screen", "Vendor1", ":/app/images/vendor.png"},
        {"Commission...", "Launch commission screen", "Commission1", ":/app/images/commission.png"},
    };
    for (const Tool &tool : tools) {
        const QString component = QString::fromLatin1(tool.component);
        auto *button = new QAction(QIcon(QString::fromLatin1(tool.icon)), QString::fromLatin1(tool.text), m_toolBar);
        button->setIconText(QString::fromLatin1(tool.text));
        button->setObjectName(QStringLiteral("ToolButton_") + component);
        button->setToolTip(QString::fromLatin1(tool.hint));
        // The enabled state is copied once, here; the File menu has already created the actions
        // for these three components.
        button->setEnabled(m_actions.value(component)->isEnabled());
        connect(button, &QAction::triggered, this, [this, component] { RunCommand(component); });
        m_toolBar->addAction(button);
    }
    // The expanding spacer pushes the clear-debug button to the right end of the bar.
    auto *spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_clearDebug = new QToolButton(m_toolBar);
    m_clearDebug->setObjectName(QStringLiteral("BitBtn_ClearDebugWindow"));
    m_clearDebug->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    m_clearDebug->setToolTip(QStringLiteral("Clear Debug Window"));
    connect(m_clearDebug, &QToolButton::clicked, this, [] {
        PLD_TRACE("TPLDMainForm.BitBtn_ClearDebugWindowClick");
        if (DataModule_Debug)
            DataModule_Debug->qivDebugBox1()->ClearLines();
    });
    m_clearDebugAction = m_toolBar->addWidget(m_clearDebug);
    // The button follows the trace window's visibility only when the debug module exists by the
    // time the tool bar is built.
    if (DataModule_Debug)
        connect(DataModule_Debug->qivDebugBox1(), &TqivDebugBox::visibilityChanged, m_clearDebugAction, &QAction::setVisible);
}

void TPLDMainForm::buildSideBar()
{
    m_backgroundArea = new QWidget(this);
    m_backgroundArea->setObjectName(QStringLiteral("BackgroundArea"));
    // The background area is filtered only to paint the tiled image during its paint events.
    m_backgroundArea->installEventFilter(this);
    auto *layout = new QHBoxLayout(m_backgroundArea);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sideBar = new OutlookBar(m_backgroundArea);
    m_sideBar->setObjectName(QStringLiteral("fcOutlookBar1"));
    // The fixed width is also where paintBackground starts its tiles.
    m_sideBar->setFixedWidth(122);
    layout->addWidget(m_sideBar);
    layout->addStretch(1);
    setCentralWidget(m_backgroundArea);
    for (const SideGroup &group : sideGroups()) {
        const int index = m_sideBar->addGroup(QString::fromLatin1(group.caption), itemTexts(group));
        // Single-command groups take the enabled state of their command, and in list groups each
        // non-separator item takes that of its own command.
        if (group.count == 0)
            m_sideBar->setGroupEnabled(index, m_actions.value(QString::fromLatin1(group.component))->isEnabled());
        for (int i = 0; i < group.count; ++i)
            if (group.items[i].text)
                m_sideBar->setItemEnabled(index, i, m_actions.value(QString::fromLatin1(group.items[i].component))->isEnabled());
    }
    connect(m_sideBar, &OutlookBar::groupClicked, this, &TPLDMainForm::sideBarGroupClicked);
    connect(m_sideBar, &OutlookBar::itemClicked, this, &TPLDMainForm::sideBarItemClicked);
}

void TPLDMainForm::sideBarGroupClicked(int group)
{
    const SideGroup &g = sideGroups().at(group);
    if (g.count == 0)
        RunCommand(QString::fromLatin1(g.component));
}

void TPLDMainForm::sideBarItemClicked(int group, int item)
{
    const SideGroup &g = sideGroups().at(group);
    const SideItem &entry = g.items[item];
    if (!entry.text)
        return;
    // Control items get an extra trace scope named after the item, such as
    // TPLDMainForm.fcOutlookBar_Control_TaxCategory_Click for Tax Category; other groups run the
    // command directly.
    if (QLatin1String(g.caption) == QLatin1String("Control")) {
        const TraceScope trace(QStringLiteral("TPLDMainForm.fcOutlookBar_Control_") + withoutBlanks(entry.text) + QStringLiteral("_Click"));
        RunCommand(QString::fromLatin1(entry.component));
        return;
    }
    RunCommand(QString::fromLatin1(entry.component));
}

void TPLDMainForm::buildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    AddNotesAndCalendarEntries(m_popup);
}

void TPLDMainForm::contextMenuEvent(QContextMenuEvent *event)
{
    m_popup->popup(event->globalPos());
}

void TPLDMainForm::RunCommand(const QString &component)
{
    const MainCommand *command = FindMainCommand(component);
    // Unknown or factory-less components do nothing, so a disabled action triggered anyway opens
    // nothing.
    if (!command || !ScreenFactoryFor(component))
        return;
    // The destructor runs however RunScreenCommand ends, including by an exception, so backup and
    // restore always re-read the logon status.
    struct StatusRefresh
    {
        TPLDMainForm *form;
        bool wanted;
        ~StatusRefresh() { if (wanted) form->RefreshLogonStatus(); }
    } refresh{this, command->refreshesStatus};
    RunScreenCommand(*command, ScreenFactoryFor(component), this);
}

void TPLDMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The zero-delay timer lets FormActivate run from the event loop after the window is shown,
    // and m_tag limits this to the first show.
    if (m_tag == 0)
        QTimer::singleShot(0, this, &TPLDMainForm::FormActivate);
}

void TPLDMainForm::FormActivate()
{
    if (m_tag != 0)
        return;
    // m_tag is set before anything can fail, so a failed logon is not retried on a later show.
    m_tag = 1;
    PLD_TRACE("TPLDMainForm.FormActivate");
    m_sideBar->openGroup(0);
    m_sideBar->setVisible(true);
    // Any open connection is closed before the settings are read from the settings file and the
    // database is opened anew.
    CloseDatabase();
    const DatabaseSettings settings = DatabaseSettings::fromIni(PelidorIniFile(), ProgramDataPath);
    for (const QString &param : settings.tracedParams())
        AddLine(QStringLiteral("FormActivate DB params = ") + param);
    try {
        OpenDatabase(settings);
        setStatus(QStringLiteral(" Logged on..."), false);
    } catch (const std::exception &e) {
        // The red line stays short; what failed and where is in its tool tip and the trace.
        const QString reason = exceptionMessage(e);
        AddLine(QStringLiteral("*** ERROR *** Logon: ") + reason);
        setStatus(QStringLiteral(" Logon Failure..."), true, reason);
        return;
    }
    // A failure of the checks reaches the program-wide handler; the status stays.
    AttemptDataConversion();
    DetermineDatabaseMaintenance();
    UpgradeConvertedLayout();
}

void TPLDMainForm::RefreshLogonStatus()
{
    // Pending events are processed before the connection is checked. On failure the current tool
    // tip is kept as the reason, so an earlier logon failure's reason survives, while after a
    // success the reason is empty.
    QApplication::processEvents();
    if (PldDatabaseConnected())
        setStatus(QStringLiteral(" Logged on..."), false);
    else
        setStatus(QStringLiteral(" Logon Failure..."), true, m_status->toolTip());
}

void TPLDMainForm::setStatus(const QString &text, bool failure, const QString &reason)
{
    // m_logonFailed records the last state; the tool tip carries the reason only on failure, and a
    // red background marks it.
    m_logonFailed = failure;
    m_status->setText(text);
    m_status->setToolTip(failure ? reason : QString());
    m_status->setStyleSheet(failure ? QStringLiteral("QLabel { background-color: red; }") : QString());
}

QString TPLDMainForm::StatusText() const
{
    return m_status->text();
}

QString TPLDMainForm::StatusReason() const
{
    return m_status->toolTip();
}

bool TPLDMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The image is drawn while the area's paint event passes through this filter, ahead of the
    // area's own handling.
    if (watched == m_backgroundArea && event->type() == QEvent::Paint)
        paintBackground(m_backgroundArea);
    return QMainWindow::eventFilter(watched, event);
}

void TPLDMainForm::paintBackground(QWidget *area)
{
    if (m_background.isNull())
        return;
    // Tiles start right of the side bar; the area itself starts below the tool bar.
    QPainter painter(area);
    const int left = m_sideBar->isVisible() ? m_sideBar->width() : 0;
    // For example, a 600-pixel wide area, a shown 122-pixel side bar and a 100-pixel tile give
    // columns at x = 122, 222, ..., 522, with the last one clipped at the edge. The isNull check
    // also rules out a zero-sized tile, which would never advance the loops.
    for (int y = 0; y < area->height(); y += m_background.height())
        for (int x = left; x < area->width(); x += m_background.width())
            painter.drawPixmap(x, y, m_background);
}

void TPLDMainForm::Timer_SplashTimer()
{
    PLD_TRACE("TPLDMainForm.Timer_SplashTimer");
    // Stopping the timer makes the splash close only once.
    CloseSplash();
    m_splashTimer->stop();
}

void TPLDMainForm::closeEvent(QCloseEvent *event)
{
    // The window position is saved under the same key that FormCreate restores from.
    WindowPositionKeeper::Save(this, WindowKey);
    QMainWindow::closeEvent(event);
}

void TPLDMainForm::showAbout()
{
    PLD_TRACE("TPLDMainForm.About1Click");
    // The about box lives on the stack and runs modally, so it is deleted when exec returns.
    TForm_About about(this);
    about.exec();
}

void TPLDMainForm::showHelpContents()
{
    PLD_TRACE("TPLDMainForm.Contents1Click");
    ShowHelp(QStringLiteral("index"), this);
}
