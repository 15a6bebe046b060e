// Data-aware controls on real datasets of each dialect: they show the current row and
// follow it, typing puts the dataset into edit and a post writes what was typed, check
// boxes, radio groups and lists store their values, refusals are shown and nothing is
// written, read-only datasets keep their controls read-only.
#include "TestDatabase.h"

#include "BoundControlTestSupport.h"
#include "ScriptedDialogs.h"
#include "platform/DBCheckBox.h"
#include "platform/DBComboBox.h"
#include "platform/DBEdit.h"
#include "platform/DBLookupCombo.h"
#include "platform/DBRadioGroup.h"
#include "platform/DBText.h"
#include "platform/PictureMask.h"
#include "trace/ProgramValues.h"

#include <QRadioButton>

using namespace controls_test;
using namespace dataset_test;

namespace {

// SalesTaxCaptions and SalesTaxValues are paired by index: a control shows the caption at position
// i and stores the value at the same position. Both lists must keep the same length and order,
// because salesTaxList and SetItems walk them side by side.
const QStringList SalesTaxCaptions
    = {QStringLiteral("No sales tax"), QStringLiteral("Within state"), QStringLiteral("All customers")};
// Only these three codes select an item. A stored code outside the list, such as BOGUS in
// radioGroupStoresGivenValues, leaves every button and list item unchosen.
const QStringList SalesTaxValues = {QStringLiteral("NONE"), QStringLiteral("STATE"), QStringLiteral("ALL")};

// The bound values fill the placeholders in order, so key, last name, use flag, state and balance
// must be passed in that order. The first name is always the literal 'First'. It returns run's
// result so callers can wrap the call in QVERIFY.
bool addCustomerRow(int key, const QString &last, int useFlag, const QString &state, double balance)
{
    return run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                              "CUSTOMER_S_USE_FLAG, CUSTOMER_P_STATE, CUSTOMER_BALANCE_OUTSTANDING) "
                              "VALUES (?, ?, 'First', ?, ?, ?)"),
        {key, last, useFlag, state, balance});
}

// Each business test calls this once and then reads the row back with the filter "1 = 1", which
// relies on the table holding just this one row. The default printout text is the third caption in
// radioGroupWithoutValuesStoresCaptions.
bool addBusiness(const QString &salesTaxOption, const QString &printout = QStringLiteral("Your own letterhead"))
{
    return run(QStringLiteral("INSERT INTO CONTROL_BUSINESS (BUSINESS_NAME, BUSINESS_OPTION_SALESTAX, "
                              "BUSINESS_OPTION_PRINTOUT) VALUES ('Shop', ?, ?)"),
        {salesTaxOption, printout});
}

// The live flag is passed straight to makeQuery. readOnlyDataSetKeepsControlsReadOnly passes false
// and expects every bound control to stay read-only.
std::unique_ptr<TSqlDataSet> business(bool live = true)
{
    return makeQuery(
        QStringLiteral("wwQuery_CONTROL_BUSINESS"), QStringLiteral("SELECT * FROM CONTROL_BUSINESS"), live);
}

// Column, table and where are pasted into the SQL text as they are, so each must already be a
// valid SQL fragment. The defaults read customer 1. A null column converts to an empty string
// through toString, so null and empty text compare alike here.
QString storedText(const QString &column, const QString &table = QStringLiteral("CUSTOMER"),
    const QString &where = QStringLiteral("CUSTOMER_KEY = 1"))
{
    return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where)).toString();
}

// Each item is a caption, a tab, then the stored value, for example "Within state\tSTATE". The
// tests expect the list to show the caption while the field holds the value.
DBComboBox *salesTaxList(Form &form, TDataSource &source)
{
    auto *list = form.add(new DBComboBox(&source, QStringLiteral("BUSINESS_OPTION_SALESTAX")));
    QStringList items;
    // Indexing SalesTaxValues with the captions' index needs both lists to be the same size.
    for (int i = 0; i < SalesTaxCaptions.size(); ++i)
        items << SalesTaxCaptions[i] + QLatin1Char('\t') + SalesTaxValues[i];
    list->SetItems(items);
    return list;
}

} // namespace

// Each slot gets a fresh database seeded by init. It binds controls to a TDataSource over a
// dataset, drives them with keys and clicks, and then checks the control, the dataset state and
// what reached the database.
class TestBoundControls : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and before each data row. The home is built
    // first because TestDatabase is constructed on it.
    void init();
    // Resets in reverse order of creation, so the database goes before the home it was built on.
    void cleanup();

    void controlsShowCurrentRowAndFollowIt();
    void typingEditsAndPostWrites_data();
    void typingEditsAndPostWrites();
    void leavingTheEditWritesTheField();
    void untouchedValueIsNotRewritten();
    void escapeTakesBackTyping();
    void typingIntoEmptyDataSetInserts();
    void readOnlyDataSetKeepsControlsReadOnly();
    void refusedEditShowsReasonAndShowsFieldAgain();
    void rangeRefusalShowsFieldMessage();
    void pictureMaskKeepsOutWhatItCannotTake_data();
    void pictureMaskKeepsOutWhatItCannotTake();
    void aNumberLongerThanTheMaskIsRefusedByItsRange_data();
    void aNumberLongerThanTheMaskIsRefusedByItsRange();
    void checkBoxStoresItsValues_data();
    void checkBoxStoresItsValues();
    void radioGroupStoresGivenValues_data();
    void radioGroupStoresGivenValues();
    void radioGroupWithoutValuesStoresCaptions();
    void comboShowsCaptionsAndStoresValues();
    void typedComboStoresTextOrNamedValue_data();
    void typedComboStoresTextOrNamedValue();
    void sortedComboOrdersCaptions();
    void lookupComboShowsNamesAndStoresKeys();

