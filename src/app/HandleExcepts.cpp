/*
 * Turns an exception that escapes event handling into trace lines and one error box, choosing the
 * box text by the exception's kind and its database error code.
 */
#include "app/HandleExcepts.h"

#include "data/DatabaseError.h"
#include "data/Dialogs.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

namespace {

QString dependentRecordsText(int screenCode)
{
    if (screenCode == 2000)
        return QStringLiteral("Cannot delete because there are projects for this customer.");
    if (screenCode == 4000)
        return QStringLiteral("Cannot delete because there are supplies or invoices for this vendor.");
    return QStringLiteral("Cannot alter because other records are dependent on the original key value");
}

} // namespace

QString HandleExceptsText(const std::exception &e, bool traceShown, const QString &traceName, int screenCode)
{
    // The trace name heads the text only while the trace window is shown. A database error without
    // an entry, or with an unlisted code, always gets the trace name.
    const QString prefix = traceShown ? traceName + QLatin1Char('\n') : QString();
    const QString message = exceptionMessage(e);
    const auto *dbError = dynamic_cast<const EDatabaseError *>(&e);
    if (!dbError)
        return prefix + message;
    if (!dbError->hasErrorEntry())
        return traceName + QLatin1Char('\n') + message;
    switch (dbError->nativeCode()) {
    case EDatabaseError::UniqueViolation:
        return prefix + QStringLiteral("Duplicate key value");
    case EDatabaseError::ReferenceViolation:
        return prefix + dependentRecordsText(screenCode);
    default:
        // For an unlisted code, traceName X, message M and code 7 give "X", a line break, then "M
        // 7".
        return traceName + QLatin1Char('\n') + message + QLatin1Char(' ') + QString::number(dbError->nativeCode());
    }
}

void HandleExcepts(const std::exception &e)
{
    const QString error = QStringLiteral("*** ERROR *** ");
    AddLine(error);
    AddLine(error + exceptionMessage(e));
    AddLine(error);
    ShowError(HandleExceptsText(e, TraceWindowShown(), CurrentTraceName(), CurrentScreenCode));
    if (TraceWindowShown())
        ShowInformation(QStringLiteral("HandleExcepts called "));
}

bool PelidorApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        HandleExcepts(e);
    } catch (...) {
        // Anything not derived from std::exception becomes an "Unknown error", so the same box and
        // trace lines appear.
        HandleExcepts(EPelidor(QStringLiteral("Unknown error")));
    }
    return false;
}
