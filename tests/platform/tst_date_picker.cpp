// Date pickers: short dates read in each order of the program's format with the century
// window, limits, empty dates, the drop-down calendar and its year list, and date-time
// fields, on real project rows of each dialect.
#include "TestDatabase.h"

#include "BoundControlTestSupport.h"
#include "ScriptedDialogs.h"
#include "platform/DBDatePickerPopup.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DBEdit.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QCalendarWidget>
#include <QComboBox>

using namespace controls_test;
using namespace dataset_test;

namespace {

// The limits given to every bound date picker below. The refusal messages quote them in the
// mm/dd/yyyy format, and the popup test expects the calendar's own minimum and maximum to equal
// them.
const QDate FirstDate(1901, 1, 1);
const QDate LastDate(2199, 12, 31);

// Opens the project table through a query whose last argument is true.
// readOnlyPickerOffersNoCalendar builds the same query with false and expects its picker to be
// read-only.
std::unique_ptr<TSqlDataSet> projects()
{
    return makeQuery(QStringLiteral("wwQuery_PROJECT"), QStringLiteral("SELECT * FROM PROJECT"), true);
}

// Reads the date straight from the table rather than from the dataset, so a comparison after Post
// shows whether the value reached the database. init adds one project, so there is one row to read
// unless a test adds more.
QVariant storedDateIn()
{
    return stored(QStringLiteral("SELECT PROJECT_DATE_IN FROM PROJECT"), TFieldKind::Date);
}

// A project screen's "Date In" picker with its limits.
DBDateTimePicker *dateInPicker(Form &form, TDataSource &source)
{
    // The picker is built against the data source and field name, then handed to the form. Its
    // limits are set next, so any typed date is checked against them when focus leaves.
    auto *picker = form.add(new DBDateTimePicker(&source, QStringLiteral("PROJECT_DATE_IN")));
    picker->SetMinDate(FirstDate);
    picker->SetMaxDate(LastDate);
    return picker;
}

} // namespace

// Runs each case against a fresh home folder, database and scripted dialog recorder from init.
// Tests read m_dialogs to see which messages a picker raised. The database is built from the home
// object, so the three members are created in that order and released in reverse.
class TestDatePicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsShortDates_data();
    void readsShortDates();
    void readsDatesWithTimes_data();
    void readsDatesWithTimes();
    void typedDateIsStored_data();
    void typedDateIsStored();
    void refusedDatesAreNotStored_data();
    void refusedDatesAreNotStored();
    void emptiedDateStoresNull();
    void showsDateOfCurrentRow();
    void popupYearListStartsWhereTheScreenSays_data();
    void popupYearListStartsWhereTheScreenSays();
    void pickingFromTheCalendarWritesTheField();
    void readOnlyPickerOffersNoCalendar();
    void dateTimeFieldTakesTime();
    void unboundPickerHoldsItsDate();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestDatePicker::init()
{
    // ShortDateFormat is global and some tests change it. Setting it here and again in cleanup
    // keeps one case's format from leaking into the next.
    ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // Every case starts with customer 1 and a single project, key 10, under it.
    QVERIFY(addCustomer(1, QStringLiteral("Adams")));
    QVERIFY(addProject(1, 10));
}

void TestDatePicker::cleanup()
{
    // The database is released before the home object it was built from.
    m_dialogs.reset();
    m_db.reset();
    m_home.reset();
    ShortDateFormat = QStringLiteral("mm/dd/yyyy");
}