private:
    // Must outlive m_db, which is constructed from it.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    // Collects the message boxes shown during a test; tests read it through lastText and shown to
    // check that a refusal was or was not reported.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestBoundControls::init()
{
    m_home = std::make_unique<TestHome>();
    m_db = std::make_unique<TestDatabase>(*m_home);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // Tests rely on these rows and their order. Adams has flag 0, TX and 12.5; Baker has flag 1,
    // OH and 0; Clark has flag 0 and ZZ, which no state item stores.
    QVERIFY(addCustomerRow(1, QStringLiteral("Adams"), 0, QStringLiteral("TX"), 12.5));
    QVERIFY(addCustomerRow(2, QStringLiteral("Baker"), 1, QStringLiteral("OH"), 0));
    QVERIFY(addCustomerRow(3, QStringLiteral("Clark"), 0, QStringLiteral("ZZ"), 7));
}

void TestBoundControls::cleanup()
{
    m_dialogs.reset();
    m_db.reset();
    m_home.reset();
}

void TestBoundControls::controlsShowCurrentRowAndFollowIt()
{
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *name = form.add(new DBEdit(&source, QStringLiteral("CUSTOMER_LAST_NAME_KEY")));
    auto *number = form.add(new DBText(&source, QStringLiteral("CUSTOMER_KEY")));
    auto *balance = form.add(new DBText(&source, QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")));
    auto *secondary = form.add(
        new DBCheckBox(QStringLiteral("Use Secondary Address"), &source, QStringLiteral("CUSTOMER_S_USE_FLAG")));
    auto *state = form.add(new DBComboBox(&source, QStringLiteral("CUSTOMER_P_STATE")));
    state->SetItems({QStringLiteral("Texas\tTX"), QStringLiteral("Ohio\tOH")});
    // The dataset is not open yet, so the bound edit shows nothing.
    QVERIFY(name->text().isEmpty());

    ds->Open();
    // The format is set after Open, yet the very next check expects 12.5 shown as 12.50. A format
    // change therefore reaches the shown text without moving the row.
    ds->FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).SetDisplayFormat(QStringLiteral("0.00"));
    QCOMPARE(name->text(), QStringLiteral("Adams"));
    QCOMPARE(number->text(), QStringLiteral("1"));
    QCOMPARE(balance->text(), QStringLiteral("12.50"));
    QVERIFY(!secondary->isChecked());
    // Adams stores TX, and the item "Texas\tTX" makes the list show its caption.
    QCOMPARE(state->currentText(), QStringLiteral("Texas"));

    ds->Next();
    QCOMPARE(name->text(), QStringLiteral("Baker"));
    QCOMPARE(number->text(), QStringLiteral("2"));
    // Baker's balance of 0 goes through the same format and shows 0.00.
    QCOMPARE(balance->text(), QStringLiteral("0.00"));
    QVERIFY(secondary->isChecked());
    QCOMPARE(state->currentText(), QStringLiteral("Ohio"));

    // A value no item stores leaves a pick-only list on no item.
    ds->Next();
    // Clark's state ZZ matches neither TX nor OH.
    QCOMPARE(state->currentIndex(), -1);
    QCOMPARE(state->Value(), QString());

    // A value set by a rule shows at once.
    ds->Edit();
    ds->FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetAsString(QStringLiteral("Clarke"));
    QCOMPARE(name->text(), QStringLiteral("Clarke"));
    // Cancel drops the unposted value, so the edit returns to the stored name.
    ds->Cancel();
    QCOMPARE(name->text(), QStringLiteral("Clark"));

    // Once the dataset is closed, the controls empty and the edit turns read-only.
    ds->Close();
    QVERIFY(name->text().isEmpty());
    QVERIFY(number->text().isEmpty());
    QVERIFY(name->isReadOnly());
}

// In the "emptied number" row an invalid QVariant means the column must be stored as NULL, not 0.
// The date row expects 03/04/2021 to become March 4, so the typed order is month, day, year.
void TestBoundControls::typingEditsAndPostWrites_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("text") << "CUSTOMER_LAST_NAME_KEY"
                          << "Zimmer" << QVariant(QStringLiteral("Zimmer"));
    QTest::newRow("number") << "CUSTOMER_BALANCE_OUTSTANDING"
                            << "99.25" << QVariant(99.25);
    QTest::newRow("emptied number is null") << "CUSTOMER_BALANCE_OUTSTANDING"
                                            << "" << QVariant();
    QTest::newRow("date") << "CUSTOMER_ENTRY_DATE"
                          << "03/04/2021" << QVariant(QDate(2021, 3, 4));
}

