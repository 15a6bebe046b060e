/*
 * A line edit for a date, or a date and time, bound to a field through a BoundFieldLink. The link
 * uses three callbacks: showValue to fill the box, writeValue to store it and setReadOnly to lock
 * it. Typed text stays as text until it is read: DateTime parses it with the century window,
 * checkedValue adds the empty, validity and limit rules, and writeValue stores the result
 * according to the field's kind. The calendar popup is made on first use and reports back through
 * onPicked, which keeps any typed time and commits at once.
 */
#include "platform/DBDateTimePicker.h"

#include "data/DataSource.h"
#include "platform/DBDatePickerPopup.h"
#include "platform/DrawnIcons.h"
#include "trace/Exceptions.h"
#include "trace/ProgramClock.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOption>

namespace {

// Draws the style's down-arrow into a transparent 16 by 16 pixmap, inside a 10 by 8 rectangle at
// (3, 4), using the widget's own palette and state.
QIcon drawDropDownIcon(const QWidget *widget)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(widget);
    option.rect = QRect(3, 4, 10, 8);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, widget);
    return QIcon(pixmap);
}

QIcon dropDownIcon(const QWidget *widget)
{
    // The key joins the style name and the button-text colour, so a change in either gives a
    // different key and a fresh drawing from drawDropDownIcon.
    return DrawnIcon(QStringLiteral("picker ") + widget->style()->name() + QLatin1Char(' ')
            + QString::number(widget->palette().color(QPalette::ButtonText).rgba()),
        [widget] { return drawDropDownIcon(widget); });
}

const QRegularExpression &DateCharacters()
{
    // Only digits, the separators / . - space and colon, and the letters a, p and m in either case
    // can be typed; whether the text is a date is judged later, by checkedValue.
    static const QRegularExpression characters(QStringLiteral("[0-9/.\\- :AaPpMm]*"));
    return characters;
}

} // namespace

// The calendar's year list starts ten years before the year of ProgramToday.
DBDateTimePicker::DBDateTimePicker(QWidget *parent) : QLineEdit(parent), m_popupYearStart(ProgramToday().year() - 10)
{
    m_link = new BoundFieldLink(
        this, {[this] { showValue(); }, [this] { writeValue(); }, [this](bool readOnly) { setReadOnly(readOnly); }});
    setValidator(new QRegularExpressionValidator(DateCharacters(), this));
    QAction *drop = addAction(dropDownIcon(this), QLineEdit::TrailingPosition);
    drop->setToolTip(tr("Calendar"));
    connect(drop, &QAction::triggered, this, &DBDateTimePicker::ShowPopup);
    // textEdited comes only from user typing, not from setText, so showing a value never raises
    // changed; the signal goes out only when the link accepts the start of a user change.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_link->BeginUserChange())
            emit changed();
    });
}

DBDateTimePicker::DBDateTimePicker(TDataSource *source, const QString &fieldName, QWidget *parent)
    : DBDateTimePicker(parent)
{
    m_link->Bind(source, fieldName);
}

bool DBDateTimePicker::ShowTime() const
{
    // A bound field decides: DateTime kind shows a time and any other kind does not. m_showTime
    // counts only while no field is bound.
    if (const TField *field = m_link->Field())
        return field->Kind() == TFieldKind::DateTime;
    return m_showTime;
}

QString DBDateTimePicker::textOf(const QDateTime &dateTime) const
{
    return ShowTime() ? ShortDateTimeText(dateTime) : DateText(dateTime.date());
}

QDateTime DBDateTimePicker::DateTime() const
{
    // Parsed afresh on each call, so the result is invalid while the user is part way through
    // typing.
    return ParseShortDateTime(text(), m_centuryStart);
}

void DBDateTimePicker::SetDate(const QDate &date)
{
    SetDateTime(date.startOfDay());
}

void DBDateTimePicker::SetDateTime(const QDateTime &dateTime)
{
    setText(dateTime.isValid() ? textOf(dateTime) : QString());
}

