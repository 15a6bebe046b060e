/*
 * Table-driven checks of the text routines: trimming and padding to a width, cutting to whole
 * characters, dropping broken surrogate halves, ASCII-only upper-casing, replacing characters and
 * text, and copying files. The rows pin edge cases: zero and negative widths, TrimToWidth's limit
 * of 255 characters looked at, surrogate pairs and combining marks that fall across a cut, and
 * replacements that must not be rescanned. The copy tests work in a temporary directory and check
 * that every refused copy leaves the destination as it was.
 */
#include "data/ValueRoutines.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Doubles compared bit for bit through their shortest exact text, so 12.34 and
// 12.340000000000002 differ.
QString exactly(double value)
{
    return QString::number(value, 'g', 17);
}

QString withNuls(const char *text)
{
    // A NUL would end the C string, so '~' marks each NUL in the literal and is swapped for
    // QChar(0) afterwards.
    QString s = QString::fromLatin1(text);
    s.replace(QLatin1Char('~'), QChar(0));
    return s;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failing QVERIFY returns only from this helper; the calling test goes on and fails later on
    // the file's contents.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so a missing file and an empty one compare alike;
    // the copy tests use QFile::exists where that matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestValueRoutines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trimToWidth_data();
    void trimToWidth();
    void padToWidth_data();
    void padToWidth();
    void leftWholeChars_data();
    void leftWholeChars();
    void brokenSurrogatesAreDropped_data();
    void brokenSurrogatesAreDropped();
    void upperCaseTouchesOnlyAToZ();
    void replaceChar();
    void replaceText_data();
    void replaceText();
    void copyFileTo();
    void copyFileToRefusesAndKeepsTheDestination();
};

void TestValueRoutines::trimToWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks around") << "  Smith  " << 30 << "Smith";
    QTest::newRow("cut to width") << "Whitetail Deer" << 9 << "Whitetail";
    QTest::newRow("exact width") << "Moose" << 5 << "Moose";
    QTest::newRow("inner blanks kept") << "Big  Horn" << 20 << "Big  Horn";
    // Cut to four characters gives "ab" and two blanks, and the trailing blanks are then trimmed
    // off.
    QTest::newRow("blank after cut dropped") << "ab  cd" << 4 << "ab";
    QTest::newRow("tabs and NULs at both ends") << withNuls("\t~ Elk\t~~") << 10 << "Elk";
    QTest::newRow("NUL inside kept") << withNuls("El~k") << 10 << withNuls("El~k");
    // Leading blanks are skipped only up to the width; the rest then counts.
    QTest::newRow("skip stops at width") << "   abc" << 2 << " a";
    QTest::newRow("only blanks") << " \t " << 10 << "";
    QTest::newRow("empty") << "" << 10 << "";
    QTest::newRow("width 0") << "abc" << 0 << "";
    QTest::newRow("negative width") << "abc" << -1 << "";
    // Only the first 255 characters are looked at, even with a width of 300.
    QTest::newRow("255 characters looked at") << QString(300, 'x') << 300 << QString(255, 'x');
    // The 250 leading blanks count toward the 255, leaving room for 5 letters: "abcde".
    QTest::newRow("blanks use up the 255") << QString(250, ' ') + "abcdefghij" << 300 << "abcde";
    // A character made of two UTF-16 units is kept whole or left out.
    QTest::newRow("emoji across the width")
        << QString(19, 'A') + QStringLiteral("\U0001F600B") << 20 << QString(19, 'A');
    QTest::newRow("emoji inside the width") << QStringLiteral("A\U0001F600B") << 3 << QStringLiteral("A\U0001F600");
    // The emoji would take units 255 and 256, crossing the 255 limit, so only the 254 x's remain.
    QTest::newRow("emoji across the 255")
        << QString(254, 'x') + QStringLiteral("\U0001F600") << 300 << QString(254, 'x');
}

void TestValueRoutines::trimToWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimToWidth(text, width), trimmed);
}

void TestValueRoutines::padToWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<QString>("padded");
    QTest::newRow("shorter") << "123" << 8 << QChar(' ') << "123     ";
    QTest::newRow("longer") << "ProjectOutstanding" << 10 << QChar(' ') << "ProjectOut";
    QTest::newRow("exact") << "00000.00" << 8 << QChar(' ') << "00000.00";
    QTest::newRow("other fill") << "7" << 3 << QChar('0') << "700";
    QTest::newRow("empty") << "" << 3 << QChar(' ') << "   ";
    QTest::newRow("width 0") << "abc" << 0 << QChar(' ') << "";
    QTest::newRow("negative width") << "abc" << -2 << QChar(' ') << "";
    // The emoji's two units do not fit after "ab" at width 3, so it is dropped and its place
    // filled with a blank.
    QTest::newRow("emoji across the width is filled") << QStringLiteral("ab\U0001F600") << 3 << QChar(' ') << "ab ";
}

void TestValueRoutines::leftWholeChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << "Moose" << 3 << "Moo";
    QTest::newRow("shorter than width") << "Elk" << 10 << "Elk";
    QTest::newRow("surrogate pair cut") << QString(19, 'A') + QStringLiteral("\U0001F600B") << 20 << QString(19, 'A');
    QTest::newRow("surrogate pair whole")
        << QString(19, 'A') + QStringLiteral("\U0001F600B") << 21 << QString(19, 'A') + QStringLiteral("\U0001F600");
    // The letter e and the combining acute accent take units 4 and 5 and count as one character; a
    // cut at 4 would split them, so both go, leaving "Ren".
    QTest::newRow("combining mark stays with its letter") << QStringLiteral("Rene\u0301e") << 4 << "Ren";
    QTest::newRow("letter and mark fit") << QStringLiteral("Rene\u0301e") << 5 << QStringLiteral("Rene\u0301");
    QTest::newRow("width 0") << "abc" << 0 << "";
}