void TestDatePicker::readsShortDates_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    const QString mdy = QStringLiteral("mm/dd/yyyy");
    const QString dmy = QStringLiteral("dd/mm/yyyy");
    const QString ymd = QStringLiteral("yyyy/mm/dd");
    // The rows pin the century window: two-digit years 00 to 49 land in 20xx, and 50 to 99 in
    // 19xx. So "1/2/49" is 2049 and "1/2/50" is 1950. A one-digit "5" becomes 2005, and a
    // four-digit year is kept as typed.
    QTest::newRow("49 is 2049") << mdy << "1/2/49" << QDate(2049, 1, 2);
    QTest::newRow("50 is 1950") << mdy << "1/2/50" << QDate(1950, 1, 2);
    QTest::newRow("99 is 1999") << mdy << "12/31/99" << QDate(1999, 12, 31);
    QTest::newRow("00 is 2000") << mdy << "2/29/00" << QDate(2000, 2, 29);
    QTest::newRow("one digit year") << mdy << "7/4/5" << QDate(2005, 7, 4);
    QTest::newRow("four digits kept") << mdy << "01/02/1949" << QDate(1949, 1, 2);
    QTest::newRow("padded, blanks around") << mdy << " 03/04/2021 " << QDate(2021, 3, 4);
    QTest::newRow("dashes and points") << mdy << "3-4.2021" << QDate(2021, 3, 4);
    // A four-digit year followed by a dash is read year-first even while the format is
    // month-first.
    QTest::newRow("ISO order whatever the format") << mdy << "2021-03-04" << QDate(2021, 3, 4);
    QTest::newRow("day first") << dmy << "1/2/49" << QDate(2049, 2, 1);
    QTest::newRow("year first") << ymd << "49/1/2" << QDate(2049, 1, 2);
    QTest::newRow("year first, four digits") << ymd << "2003/1/2" << QDate(2003, 1, 2);
    // An invalid QDate marks text that must be refused: impossible days, a month of 13, too few
    // parts, words, or nothing at all.
    QTest::newRow("no 30 February") << mdy << "2/30/2000" << QDate();
    QTest::newRow("no month 13") << mdy << "13/1/2000" << QDate();
    QTest::newRow("day-first reading refuses month 13") << dmy << "1/13/2000" << QDate();
    QTest::newRow("two parts") << mdy << "1/2" << QDate();
    QTest::newRow("letters") << mdy << "Jan 2 2000" << QDate();
    QTest::newRow("empty") << mdy << "" << QDate();
}

void TestDatePicker::readsShortDates()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // The parser is checked directly with an explicit format and the default century start. The
    // picker is then checked reading the same text through the global format, so both routes must
    // agree.
    QCOMPARE(ParseShortDate(text, DefaultCenturyStart, format), expected);
    ShortDateFormat = format;
    DBDateTimePicker picker;
    picker.setText(text);
    QCOMPARE(picker.Date(), expected);
}

void TestDatePicker::readsDatesWithTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    // The rows are written month-first to match the format init sets. A date with no time must
    // come back as midnight.
    QTest::newRow("date alone is midnight") << "1/2/2003" << QDateTime(QDate(2003, 1, 2), QTime(0, 0));
    QTest::newRow("24-hour") << "1/2/2003 13:45" << QDateTime(QDate(2003, 1, 2), QTime(13, 45));
    QTest::newRow("seconds") << "1/2/03 13:45:10" << QDateTime(QDate(2003, 1, 2), QTime(13, 45, 10));
    QTest::newRow("PM") << "1/2/2003 1:45 PM" << QDateTime(QDate(2003, 1, 2), QTime(13, 45));
    // On the 12-hour clock, 12 AM is hour 0. An hour of 13 written with PM is refused, like an
    // hour of 25.
    QTest::newRow("12 AM is midnight") << "1/2/2003 12:05 am" << QDateTime(QDate(2003, 1, 2), QTime(0, 5));
    QTest::newRow("hour 25") << "1/2/2003 25:00" << QDateTime();
    QTest::newRow("13 PM") << "1/2/2003 13:00 PM" << QDateTime();
    QTest::newRow("bad date") << "1/32/2003 10:00" << QDateTime();
}

void TestDatePicker::readsDatesWithTimes()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(ParseShortDateTime(text), expected);
}

void TestDatePicker::typedDateIsStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("49") << "1/2/49" << QDate(2049, 1, 2);
    QTest::newRow("50") << "1/2/50" << QDate(1950, 1, 2);
    QTest::newRow("first allowed") << "1/1/1901" << FirstDate;
    QTest::newRow("last allowed") << "12/31/2199" << LastDate;
}

