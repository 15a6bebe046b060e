#pragma once

#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QPushButton;
class QSpinBox;

// A month view for looking up dates; it stores nothing. The month list and the year
// box move the month grid, which opens on today.
class TCalendarDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int FirstYear = 1200;
    static constexpr int LastYear = 3000;

    explicit TCalendarDlg(QWidget *parent = nullptr);

    QCalendarWidget *Calendar1() const { return m_calendar; }
    QComboBox *ComboBox1() const { return m_month; }
    QSpinBox *SpinEdit1() const { return m_year; }
    QPushButton *OKBtn() const { return m_ok; }
    QPushButton *CloseBtn() const { return m_close; }
    // The number of days of the month the grid shows.
    int DaysShown() const;

private:
    void ComboBox1Change(int index);
    void SpinEdit1Change(int year);
    void followCalendar(int year, int month);

    QCalendarWidget *m_calendar = nullptr;
    QComboBox *m_month = nullptr;
    QSpinBox *m_year = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_help = nullptr;
};
