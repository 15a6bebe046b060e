/*
 * Keeps one process-wide clock: until SetProgramClock receives a valid start, ProgramNow reads the
 * system time; after that it adds the real milliseconds elapsed since that call to the given
 * start.
 */
#include "trace/ProgramClock.h"

#include <QElapsedTimer>

namespace {

struct SetClock
{
    QDateTime start;
    QElapsedTimer running;
};

SetClock &Clock()
{
    static SetClock clock;
    return clock;
}

} // namespace

QDateTime ProgramNow()
{
    const SetClock &clock = Clock();
    if (!clock.start.isValid())
        return QDateTime::currentDateTime();
    return clock.start.addMSecs(clock.running.elapsed());
}

QDate ProgramToday()
{
    return ProgramNow().date();
}

void SetProgramClock(const QDateTime &start)
{
    SetClock &clock = Clock();
    clock.start = start;
    clock.running.start();
}
