/*
 * Checks that StoredTextAsPlainText turns each kind of stored notes into plain text. HTML written
 * by StoredTextOf must read line for line as a QTextDocument shows it. Empty, plain, RTF and HTML
 * inputs must each give a fixed result. The HTML comparison goes through filledLines, so blank
 * lines and outer spaces do not count.
 */
#include "platform/RichTextFormat.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

// The lines of a text that hold something, without their outer blanks.
QStringList filledLines(const QString &text)
{
    QStringList lines;
    // Splits on newline and on the Unicode line and paragraph separators, then drops lines that
    // are blank after trimming. This lets the two sides differ in blank lines and outer
    // whitespace.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}\\x{2029}]")))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

} // namespace

class TestStoredText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the editors store reads as the text a document would show.
    void htmlReadsAsTheDocumentShowsIt_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("paragraphs") << QStringLiteral("<p>First, one</p><p>Second &amp; &quot;two&quot;</p>");
        QTest::newRow("bold and breaks") << QStringLiteral(
            "<p>a <b>bold</b> word<br>next line</p><p></p><p>x &lt; y</p>");
        QTest::newRow("list") << QStringLiteral("<ul><li>one</li><li>two</li></ul><p>after</p>");
        QTest::newRow("accents") << QStringLiteral("<p>Zo&#235; &#x201C;quoted&#x201D; caf\u00e9&nbsp;noir</p>");
    }
    void htmlReadsAsTheDocumentShowsIt()
    {
        QFETCH(QString, html);
        QTextDocument source;
        source.setHtml(html);
        const QString stored = StoredTextOf(source); // the editor's full HTML, head and styles included
        QVERIFY(stored.contains(QStringLiteral("<style")));
        QTextDocument shown;
        LoadStoredText(shown, stored);
        QString plain = StoredTextAsPlainText(stored);
        // Non-breaking spaces become plain spaces on both sides, so "café noir" compares equal
        // whichever kind of space each side keeps.
        QCOMPARE(filledLines(plain.replace(QChar::Nbsp, QLatin1Char(' '))),
            filledLines(shown.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '))));
        // The head's style block must not leak into the text.
        QVERIFY(!plain.contains(QStringLiteral("style")));
    }

    void eachKindOfStoredText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QStringLiteral("  \n ") << QString();
        QTest::newRow("plain") << QStringLiteral("as <typed> & kept") << QStringLiteral("as <typed> & kept");
        QTest::newRow("rtf") << QStringLiteral("{\\rtf1\\ansi One\\par Two}") << QStringLiteral("One\nTwo");
        QTest::newRow("html head left out")
            << QStringLiteral("<html><head><title>T</title><style>p {}</style></head><body><p>Body</p></body></html>")
            << QStringLiteral("Body");
        QTest::newRow("unknown entity and bare ampersand")
            << QStringLiteral("<html><body>a &bogus; b & c</body></html>") << QStringLiteral("a  b & c");
    }
    void eachKindOfStoredText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, plain);
        QCOMPARE(StoredTextAsPlainText(stored), plain);
    }
};

QTEST_MAIN(TestStoredText)
#include "tst_stored_text.moc"
