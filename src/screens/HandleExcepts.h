#pragma once

#include <QString>
#include <exception>

// The general line for a delete the database refuses because other rows depend on the row.
QString GeneralDependentRecordsText();

// The text of the one error box an unhandled exception produces. traceName is the
// operation on top of the trace stack; dependentRecordsText is the open screen's line for
// a refused delete (empty: the general one).
QString HandleExceptsText(
    const std::exception &e, bool traceShown, const QString &traceName, const QString &dependentRecordsText = {});

// Writes the error lines to the trace, shows the error box and, while the trace window
// is shown, the "HandleExcepts called " box. A refused delete is told in the words of
// the screen that is open.
void HandleExcepts(const std::exception &e);
