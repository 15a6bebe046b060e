#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QComboBox;
class QToolButton;

// The calendar a date picker drops down: a month list, a year list starting at the year
// the screen chose, arrows for the month before and after, and the month's days. Clicking
// a day (or Enter) picks it; Escape or a click outside closes without a pick.
class DBDatePickerPopup : public QFrame
{
    Q_OBJECT
public:
    static constexpr int YearCount = 25;

    explicit DBDatePickerPopup(QWidget *parent = nullptr);

    // Years offered: YearCount from yearStart, within the limits, and always the shown one.
    void Prepare(const QDate &shown, const QDate &minDate, const QDate &maxDate, int yearStart);
    void ShowBelow(QWidget *anchor);

    QCalendarWidget *Calendar() const { return m_calendar; }
    QComboBox *MonthList() const { return m_months; }
    QComboBox *YearList() const { return m_years; }
    QStringList YearItems() const;

signals:
    void datePicked(const QDate &date);

private:
    void fillYears(int shownYear);
    void showPage(int year, int month);
    void followCalendarPage(int year, int month);
    void step(int months);

    QCalendarWidget *m_calendar;
    QComboBox *m_months;
    QComboBox *m_years;
    QToolButton *m_previous;
    QToolButton *m_next;
    int m_yearStart = 0;
    bool m_following = false;
};
