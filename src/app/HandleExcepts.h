#pragma once

#include <QApplication>
#include <QString>
#include <exception>

// The text of the one error box an unhandled exception produces. traceName is the
// operation on top of the trace stack; screenCode picks the dependent-records wording.
QString HandleExceptsText(const std::exception &e, bool traceShown, const QString &traceName, int screenCode);

// Writes the error lines to the trace, shows the error box and, while the trace window
// is shown, the "HandleExcepts called " box.
void HandleExcepts(const std::exception &e);

// Catches whatever an event handler lets escape and hands it to HandleExcepts.
class PelidorApplication : public QApplication
{
public:
    PelidorApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};
