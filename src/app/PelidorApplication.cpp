/*
 * Passes every event on to QApplication::notify; an exception that escapes is reported through
 * HandleExcepts, and that event then returns false.
 */
#include "app/PelidorApplication.h"

#include "screens/HandleExcepts.h"
#include "trace/Exceptions.h"

bool PelidorApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        HandleExcepts(e);
    } catch (...) {
        HandleExcepts(EPelidor(QStringLiteral("Unknown error")));
    }
    return false;
}