void TestBoundControls::typingEditsAndPostWrites()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *edit = form.add(new DBEdit(&source, column));
    QVERIFY(form.showActive());
    ds->Open();
    TField &field = ds->FieldByName(column);
    // The value is captured before typing so the test can show the field itself is untouched until
    // the edit writes it.
    const QVariant before = field.Value();

    Form::typeOver(edit, typed);
    QCOMPARE(ds->State(), dsEdit);
    QCOMPARE(field.Value(), before); // written only on leaving or posting
    ds->Post();
    QCOMPARE(ds->State(), dsBrowse);
    // The expected value is compared against what the database holds for customer 1, not against
    // the dataset's copy.
    QCOMPARE(
        stored(QStringLiteral("SELECT %1 FROM CUSTOMER WHERE CUSTOMER_KEY = 1").arg(column), field.Kind()), expected);
    // Customer 2 keeps Baker, so Post wrote only the current row.
    QCOMPARE(storedText(QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("CUSTOMER"),
                 QStringLiteral("CUSTOMER_KEY = 2")),
        QStringLiteral("Baker"));
}

void TestBoundControls::leavingTheEditWritesTheField()
{
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *edit = form.add(new DBEdit(&source, QStringLiteral("CUSTOMER_P_CITY")));
    QVERIFY(form.showActive());
    ds->Open();
    Form::typeOver(edit, QStringLiteral("Dallas"));
    // Leaving writes the typed text into the field but does not post. The dataset stays in dsEdit,
    // and Modified clears because the edit now matches its field.
    form.leave();
    QCOMPARE(ds->FieldByName(QStringLiteral("CUSTOMER_P_CITY")).AsString(), QStringLiteral("Dallas"));
    QCOMPARE(ds->State(), dsEdit);
    QVERIFY(!edit->Modified());

    // Moving to another row posts the pending change.
    ds->Next();
    QCOMPARE(storedText(QStringLiteral("CUSTOMER_P_CITY")), QStringLiteral("Dallas"));
    QVERIFY(edit->text().isEmpty());
}

