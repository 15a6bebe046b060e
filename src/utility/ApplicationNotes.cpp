/*
 * Builds the note pad screen over the APPLICATION_NOTES query: a grid of notes, a rich-text editor
 * bound to NOTE_BLOB, two heading check boxes and a button row holding a navigator and Print. The
 * constructor lays out the controls, registers them with the dialog base, opens the query with
 * NotesSql, fixes the width and restores the saved window position. The destructor saves that
 * position again under the same name. Print copies the check boxes into the flags, forces the
 * query, checks that there is a note, and then runs the report module under the notes report code.
 */
#include "utility/ApplicationNotes.h"

#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/Schema.h"
#include "platform/DBNavigator.h"
#include "platform/DBRichEdit.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/WindowPositionKeeper.h"
#include "reports/ReportCodes.h"
#include "reports/ReportModule.h"
#include "reports/ReportState.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The grid is fitted to this width and the screen is fixed at it, so AlterGridWidth and
// setFixedWidth agree.
constexpr int FormWidth = 796;
// The key under which the geometry is restored in the constructor and saved in the destructor;
// both must use the same one.
const QString PositionName = QStringLiteral("Form_ApplicationNotes");
// The ordering clause is whatever ListOrderBy gives for this table, appended after the selected
// columns.
const QString NotesSql = QStringLiteral("SELECT NOTE_KEY, NOTE_BLOB FROM APPLICATION_NOTES ")
    + ListOrderBy(QStringLiteral("APPLICATION_NOTES"));

// Built once, on the first call, and handed to the base in the constructor; the rules entry
// attaches the table's handlers.
const TScreenDescription &Notes()
{
    static const TScreenDescription d {.code = ScreenCode_ApplicationNotes,
        .name = QStringLiteral("TForm_ApplicationNotes"),
        .title = QStringLiteral("Application Notes"),
        .helpPage = QStringLiteral("notepad"),
        .rules = AttachApplicationNotesRules,
        .notePadInMenu = false};
    return d;
}

} // namespace

TForm_ApplicationNotes::TForm_ApplicationNotes(QWidget *parent)
    : TScreenDialog(Notes(), *DataModule_PLD->wwQuery_APPLICATION_NOTES, parent), m_pointer(Form_ApplicationNotes, this)
{
    PLD_TRACE("TForm_ApplicationNotes.FormCreate");
    // Set at creation and set again in PrintBtnClick just before the report runs.
    CurrentReportCode = ReportCode_ApplicationNotes;
    // The layout is built before RegisterControls, because that call needs the grid, navigator and
    // status bar, which these three calls create.
    auto *page = new QVBoxLayout(this);
    buildControls(page);
    buildBottomPanel(page);
    m_status = AddStatusBar(page);

    RegisterControls(MainDataSet(), m_navigator, m_status, m_grid);
    OpenQuery(*DataModule_PLD->wwQuery_APPLICATION_NOTES, NotesSql);
    AlterGridWidth(m_grid, false, FormWidth);
    // The saved position is restored first, so the fixed width set next overrides any width that
    // was saved.
    WindowPositionKeeper::Restore(this, PositionName);
    setFixedWidth(FormWidth);
}

TForm_ApplicationNotes::~TForm_ApplicationNotes()
{
    WindowPositionKeeper::Save(this, PositionName);
}