void TestDatePicker::typedDateIsStored()
{
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    auto ds = projects();
    TDataSource source(ds.get());
    Form form;
    auto *picker = dateInPicker(form, source);
    QVERIFY(form.showActive());
    ds->Open();

    // Typing alone must put the dataset into edit.
    Form::typeOver(picker, typed);
    QCOMPARE(ds->State(), dsEdit);
    // Leaving the picker is what writes the typed text into the field.
    form.leave();
    QCOMPARE(ds->FieldByName(QStringLiteral("PROJECT_DATE_IN")).AsDate(), expected);
    // "1/2/49" is shown again as the date formatted in the program's format, not as typed.
    QCOMPARE(picker->text(), DateText(expected)); // shown again in the program's format
    ds->Post();
    QCOMPARE(storedDateIn(), QVariant(expected));
    // The limit days themselves raise no message, so both limits are inclusive.
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestDatePicker::refusedDatesAreNotStored_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("day before the first") << "12/31/1900"
                                          << "12/31/1900 is not between 01/01/1901 and 12/31/2199.";
    QTest::newRow("day after the last") << "1/1/2200"
                                        << "1/1/2200 is not between 01/01/1901 and 12/31/2199.";
    QTest::newRow("no such day") << "2/30/2020"
                                 << "2/30/2020 is not a valid date.";
    QTest::newRow("half a date") << "3/4"
                                 << "3/4 is not a valid date.";
}

void TestDatePicker::refusedDatesAreNotStored()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // A known date is stored first, so "unchanged" can be checked after each refusal.
    QVERIFY(run(QStringLiteral("UPDATE PROJECT SET PROJECT_DATE_IN = ?"), {QDate(2020, 5, 6)}));
    auto ds = projects();
    TDataSource source(ds.get());
    Form form;
    auto *picker = dateInPicker(form, source);
    QVERIFY(form.showActive());
    ds->Open();

    Form::typeOver(picker, typed);
    form.leave();
    // QTRY_COMPARE waits for the dialog rather than expecting it at once. The message quotes the
    // typed text as it was entered.
    QTRY_COMPARE(m_dialogs->lastText(), message);
    QTRY_VERIFY(picker->hasFocus());
    // Focus returns to the picker with the bad text still in it, and the field keeps the seeded
    // date.
    QCOMPARE(picker->text(), typed);
    QCOMPARE(ds->FieldByName(QStringLiteral("PROJECT_DATE_IN")).AsDate(), QDate(2020, 5, 6));

    // Posting while the bad text is pending throws the same message and leaves the dataset in edit
    // with nothing written.
    QCOMPARE(thrownMessage([&] { ds->Post(); }), message);
    QCOMPARE(ds->State(), dsEdit);
    QCOMPARE(storedDateIn(), QVariant(QDate(2020, 5, 6)));

    // Escape takes the typing back; the row can then be left unchanged.
    QTest::keyClick(picker, Qt::Key_Escape);
    // Escape drops the typing and shows the field's value again in the program's format. After
    // that, Post goes through without a message.
    QCOMPARE(picker->text(), QStringLiteral("05/06/2020"));
    ds->Post();
    QCOMPARE(storedDateIn(), QVariant(QDate(2020, 5, 6)));
}

