/*
 * Two scoped helpers: one swaps CurrentScreenCode and restores the old value, the other runs
 * queued undo steps newest first.
 */
#include "screens/ScreenResources.h"

#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

TScreenCodeScope::TScreenCodeScope(int code) : m_previous(CurrentScreenCode)
{
    CurrentScreenCode = code;
}

TScreenCodeScope::~TScreenCodeScope()
{
    CurrentScreenCode = m_previous;
}

void TScreenResources::Release()
{
    while (!m_undo.empty()) {
        // Each step is moved out and popped before it runs, so a step that throws is already off
        // the list and the loop goes on to the next; the failure only becomes a trace line.
        const std::function<void()> undo = std::move(m_undo.back());
        m_undo.pop_back();
        try {
            undo();
        } catch (const std::exception &e) {
            AddLine(QStringLiteral("*** ERROR *** ") + exceptionMessage(e));
        }
    }
}