QDateTime DBDateTimePicker::checkedValue() const
{
    // Blank text, spaces included, is an empty date and returns an invalid QDateTime without an
    // error.
    if (IsEmpty())
        return QDateTime();
    const QDateTime value = DateTime();
    if (!value.isValid())
        throw EPelidor(QStringLiteral("%1 is not a valid date.").arg(text().trimmed()));
    // Each limit applies only when it is valid, and only dates are compared, so any time on the
    // maximum day is still in range.
    if ((m_minDate.isValid() && value.date() < m_minDate) || (m_maxDate.isValid() && value.date() > m_maxDate))
        throw EPelidor(QStringLiteral("%1 is not between %2 and %3.")
                           .arg(text().trimmed(), DateText(m_minDate), DateText(m_maxDate)));
    return value;
}

void DBDateTimePicker::showValue()
{
    const TField *field = m_link->Field();
    const QDateTime value = field ? field->AsDateTime() : QDateTime();
    // Remembered so writeValue can tell an untouched box from an edited one.
    m_shownText = value.isValid() ? textOf(value) : QString();
    // setText runs only when the text differs, so a refresh that changes nothing leaves the cursor
    // and undo history as they were.
    if (text() != m_shownText)
        setText(m_shownText);
}

void DBDateTimePicker::writeValue()
{
    if (text() == m_shownText)
        return;
    // Throws on a bad or out-of-range text before the field is touched.
    const QDateTime value = checkedValue();
    TField *field = m_link->Field();
    // An empty box clears the field. A date-only field gets just the date, and any typed time is
    // dropped.
    if (!value.isValid())
        field->Clear();
    else if (field->Kind() == TFieldKind::DateTime)
        field->SetAsDateTime(value);
    else
        field->SetAsDate(value.date());
}

void DBDateTimePicker::ShowPopup()
{
    if (!m_link->CanModify())
        return;
    DBDatePickerPopup *popup = Popup();
    const QDateTime shown = DateTime();
    // The popup opens on the date now in the box and keeps to the same limits as checkedValue.
    popup->Prepare(shown.date(), m_minDate, m_maxDate, m_popupYearStart);
    popup->ShowBelow(this);
}

DBDatePickerPopup *DBDateTimePicker::Popup()
{
    if (!m_popup) {
        m_popup = new DBDatePickerPopup(this);
        connect(m_popup, &DBDatePickerPopup::datePicked, this, &DBDateTimePicker::onPicked);
    }
    return m_popup;
}

void DBDateTimePicker::onPicked(const QDate &date)
{
    const QDateTime typed = DateTime();
    // The typed time is kept when the box already holds a valid date-time: with 14:30 typed,
    // picking another day keeps 14:30. Otherwise the time is midnight.
    const QTime time = typed.isValid() ? typed.time() : QTime(0, 0);
    // If the link refuses the change, the picked date is dropped and nothing is emitted.
    if (!m_link->BeginUserChange())
        return;
    setText(textOf(QDateTime(date, time)));
    setFocus(Qt::PopupFocusReason);
    // Picking commits at once. A date outside the limits is reported rather than thrown, and
    // changed is still emitted because the text did change.
    try {
        checkedValue();
        m_link->CommitChange();
    } catch (const std::exception &error) {
        ReportControlError(error);
    }
    emit changed();
}

void DBDateTimePicker::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier);
    if (event->key() == Qt::Key_F4 || altDown) {
        ShowPopup();
        return;
    }
    // Escape undoes typing only in a bound, modified box; otherwise it goes on to QLineEdit like
    // any other key.
    if (event->key() == Qt::Key_Escape && m_link->Modified() && m_link->Bound()) {
        m_link->Reset();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBDateTimePicker::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The base handler runs first. The link is then given the event and a check that throws on an
    // invalid or out-of-range text.
    WriteOnLeaving(this, *m_link, event, [this] { checkedValue(); });
}
