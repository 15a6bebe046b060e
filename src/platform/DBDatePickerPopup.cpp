/*
 * A pop-up frame for choosing a date. Prepare sets the allowed range, the year list's start and
 * the page shown; ShowBelow places the frame and shows it. The month list, the year list, the
 * arrows and the calendar's own paging all end in followCalendarPage, which refills the year list,
 * selects the month and enables the arrows for the page the calendar shows. Clicking or activating
 * a day hides the frame and emits datePicked.
 */
#include "platform/DBDatePickerPopup.h"
#include "trace/ProgramClock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

DBDatePickerPopup::DBDatePickerPopup(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    m_previous = new QToolButton(this);
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAutoRaise(true);
    m_previous->setToolTip(tr("Previous month"));
    m_next = new QToolButton(this);
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAutoRaise(true);
    m_next->setToolTip(tr("Next month"));
    m_months = new QComboBox(this);
    for (int month = 1; month <= 12; ++month)
        m_months->addItem(QLocale().standaloneMonthName(month), month);
    m_years = new QComboBox(this);

    m_calendar = new QCalendarWidget(this);
    // The built-in navigation bar is hidden because the header of arrows and lists replaces it.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);

    auto *header = new QHBoxLayout;
    header->addWidget(m_previous);
    header->addWidget(m_months, 1);
    header->addWidget(m_years);
    header->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(header);
    layout->addWidget(m_calendar);

    connect(m_previous, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_months, &QComboBox::activated, this,
        [this] { showPage(m_years->currentData().toInt(), m_months->currentData().toInt()); });
    connect(m_years, &QComboBox::activated, this,
        [this] { showPage(m_years->currentData().toInt(), m_months->currentData().toInt()); });
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &DBDatePickerPopup::followCalendarPage);
    // The frame hides before emitting, so a receiver finds it closed.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        hide();
        emit datePicked(date);
    });
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
        hide();
        emit datePicked(date);
    });
}

void DBDatePickerPopup::Prepare(const QDate &shown, const QDate &minDate, const QDate &maxDate, int yearStart)
{
    m_yearStart = yearStart;
    m_calendar->setDateRange(
        minDate.isValid() ? minDate : QDate(100, 1, 1), maxDate.isValid() ? maxDate : QDate(9999, 12, 31));
    // An invalid shown date opens on the program's today and selects it.
    const QDate page = shown.isValid() ? shown : ProgramToday();
    m_calendar->setSelectedDate(page);
    showPage(page.year(), page.month());
}

void DBDatePickerPopup::ShowBelow(QWidget *anchor)
{
    adjustSize();
    // Starts at the anchor's bottom-left corner in screen coordinates.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen *screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // A frame that would run past the screen's bottom goes above the anchor instead.
        if (at.y() + height() > room.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        // The max keeps the upper bound at least room.left(), so the clamp stays valid when the
        // frame is wider than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

QStringList DBDatePickerPopup::YearItems() const
{
    QStringList items;
    for (int i = 0; i < m_years->count(); ++i)
        items << m_years->itemText(i);
    return items;
}

void DBDatePickerPopup::fillYears(int shownYear)
{
    // With yearStart 2000 and a range from 1990 to 2010, the list offers 2000 to 2010, since the
    // maximum cuts the 25 years short.
    const int first = std::max(m_yearStart, m_calendar->minimumDate().year());
    const int last = std::min(m_yearStart + YearCount - 1, m_calendar->maximumDate().year());
    QList<int> years;
    for (int year = first; year <= last; ++year)
        years << year;
    // A shown year outside that span is still offered: showing 1995 above adds it at the front
    // after sorting.
    if (!years.contains(shownYear)) {
        years << shownYear;
        std::sort(years.begin(), years.end());
    }
    m_years->clear();
    for (int year : std::as_const(years))
        m_years->addItem(QString::number(year), year);
    // The shown year is always in the list, so findData finds it.
    m_years->setCurrentIndex(m_years->findData(shownYear));
}

void DBDatePickerPopup::showPage(int year, int month)
{
    m_calendar->setCurrentPage(year, month);
    // Reads the page back from the calendar rather than trusting the arguments.
    followCalendarPage(m_calendar->yearShown(), m_calendar->monthShown());
}

void DBDatePickerPopup::followCalendarPage(int year, int month)
{
    // Keeps a nested call from running while the lists and arrows are being updated.
    if (m_following)
        return;
    m_following = true;
    fillYears(year);
    m_months->setCurrentIndex(month - 1);
    const QDate first(year, month, 1);
    // Previous is usable only when the month's first day is after the minimum date, and next only
    // when the following month's first day is within the maximum date: with a minimum of
    // 2020-01-15, January 2020 disables previous.
    m_previous->setEnabled(first > m_calendar->minimumDate());
    m_next->setEnabled(first.addMonths(1) <= m_calendar->maximumDate());
    m_following = false;
}

void DBDatePickerPopup::step(int months)
{
    // Steps from the first of the month, so December 2023 plus one is January 2024 whatever day is
    // selected.
    const QDate page = QDate(m_calendar->yearShown(), m_calendar->monthShown(), 1).addMonths(months);
    showPage(page.year(), page.month());
}
