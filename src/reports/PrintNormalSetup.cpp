/*
 * Builds the report set-up dialog: a printer group, a destination group, an options group and a
 * button row, stacked in a fixed-size layout. Creating it registers Form_PrintNormalSetup, sets
 * ReportOutputState to 0 and starts with Preview chosen. The file name and browse button are
 * enabled only while File is chosen. The printer's own set-up edits the caller's QPrinter in
 * place. OK fills a fresh ReportSetupChoice from the controls and sets ReportOutputState to 2 for
 * the printer or 3 for a file; Preview leaves it unchanged.
 */
#include "reports/PrintNormalSetup.h"

#include "data/Dialogs.h"
#include "reports/ReportState.h"
#include "trace/DebugModule.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_PrintNormalSetup::TForm_PrintNormalSetup(const PrinterAccess &access, QPrinter &printer, QWidget *parent)
    : QDialog(parent), m_access(access), m_printer(printer)
{
    PLD_TRACE("TForm_PrintNormalSetup.FormCreate");
    // The global points at this window until its destructor runs.
    Form_PrintNormalSetup = this;
    ReportOutputState = 0;
    setWindowTitle(QStringLiteral("Report Setup"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildPrinterGroup());
    layout->addWidget(buildDestinationGroup());
    layout->addWidget(buildOptionsGroup());
    layout->addWidget(buildButtons());
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The toggled signals are already connected here, so checking Preview updates the file
    // controls.
    m_preview->setChecked(true);
    destinationChanged();
    refreshPrinterName();
}

TForm_PrintNormalSetup::~TForm_PrintNormalSetup()
{
    // The pointer is cleared only if it still names this window, so a newer window's registration
    // survives.
    if (Form_PrintNormalSetup == this)
        Form_PrintNormalSetup = nullptr;
}

QWidget *TForm_PrintNormalSetup::buildPrinterGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Selected Printer"), this);
    auto *layout = new QHBoxLayout(group);
    m_printerName = new QLabel(group);
    m_printerName->setMinimumWidth(260);
    layout->addWidget(m_printerName, 1);
    m_setup = new QPushButton(QStringLiteral("&Setup"), group);
    connect(m_setup, &QPushButton::clicked, this, &TForm_PrintNormalSetup::printerSetup);
    layout->addWidget(m_setup);
    return group;
}

QWidget *TForm_PrintNormalSetup::buildDestinationGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Document Destination"), this);
    auto *layout = new QVBoxLayout(group);
    m_preview = new QRadioButton(QStringLiteral("Pre&view"), group);
    m_printerButton = new QRadioButton(QStringLiteral("&Printer"), group);
    m_file = new QRadioButton(QStringLiteral("&File"), group);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    m_fileName = new QLineEdit(group);
    fileRow->addWidget(m_fileName, 1);
    m_browse = new QPushButton(QStringLiteral("..."), group);
    m_browse->setToolTip(QStringLiteral("Browse for the output file"));
    // Without auto-default, Enter in the dialog goes to OK, the default button, and not to browse.
    m_browse->setAutoDefault(false);
    fileRow->addWidget(m_browse);
    layout->addWidget(m_preview);
    layout->addWidget(m_printerButton);
    layout->addLayout(fileRow);
    // All three buttons are connected because a toggle fires on both the button turned off and the
    // one turned on. destinationChanged reads only the File button's state.
    for (QRadioButton *button : {m_preview, m_printerButton, m_file})
        connect(button, &QRadioButton::toggled, this, &TForm_PrintNormalSetup::destinationChanged);
    connect(m_browse, &QPushButton::clicked, this, &TForm_PrintNormalSetup::browseForFile);
    return group;
}