// Showing a number by its display format and writing it back would round it.
void TestBoundControls::untouchedValueIsNotRewritten()
{
    // 12.3456 under the 0.00 format shows as 12.35. Writing that text back would store 12.35 and
    // lose two places.
    QVERIFY(run(QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_BALANCE_OUTSTANDING = 12.3456 WHERE CUSTOMER_KEY = 1")));
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *balance = form.add(new DBEdit(&source, QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")));
    auto *city = form.add(new DBEdit(&source, QStringLiteral("CUSTOMER_P_CITY")));
    QVERIFY(form.showActive());
    ds->Open();
    ds->FieldByName(QStringLiteral("CUSTOMER_BALANCE_OUTSTANDING")).SetDisplayFormat(QStringLiteral("0.00"));
    QCOMPARE(balance->text(), QStringLiteral("12.35"));

    // Typed and typed back: nothing changed.
    Form::enter(balance);
    QTest::keyClick(balance, Qt::Key_End);
    QTest::keyClick(balance, Qt::Key_Backspace);
    QTest::keyClick(balance, Qt::Key_5);
    // Typing into the city puts the row into edit, so Post does write this row; only the balance
    // column must keep its old value.
    Form::typeOver(city, QStringLiteral("Waco"));
    ds->Post();
    QCOMPARE(stored(QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = 1"),
                 TFieldKind::Number),
        QVariant(12.3456));
    QCOMPARE(storedText(QStringLiteral("CUSTOMER_P_CITY")), QStringLiteral("Waco"));
}

void TestBoundControls::escapeTakesBackTyping()
{
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *edit = form.add(new DBEdit(&source, QStringLiteral("CUSTOMER_LAST_NAME_KEY")));
    QVERIFY(form.showActive());
    ds->Open();
    Form::typeOver(edit, QStringLiteral("Typo"));
    // Escape brings back the field's stored text. The Post that follows then writes Adams
    // unchanged.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QStringLiteral("Adams"));
    ds->Post();
    QCOMPARE(storedText(QStringLiteral("CUSTOMER_LAST_NAME_KEY")), QStringLiteral("Adams"));
}

void TestBoundControls::typingIntoEmptyDataSetInserts()
{
    // With no rows left, the first keystroke has no current row to edit and must start an insert.
    QVERIFY(run(QStringLiteral("DELETE FROM CUSTOMER")));
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *last = form.add(new DBEdit(&source, QStringLiteral("CUSTOMER_LAST_NAME_KEY")));
    auto *first = form.add(new DBEdit(&source, QStringLiteral("CUSTOMER_FIRST_NAME_KEY")));
    QVERIFY(form.showActive());
    ds->Open();
    // Neither edit fills CUSTOMER_KEY, so BeforePost sets it to 40 just before the row is written.
    ds->Events().BeforePost = [](TDataSet &d) { d.FieldByName(QStringLiteral("CUSTOMER_KEY")).SetAsInteger(40); };

    Form::typeOver(last, QStringLiteral("Nash"));
    // Typing into an empty dataset gives dsInsert rather than dsEdit, and the typed text stays
    // shown.
    QCOMPARE(ds->State(), dsInsert);
    QCOMPARE(last->text(), QStringLiteral("Nash"));
    // The second name goes into the same inserted row, not into a second insert.
    Form::typeOver(first, QStringLiteral("Ann"));
    ds->Post();
    // A count of exactly 1 shows that both names and the key landed in one row.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM CUSTOMER WHERE CUSTOMER_KEY = 40 AND "
                                  "CUSTOMER_LAST_NAME_KEY = 'Nash' AND CUSTOMER_FIRST_NAME_KEY = 'Ann'")),
        1);
}

void TestBoundControls::readOnlyDataSetKeepsControlsReadOnly()
{
    QVERIFY(addBusiness(QStringLiteral("STATE")));
    // Passing false gives the dataset whose controls this test expects to stay read-only.
    auto ds = business(false);
    TDataSource source(ds.get());
    Form form;
    auto *name = form.add(new DBEdit(&source, QStringLiteral("BUSINESS_NAME")));
    auto *option = form.add(
        new DBRadioGroup(QStringLiteral("Sales Tax Options"), &source, QStringLiteral("BUSINESS_OPTION_SALESTAX")));
    option->SetItems(SalesTaxCaptions, SalesTaxValues);
    auto *list = salesTaxList(form, source);
    QVERIFY(form.showActive());
    ds->Open();

    QVERIFY(name->isReadOnly());
    Form::enter(name);
    // The keystrokes are ignored and the name still shows Shop.
    QTest::keyClicks(name, QStringLiteral("xyz"));
    QCOMPARE(name->text(), QStringLiteral("Shop"));
    // Button 2 is "All customers". The group stays on index 1, which is STATE, the stored value.
    QTest::mouseClick(option->Button(2), Qt::LeftButton);
    QCOMPARE(option->ItemIndex(), 1);
    Form::enter(list);
    // The Down key would move to "All customers", but the list keeps showing the stored caption.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), QStringLiteral("Within state"));
    QCOMPARE(ds->State(), dsBrowse);
    // These refusals are silent: no dialog is recorded and the dataset never left dsBrowse.
    QVERIFY(m_dialogs->shown().isEmpty());

    // The control's own switch keeps it read-only on a live dataset too.
    auto live = business();
    TDataSource liveSource(live.get());
    // The same edit is rebound to a live dataset and becomes writable once that dataset opens.
    name->SetDataSource(&liveSource);
    live->Open();
    QVERIFY(!name->isReadOnly());
    name->SetReadOnly(true);
    QVERIFY(name->isReadOnly());

    // So does a read-only field, even one made so after the control last looked.
    name->SetReadOnly(false);
    QVERIFY(!name->isReadOnly());
    // The field turns read-only while the edit is already writable. The typing is refused, the
    // edit reports read-only and the dataset stays in browse.
    live->FieldByName(QStringLiteral("BUSINESS_NAME")).SetReadOnly(true);
    Form::typeOver(name, QStringLiteral("Other"));
    QCOMPARE(name->text(), QStringLiteral("Shop"));
    QVERIFY(name->isReadOnly());
    QCOMPARE(live->State(), dsBrowse);
}

void TestBoundControls::refusedEditShowsReasonAndShowsFieldAgain()
{
    auto ds = customers();
    // Every attempt to enter edit throws, so neither control can change the row.
    ds->Events().BeforeEdit = [](TDataSet &) { throw EPelidor(QStringLiteral("Customer is locked.")); };
    TDataSource source(ds.get());
    Form form;
    auto *edit = form.add(new DBEdit(&source, QStringLiteral("CUSTOMER_LAST_NAME_KEY")));
    auto *check = form.add(new DBCheckBox(QStringLiteral("Use"), &source, QStringLiteral("CUSTOMER_S_USE_FLAG")));
    QVERIFY(form.showActive());
    ds->Open();

    Form::typeOver(edit, QStringLiteral("X"));
    // The exception's text reaches the user through a dialog.
    QCOMPARE(m_dialogs->lastText(), QStringLiteral("Customer is locked."));
    // The edit shows the field's value again and drops its modified mark.
    QCOMPARE(edit->text(), QStringLiteral("Adams"));
    QVERIFY(!edit->Modified());
    // The click lands 6 pixels from the left at mid height. It is refused the same way, so the box
    // stays unchecked.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QVERIFY(!check->isChecked());
    QCOMPARE(ds->State(), dsBrowse);
}

void TestBoundControls::rangeRefusalShowsFieldMessage()
{
    QVERIFY(addProject(1, 10));
    auto ds = makeQuery(QStringLiteral("wwQuery_PROJECT"), QStringLiteral("SELECT * FROM PROJECT"), true);
    // AfterOpen runs on every open, so the label and the 0 to 99999.99 range are in place before
    // any typing. The refusal message names the field by this label.
    ds->Events().AfterOpen = [](TDataSet &d) {
        TField &discount = d.FieldByName(QStringLiteral("PROJECT_DISCOUNT"));
        discount.SetDisplayLabel(QStringLiteral("Discount"));
        discount.SetMaxValue(99999.99);
        discount.SetMinValue(0);
    };
    TDataSource source(ds.get());
    Form form;
    auto *discount = form.add(new DBEdit(&source, QStringLiteral("PROJECT_DISCOUNT")));
    // The project screen's mask has three places; the range, not the mask, decides.
    discount->SetPictureMask(QStringLiteral("#[#][#][;.][#][#]"));
    QVERIFY(form.showActive());
    ds->Open();

    Form::typeOver(discount, QStringLiteral("100000"));
    // All six digits are shown, so the mask did not cut the number.
    QCOMPARE(discount->text(), QStringLiteral("100000"));
    form.leave();
    // QTRY_COMPARE waits for the event loop, because the dialog may appear only after leave
    // returns.
    QTRY_COMPARE(
        m_dialogs->lastText(), QStringLiteral("Value 100000 for field 'Discount' is out of range (0 to 99999.99)."));
    // Focus goes back to the edit and its text stays modified, while the field keeps its null
    // value.
    QTRY_VERIFY(discount->hasFocus());
    QVERIFY(discount->Modified());
    QVERIFY(ds->FieldByName(QStringLiteral("PROJECT_DISCOUNT")).IsNull());

    // Posting asks the edit again and is refused the same way; nothing is written.
    const QString refusal = thrownMessage([&] { ds->Post(); });
    QVERIFY2(refusal.contains(QStringLiteral("out of range")), qPrintable(refusal));
    QCOMPARE(ds->State(), dsEdit);
    QVERIFY(scalar(QStringLiteral("SELECT PROJECT_DISCOUNT FROM PROJECT")).isNull());

    // A value at the upper bound is accepted and posted.
    Form::typeOver(discount, QStringLiteral("99999.99"));
    ds->Post();
    QCOMPARE(stored(QStringLiteral("SELECT PROJECT_DISCOUNT FROM PROJECT"), TFieldKind::Number), QVariant(99999.99));
}

// The refused column counts the keys the mask kept out. In "12.345" the third decimal is refused,
// giving 12.34 with one refusal. In "1a5b0" both letters are refused, giving 150. In "1.2.5" the
// second point is refused, giving 1.25.
void TestBoundControls::pictureMaskKeepsOutWhatItCannotTake_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("refused");
    const QString mask3x2 = QStringLiteral("#[#][#][;.][#][#]");
    QTest::newRow("two decimals") << mask3x2 << "12.345"
                                  << "12.34" << 1;
    QTest::newRow("letters") << mask3x2 << "1a5b0"
                             << "150" << 2;
    QTest::newRow("a second point") << mask3x2 << "1.2.5"
                                    << "1.25" << 1;
    QTest::newRow("all taken") << mask3x2 << "999.99"
                               << "999.99" << 0;
}