void TestDatePicker::emptiedDateStoresNull()
{
    QVERIFY(run(QStringLiteral("UPDATE PROJECT SET PROJECT_DATE_IN = ?"), {QDate(2020, 5, 6)}));
    auto ds = projects();
    TDataSource source(ds.get());
    Form form;
    auto *picker = dateInPicker(form, source);
    QVERIFY(form.showActive());
    ds->Open();
    // No leave comes before Post here, so Post itself is expected to carry the empty text into the
    // field, which stores NULL.
    Form::typeOver(picker, QString());
    ds->Post();
    QVERIFY(scalar(QStringLiteral("SELECT PROJECT_DATE_IN FROM PROJECT")).isNull());
    QVERIFY(picker->IsEmpty());
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestDatePicker::showsDateOfCurrentRow()
{
    QVERIFY(addProject(1, 11));
    // Only project 10 gets a date. Ordering by key makes it the first row and the undated project
    // 11 the second.
    QVERIFY(run(QStringLiteral("UPDATE PROJECT SET PROJECT_DATE_IN = ? WHERE PROJECT_KEY = 10"), {QDate(2049, 1, 2)}));
    auto ds = makeQuery(
        QStringLiteral("wwQuery_PROJECT"), QStringLiteral("SELECT * FROM PROJECT ORDER BY PROJECT_KEY"), true);
    TDataSource source(ds.get());
    Form form;
    auto *picker = dateInPicker(form, source);
    // The form is never shown, yet the picker is expected to follow the current row.
    ds->Open();
    QCOMPARE(picker->text(), QStringLiteral("01/02/2049"));
    ds->Next();
    QVERIFY(picker->IsEmpty());

    // Changing the global format takes effect on the next row move: 2049-01-02 reappears day-first
    // as 02/01/2049.
    ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    ds->First();
    QCOMPARE(picker->text(), QStringLiteral("02/01/2049"));
}

void TestDatePicker::popupYearListStartsWhereTheScreenSays_data()
{
    QTest::addColumn<int>("yearStart");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("firstYear");
    QTest::addColumn<QString>("lastYear");
    // The rows work from ProgramToday, not the system clock. The first expects the list to run
    // from ten years back to fourteen years ahead. The second expects a start of 1890 to be raised
    // to 1901, the first allowed year. The third expects the shown year 2049 to end the list.
    QTest::newRow("ten years back") << ProgramToday().year() - 10 << QDate(ProgramToday().year(), 6, 1)
                                    << QString::number(ProgramToday().year() - 10)
                                    << QString::number(ProgramToday().year() + 14);
    QTest::newRow("not before the first date") << 1890 << QDate(1902, 3, 4) << "1901"
                                               << "1914";
    QTest::newRow("shown year added after") << 2000 << QDate(2049, 1, 2) << "2000"
                                            << "2049";
}

void TestDatePicker::popupYearListStartsWhereTheScreenSays()
{
    QFETCH(int, yearStart);
    QFETCH(QDate, shown);
    QFETCH(QString, firstYear);
    QFETCH(QString, lastYear);
    auto ds = projects();
    TDataSource source(ds.get());
    Form form;
    auto *picker = dateInPicker(form, source);
    // The year start is set before the popup opens, and SetDate comes before ShowPopup so the
    // popup opens on that date.
    picker->SetPopupYearStart(yearStart);
    QVERIFY(form.showActive());
    ds->Open();
    picker->SetDate(shown);
    picker->ShowPopup();
    DBDatePickerPopup *popup = picker->Popup();
    QVERIFY(popup->isVisible());
    const QStringList years = popup->YearItems();
    QCOMPARE(years.first(), firstYear);
    QCOMPARE(years.last(), lastYear);
    // The year list selects the shown year, and the calendar shows its month.
    QCOMPARE(popup->YearList()->currentText(), QString::number(shown.year()));
    QCOMPARE(popup->Calendar()->monthShown(), shown.month());
    QCOMPARE(popup->Calendar()->minimumDate(), FirstDate);
    QCOMPARE(popup->Calendar()->maximumDate(), LastDate);
    // Hiding the popup keeps it from lingering into the next data row.
    popup->hide();
}

void TestDatePicker::pickingFromTheCalendarWritesTheField()
{
    auto ds = projects();
    TDataSource source(ds.get());
    Form form;
    auto *picker = dateInPicker(form, source);
    picker->SetPopupYearStart(2010);
    QVERIFY(form.showActive());
    ds->Open();
    // The spy checks that a whole pick, from opening to Enter, emits changed exactly once.
    QSignalSpy changed(picker, &DBDateTimePicker::changed);

    Form::enter(picker);
    // F4 on the focused picker opens the popup.
    QTest::keyClick(picker, Qt::Key_F4);
    DBDatePickerPopup *popup = picker->Popup();
    QVERIFY(popup->isVisible());
    // Choose 2012 from the year list, then a day, and confirm with Enter.
    QTest::keyClicks(popup->YearList(), QStringLiteral("2012"));
    QCOMPARE(popup->Calendar()->yearShown(), 2012);
    // The month is whatever the calendar opened on, so it is read rather than fixed.
    popup->Calendar()->setSelectedDate(QDate(2012, popup->Calendar()->monthShown(), 15));
    // Enter has to reach the widget holding keyboard focus, which is the calendar's focus proxy
    // when it has one.
    QWidget *days = popup->Calendar()->focusProxy() ? popup->Calendar()->focusProxy() : popup->Calendar();
    QTest::keyClick(days, Qt::Key_Return);

    // Enter closes the popup, puts the dataset into edit and writes the chosen day into the field.
    QVERIFY(!popup->isVisible());
    const QDate picked(2012, popup->Calendar()->monthShown(), 15);
    QCOMPARE(ds->State(), dsEdit);
    QCOMPARE(ds->FieldByName(QStringLiteral("PROJECT_DATE_IN")).AsDate(), picked);
    QCOMPARE(picker->text(), DateText(picked));
    QCOMPARE(changed.count(), 1);
    ds->Post();
    QCOMPARE(storedDateIn(), QVariant(picked));
}

void TestDatePicker::readOnlyPickerOffersNoCalendar()
{
    // A query built with false: the picker reports read-only, ShowPopup shows nothing, and the
    // dataset stays in browse.
    auto ds = makeQuery(QStringLiteral("wwQuery_PROJECT"), QStringLiteral("SELECT * FROM PROJECT"), false);
    TDataSource source(ds.get());
    Form form;
    auto *picker = dateInPicker(form, source);
    QVERIFY(form.showActive());
    ds->Open();
    QVERIFY(picker->isReadOnly());
    picker->ShowPopup();
    QVERIFY(!picker->Popup()->isVisible());
    QCOMPARE(ds->State(), dsBrowse);
}

void TestDatePicker::dateTimeFieldTakesTime()
{
    // The payment time carries 345 milliseconds, which the picker's text cannot show.
    const QDateTime paid(QDate(2024, 5, 6), QTime(10, 11, 12, 345));
    QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                               "PROJECT_PAYMENT_ITEM) VALUES (1, 10, ?, 'Deposit')"),
        {ToDatabase(paid)}));
    auto ds
        = makeQuery(QStringLiteral("wwQuery_PROJECT_PAYMENT"), QStringLiteral("SELECT * FROM PROJECT_PAYMENT"), true);
    TDataSource source(ds.get());
    Form form;
    auto *picker = form.add(new DBDateTimePicker(&source, QStringLiteral("DATETIME_KEY")));
    auto *item = form.add(new DBEdit(&source, QStringLiteral("PROJECT_PAYMENT_ITEM")));
    QVERIFY(form.showActive());
    ds->Open();
    // No call turns time on, so the picker is expected to take it from the date-time field it is
    // bound to.
    QVERIFY(picker->ShowTime());
    // Seconds are shown, but milliseconds are not.
    QCOMPARE(picker->text(), QStringLiteral("05/06/2024 10:11:12"));

    // A row posted for another field keeps its time to the millisecond.
    Form::typeOver(item, QStringLiteral("Balance"));
    ds->Post();
    const auto storedPaid
        = [] { return stored(QStringLiteral("SELECT DATETIME_KEY FROM PROJECT_PAYMENT"), TFieldKind::DateTime); };
    QCOMPARE(storedPaid(), QVariant(paid));

    // The century window and the 12-hour clock apply together: 49 becomes 2049 and 1:45 PM becomes
    // 13:45. The text is shown again on the 24-hour clock with seconds.
    Form::typeOver(picker, QStringLiteral("1/2/49 1:45 PM"));
    form.leave();
    ds->Post();
    QCOMPARE(storedPaid(), QVariant(QDateTime(QDate(2049, 1, 2), QTime(13, 45))));
    QCOMPARE(picker->text(), QStringLiteral("01/02/2049 13:45:00"));
}

void TestDatePicker::unboundPickerHoldsItsDate()
{
    Form form;
    // Without a data source the picker holds its own date and stays editable.
    auto *picker = form.add(new DBDateTimePicker);
    picker->SetMinDate(FirstDate);
    picker->SetMaxDate(LastDate);
    QVERIFY(form.showActive());
    // 2024 is a leap year, so 29 February is accepted and shown month-first.
    picker->SetDate(QDate(2024, 2, 29));
    QCOMPARE(picker->text(), QStringLiteral("02/29/2024"));
    QVERIFY(!picker->isReadOnly());
    Form::typeOver(picker, QStringLiteral("1/2/49"));
    form.leave();
    QCOMPARE(picker->Date(), QDate(2049, 1, 2));
    QVERIFY(m_dialogs->shown().isEmpty());

    // The limits still apply with no field behind the picker: 1900 is refused with the same
    // message used for bound pickers.
    Form::typeOver(picker, QStringLiteral("1/1/1900"));
    form.leave();
    QTRY_COMPARE(m_dialogs->lastText(), QStringLiteral("1/1/1900 is not between 01/01/1901 and 12/31/2199."));
}

QTEST_MAIN(TestDatePicker)
#include "tst_date_picker.moc"