QWidget *TForm_PrintNormalSetup::buildOptionsGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Options"), this);
    auto *layout = new QHBoxLayout(group);
    auto *copiesLabel = new QLabel(QStringLiteral("&Copies"), group);
    // Every run starts with one copy: the window is created anew each time.
    m_copies = new QLineEdit(QStringLiteral("1"), group);
    m_copies->setMaximumWidth(60);
    copiesLabel->setBuddy(m_copies);
    m_collate = new QCheckBox(QStringLiteral("C&ollate"), group);
    m_duplex = new QCheckBox(QStringLiteral("&Duplex"), group);
    layout->addWidget(copiesLabel);
    layout->addWidget(m_copies);
    layout->addSpacing(12);
    layout->addWidget(m_collate);
    layout->addWidget(m_duplex);
    layout->addStretch(1);
    return group;
}

QWidget *TForm_PrintNormalSetup::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The clear button exists only when the trace window is shown and the debug module exists.
    if (TraceWindowShown() && DataModule_Debug) {
        auto *clear = new QPushButton(QStringLiteral("Clear Debug Window"), row);
        clear->setAutoDefault(false);
        // The lambda reads DataModule_Debug when clicked, not when built.
        connect(clear, &QPushButton::clicked, this, [] { DataModule_Debug->qivDebugBox1()->ClearLines(); });
        layout->addWidget(clear);
    }
    layout->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("&OK   "), row);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), row);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TForm_PrintNormalSetup::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TForm_PrintNormalSetup::reject);
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    return row;
}

void TForm_PrintNormalSetup::refreshPrinterName()
{
    // With no installed printers, the label shows "(none)" and Setup is disabled, whatever name
    // m_printer holds.
    const bool havePrinter = !m_access.installedPrinters().isEmpty();
    const QString name = havePrinter ? m_printer.printerName() : QString();
    m_printerName->setText(name.isEmpty() ? QStringLiteral("(none)") : name);
    m_setup->setEnabled(havePrinter);
}

void TForm_PrintNormalSetup::destinationChanged()
{
    const bool toFile = m_file->isChecked();
    m_fileName->setEnabled(toFile);
    m_browse->setEnabled(toFile);
}

void TForm_PrintNormalSetup::browseForFile()
{
    const QString chosen
        = Dialogs().saveFile(QStringLiteral("Save As"), m_fileName->text(), QStringLiteral("All Files (*.*)"));
    // An empty result from the dialog keeps the name already typed.
    if (!chosen.isEmpty())
        m_fileName->setText(chosen);
}

void TForm_PrintNormalSetup::printerSetup()
{
    // The dialog edits the caller's printer through the stored reference, so changes outlast this
    // window. The label is refreshed whatever exec returns.
    QPrintDialog dialog(&m_printer, this);
    dialog.exec();
    refreshPrinterName();
}

void TForm_PrintNormalSetup::accept()
{
    PLD_TRACE("TForm_PrintNormalSetup.OKBtnClick");
    // Starting from a default choice keeps values from an earlier OK out of this one.
    m_choice = ReportSetupChoice();
    m_choice.accepted = true;
    if (m_printerButton->isChecked()) {
        m_choice.destination = ReportSetupChoice::Printer;
        ReportOutputState = 2;
    } else if (m_preview->isChecked()) {
        m_choice.destination = ReportSetupChoice::Preview;
    } else {
        m_choice.destination = ReportSetupChoice::File;
        // The file name is taken as typed, possibly empty; it is read only for the File
        // destination.
        m_choice.fileName = m_fileName->text();
        ReportOutputState = 3;
    }
    bool valid = false;
    // Surrounding spaces are trimmed, so " 3 " gives 3. A text like "abc" fails toInt and keeps
    // the default.
    const int copies = m_copies->text().trimmed().toInt(&valid);
    // Zero or fewer copies would print nothing; such an entry keeps the one copy.
    if (valid && copies > 0)
        m_choice.copies = copies;
    m_choice.collate = m_collate->isChecked();
    m_choice.duplex = m_duplex->isChecked();
    // The choice is complete before the base accept closes the dialog as Accepted.
    QDialog::accept();
}
