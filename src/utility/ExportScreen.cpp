/*
 * Builds the Export screen and runs the export from it. The constructor lays out the type buttons,
 * the file row, the Keep commas box, the progress label and the button row, then restores the last
 * choices and the window position; the destructor stores them again. Choosing a type fills the
 * file field with that type's default name. &Begin hands the type, the file name and the field
 * form to WriteExportFile over the program's database, and passes any exception to the common
 * handler.
 */
#include "utility/ExportScreen.h"

#include "data/Connection.h"
#include "data/Dialogs.h"
#include "data/ValueRoutines.h"
#include "platform/WindowPositionKeeper.h"
#include "screens/HandleExcepts.h"
#include "trace/DebugModule.h"
#include "trace/ScreenCodes.h"
#include "trace/widgets/TqivStatus.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

TForm_Export *Form_Export = nullptr;

namespace {

constexpr int FormWidth = 680;
constexpr int FormHeight = 458;
const QString KeeperName = QStringLiteral("Form_Export");
// Keys of the choices stored under the screen's keeper name, read by restoreChoices and written by
// saveChoices.
const QString TypeKey = QStringLiteral("ExportType");
const QString FileNameKey = QStringLiteral("ExportFileName");
const QString KeepCommasKey = QStringLiteral("KeepCommas");

const TScreenDescription &ExportScreen()
{
    static const TScreenDescription d {.code = ScreenCode_Export,
        .name = QStringLiteral("TForm_Export"),
        .title = QStringLiteral("Export"),
        .helpContext = 1100,
        .helpPage = QStringLiteral("export")};
    return d;
}

} // namespace

TForm_Export::TForm_Export(QWidget *parent) : TScreenDialog(ExportScreen(), parent), m_pointer(Form_Export, this)
{
    PLD_TRACE("TForm_Export.FormCreate");
    // A title bar alone: the customized hint drops the system menu and the minimize, maximize and
    // close buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *page = new QVBoxLayout(this);
    addTypeGroup(page);
    page->addSpacing(12);
    addFileRow(page);
    CheckBox_KeepCommas = new QCheckBox(QStringLiteral("Keep commas (quoted fields)"), this);
    CheckBox_KeepCommas->setObjectName(QStringLiteral("CheckBox_KeepCommas"));
    CheckBox_KeepCommas->setToolTip(QStringLiteral("Quote every field and keep the commas, for spreadsheets"));
    page->addWidget(CheckBox_KeepCommas);
    page->addStretch();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("color: navy;"));
    page->addWidget(Label1);
    page->addStretch();
    AddButtonRow(
        page, {.beforeOk = {{"BitBtn_Begin", QStringLiteral("&Begin"), QStringLiteral("Start export process")}}});
    BitBtn_Begin = Buttons.Extra("BitBtn_Begin");
    Buttons.BitBtn_Ok->hide(); // "&Begin" writes the file and leaves the screen open
    Buttons.HelpBtn->setProperty("helpContext", ExportScreen().helpContext);
    connect(BitBtn_Begin, &QPushButton::clicked, this, &TForm_Export::BitBtn_BeginClick);
    qivStatus1 = AddStatusBar(page);
    // Runs after every widget exists, since it sets the type buttons, the file field and the check
    // box.
    restoreChoices();
    WindowPositionKeeper::Restore(this, KeeperName);
    // Last, so the screen keeps 680 by 458 whatever size the restored geometry carried.
    setFixedSize(FormWidth, FormHeight);
}

TForm_Export::~TForm_Export()
{
    // Stored when the screen object is destroyed, so the next screen opens with them.
    saveChoices();
    WindowPositionKeeper::Save(this, KeeperName);
}

void TForm_Export::addTypeGroup(QBoxLayout *page)
{
    RadioGroup_ExportType = new QGroupBox(QStringLiteral("Export Type"), this);
    RadioGroup_ExportType->setObjectName(QStringLiteral("RadioGroup_ExportType"));
    auto *column = new QVBoxLayout(RadioGroup_ExportType);
    m_types = new QButtonGroup(this);
    int index = 0;
    for (const QString &caption : {QStringLiteral("Customer"), QStringLiteral("Expense"), QStringLiteral("Income")}) {
        auto *button = new QRadioButton(caption, RadioGroup_ExportType);
        // Ids 0, 1 and 2 equal the TExportType values, which lets ExportType cast the checked id
        // directly.
        m_types->addButton(button, index++);
        column->addWidget(button);
    }
    m_types->button(0)->setChecked(true);
    // Only the user's click replaces the file name, not the type restored at start.
    connect(m_types, &QButtonGroup::idClicked, this, &TForm_Export::RadioGroup_ExportTypeClick);
    page->addWidget(RadioGroup_ExportType);
}