// A key the mask cannot take is refused where the user sees it: the box flashes (and
// beeps), it is not dropped in silence.
void TestBoundControls::pictureMaskKeepsOutWhatItCannotTake()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, refused);
    QVERIFY(addProject(1, 10));
    auto ds = makeQuery(QStringLiteral("wwQuery_PROJECT"), QStringLiteral("SELECT * FROM PROJECT"), true);
    TDataSource source(ds.get());
    Form form;
    auto *discount = form.add(new DBEdit(&source, QStringLiteral("PROJECT_DISCOUNT")));
    discount->SetPictureMask(mask);
    QVERIFY(form.showActive());
    ds->Open();
    // The normal base colour is read before typing so the flash can be told apart from it.
    const QColor normal = discount->palette().color(QPalette::Base);
    Form::typeOver(discount, typed);
    QCOMPARE(discount->text(), shown);
    QCOMPARE(discount->property("refusedKeys").toInt(), refused);
    // Right after typing, the base colour is RefusedKeyColour if any key was refused. QTRY_COMPARE
    // then waits for it to return to normal, so the flash is timed rather than permanent.
    QCOMPARE(discount->palette().color(QPalette::Base), refused > 0 ? RefusedKeyColour() : normal);
    QTRY_COMPARE(discount->palette().color(QPalette::Base), normal);
    ds->Post();
    QCOMPARE(
        stored(QStringLiteral("SELECT PROJECT_DISCOUNT FROM PROJECT"), TFieldKind::Number), QVariant(shown.toDouble()));
    // Refused keys show no dialog.
    QVERIFY(m_dialogs->shown().isEmpty());
}

