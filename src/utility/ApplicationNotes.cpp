#include "utility/ApplicationNotes.h"

#include "app/HelpWindow.h"
#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "platform/DBNavigator.h"
#include "platform/DBRichEdit.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/WindowPositionKeeper.h"
#include "reports/ReportModule.h"
#include "reports/ReportState.h"
#include "trace/DebugBox.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"
#include "utility/ScreenPopup.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int NotesScreenCode = 400;
constexpr int FormWidth = 796;
const QString PositionName = QStringLiteral("Form_ApplicationNotes");
const QString NotesSql = QStringLiteral("SELECT NOTE_KEY, NOTE_BLOB FROM APPLICATION_NOTES ORDER BY NOTE_KEY");

QPushButton *newButton(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}
}

TForm_ApplicationNotes::TForm_ApplicationNotes(QWidget *parent) : QDialog(parent)
{
    PLD_TRACE("TForm_ApplicationNotes.FormCreate");
    Form_ApplicationNotes = this;
    setObjectName(QStringLiteral("Form_ApplicationNotes"));
    setWindowTitle(QStringLiteral("Application Notes"));
    m_previousScreenCode = CurrentScreenCode;
    CurrentScreenCode = NotesScreenCode;
    CurrentReportCode = NotesScreenCode;
    AttachApplicationNotesRules();
    RegisterApplicationNotesReport();
    buildControls();
    openNotes();
    WindowPositionKeeper::Restore(this, PositionName);
    setFixedWidth(FormWidth);
}

TForm_ApplicationNotes::~TForm_ApplicationNotes()
{
    PLD_TRACE("TForm_ApplicationNotes.FormDestroy");
    WindowPositionKeeper::Save(this, PositionName);
    if (DataModule_PLD) {
        TSqlDataSet &notes = *DataModule_PLD->wwQuery_APPLICATION_NOTES;
        DataModule_PLD->ClearScreenControls(notes);
        DataModule_PLD->wwQueryClose(notes);
    }
    CurrentScreenCode = m_previousScreenCode;
    if (Form_ApplicationNotes == this)
        Form_ApplicationNotes = nullptr;
}