void TForm_Export::addFileRow(QBoxLayout *page)
{
    auto *label = new QLabel(QStringLiteral("Export File Name"), this);
    page->addWidget(label);
    auto *row = new QHBoxLayout;
    Edit_ExportFileName = new QLineEdit(this);
    Edit_ExportFileName->setObjectName(QStringLiteral("Edit_ExportFileName"));
    label->setBuddy(Edit_ExportFileName);
    row->addWidget(Edit_ExportFileName);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Choose the export file"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_Export::SpeedButton1Click);
    row->addWidget(SpeedButton1);
    page->addLayout(row);
}

void TForm_Export::restoreChoices()
{
    const int type = WindowPositionKeeper::Value(KeeperName, TypeKey, 0).toInt();
    // An id with no button, such as a stored 5, leaves Customer checked from addTypeGroup.
    if (QAbstractButton *button = m_types->button(type))
        button->setChecked(true);
    // No stored name gives an empty field, which FormActivate then fills with the type's default.
    Edit_ExportFileName->setText(WindowPositionKeeper::Value(KeeperName, FileNameKey).toString());
    CheckBox_KeepCommas->setChecked(WindowPositionKeeper::Value(KeeperName, KeepCommasKey, false).toBool());
}

void TForm_Export::saveChoices() const
{
    // One button is always checked, since the group is exclusive and Customer starts checked, so
    // the id is 0 to 2.
    WindowPositionKeeper::SetValue(KeeperName, TypeKey, m_types->checkedId());
    WindowPositionKeeper::SetValue(KeeperName, FileNameKey, Edit_ExportFileName->text());
    WindowPositionKeeper::SetValue(KeeperName, KeepCommasKey, CheckBox_KeepCommas->isChecked());
}

TExportType TForm_Export::ExportType() const
{
    return TExportType(m_types->checkedId());
}

void TForm_Export::SetExportType(TExportType type)
{
    // click() emits idClicked, so the file field is also reset to the new type's default name.
    m_types->button(int(type))->click();
}

void TForm_Export::FormActivate()
{
    // Only an empty field gets the default, so a typed or restored name survives each activation.
    if (Edit_ExportFileName->text().isEmpty())
        RadioGroup_ExportTypeClick();
}

void TForm_Export::RadioGroup_ExportTypeClick()
{
    PLD_TRACE("TForm_Export.RadioGroup_ExportTypeClick");
    // Shown with native separators; beginExport turns them back before writing.
    Edit_ExportFileName->setText(QDir::toNativeSeparators(DefaultExportFileName(ExportType())));
}

void TForm_Export::SpeedButton1Click()
{
    PLD_TRACE("TForm_Export.SpeedButton1Click");
    QString chosen = Dialogs().saveFile(QStringLiteral("Export File Name..."), Edit_ExportFileName->text(),
        QStringLiteral("Comma Seperated Values (*.csv)"));
    // An empty answer leaves the field as it was.
    if (chosen.isEmpty())
        return;
    // A name without an extension gets .csv: Expense becomes Expense.csv, while report.txt stays
    // as chosen.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".csv");
    Edit_ExportFileName->setText(QDir::toNativeSeparators(chosen));
}

void TForm_Export::BitBtn_BeginClick()
{
    try {
        beginExport();
    } catch (const std::exception &e) {
        HandleExcepts(e);
    }
}

// The trace names of a failed export stay on the stack for the error handler.
void TForm_Export::beginExport()
{
    const TraceScope trace(TraceName(QStringLiteral("BitBtn_BeginClick")));
    BitBtn_Begin->setEnabled(false);
    Label1->setText(QStringLiteral("Please wait for information to be written to the export file..."));
    // The guard clears the label and enables the button again both on return and on a thrown
    // exception.
    const auto reset = qScopeGuard([this] {
        Label1->clear();
        BitBtn_Begin->setEnabled(true);
    });
    // Lets the label and the disabled button paint before the export holds the event loop.
    QApplication::processEvents();
    const QString fileName = TrimToWidth(Edit_ExportFileName->text(), 255);
    // An empty name writes nothing and shows no message.
    if (!fileName.isEmpty())
        CSV(ExportType(), QDir::fromNativeSeparators(fileName));
}

void TForm_Export::CSV(TExportType type, const QString &fileName)
{
    const TraceScope trace(TraceName(QStringLiteral("CSV")));
    WriteExportFile(
        PldDatabase(), type, fileName, CheckBox_KeepCommas->isChecked() ? TExportFields::Quoted : TExportFields::Plain);
}