// No display label is set, so the messages use the column name. The upper bound comes from the
// mask. Three integer places with two decimals give 999.99, and seven places give 9999999.99. The
// lower bound is 0.
void TestBoundControls::aNumberLongerThanTheMaskIsRefusedByItsRange_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("three places") << QStringLiteral("#[#][#][;.][#][#]") << "1000"
                                  << "Value 1000 for field 'PROJECT_DISCOUNT' is out of range (0 to 999.99).";
    QTest::newRow("seven places") << QStringLiteral("#[#][#][#][#][#][#][;.][#][#]") << "123456789.5"
                                  << "Value 123456789.5 for field 'PROJECT_DISCOUNT' is out of range (0 to "
                                     "9999999.99).";
}

// A field without a range of its own: the mask's largest number is the limit, and the
// number typed is refused whole instead of being cut to the mask's places.
void TestBoundControls::aNumberLongerThanTheMaskIsRefusedByItsRange()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QVERIFY(addProject(1, 10));
    auto ds = makeQuery(QStringLiteral("wwQuery_PROJECT"), QStringLiteral("SELECT * FROM PROJECT"), true);
    TDataSource source(ds.get());
    Form form;
    auto *discount = form.add(new DBEdit(&source, QStringLiteral("PROJECT_DISCOUNT")));
    discount->SetPictureMask(mask);
    QVERIFY(form.showActive());
    ds->Open();
    Form::typeOver(discount, typed);
    // The whole number stays in the box, since the extra places are left to the range check.
    QCOMPARE(discount->text(), typed);
    form.leave();
    QTRY_COMPARE(m_dialogs->lastText(), message);
    // Leaving reports the refusal once.
    QCOMPARE(m_dialogs->shown().size(), 1);
    QVERIFY(ds->FieldByName(QStringLiteral("PROJECT_DISCOUNT")).IsNull());
    // Post throws the very message the dialog showed.
    QCOMPARE(thrownMessage([&] { ds->Post(); }), message);
    // Cancel drops the pending edit so nothing is written.
    ds->Cancel();
    QVERIFY(scalar(QStringLiteral("SELECT PROJECT_DISCOUNT FROM PROJECT")).isNull());
}

void TestBoundControls::checkBoxStoresItsValues_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("checkedValue");
    QTest::addColumn<QString>("uncheckedValue");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("afterClick");
    QTest::newRow("flag 0 to 1") << "CUSTOMER_S_USE_FLAG"
                                 << "1"
                                 << "0"
                                 << "0"
                                 << "1";
    QTest::newRow("flag 1 to 0") << "CUSTOMER_S_USE_FLAG"
                                 << "1"
                                 << "0"
                                 << "1"
                                 << "0";
    QTest::newRow("other pair") << "EXPAND_CHAR10"
                                << "Y"
                                << "N"
                                << "N"
                                << "Y";
    // An empty "before" skips the update, so the column stays null. The box must then show
    // cleared, and a click stores the checked value Y.
    QTest::newRow("null shows cleared") << "EXPAND_CHAR24"
                                        << "Y"
                                        << "N"
                                        << ""
                                        << "Y";
}

void TestBoundControls::checkBoxStoresItsValues()
{
    QFETCH(QString, column);
    QFETCH(QString, checkedValue);
    QFETCH(QString, uncheckedValue);
    QFETCH(QString, before);
    QFETCH(QString, afterClick);
    // The seeded row is only changed when a starting value is given.
    if (!before.isEmpty())
        QVERIFY(run(QStringLiteral("UPDATE CUSTOMER SET %1 = ? WHERE CUSTOMER_KEY = 1").arg(column), {before}));
    auto ds = customers();
    TDataSource source(ds.get());
    Form form;
    auto *check = form.add(new DBCheckBox(QStringLiteral("Box"), &source, column));
    check->SetValues(checkedValue, uncheckedValue);
    QVERIFY(form.showActive());
    ds->Open();
    // The box is checked only when the stored text equals the checked value. A null or the
    // unchecked value leaves it clear.
    QCOMPARE(check->isChecked(), before == checkedValue);

    // Clicking 6 pixels from the left at mid height toggles the box.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    QCOMPARE(ds->State(), dsEdit);
    // The click writes to the field at once, before Post.
    QCOMPARE(ds->FieldByName(column).AsString(), afterClick); // a click is written at once
    ds->Post();
    QCOMPARE(storedText(column), afterClick);

    // The space bar toggles back.
    Form::enter(check);
    QTest::keyClick(check, Qt::Key_Space);
    ds->Post();
    // The space bar toggles to the other value of the pair. For the "flag 0 to 1" row it stores 0
    // again.
    QCOMPARE(storedText(column), afterClick == checkedValue ? uncheckedValue : checkedValue);
}

