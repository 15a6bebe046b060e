/*
 * Turns an exception caught on a screen into an error window. HandleExcepts ignores aborts and
 * writes the error to the trace. It then shows the text that HandleExceptsText builds from the
 * exception, the failed operation's name and the current screen's dependent-records text.
 */
#include "screens/HandleExcepts.h"

#include "data/DatabaseError.h"
#include "data/Dialogs.h"
#include "screens/ScreenDialog.h"
#include "trace/Abort.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/FailedOperation.h"

QString GeneralDependentRecordsText()
{
    return QStringLiteral("Cannot alter because other records are dependent on the original key value");
}

QString HandleExceptsText(
    const std::exception &e, bool traceShown, const QString &traceName, const QString &dependentRecordsText)
{
    // The operation name leads the message only while the trace window is shown. A database error
    // with no entry, or with an unlisted code, gets the name in every case.
    const QString prefix = traceShown ? traceName + QLatin1Char('\n') : QString();
    const QString message = exceptionMessage(e);
    const auto *dbError = dynamic_cast<const EDatabaseError *>(&e);
    if (!dbError)
        return prefix + message;
    if (!dbError->hasErrorEntry())
        return traceName + QLatin1Char('\n') + message;
    switch (dbError->nativeCode()) {
    case EDatabaseError::UniqueViolation:
        // Example: with the trace hidden, a unique-key failure shows just "Duplicate key value".
        return prefix + QStringLiteral("Duplicate key value");
    case EDatabaseError::ReferenceViolation:
        // A reference failure uses the screen's own text when it has one, and otherwise the
        // general text.
        return prefix + (dependentRecordsText.isEmpty() ? GeneralDependentRecordsText() : dependentRecordsText);
    default:
        // An unlisted native code is appended after the message, following a space.
        return traceName + QLatin1Char('\n') + message + QLatin1Char(' ') + QString::number(dbError->nativeCode());
    }
}

void HandleExcepts(const std::exception &e)
{
    if (dynamic_cast<const EAbort *>(&e))
        return;
    const QString error = QStringLiteral("*** ERROR *** ");
    AddLine(error);
    AddLine(error + exceptionMessage(e));
    AddLine(error);
    const TScreenDialog *screen = TScreenDialog::Current();
    // With no current screen, the empty text falls back to the general dependent-records message.
    const QString dependent = screen ? screen->Description().dependentRecordsText : QString();
    ShowError(HandleExceptsText(e, TraceWindowShown(), FailedOperationName(), dependent));
    if (TraceWindowShown())
        ShowInformation(QStringLiteral("HandleExcepts called "));
}
