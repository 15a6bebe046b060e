#include "trace/ProgramTimer.h"

#include <QList>

#include <algorithm>

namespace {

bool manualTime = false;
qint64 manualNow = 0;
QList<TProgramTimer *> running; // in manual time

} // namespace

void UseManualProgramTime(bool manual)
{
    manualTime = manual;
    manualNow = 0;
}

bool ManualProgramTime()
{
    return manualTime;
}

TProgramTimer::TProgramTimer(QObject *parent) : QObject(parent)
{
    // A coarse timer may fire up to 5 % early.
    m_real.setTimerType(Qt::PreciseTimer);
    connect(&m_real, &QTimer::timeout, this, &TProgramTimer::fire);
}

TProgramTimer::~TProgramTimer()
{
    running.removeAll(this);
}

void TProgramTimer::start(int milliseconds)
{
    m_interval = milliseconds;
    start();
}

void TProgramTimer::start()
{
    m_active = true;
    if (!manualTime) {
        m_real.setSingleShot(m_singleShot);
        m_real.start(m_interval);
        return;
    }
    m_due = manualNow + m_interval;
    if (!running.contains(this))
        running << this;
}

void TProgramTimer::stop()
{
    m_active = false;
    m_real.stop();
    running.removeAll(this);
}

void TProgramTimer::fire()
{
    if (m_singleShot)
        stop();
    Q_EMIT timeout();
}

void AdvanceProgramTime(int milliseconds)
{
    const qint64 until = manualNow + milliseconds;
    for (;;) {
        TProgramTimer *next = nullptr;
        for (TProgramTimer *timer : running) {
            if (timer->m_due <= until && (!next || timer->m_due < next->m_due))
                next = timer;
        }
        if (!next)
            break;
        manualNow = next->m_due;
        // A repeating timer falls due again one interval on; a zero interval only once.
        next->m_due += std::max(next->m_interval, 1);
        next->fire(); // may delete the timer: it leaves the list then
    }
    manualNow = until;
}
