#pragma once

#include "data/ControlInterfaces.h"
#include "trace/widgets/KeyStates.h"
#include "trace/widgets/SystemMemory.h"

#include <QDateTime>
#include <QFrame>
#include <functional>
#include <optional>

class QLabel;
class TProgramTimer;
class MemoryGauge;

// The status bar every screen carries: a caption panel filling the free width, then the
// date and time, a free-memory gauge and the Num, Cap and Ins indicators. A timer ticks
// every 500 ms; panel widths are measured again on the tick after a Show flag or the
// font changed. Clock, memory and key sources can be replaced, which the tests use.
class TqivStatus : public QFrame, public IStatusCaption
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ShowDate READ ShowDate WRITE SetShowDate)
    Q_PROPERTY(bool ShowTime READ ShowTime WRITE SetShowTime)
    Q_PROPERTY(bool ShowKeys READ ShowKeys WRITE SetShowKeys)
    Q_PROPERTY(bool ShowResources READ ShowResources WRITE SetShowResources)
public:
    using ClockSource = std::function<QDateTime()>;
    using MemorySource = std::function<std::optional<TqivMemoryStatus>()>;
    using KeySource = std::function<TqivKeyStates()>;

    static constexpr int TickMilliseconds = 500;
    static constexpr int LowMemoryPercent = 20;

    explicit TqivStatus(QWidget *parent = nullptr);

    // Setting shows a blank and the text; reading gives the panel's text as shown.
    QString Caption() const override;
    void SetCaption(const QString &caption) override;

    bool ShowDate() const { return m_showDate; }
    void SetShowDate(bool on);
    bool ShowTime() const { return m_showTime; }
    void SetShowTime(bool on);
    bool ShowKeys() const { return m_showKeys; }
    void SetShowKeys(bool on);
    bool ShowResources() const { return m_showResources; }
    void SetShowResources(bool on);

    void SetClock(ClockSource clock) { m_clock = std::move(clock); }
    void SetMemorySource(MemorySource source) { m_memory = std::move(source); }
    void SetKeySource(KeySource source) { m_keys = std::move(source); }

    // One timer step; public so the bar can be brought up to date at once.
    void Tick();

    QLabel *CaptionPanel() const { return m_caption; }
    QLabel *DateTimePanel() const { return m_dateTime; }
    MemoryGauge *Gauge() const { return m_gauge; }
    QLabel *NumPanel() const { return m_num; }
    QLabel *CapPanel() const { return m_cap; }
    QLabel *InsPanel() const { return m_ins; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *AddKeyPanel(const QString &name);
    void SetPanelWidth(QWidget *panel, int width);
    int TextWidth(const QString &text) const;
    QString DateTimeText() const;
    void UpdateDateTime();
    void UpdateGauge();
    void UpdateKeys();
    void SizeForCreation();

    QLabel *m_caption;
    QLabel *m_dateTime;
    MemoryGauge *m_gauge;
    QLabel *m_num;
    QLabel *m_cap;
    QLabel *m_ins;
    TProgramTimer *m_timer;
    ClockSource m_clock;
    MemorySource m_memory;
    KeySource m_keys;
    bool m_showDate = true;
    bool m_showTime = true;
    bool m_showKeys = true;
    bool m_showResources = true;
    bool m_layoutMarked = true;
};