void TestBoundControls::radioGroupStoresGivenValues_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0 << "NONE";
    QTest::newRow("state") << 1 << "STATE";
    QTest::newRow("all") << 2 << "ALL";
}

void TestBoundControls::radioGroupStoresGivenValues()
{
    QFETCH(int, clicked);
    QFETCH(QString, expected);
    // BOGUS is none of SalesTaxValues, so no button starts chosen.
    QVERIFY(addBusiness(QStringLiteral("BOGUS")));
    auto ds = business();
    TDataSource source(ds.get());
    Form form;
    auto *group = form.add(
        new DBRadioGroup(QStringLiteral("Sales Tax Options"), &source, QStringLiteral("BUSINESS_OPTION_SALESTAX")));
    group->SetItems(SalesTaxCaptions, SalesTaxValues);
    QVERIFY(form.showActive());
    ds->Open();
    QCOMPARE(group->ItemIndex(), -1); // a value of no button
    for (int i = 0; i < 3; ++i)
        QVERIFY(!group->Button(i)->isChecked());

    QTest::mouseClick(group->Button(clicked), Qt::LeftButton);
    QCOMPARE(group->ItemIndex(), clicked);
    QCOMPARE(group->Value(), expected);
    ds->Post();
    // "1 = 1" reads the single business row.
    QCOMPARE(storedText(QStringLiteral("BUSINESS_OPTION_SALESTAX"), QStringLiteral("CONTROL_BUSINESS"),
                 QStringLiteral("1 = 1")),
        expected);

    // Read back: exactly the stored value's button is chosen; clicking it again keeps it.
    ds->Close();
    ds->Open();
    QCOMPARE(group->ItemIndex(), clicked);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(group->Button(i)->isChecked(), i == clicked);
    // Clicking the chosen button again must not clear it.
    QTest::mouseClick(group->Button(clicked), Qt::LeftButton);
    QVERIFY(group->Button(clicked)->isChecked());
}

void TestBoundControls::radioGroupWithoutValuesStoresCaptions()
{
    QVERIFY(addBusiness(QStringLiteral("NONE"), QStringLiteral("Use this information")));
    auto ds = business();
    TDataSource source(ds.get());
    Form form;
    auto *group = form.add(
        new DBRadioGroup(QStringLiteral("Printout Options"), &source, QStringLiteral("BUSINESS_OPTION_PRINTOUT")));
    // SetItems with captions only makes each caption also the stored value.
    group->SetItems({QStringLiteral("Use this information"), QStringLiteral("Graphics file header"),
        QStringLiteral("Your own letterhead")});
    group->SetColumns(1);
    QVERIFY(form.showActive());
    ds->Open();
    // The stored "Use this information" matches the first caption, so index 0 is chosen.
    QCOMPARE(group->ItemIndex(), 0);
    QTest::mouseClick(group->Button(1), Qt::LeftButton);
    ds->Post();
    QCOMPARE(storedText(QStringLiteral("BUSINESS_OPTION_PRINTOUT"), QStringLiteral("CONTROL_BUSINESS"),
                 QStringLiteral("1 = 1")),
        QStringLiteral("Graphics file header"));
}

void TestBoundControls::comboShowsCaptionsAndStoresValues()
{
    QVERIFY(addBusiness(QStringLiteral("STATE")));
    auto ds = business();
    TDataSource source(ds.get());
    Form form;
    DBComboBox *list = salesTaxList(form, source);
    QVERIFY(form.showActive());
    ds->Open();
    // STATE is stored, and the list shows its caption.
    QCOMPARE(list->currentText(), QStringLiteral("Within state"));
    // CaptionOf maps a stored value to the caption shown for it.
    QCOMPARE(list->CaptionOf(QStringLiteral("ALL")), QStringLiteral("All customers"));

    Form::enter(list);
    // Down moves from "Within state" to "All customers" and writes ALL into the field at once,
    // before Post.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), QStringLiteral("All customers"));
    QCOMPARE(ds->FieldByName(QStringLiteral("BUSINESS_OPTION_SALESTAX")).AsString(), QStringLiteral("ALL"));
    ds->Post();
    QCOMPARE(storedText(QStringLiteral("BUSINESS_OPTION_SALESTAX"), QStringLiteral("CONTROL_BUSINESS"),
                 QStringLiteral("1 = 1")),
        QStringLiteral("ALL"));
}

void TestBoundControls::typedComboStoresTextOrNamedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free text") << "Check 1207"
                               << "Check 1207";
    // "Money order" has 11 letters. The column holds 10, so the stored text ends at "Money orde".
    QTest::newRow("cut to the column width") << "Money order"
                                             << "Money orde";
    // A typed caption matched without regard to letter case stores its item's value, VISA, not the
    // text typed.
    QTest::newRow("a caption in other letter case") << "visa card"
                                                    << "VISA";
    // storedText turns null into an empty string too, so this row passes whether emptying stores
    // null or an empty text.
    QTest::newRow("emptied") << ""
                             << "";
}

