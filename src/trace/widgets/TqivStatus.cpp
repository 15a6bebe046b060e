/*
 * Builds a status bar with a stretching caption and five fixed-width sunken panels: date and time,
 * a memory gauge, and Num, Cap and Ins. A program timer calls Tick every TickMilliseconds. Each
 * tick refreshes the panel texts from the clock, memory and key sources, and resizes panels only
 * while m_layoutMarked is set by a Show setter, a font change or creation. A panel given zero
 * width is hidden, so turning an item off takes effect at the next tick.
 */
#include "trace/widgets/TqivStatus.h"

#include "trace/ProgramTimer.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/MemoryGauge.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

namespace {

// Gauge colours: lime at or above LowMemoryPercent, red below it.
const QColor GaugeLime(0, 255, 0);
const QColor GaugeRed(255, 0, 0);
const QString TwoBlanks = QStringLiteral("  ");

// The program's short date format names months "mm"; Qt spells them "MM".
QString QtShortDateFormat()
{
    // Example: "mm/dd/yyyy" becomes "MM/dd/yyyy"; every lowercase m is replaced, whatever it stood
    // for.
    return QString(ShortDateFormat).replace(QLatin1Char('m'), QLatin1Char('M'));
}

// The locale's long time format without the time zone, which the bar has no room for.
QString LongTimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Removing every 't' drops the zone, and trimming then removes the blank that stood before it.
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

QLabel *NewPanel(QWidget *parent, Qt::Alignment alignment)
{
    auto *panel = new QLabel(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    return panel;
}

} // namespace

TqivStatus::TqivStatus(QWidget *parent)
    : QFrame(parent),
      m_caption(new QLabel(this)),
      m_dateTime(NewPanel(this, Qt::AlignHCenter)),
      m_gauge(new MemoryGauge(this)),
      m_num(AddKeyPanel(QStringLiteral("Num"))),
      m_cap(AddKeyPanel(QStringLiteral("Cap"))),
      m_ins(AddKeyPanel(QStringLiteral("Ins"))),
      m_timer(new TProgramTimer(this)),
      m_clock(&QDateTime::currentDateTime),
      m_memory(&ReadSystemMemory),
      m_keys(&PlatformKeyStates)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFixedHeight(19);
    setFont(QFont(QStringLiteral("Arial"), 8));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_caption, 1);
    for (QWidget *panel : {static_cast<QWidget *>(m_dateTime), static_cast<QWidget *>(m_gauge),
             static_cast<QWidget *>(m_num), static_cast<QWidget *>(m_cap), static_cast<QWidget *>(m_ins)})
        layout->addWidget(panel);

    // Creation sizes every panel as if all of them were shown and marks the layout, so the first
    // tick resizes them to the actual Show settings.
    SizeForCreation();
    // Installs the application-wide Insert watcher on the first call only; later bars reuse it.
    WatchInsertKey();
    connect(m_timer, &TProgramTimer::timeout, this, &TqivStatus::Tick);
    m_timer->start(TickMilliseconds);
}

QString TqivStatus::Caption() const
{
    return m_caption->text();
}

void TqivStatus::SetCaption(const QString &caption)
{
    // The leading blank stays in the label, so Caption returns the text with that blank.
    m_caption->setText(QLatin1Char(' ') + caption);
}

void TqivStatus::SetShowDate(bool on)
{
    m_showDate = on;
    // The widths change only at the next Tick, not here.
    m_layoutMarked = true;
}

void TqivStatus::SetShowTime(bool on)
{
    m_showTime = on;
    m_layoutMarked = true;
}

void TqivStatus::SetShowKeys(bool on)
{
    m_showKeys = on;
    m_layoutMarked = true;
}

void TqivStatus::SetShowResources(bool on)
{
    m_showResources = on;
    m_layoutMarked = true;
}

void TqivStatus::Tick()
{
    UpdateDateTime();
    UpdateGauge();
    UpdateKeys();
    // Cleared only after all three updates, so each of them sees the same mark.
    m_layoutMarked = false;
}

void TqivStatus::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_layoutMarked = true;
    QFrame::changeEvent(event);
}

QLabel *TqivStatus::AddKeyPanel(const QString &name)
{
    QLabel *panel = NewPanel(this, Qt::AlignHCenter);
    panel->setObjectName(name + QStringLiteral("Panel"));
    return panel;
}

void TqivStatus::SetPanelWidth(QWidget *panel, int width)
{
    panel->setFixedWidth(width);
    // A zero width also hides the panel, so it drops out of the layout.
    panel->setVisible(width > 0);
}

int TqivStatus::TextWidth(const QString &text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

QString TqivStatus::DateTimeText() const
{
    const QDateTime now = m_clock();
    const QString date = now.date().toString(QtShortDateFormat());
    const QString time = QLocale().toString(now.time(), LongTimeFormat());
    if (m_showDate && m_showTime)
        return date + QLatin1Char(' ') + time;
    if (m_showDate)
        return date;
    if (m_showTime)
        return time;
    return {};
}

void TqivStatus::UpdateDateTime()
{
    const QString text = DateTimeText();
    m_dateTime->setText(text);
    // The panel's width is the text plus two blanks on each side, measured in the bar's font; an
    // empty text (neither date nor time shown) hides the panel.
    if (m_layoutMarked)
        SetPanelWidth(m_dateTime, text.isEmpty() ? 0 : TextWidth(TwoBlanks + text + TwoBlanks));
}

void TqivStatus::UpdateGauge()
{
    if (m_showResources) {
        const std::optional<TqivMemoryStatus> memory = m_memory();
        // Memory that cannot be read gives -1, which the gauge leaves blank.
        const int percent = memory ? MemoryPercent(*memory) : -1;
        m_gauge->SetValue(percent, percent >= LowMemoryPercent ? GaugeLime : GaugeRed);
    }
    if (m_layoutMarked)
        SetPanelWidth(m_gauge, m_showResources ? TextWidth(QString(20, QLatin1Char(' '))) : 0);
}

void TqivStatus::UpdateKeys()
{
    if (m_showKeys) {
        const TqivKeyStates keys = m_keys();
        // A key that is off leaves its panel empty at the same width instead of hiding it.
        m_num->setText(keys.numLock ? QStringLiteral("  Num  ") : QString());
        m_cap->setText(keys.capsLock ? QStringLiteral("  Cap  ") : QString());
        m_ins->setText(keys.insert ? QStringLiteral("  Ins  ") : QString());
    }
    if (m_layoutMarked) {
        SetPanelWidth(m_num, m_showKeys ? TextWidth(QStringLiteral(" Num ")) : 0);
        SetPanelWidth(m_ins, m_showKeys ? TextWidth(QStringLiteral(" Ins ")) : 0);
        SetPanelWidth(m_cap, m_showKeys ? TextWidth(QStringLiteral(" Cap ")) : 0);
    }
}

void TqivStatus::SizeForCreation()
{
    // The sample text sets the width at creation; the first tick replaces it with the width of the
    // real text.
    SetPanelWidth(m_dateTime, TextWidth(QStringLiteral("  00/00/00 00:00:00 am  ")));
    SetPanelWidth(m_gauge, TextWidth(QString(20, QLatin1Char(' '))));
    SetPanelWidth(m_num, TextWidth(QStringLiteral(" Num ")));
    SetPanelWidth(m_cap, TextWidth(QStringLiteral(" Cap ")));
    SetPanelWidth(m_ins, TextWidth(QStringLiteral(" Ins ")));
    m_layoutMarked = true;
}
