/*
 * Checks that the calendar dialog keeps its grid, month list and year box in step. It opens on the
 * program's today with weeks starting on Sunday. Setting the month or year moves the grid, the
 * year box holds the grid within 1200 to 3000, and paging the grid updates both lists.
 */
#include "trace/ProgramClock.h"
#include "utility/CalendarDlg.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QSpinBox>
#include <QtTest>

class TestCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnTodayWithWeeksFromSunday()
    {
        TCalendarDlg dialog;
        const QDate today = ProgramToday();
        QCOMPARE(dialog.Calendar1()->selectedDate(), today);
        // The month list is zero-based while QDate months are 1 to 12, so a March today is
        // expected at index 2.
        QCOMPARE(dialog.ComboBox1()->currentIndex(), today.month() - 1);
        QCOMPARE(dialog.SpinEdit1()->value(), today.year());
        QCOMPARE(dialog.Calendar1()->firstDayOfWeek(), Qt::Sunday);
        QCOMPARE(dialog.ComboBox1()->count(), 12);
        QCOMPARE(dialog.ComboBox1()->itemText(1), QStringLiteral("February"));
    }

    void monthAndYearMoveTheGrid_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        // 2000 divides by 400 and so is a leap year; 1900 divides by 100 but not by 400, so its
        // February has 28 days.
        QTest::newRow("February of a leap century") << "February" << 2000 << 29;
        QTest::newRow("February of a plain century") << "February" << 1900 << 28;
        // These two rows sit on the year box's bounds, 3000 and 1200, which yearStaysWithinRange
        // checks.
        QTest::newRow("December of the last year") << "December" << 3000 << 31;
        QTest::newRow("April of the first year") << "April" << 1200 << 30;
    }
    void monthAndYearMoveTheGrid()
    {
        QFETCH(QString, month);
        QFETCH(int, year);
        QFETCH(int, days);
        TCalendarDlg dialog;
        dialog.ComboBox1()->setCurrentText(month);
        dialog.SpinEdit1()->setValue(year);
        // findText gives the zero-based list index, and +1 turns it into the 1 to 12 month that
        // QCalendarWidget reports.
        QCOMPARE(dialog.Calendar1()->monthShown(), dialog.ComboBox1()->findText(month) + 1);
        QCOMPARE(dialog.Calendar1()->yearShown(), year);
        QCOMPARE(dialog.DaysShown(), days);
    }

    void yearStaysWithinRange()
    {
        TCalendarDlg dialog;
        QCOMPARE(dialog.SpinEdit1()->minimum(), 1200);
        QCOMPARE(dialog.SpinEdit1()->maximum(), 3000);
        // QSpinBox clamps 3500 to its maximum of 3000, and the grid must follow the clamped value
        // rather than the one asked for.
        dialog.SpinEdit1()->setValue(3500);
        QCOMPARE(dialog.Calendar1()->yearShown(), 3000);
        dialog.SpinEdit1()->setValue(900);
        QCOMPARE(dialog.Calendar1()->yearShown(), 1200);
    }

    void pagingTheGridMovesTheLists()
    {
        TCalendarDlg dialog;
        // setCurrentPage takes the year and then a 1-based month, so 7 is expected to show as July
        // in the list.
        dialog.Calendar1()->setCurrentPage(1999, 7);
        QCOMPARE(dialog.ComboBox1()->currentText(), QStringLiteral("July"));
        QCOMPARE(dialog.SpinEdit1()->value(), 1999);
    }
};

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