void TestBoundControls::typedComboStoresTextOrNamedValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QVERIFY(addProject(1, 10));
    QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, EXPAND_CHAR10) "
                               "VALUES (1, 10, ?, 'Cash')"),
        {ToDatabase(QDateTime(QDate(2024, 5, 6), QTime(10, 0)))}));
    // The payment row starts with Cash, which the typed list shows as its current text.
    auto ds
        = makeQuery(QStringLiteral("wwQuery_PROJECT_PAYMENT"), QStringLiteral("SELECT * FROM PROJECT_PAYMENT"), true);
    TDataSource source(ds.get());
    Form form;
    auto *method = form.add(new DBComboBox(&source, QStringLiteral("EXPAND_CHAR10")));
    // The Typed style lets the user enter text that is not one of the items.
    method->SetStyle(DBComboBox::ListStyle::Typed);
    // "Cash" has no tab, so its caption is also its stored value. "Visa card" stores VISA.
    method->SetItems({QStringLiteral("Cash"), QStringLiteral("Visa card\tVISA")});
    QVERIFY(form.showActive());
    ds->Open();
    QCOMPARE(method->currentText(), QStringLiteral("Cash"));

    Form::typeOver(method->lineEdit(), typed);
    QCOMPARE(ds->State(), dsEdit);
    // Leaving writes the typed text into the field. Post then writes it to the database.
    form.leave();
    ds->Post();
    QCOMPARE(storedText(QStringLiteral("EXPAND_CHAR10"), QStringLiteral("PROJECT_PAYMENT"), QStringLiteral("1 = 1")),
        expected);
}

void TestBoundControls::sortedComboOrdersCaptions()
{
    // The list is not bound to any data source; only its item order is checked.
    DBComboBox list;
    list.SetSorted(true);
    list.SetItems({QStringLiteral("Visa"), QStringLiteral("amex"), QStringLiteral("Cash"), QStringLiteral("Check")});
    list.AddItem(QStringLiteral("Discover"));
    QStringList captions;
    for (int i = 0; i < list.count(); ++i)
        captions << list.itemText(i);
    // The order ignores letter case, so amex comes before Cash. Discover, added after SetItems, is
    // also placed in order.
    QCOMPARE(captions,
        (QStringList {QStringLiteral("amex"), QStringLiteral("Cash"), QStringLiteral("Check"),
            QStringLiteral("Discover"), QStringLiteral("Visa")}));
}

void TestBoundControls::lookupComboShowsNamesAndStoresKeys()
{
    QVERIFY(addProject(1, 10));
    // Two agents with keys 1 and 2; the commission row points at key 1.
    for (const auto &[key, name] : {std::pair {1, "Adams Guides"}, {2, "Baker Outfitters"}})
        QVERIFY(run(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (?, ?)"),
            {key, QString::fromLatin1(name)}));
    QVERIFY(run(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY) "
                               "VALUES (1, 10, 1)")));
    // The agents dataset is the lookup's source of keys and names. Passing false follows the
    // read-only use seen in readOnlyDataSetKeepsControlsReadOnly.
    auto agents = makeQuery(QStringLiteral("wwQuery_COMMISSION"),
        QStringLiteral("SELECT * FROM COMMISSION ORDER BY COMMISSION_KEY"), false);
    auto shares = makeQuery(
        QStringLiteral("wwQuery_PROJECT_COMMISSION"), QStringLiteral("SELECT * FROM PROJECT_COMMISSION"), true);
    TDataSource source(shares.get());
    Form form;
    auto *agent = form.add(new DBLookupCombo(&source, QStringLiteral("COMMISSION_KEY")));
    // COMMISSION_KEY is matched against the bound field, and COMMISSION_NAME_KEY is what the list
    // shows.
    agent->SetLookup(agents.get(), QStringLiteral("COMMISSION_KEY"), QStringLiteral("COMMISSION_NAME_KEY"));
    QVERIFY(form.showActive());
    agents->Open();
    shares->Open();
    // Key 1 in the commission row shows as its agent's name.
    QCOMPARE(agent->currentText(), QStringLiteral("Adams Guides"));

    Form::enter(agent);
    // Down moves to the next agent, so Post stores key 2.
    QTest::keyClick(agent, Qt::Key_Down);
    QCOMPARE(agent->currentText(), QStringLiteral("Baker Outfitters"));
    shares->Post();
    QCOMPARE(scalar(QStringLiteral("SELECT COMMISSION_KEY FROM PROJECT_COMMISSION")).toInt(), 2);
    QCOMPARE(agents->RecNo(), 1); // the list's own row did not move

    // The list follows its dataset when it is read again.
    QVERIFY(run(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (3, 'Clark')")));
    agents->Close();
    agents->Open();
    QCOMPARE(agent->CaptionOf(QStringLiteral("3")), QStringLiteral("Clark"));
    QCOMPARE(agent->count(), 3);
}

// QTEST_MAIN runs every private slot. The moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestBoundControls)
#include "tst_bound_controls.moc"
