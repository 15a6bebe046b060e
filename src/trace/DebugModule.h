#pragma once

#include "trace/CallStack.h"
#include "trace/DebugBox.h"

#include <QObject>
#include <QStringList>

// Owns the name stack and the trace window's state for the whole run.
class TDataModule_Debug : public QObject
{
    Q_OBJECT
public:
    // Shows the trace window when the first argument is "/DEBUG" in any letter case.
    explicit TDataModule_Debug(const QStringList &arguments, QObject *parent = nullptr);
    ~TDataModule_Debug() override;

    void TraceEnter(const QString &name);
    void TraceExit();
    QString CurrentTraceName() const { return m_stack.CurrentName(); }
    void SaveTraceWindow(const QString &fileName) const;

    TCallStack &CallStack() { return m_stack; }
    TqivDebugBox *qivDebugBox1() const { return m_box; }

    static bool DebugRequested(const QStringList &arguments);

private:
    TCallStack m_stack;
    TqivDebugBox *m_box;
};

inline TDataModule_Debug *DataModule_Debug = nullptr;

// Shorthands every unit uses; they do nothing before the debug module exists.
void TraceEnter(const QString &name);
void TraceExit();
void AddLine(const QString &text);
bool TraceWindowShown();
QString CurrentTraceName();

// Enters on construction and exits on a normal return only: an operation left by an
// exception keeps its name on top of the stack for the error handler to report.
class TraceScope
{
public:
    explicit TraceScope(const QString &name);
    ~TraceScope();
    TraceScope(const TraceScope &) = delete;
    TraceScope &operator=(const TraceScope &) = delete;

private:
    int m_uncaught;
};

#define PLD_TRACE_CAT2(a, b) a##b
#define PLD_TRACE_CAT(a, b) PLD_TRACE_CAT2(a, b)
#define PLD_TRACE(name) const TraceScope PLD_TRACE_CAT(pldTrace_, __LINE__)(QStringLiteral(name))
