/*
 * A calendar dialog in which a month list and a year box choose the page of a QCalendarWidget.
 * followCalendar keeps both in step when the page changes from the grid. The selected date starts
 * at ProgramToday. OK accepts, Close rejects and Help opens the calendar help page.
 */
#include "utility/CalendarDlg.h"

#include "screens/HelpWindow.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Index 0 is January, so a month number is the index plus one.
const QStringList MonthNames {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
    QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"),
    QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"),
    QStringLiteral("December")};
}

TCalendarDlg::TCalendarDlg(QWidget *parent) : QDialog(parent)
{
    PLD_TRACE("TCalendarDlg.FormCreate");
    setObjectName(QStringLiteral("CalendarDlg"));
    setWindowTitle(QStringLiteral("Calendar"));

    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("ComboBox1"));
    m_month->setToolTip(QStringLiteral("Month"));
    m_month->addItems(MonthNames);
    m_month->setMaxVisibleItems(12);
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("SpinEdit1"));
    m_year->setToolTip(QStringLiteral("Year"));
    // The year box and the calendar's date range share FirstYear and LastYear, so the box cannot
    // choose a page the calendar refuses.
    m_year->setRange(FirstYear, LastYear);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar1"));
    m_calendar->setToolTip(QStringLiteral("Week and day"));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    // The calendar's own navigation bar is hidden; the month list and the year box take its place.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(QDate(FirstYear, 1, 1), QDate(LastYear, 12, 31));
    m_calendar->setSelectedDate(ProgramToday());

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setAutoDefault(false);
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelp(QStringLiteral("calendar"), this); });

    auto *pickers = new QHBoxLayout;
    pickers->addWidget(m_month, 1);
    pickers->addWidget(m_year);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    buttons->addWidget(m_help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pickers);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);
    // The dialog is fixed at the size its layout asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The first sync runs before the handlers are connected, so it only sets the two controls.
    followCalendar(m_calendar->yearShown(), m_calendar->monthShown());
    connect(m_month, &QComboBox::currentIndexChanged, this, &TCalendarDlg::ComboBox1Change);
    connect(m_year, &QSpinBox::valueChanged, this, &TCalendarDlg::SpinEdit1Change);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &TCalendarDlg::followCalendar);
}

int TCalendarDlg::DaysShown() const
{
    // The length of the month on show, e.g. 29 for February 2024.
    return QDate(m_calendar->yearShown(), m_calendar->monthShown(), 1).daysInMonth();
}

void TCalendarDlg::ComboBox1Change(int index)
{
    PLD_TRACE("TCalendarDlg.ComboBox1Change");
    // The page changes month and keeps the year on show.
    m_calendar->setCurrentPage(m_calendar->yearShown(), index + 1);
}

void TCalendarDlg::SpinEdit1Change(int year)
{
    PLD_TRACE("TCalendarDlg.SpinEdit1Change");
    m_calendar->setCurrentPage(year, m_calendar->monthShown());
}

// Keyboard paging in the grid moves the month list and the year box along.
void TCalendarDlg::followCalendar(int year, int month)
{
    // The blockers keep the two setters from calling ComboBox1Change and SpinEdit1Change, which
    // would set the page once more.
    const QSignalBlocker blockMonth(m_month);
    const QSignalBlocker blockYear(m_year);
    m_month->setCurrentIndex(month - 1);
    m_year->setValue(year);
}
