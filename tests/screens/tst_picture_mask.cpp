// Entry pictures: what a picture accepts whole, what it lets through while typing, and
// what it refuses, for the program's numeric masks in both decimal characters.
#include "platform/PictureMask.h"
#include "screens/LocaleValues.h"
#include "trace/ProgramValues.h"

#include <QLineEdit>
#include <QLocale>
#include <QtTest>

// Covers TPictureMask's Check, CheckNumber and Largest, plus its validator on a live QLineEdit,
// all under the US locale set once in initTestCase.
class TestPictureMask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void check_data();
    void check();
    void typingIntoABoxKeepsOutWhatTheMaskRefuses_data();
    void typingIntoABoxKeepsOutWhatTheMaskRefuses();
    void aNumberLongerThanThePlacesIsLeftToTheRange_data();
    void aNumberLongerThanThePlacesIsLeftToTheRange();
    void largestNumberOfAMask_data();
    void largestNumberOfAMask();
};

void TestPictureMask::initTestCase()
{
    // Also sets the global masks such as PictureMask3x2 to their point form, which the typing rows
    // read.
    ApplyLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestPictureMask::check_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    // Check returns a QValidator::State, and the rows store it as an int to fit the column.
    const int ok = QValidator::Acceptable, partial = QValidator::Intermediate, refused = QValidator::Invalid;
    // Built from places before and after the decimal character; with 3 and 2 the whole text can go
    // up to 999.99.
    const QString mask3x2 = BuildPictureMask(3, 2, QStringLiteral("."));
    const QString mask7x4 = BuildPictureMask(7, 4, QStringLiteral("."));
    const QString comma7x2 = BuildPictureMask(7, 2, QStringLiteral(","));

    QTest::newRow("3x2 one digit") << mask3x2 << "1" << ok;
    QTest::newRow("3x2 three digits") << mask3x2 << "999" << ok;
    QTest::newRow("3x2 four digits") << mask3x2 << "1000" << refused;
    QTest::newRow("3x2 two decimals") << mask3x2 << "999.99" << ok;
    QTest::newRow("3x2 one decimal") << mask3x2 << "12.5" << ok;
    // A trailing point with no decimals is already acceptable because the decimal places are
    // optional.
    QTest::newRow("3x2 point typed last") << mask3x2 << "12." << ok;
    QTest::newRow("3x2 three decimals") << mask3x2 << "1.234" << refused;
    QTest::newRow("3x2 two points") << mask3x2 << "1.2.3" << refused;
    // A leading point is refused because the first digit is required.
    QTest::newRow("3x2 point first") << mask3x2 << ".5" << refused;
    QTest::newRow("3x2 minus") << mask3x2 << "-5" << refused;
    QTest::newRow("3x2 letter") << mask3x2 << "1a" << refused;
    QTest::newRow("3x2 comma") << mask3x2 << "1,5" << refused;
    // An empty box counts as acceptable, not intermediate, even though a lone point is refused.
    QTest::newRow("empty box") << mask3x2 << "" << ok;
    QTest::newRow("7x4 four decimals") << mask7x4 << "1234567.1234" << ok;
    QTest::newRow("7x4 five decimals") << mask7x4 << "1.12345" << refused;
    QTest::newRow("7x4 eight digits") << mask7x4 << "12345678" << refused;
    QTest::newRow("comma mask takes the comma") << comma7x2 << "12,50" << ok;
    QTest::newRow("comma mask refuses the point") << comma7x2 << "12.50" << refused;
    // In ##;-## the semicolon makes the minus a required literal, so 12 is only intermediate until
    // the minus and two more digits follow.
    QTest::newRow("required literal still to come") << "##;-##"
                                                    << "12" << partial;
    QTest::newRow("required digits still to come") << "##;-##"
                                                   << "12-3" << partial;
    QTest::newRow("required parts all there") << "##;-##"
                                              << "12-34" << ok;
    // The semicolon makes even a hash a literal, so the second character must be the hash itself.
    QTest::newRow("escaped hash is a literal") << "#;#"
                                               << "1#" << ok;
    QTest::newRow("escaped hash is no digit") << "#;#"
                                              << "11" << refused;
    // Square brackets make a group optional. It may be typed whole or left out, and a group typed
    // halfway is intermediate.
    QTest::newRow("optional prefix given") << "[(###) ]###-####"
                                           << "(555) 123-4567" << ok;
    QTest::newRow("optional prefix left out") << "[(###) ]###-####"
                                              << "123-4567" << ok;
    QTest::newRow("optional prefix half typed") << "[(###) ]###-####"
                                                << "(55" << partial;
    QTest::newRow("optional sign before a required digit") << "[-]#[#]"
                                                           << "42" << ok;
    // Groups nest: the second decimal digit is optional inside the optional decimal group.
    QTest::newRow("nested optional parts") << "#[;.#[#]]"
                                           << "1.23" << ok;
}

void TestPictureMask::check()
{
    QFETCH(QString, picture);
    QFETCH(QString, text);
    QFETCH(int, state);
    QCOMPARE(int(TPictureMask(picture).Check(text)), state);
}