void TForm_ApplicationNotes::buildControls(QBoxLayout *page)
{
    TDataSource *source = DataModule_PLD->wwDataSource_APPLICATION_NOTES;
    m_grid = new TDataGrid(this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_grid->SetDataSource(source);
    // The grid takes stretch 1 and the editor stretch 2, so the editor gets two thirds of any
    // extra height.
    page->addWidget(m_grid, 1, Qt::AlignHCenter);

    m_textLabel = new QLabel(QStringLiteral("Text"), this);
    m_richEdit = new DBRichEdit(source, QStringLiteral("NOTE_BLOB"), this);
    m_richEdit->setObjectName(QStringLiteral("wwDBRichEdit1"));
    m_richEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_richEdit->SetEditorCaption(QStringLiteral("Edit Application Note Text"));
    m_richEdit->SetPrintJobName(QStringLiteral("PLD Application Notes"));
    m_textLabel->setBuddy(m_richEdit);
    page->addWidget(m_textLabel);
    page->addWidget(m_richEdit, 2);

    auto *boxes = new QHBoxLayout;
    m_businessHeading = new QCheckBox(QStringLiteral("Include Business Heading"), this);
    m_noteHeading = new QCheckBox(QStringLiteral("Include Note Heading"), this);
    // Both boxes start checked, so a print made without touching them includes both headings.
    m_businessHeading->setChecked(true);
    m_noteHeading->setChecked(true);
    boxes->addWidget(m_businessHeading);
    boxes->addWidget(m_noteHeading);
    boxes->addStretch(1);
    page->addLayout(boxes);
}

// Navigator in the middle of the button row, Print before OK.
void TForm_ApplicationNotes::buildBottomPanel(QBoxLayout *page)
{
    // Buttons.Extra finds the Print button by the name given here, so the two "PrintBtn" strings
    // must match.
    AddButtonRow(page,
        {.beforeOk = {{"PrintBtn", QStringLiteral("&Print"), QStringLiteral("Print note")}}, .okIsDefault = true});
    m_print = Buttons.Extra("PrintBtn");
    connect(m_print, &QPushButton::clicked, this, &TForm_ApplicationNotes::PrintBtnClick);
    m_navigator = new DBNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->SetDataSource(DataModule_PLD->wwDataSource_APPLICATION_NOTES);
    // Indexes 2 and 3 depend on the order in which AddButtonRow fills the row; the stretch after
    // the navigator pushes the later buttons away from it.
    Buttons.layout->insertWidget(2, m_navigator);
    Buttons.layout->insertStretch(3);

    // The tab chain follows the screen from top to bottom, then runs left to right along the
    // button row.
    setTabOrder(m_grid, m_richEdit);
    setTabOrder(m_richEdit, m_businessHeading);
    setTabOrder(m_businessHeading, m_noteHeading);
    setTabOrder(m_noteHeading, m_navigator);
    setTabOrder(m_navigator, m_print);
    setTabOrder(m_print, Buttons.BitBtn_Ok);
    setTabOrder(Buttons.BitBtn_Ok, Buttons.CloseBtn);
    setTabOrder(Buttons.CloseBtn, Buttons.HelpBtn);
}

void TForm_ApplicationNotes::FormActivate()
{
    m_grid->setFocus();
    // Status message and navigator buttons are both derived from the main data set's current state
    // each time the screen activates.
    DataModule_PLD->CommonSetStatusMessage(m_status, MainDataSet().State());
    DataModule_PLD->CommonSetNavigatorButtons(m_navigator, MainDataSet().State());
}

bool TForm_ApplicationNotes::TestSelection()
{
    PLD_TRACE("TForm_ApplicationNotes.TestSelection");
    // A positive result counts as something to print; zero or less shows the warning and returns
    // false.
    if (DataModule_PLD->CommonEmptyEvaluation(MainDataSet()) > 0)
        return true;
    ShowWarning(QStringLiteral("No Notes selected for output."));
    return false;
}

void TForm_ApplicationNotes::PrintBtnClick()
{
    PLD_TRACE("TForm_ApplicationNotes.PrintBtnClick");
    // The flags are taken before anything else, then the query is forced, so the selection test
    // sees the data after the force and an empty set stops before the report.
    BusinessHeadingFlag = m_businessHeading->isChecked();
    NoteHeadingFlag = m_noteHeading->isChecked();
    DataModule_PLD->wwQueryForce(MainDataSet());
    if (!TestSelection())
        return;
    CurrentReportCode = ReportCode_ApplicationNotes;
    ReportModule_PLD->Execute();
}