void TForm_ApplicationNotes::buildControls()
{
    TDataSource *source = DataModule_PLD->wwDataSource_APPLICATION_NOTES;
    auto *layout = new QVBoxLayout(this);

    m_grid = new TDataGrid(this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_grid->SetDataSource(source);
    layout->addWidget(m_grid, 1, Qt::AlignHCenter);

    m_textLabel = new QLabel(QStringLiteral("Text"), this);
    m_richEdit = new DBRichEdit(source, QStringLiteral("NOTE_BLOB"), this);
    m_richEdit->setObjectName(QStringLiteral("wwDBRichEdit1"));
    m_richEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_richEdit->SetEditorCaption(QStringLiteral("Edit Application Note Text"));
    m_richEdit->SetPrintJobName(QStringLiteral("PLD Application Notes"));
    m_textLabel->setBuddy(m_richEdit);
    layout->addWidget(m_textLabel);
    layout->addWidget(m_richEdit, 2);

    auto *boxes = new QHBoxLayout;
    m_businessHeading = new QCheckBox(QStringLiteral("Include Business Heading"), this);
    m_noteHeading = new QCheckBox(QStringLiteral("Include Note Heading"), this);
    m_businessHeading->setChecked(true);
    m_noteHeading->setChecked(true);
    boxes->addWidget(m_businessHeading);
    boxes->addWidget(m_noteHeading);
    boxes->addStretch(1);
    layout->addLayout(boxes);

    layout->addWidget(buildBottomPanel());
    m_status = new TqivStatus(this);
    m_status->SetShowResources(false); // screens show no memory gauge
    m_status->setObjectName(QStringLiteral("qivStatus1"));
    layout->addWidget(m_status);

    // The note pad's own menu offers the calendar only.
    auto *menu = new QMenu(this);
    QAction *calendar = menu->addAction(QStringLiteral("Calendar..."));
    calendar->setObjectName(QStringLiteral("Calendar1"));
    connect(calendar, &QAction::triggered, this, [] { OpenCalendar(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, menu, [this, menu](const QPoint &at) { menu->popup(mapToGlobal(at)); });

    setTabOrder(m_grid, m_richEdit);
    setTabOrder(m_richEdit, m_businessHeading);
    setTabOrder(m_businessHeading, m_noteHeading);
    setTabOrder(m_noteHeading, m_navigator);
    setTabOrder(m_navigator, m_print);
    setTabOrder(m_print, m_ok);
    setTabOrder(m_ok, m_close);
    setTabOrder(m_close, m_help);
}

QWidget *TForm_ApplicationNotes::buildBottomPanel()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_clearDebug = newButton(QStringLiteral("Clear Debug Window"), QStringLiteral("Clear Debug Window"), panel);
    m_clearDebug->setObjectName(QStringLiteral("BitBtn_ClearDebugWindow"));
    m_clearDebug->setVisible(TraceWindowShown());
    connect(m_clearDebug, &QPushButton::clicked, this, [] {
        if (DataModule_Debug)
            DataModule_Debug->qivDebugBox1()->ClearLines();
    });
    m_navigator = new DBNavigator(panel);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->SetDataSource(DataModule_PLD->wwDataSource_APPLICATION_NOTES);
    m_print = newButton(QStringLiteral("&Print"), QStringLiteral("Print note"), panel);
    m_ok = newButton(QStringLiteral("&OK"), QStringLiteral("Accept information and close screen"), panel);
    m_close = newButton(QStringLiteral("Close"), QStringLiteral("Close this screen"), panel);
    m_help = newButton(QStringLiteral("Help"), QStringLiteral("Help for this screen"), panel);
    m_ok->setDefault(true);
    connect(m_print, &QPushButton::clicked, this, &TForm_ApplicationNotes::PrintBtnClick);
    connect(m_ok, &QPushButton::clicked, this, &TForm_ApplicationNotes::BitBtn_OkClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelp(QStringLiteral("notepad"), this); });
    row->addWidget(m_clearDebug);
    row->addStretch(1);
    row->addWidget(m_navigator);
    row->addStretch(1);
    for (QPushButton *button : {m_print, m_ok, m_close, m_help})
        row->addWidget(button);
    return panel;
}

void TForm_ApplicationNotes::openNotes()
{
    TSqlDataSet &notes = *DataModule_PLD->wwQuery_APPLICATION_NOTES;
    DataModule_PLD->SetScreenControls(notes, m_navigator, m_status, m_grid);
    DataModule_PLD->wwQueryOpen(notes, NotesSql);
    AlterGridWidth(m_grid, false, FormWidth);
}

void TForm_ApplicationNotes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    PLD_TRACE("TForm_ApplicationNotes.FormActivate");
    m_activated = true;
    TSqlDataSet &notes = *DataModule_PLD->wwQuery_APPLICATION_NOTES;
    m_grid->setFocus();
    DataModule_PLD->CommonSetStatusMessage(m_status, notes.State());
    DataModule_PLD->CommonSetNavigatorButtons(m_navigator, notes.State());
}

void TForm_ApplicationNotes::BitBtn_OkClick()
{
    PLD_TRACE("TForm_ApplicationNotes.BitBtn_OkClick");
    DataModule_PLD->wwQueryForce(*DataModule_PLD->wwQuery_APPLICATION_NOTES);
    accept();
}

bool TForm_ApplicationNotes::TestSelection()
{
    PLD_TRACE("TForm_ApplicationNotes.TestSelection");
    if (DataModule_PLD->CommonEmptyEvaluation(*DataModule_PLD->wwQuery_APPLICATION_NOTES) > 0)
        return true;
    ShowWarning(QStringLiteral("No Notes selected for output."));
    return false;
}

void TForm_ApplicationNotes::PrintBtnClick()
{
    PLD_TRACE("TForm_ApplicationNotes.PrintBtnClick");
    BusinessHeadingFlag = m_businessHeading->isChecked();
    NoteHeadingFlag = m_noteHeading->isChecked();
    DataModule_PLD->wwQueryForce(*DataModule_PLD->wwQuery_APPLICATION_NOTES);
    if (!TestSelection())
        return;
    CurrentReportCode = NotesScreenCode;
    ReportModule_PLD->Execute();
}

void TForm_ApplicationNotes::done(int result)
{
    PLD_TRACE("TForm_ApplicationNotes.FormCloseQuery");
    if (DataModule_PLD && !DataModule_PLD->wwQueryQuestion(*DataModule_PLD->wwQuery_APPLICATION_NOTES))
        return;
    QDialog::done(result);
}
