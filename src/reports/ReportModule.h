#pragma once

#include "platform/report/ReportEngine.h"
#include "reports/ReportOutput.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>

// The routines one document adds to the common ones; any of them may be empty.
struct TReportRoutines
{
    ReportEngine::Hook beforePrint {}; // after DocumentBeforePrint
    ReportEngine::Hook printHeader {}; // after the common page header (the receipt block)
    ReportEngine::Hook print {}; // the body
    ReportEngine::Hook afterPrint {}; // before DocumentAfterPrint
    // Whether the common page header is wanted on this run; empty: always (the notes
    // printout asks its screen).
    std::function<bool()> businessHeading {};
    // The lines the last run printed, cell by cell; the money statements give them, and a
    // ".csv" name for the File destination writes them instead of the document.
    std::function<QList<QStringList>()> tableLines {};
};

// The one report module of the program: owns the report engine (ReportSystem1), answers
// all of its events by CurrentReportCode, and runs a report from the set-up window to the
// preview, printer or file.
class TReportModule_PLD : public QObject
{
    Q_OBJECT
public:
    // Makes itself ReportModule_PLD for its lifetime.
    explicit TReportModule_PLD(QObject *parent = nullptr);
    ~TReportModule_PLD() override;

    // The module starts with the documents of RegisteredReports (reports/ReportTable.h);
    // this adds or replaces one (tests run documents of their own).
    void RegisterReport(int code, TReportRoutines routines);
    bool IsRegistered(int code) const { return m_reports.contains(code); }

    // Produces the document CurrentReportCode names: set-up window (cancel ends the run),
    // generation, then preview, printer or file; ReportOutputState tells which happened.
    // Cancel in the status window ends the run with nothing produced (state 0).
    // A code no document is registered for is refused with an exception.
    void Execute();
    // The document CurrentReportCode names, generated under the status window without the
    // set-up window, for a caller that writes it itself; cancelled when Cancel was pressed.
    ReportDocument Generate();

    ReportEngine &ReportSystem1() { return m_engine; }

    // Project keys (decimal text) the customer receipt prints.
    QStringList SelectedProjectKeys;

    // Engine events.
    void ReportSystem1BeforePrint(ReportEngine &report);
    void ReportSystem1PrintHeader(ReportEngine &report);
    void ReportSystem1Print(ReportEngine &report);
    void ReportSystem1PrintFooter(ReportEngine &report);
    void ReportSystem1AfterPrint(ReportEngine &report);

private:
    ReportSetupChoice ReportSystem1OverrideSetup(const QString &jobTitle);
    void ReportSystem1OverridePreview(const ReportDocument &document, const QString &jobTitle);
    // Runs the engine under the "Report Status" window; Cancel there gives a cancelled document.
    ReportDocument GenerateDocument(const QString &jobTitle);
    void DeliverDocument(const ReportDocument &document, const ReportSetupChoice &choice, const QString &jobTitle);
    TReportRoutines RoutinesOfCurrentReport() const { return m_reports.value(CurrentReportCode()); }
    static int CurrentReportCode();

    ReportEngine m_engine;
    QHash<int, TReportRoutines> m_reports;
};

inline TReportModule_PLD *ReportModule_PLD = nullptr;