void TestPictureMask::typingIntoABoxKeepsOutWhatTheMaskRefuses_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Keys the mask refuses are dropped while typing. In a 3x2 box, 1000 stops at 100 because the
    // fourth digit is refused.
    QTest::newRow("3x2 discount of 1000") << PictureMask3x2 << "1000"
                                          << "100";
    QTest::newRow("3x2 third decimal") << PictureMask3x2 << "12.345"
                                       << "12.34";
    QTest::newRow("7x4 four decimals") << PictureMask7x4 << "7.1234"
                                       << "7.1234";
    // The refused x is skipped and typing goes on, so 12 remains.
    QTest::newRow("7x2 letters") << PictureMask7x2 << "1x2"
                                 << "12";
}

void TestPictureMask::typingIntoABoxKeepsOutWhatTheMaskRefuses()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit box;
    // The box is the validator's parent and so owns it.
    box.setValidator(new TPictureMaskValidator(mask, &box));
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), shown);
}

void TestPictureMask::aNumberLongerThanThePlacesIsLeftToTheRange_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    const int ok = QValidator::Acceptable, partial = QValidator::Intermediate, refused = QValidator::Invalid;
    const QString mask3x2 = BuildPictureMask(3, 2, QStringLiteral("."));
    const QString mask7x4 = BuildPictureMask(7, 4, QStringLiteral("."));
    QTest::newRow("fits") << mask3x2 << "12.5" << ok;
    // Under CheckNumber, integer places beyond the mask are accepted so the field's range can
    // refuse them. Decimals, letters and extra points are still checked.
    QTest::newRow("four places") << mask3x2 << "1000" << ok;
    QTest::newRow("four places and decimals") << mask3x2 << "1000.55" << ok;
    QTest::newRow("four places and a point") << mask3x2 << "1000." << ok;
    QTest::newRow("still a third decimal") << mask3x2 << "1000.555" << refused;
    QTest::newRow("still a letter") << mask3x2 << "1000a" << refused;
    QTest::newRow("still a second point") << mask3x2 << "10.0.0" << refused;
    QTest::newRow("eight places") << mask7x4 << "12345678.1234" << ok;
    // The number of integer places has its own limit: with 7x4, fifteen digits are accepted and
    // sixteen refused.
    QTest::newRow("fifteen digits") << mask7x4 << "123456789012345" << ok;
    QTest::newRow("sixteen digits") << mask7x4 << "1234567890123456" << refused;
    // Pictures that are not plain numbers keep their intermediate state when a literal is still to
    // come.
    QTest::newRow("a literal still to come") << "##;-##"
                                             << "123-4" << partial;
}

// The boxes whose value goes to a field: more places than the mask has are typed in
// full, for the field's range to refuse; everything else the mask refuses stays out.
void TestPictureMask::aNumberLongerThanThePlacesIsLeftToTheRange()
{
    QFETCH(QString, picture);
    QFETCH(QString, text);
    QFETCH(int, state);
    QCOMPARE(int(TPictureMask(picture).CheckNumber(text)), state);
    QLineEdit box;
    // FieldRange mode lets the box take the extra places that CheckNumber accepts.
    box.setValidator(new TPictureMaskValidator(picture, &box, TPictureMaskValidator::Length::FieldRange));
    // From here on, keys the box turns away are counted in its refusedKeys property, which the
    // checks below read.
    SignalRefusedKeys(&box);
    QTest::keyClicks(&box, text);
    // A refused text must lose at least one key and count it. Any other text is typed in full with
    // no key refused.
    if (state == QValidator::Invalid) {
        QVERIFY(box.text() != text);
        QVERIFY(box.property("refusedKeys").toInt() > 0);
    } else {
        QCOMPARE(box.text(), text);
        QCOMPARE(box.property("refusedKeys").toInt(), 0);
    }
}

void TestPictureMask::largestNumberOfAMask_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("largest");
    // Largest fills every digit place: 3 before and 2 after give 999.99.
    QTest::newRow("3x2") << BuildPictureMask(3, 2, QStringLiteral(".")) << 999.99;
    QTest::newRow("3x3 comma") << BuildPictureMask(3, 3, QStringLiteral(",")) << 999.999;
    QTest::newRow("7x2") << BuildPictureMask(7, 2, QStringLiteral(".")) << 9999999.99;
    QTest::newRow("7x4") << BuildPictureMask(7, 4, QStringLiteral(".")) << 9999999.9999;
    // Optional digits count as places: #[#][#] gives 999.
    QTest::newRow("whole numbers") << QStringLiteral("#[#][#]") << 999.0;
    // When the picture opens with an optional group rather than a digit, the largest number is 0.
    QTest::newRow("no digit first") << QStringLiteral("[(###) ]###-####") << 0.0;
}

void TestPictureMask::largestNumberOfAMask()
{
    QFETCH(QString, picture);
    QFETCH(double, largest);
    // QCOMPARE on doubles compares fuzzily, so 9999999.9999 need not match to the last bit.
    QCOMPARE(TPictureMask(picture).Largest(), largest);
}

QTEST_MAIN(TestPictureMask)
#include "tst_picture_mask.moc"
