/*
 * Declares the report set-up dialog. It keeps a copy of the printer access and a reference to the
 * caller's QPrinter, which must outlive it. The dialog builds its controls in four groups and
 * records the user's choice in m_choice only when OK is pressed. The choice is then read through
 * choice(), which returns a copy, and Form_PrintNormalSetup points at the live window.
 */
#pragma once

#include "reports/ReportOutput.h"
#include "reports/ReportPrinting.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

// The set-up window of a report run: destination, copies, collate, duplex and the
// printer's own set-up. Creating it resets ReportOutputState; OK records the choice.
class TForm_PrintNormalSetup : public QDialog
{
    Q_OBJECT
public:
    // The printer is held by reference, not copied; its set-up button edits it directly.
    TForm_PrintNormalSetup(const PrinterAccess &access, QPrinter &printer, QWidget *parent = nullptr);
    ~TForm_PrintNormalSetup() override;

    // What OK chose; not accepted after Cancel.
    ReportSetupChoice choice() const { return m_choice; }

    QRadioButton *previewButton() const { return m_preview; }
    QRadioButton *printerButton() const { return m_printerButton; }
    QRadioButton *fileButton() const { return m_file; }
    QLineEdit *fileNameEdit() const { return m_fileName; }
    QPushButton *browseButton() const { return m_browse; }
    QLineEdit *copiesEdit() const { return m_copies; }
    QCheckBox *collateBox() const { return m_collate; }
    QCheckBox *duplexBox() const { return m_duplex; }
    QPushButton *setupButton() const { return m_setup; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *printerNameLabel() const { return m_printerName; }

    // The override stores the choice and sets ReportOutputState before the dialog closes.
    void accept() override;

private:
    QWidget *buildPrinterGroup();
    QWidget *buildDestinationGroup();
    QWidget *buildOptionsGroup();
    QWidget *buildButtons();
    void refreshPrinterName();
    void destinationChanged();
    void browseForFile();
    void printerSetup();

    PrinterAccess m_access;
    // This is not owned. It refers to the printer passed to the constructor.
    QPrinter &m_printer;
    // This holds the default choice until OK replaces it.
    ReportSetupChoice m_choice;
    QLabel *m_printerName = nullptr;
    QRadioButton *m_preview = nullptr;
    QRadioButton *m_printerButton = nullptr;
    QRadioButton *m_file = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_browse = nullptr;
    QLineEdit *m_copies = nullptr;
    QCheckBox *m_collate = nullptr;
    QCheckBox *m_duplex = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_setup = nullptr;
};

// Being inline, this is one pointer shared by every translation unit that includes this header.
// The constructor sets it, and the destructor clears it when it still names that window.
inline TForm_PrintNormalSetup *Form_PrintNormalSetup = nullptr;
