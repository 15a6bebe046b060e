/*
 * Keeps the current operation name apart from the saved ones: Push saves the current name and
 * takes the new one, and Pop brings back the last saved.
 */
#include "trace/CallStack.h"

#include "trace/Exceptions.h"

void TCallStack::Push(const QString &name)
{
    m_saved.append(m_current);
    m_current = name;
}

void TCallStack::Pop()
{
    // Pop on an empty stack leaves an empty current name instead of failing.
    m_current = m_saved.isEmpty() ? QString() : m_saved.takeLast();
}

void TCallStack::Clear()
{
    m_saved.clear();
    m_current.clear();
}

// Each list-style edit throws EHiddenProc, so only Push, Pop and Clear change the stack.
void TCallStack::Add(const QString &) { throw EHiddenProc(); }
void TCallStack::Delete(int) { throw EHiddenProc(); }
void TCallStack::Insert(int, const QString &) { throw EHiddenProc(); }
void TCallStack::Move(int, int) { throw EHiddenProc(); }
void TCallStack::Exchange(int, int) { throw EHiddenProc(); }
void TCallStack::AddStrings(const QStringList &) { throw EHiddenProc(); }
