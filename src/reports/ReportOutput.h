#pragma once

#include <QString>

class ReportDocument;

// What the user chose in the set-up window.
struct ReportSetupChoice
{
    enum Destination { Preview, Printer, File };
    bool accepted = false; // false: the user cancelled
    Destination destination = Preview;
    QString fileName; // with File: the PDF to write
    int copies = 1;
    bool collate = false;
    bool duplex = false;
};

// The windows and devices a report run ends in: the set-up window, the preview, the
// printer and a PDF file. The report module drives a run through this interface; the
// real one shows TForm_PrintNormalSetup and TForm_Preview, tests install a scripted one.
// Each call that can reach the printer keeps ReportOutputState (reports/ReportState.h)
// as its rules say.
class IReportOutput
{
public:
    virtual ~IReportOutput() = default;
    // Shows the set-up window; sets ReportOutputState to 0 when it is created.
    virtual ReportSetupChoice Setup(const QString &jobTitle) = 0;
    // Shows the document in the preview window until the user closes it.
    virtual void Preview(const ReportDocument &document, const QString &jobTitle) = 0;
    // Sends the whole document to the printer chosen in the set-up window.
    virtual void Print(const ReportDocument &document, const ReportSetupChoice &choice, const QString &jobTitle) = 0;
    // Writes the document as a PDF.
    virtual void WriteFile(const ReportDocument &document, const QString &fileName) = 0;
};

IReportOutput &ReportOutput();
// Installs an output (the windows at start, a scripted one in tests); returns the old one.
IReportOutput *SetReportOutput(IReportOutput *output);
