#pragma once

#include <QObject>
#include <QTimer>

// A timer of the program (the splash's four seconds, the status bar's tick). It runs on
// real time, unless manual time is on: then it fires only when a test moves the time
// on with AdvanceProgramTime, so nothing has to wait real seconds.
class TProgramTimer : public QObject
{
    Q_OBJECT
public:
    explicit TProgramTimer(QObject *parent = nullptr);
    ~TProgramTimer() override;

    void setInterval(int milliseconds) { m_interval = milliseconds; }
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    void start();
    void start(int milliseconds);
    void stop();
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void timeout();

private:
    friend void AdvanceProgramTime(int milliseconds);
    void fire();

    QTimer m_real;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_due = 0; // in manual time
};

// Manual time for tests: from now on timers started fire only as the time is advanced.
void UseManualProgramTime(bool manual);
bool ManualProgramTime();
// Moves manual time on, firing every timer that falls due on the way, in order.
void AdvanceProgramTime(int milliseconds);