void TestValueRoutines::leftWholeChars()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, kept);
    QCOMPARE(LeftWholeChars(text, width), kept);
}

void TestValueRoutines::brokenSurrogatesAreDropped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whole");
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("whole pair kept") << "a" + emoji + "b"
                                     << "a" + emoji + "b";
    // A high half at the end and a low half with no high half before it are both removed, and the
    // rest is kept in order.
    QTest::newRow("high half at the end") << "ab" + emoji.left(1) << "ab";
    QTest::newRow("low half alone") << "a" + emoji.right(1) + "b"
                                    << "ab";
    QTest::newRow("plain") << "Moose"
                           << "Moose";
}

void TestValueRoutines::brokenSurrogatesAreDropped()
{
    QFETCH(QString, text);
    QFETCH(QString, whole);
    QCOMPARE(WithoutBrokenSurrogates(text), whole);
}

void TestValueRoutines::padToWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QChar, fill);
    QFETCH(QString, padded);
    QCOMPARE(PadToWidth(text, width, fill), padded);
}

void TestValueRoutines::upperCaseTouchesOnlyAToZ()
{
    QCOMPARE(UpperCaseText(QStringLiteral("moose `az{ 1.5")), QStringLiteral("MOOSE `AZ{ 1.5"));
    // Only a to z change: accented letters and ß stay, as do the ASCII neighbours ` and {.
    QCOMPARE(UpperCaseText(QStringLiteral("élan straße")), QStringLiteral("éLAN STRAßE"));
}

void TestValueRoutines::replaceChar()
{
    // Each comma becomes a blank, so ", " turns into two blanks.
    QCOMPARE(ReplaceChar(QStringLiteral("Smith, John, Jr."), ',', ' '), QStringLiteral("Smith  John  Jr."));
    QCOMPARE(ReplaceChar(QStringLiteral("none"), ',', ' '), QStringLiteral("none"));
}

void TestValueRoutines::replaceText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searched");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("replaced");
    QTest::newRow("every occurrence") << "a,b,,c"
                                      << ","
                                      << ";"
                                      << "a;b;;c";
    QTest::newRow("longer searched") << "INVBIL-20240305-140709"
                                     << "-"
                                     << ""
                                     << "INVBIL20240305140709";
    QTest::newRow("case sensitive") << "Date DATE date"
                                    << "date"
                                    << "X"
                                    << "Date DATE X";
    QTest::newRow("not found") << "Moose"
                               << "Elk"
                               << "Deer"
                               << "Moose";
    // An empty searched text leaves the input unchanged instead of matching between every
    // character.
    QTest::newRow("empty searched") << "Moose"
                                    << ""
                                    << "x"
                                    << "Moose";
    // A replacement holding the searched text is not searched again.
    QTest::newRow("replacement contains searched") << "a-b"
                                                   << "-"
                                                   << "--"
                                                   << "a--b";
    // "aab" has one match at "ab", which gives "ab"; the result is not scanned again, so that new
    // "ab" stays.
    QTest::newRow("no re-scan across the join") << "aab"
                                                << "ab"
                                                << "b"
                                                << "ab";
}

void TestValueRoutines::replaceText()
{
    QFETCH(QString, text);
    QFETCH(QString, searched);
    QFETCH(QString, replacement);
    QFETCH(QString, replaced);
    QCOMPARE(ReplaceText(text, searched, replacement), replaced);
}

void TestValueRoutines::copyFileTo()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("CUSTUSERTABLE.TXT"));
    const QString copy = dir.filePath(QStringLiteral("CUSTUSERROLLBACKTABLE.TXT"));
    writeFile(source, "Hunting Licence     12345\r\n");

    // The third argument set to true refuses an existing destination; here the copy does not exist
    // yet, so the copy goes through.
    QVERIFY(CopyFileTo(source, copy, true));
    QCOMPARE(readFile(copy), QByteArray("Hunting Licence     12345\r\n"));

    writeFile(source, "Tag                 A-17\r\n");
    // With false, an existing destination is overwritten with the new contents.
    QVERIFY(CopyFileTo(source, copy, false));
    QCOMPARE(readFile(copy), QByteArray("Tag                 A-17\r\n"));
}

void TestValueRoutines::copyFileToRefusesAndKeepsTheDestination()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("new.TXT"));
    const QString existing = dir.filePath(QStringLiteral("old.TXT"));
    writeFile(source, "new");
    writeFile(existing, "old");

    // With true and the destination present, the call fails and the old bytes stay.
    QVERIFY(!CopyFileTo(source, existing, true));
    QCOMPARE(readFile(existing), QByteArray("old"));

    QVERIFY(!CopyFileTo(dir.filePath(QStringLiteral("missing.TXT")), existing, false));
    QCOMPARE(readFile(existing), QByteArray("old"));
    // A missing source fails without creating the destination.
    QVERIFY(!CopyFileTo(dir.filePath(QStringLiteral("missing.TXT")), dir.filePath(QStringLiteral("never.TXT")), false));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("never.TXT"))));

    QVERIFY(!CopyFileTo(source, dir.filePath(QStringLiteral("no folder/x.TXT")), false));
    // A folder as the source is refused, and the destination still holds "old".
    QVERIFY(!CopyFileTo(dir.path(), existing, false)); // a folder is not a file
    QCOMPARE(readFile(existing), QByteArray("old"));
}

// The value routines need no GUI, so the test runs under a GUI-less application.
QTEST_GUILESS_MAIN(TestValueRoutines)
#include "tst_value_routines.moc"
