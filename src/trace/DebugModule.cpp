#include "trace/DebugModule.h"

#include "trace/FailedOperation.h"

#include "trace/ProgramValues.h"

#include <exception>

TDataModule_Debug::TDataModule_Debug(const QStringList &arguments, QObject *parent)
    : QObject(parent), m_box(new TqivDebugBox(this))
{
    m_box->setObjectName(QStringLiteral("qivDebugBox1"));
    if (DebugRequested(arguments))
        m_box->SetVisible(true);
}

TDataModule_Debug::~TDataModule_Debug()
{
    m_box->SetVisible(false);
    if (DataModule_Debug == this)
        DataModule_Debug = nullptr;
}

bool TDataModule_Debug::DebugRequested(const QStringList &arguments)
{
    // arguments[0] is the program itself.
    return arguments.size() > 1 && arguments.at(1).toUpper() == QLatin1String("/DEBUG");
}

void TDataModule_Debug::TraceEnter(const QString &name)
{
    m_stack.Push(name);
    m_box->AddLine(QStringLiteral("BEGIN  ") + name);
}

void TDataModule_Debug::TraceExit()
{
    m_box->AddLine(QStringLiteral("END    ") + m_stack.CurrentName());
    m_stack.Pop();
}

void TDataModule_Debug::SaveTraceWindow(const QString &fileName) const
{
    if (m_box->Visible())
        m_box->SaveLines(ProgramTempPath + fileName);
}

namespace {

// The operations really running, innermost last, beside the name stack (which keeps the
// names of those that failed).
QStringList &runningNames()
{
    static QStringList names;
    return names;
}

// The innermost operation the latest exception left, until the program goes on.
QString &failedName()
{
    static QString name;
    return name;
}

} // namespace

void TraceEnter(const QString &name)
{
    if (std::uncaught_exceptions() == 0)
        failedName().clear();
    runningNames().append(name);
    if (DataModule_Debug)
        DataModule_Debug->TraceEnter(name);
}

void TraceExit()
{
    if (!runningNames().isEmpty())
        runningNames().removeLast();
    if (DataModule_Debug)
        DataModule_Debug->TraceExit();
}

QString FailedOperationName()
{
    if (!failedName().isEmpty())
        return failedName();
    return runningNames().isEmpty() ? QString() : runningNames().last();
}

void AddLine(const QString &text)
{
    if (DataModule_Debug)
        DataModule_Debug->qivDebugBox1()->AddLine(text);
}

bool TraceWindowShown()
{
    return DataModule_Debug && DataModule_Debug->qivDebugBox1()->Visible();
}

QString CurrentTraceName()
{
    return DataModule_Debug ? DataModule_Debug->CurrentTraceName() : QString();
}

TraceScope::TraceScope(const QString &name) : m_uncaught(std::uncaught_exceptions())
{
    TraceEnter(name);
}

TraceScope::~TraceScope()
{
    if (std::uncaught_exceptions() == m_uncaught) {
        TraceExit();
        return;
    }
    // Left by an exception: its name stays on the stack for the handler, and no END line.
    if (runningNames().isEmpty())
        return;
    if (failedName().isEmpty())
        failedName() = runningNames().last();
    runningNames().removeLast();
}
