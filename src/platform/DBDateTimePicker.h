#pragma once

#include "platform/BoundFieldLink.h"
#include "platform/DBDateText.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>

class DBDatePickerPopup;
class TDataSource;
class TField;

// A date (or date and time) typed in the program's short date format or picked from a
// drop-down calendar. Two-digit years fall in the century window (1950 unless the screen
// says otherwise); dates outside the limits, and texts that are no date, are refused when
// the user leaves the box or the row is posted; an empty box is an empty date. Bound to a
// date-time field (or with ShowTime set) it also takes a time after the date.
//
// F4 or Alt+Down drops the calendar down; Escape takes back what was typed.
class DBDateTimePicker : public QLineEdit, public BoundFieldAccess
{
    Q_OBJECT
public:
    explicit DBDateTimePicker(QWidget *parent = nullptr);
    DBDateTimePicker(TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);


    // Limits; an invalid date means no limit on that side.
    QDate MinDate() const { return m_minDate; }
    void SetMinDate(const QDate &date) { m_minDate = date; }
    QDate MaxDate() const { return m_maxDate; }
    void SetMaxDate(const QDate &date) { m_maxDate = date; }
    int CenturyStart() const { return m_centuryStart; }
    void SetCenturyStart(int year) { m_centuryStart = year; }
    // First year of the calendar's year list; ten years back unless the screen says.
    int PopupYearStart() const { return m_popupYearStart; }
    void SetPopupYearStart(int year) { m_popupYearStart = year; }
    // Whether a time follows the date; a bound control follows its field's kind.
    bool ShowTime() const;
    void SetShowTime(bool on) { m_showTime = on; }

    // What the box holds, read as the user would; invalid when empty or not a date.
    QDate Date() const { return DateTime().date(); }
    QDateTime DateTime() const;
    void SetDate(const QDate &date);
    void SetDateTime(const QDateTime &dateTime);
    bool IsEmpty() const { return text().trimmed().isEmpty(); }

    void ShowPopup();
    DBDatePickerPopup *Popup();

signals:
    // The user changed the date by typing or picking.
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString textOf(const QDateTime &dateTime) const;
    // The box's value; throws with the reason when it is no date or out of the limits.
    QDateTime checkedValue() const;
    void showValue();
    void writeValue();
    void onPicked(const QDate &date);

    DBDatePickerPopup *m_popup = nullptr;
    QDate m_minDate;
    QDate m_maxDate;
    int m_centuryStart = DefaultCenturyStart;
    int m_popupYearStart;
    bool m_showTime = false;
    QString m_shownText;
};
