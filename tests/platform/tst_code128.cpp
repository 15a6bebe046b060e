// The Code 128 encoder: the symbol values of short texts against encodings worked out by
// hand from the symbology's table, the patterns those values give, and the bars drawn
// through the report engine read back as a scanner reads them.

#include "Code128Reader.h"

#include "platform/report/Code128.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportRenderer.h"

#include <QtTest>

namespace {

QList<int> WidthsOf(const QString &pattern)
{
    QList<int> widths;
    for (const QChar c : pattern)
        widths << c.unicode() - u'0';
    return widths;
}

} // namespace

class TestCode128 : public QObject
{
    Q_OBJECT

private slots:
    void valuesMatchHandEncodings_data();
    void valuesMatchHandEncodings();
    void patternsAreTheTablesSymbols();
    void textsReadBack_data();
    void textsReadBack();
    void textsSetBCannotCarryAreRefused();
    void drawnBarsReadBack_data();
    void drawnBarsReadBack();
};

// Set B carries a character as its code minus 32, set C two digits as their number.
// Check = (start + sum of value x position, positions from 1) mod 103.
void TestCode128::valuesMatchHandEncodings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("values");
    // Digits only, even count: Start C (105), "27" = 27; (105 + 1*27) = 132, 132 - 103 = 29.
    QTest::newRow("27") << "27" << QList<int> {105, 27, 29};
    // Start C, 12, 34; (105 + 1*12 + 2*34) = 185, 185 - 103 = 82.
    QTest::newRow("1234") << "1234" << QList<int> {105, 12, 34, 82};
    // One digit is cheaper in set B: Start B (104), '7' = 55 - 32 = 23; (104 + 23) = 127 -> 24.
    QTest::newRow("7") << "7" << QList<int> {104, 23, 24};
    // Three digits: three symbols either way, so set B: '1' 17, '2' 18, '3' 19;
    // (104 + 17 + 2*18 + 3*19) = 214, 214 - 2*103 = 8.
    QTest::newRow("123") << "123" << QList<int> {104, 17, 18, 19, 8};
    // An odd run of five: '1' in set B, Code C (99), 23, 45;
    // (104 + 17 + 2*99 + 3*23 + 4*45) = 568, 568 - 5*103 = 53.
    QTest::newRow("12345") << "12345" << QList<int> {104, 17, 99, 23, 45, 53};
    // Letters, then four digits worth set C: 'A' 33, 'B' 34, '-' 13, Code C, 12, 34;
    // (104 + 33 + 2*34 + 3*13 + 4*99 + 5*12 + 6*34) = 904, 904 - 8*103 = 80.
    QTest::newRow("AB-1234") << "AB-1234" << QList<int> {104, 33, 34, 13, 99, 12, 34, 80};
    // Six digits then a letter: Start C, 12, 34, 56, Code B (100), 'A' 33;
    // (105 + 12 + 2*34 + 3*56 + 4*100 + 5*33) = 918, 918 - 8*103 = 94.
    QTest::newRow("123456A") << "123456A" << QList<int> {105, 12, 34, 56, 100, 33, 94};
    // Two digits that are not the whole text stay in set B: 17, 18, 'A' 33;
    // (104 + 17 + 2*18 + 3*33) = 256, 256 - 2*103 = 50.
    QTest::newRow("12A") << "12A" << QList<int> {104, 17, 18, 33, 50};
}

void TestCode128::valuesMatchHandEncodings()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, values);
    QCOMPARE(Code128::SymbolValues(text), values);
}

// "27": Start C 211232, 27 312212, check 29 322211, stop 2331112 (from the table).
void TestCode128::patternsAreTheTablesSymbols()
{
    QCOMPARE(Code128::Pattern(QStringLiteral("27")), QStringLiteral("211232312212322211") + QStringLiteral("2331112"));
    // Start B 211214, '7' (23) 312131, check 24 311222, stop.
    QCOMPARE(Code128::Pattern(QStringLiteral("7")), QStringLiteral("211214312131311222") + QStringLiteral("2331112"));
    // Every symbol 11 modules, the stop 13: "1234" is start, two pairs and the check.
    QCOMPARE(Code128::ModuleCount(QStringLiteral("1234")), 4 * 11 + 13);
}

void TestCode128::textsReadBack_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : {"1", "10", "27", "100", "4711", "99999", "123456", "2147483647", "1-27", "Z9"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestCode128::textsReadBack()
{
    QFETCH(QString, text);
    QCOMPARE(code128_reader::Decode(WidthsOf(Code128::Pattern(text))), text);
}

void TestCode128::textsSetBCannotCarryAreRefused()
{
    for (const QString &text : {QString(), QStringLiteral("\u00E9l"), QStringLiteral("a\tb")}) {
        QVERIFY2(Code128::SymbolValues(text).isEmpty(), qPrintable(text));
        QVERIFY(Code128::Pattern(text).isEmpty());
        ReportEngine report;
        report.OnPrint = [&](ReportEngine &r) { QVERIFY(!Code128::Draw(r, text, 1, 1, 0.02, 0.5)); };
        const ReportDocument document = report.Execute();
        QVERIFY(document.ItemsOf<ReportShadeItem>(1).empty());
    }
}

void TestCode128::drawnBarsReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("module");
    QTest::newRow("two digits") << "27" << 0.02;
    QTest::newRow("odd digits, thin") << "12345" << 0.01;
    QTest::newRow("ten digits") << "2147483647" << 0.015;
}

// The bars the engine holds, and the same bars painted at 300 dots per inch, read back.
void TestCode128::drawnBarsReadBack()
{
    QFETCH(QString, text);
    QFETCH(double, module);
    ReportEngine report;
    report.OnPrint = [&](ReportEngine &r) { QVERIFY(Code128::Draw(r, text, 1.0, 2.0, module, 0.5)); };
    const ReportDocument document = report.Execute();
    const std::vector<ReportShadeItem> bars = document.ItemsOf<ReportShadeItem>(1);
    QVERIFY(!bars.empty());
    QList<int> widths;
    double right = bars.front().rect.left();
    for (const ReportShadeItem &bar : bars) {
        QCOMPARE(bar.percent, 100.0);
        QCOMPARE(bar.rect.top(), 2.0);
        QCOMPARE(bar.rect.height(), 0.5);
        if (bar.rect.left() > right + 1e-9)
            widths << int(std::lround((bar.rect.left() - right) / module)); // the space before it
        widths << int(std::lround(bar.rect.width() / module));
        right = bar.rect.right();
    }
    QCOMPARE(bars.front().rect.left(), 1.0);
    QCOMPARE(code128_reader::Decode(widths), text);

    const QImage page = RenderReportPage(document.pages.front(), 300);
    const int row = int(2.25 * 300);
    QCOMPARE(code128_reader::Decode(code128_reader::WidthsFromRow(page, row, 0, page.width())), text);
}

QTEST_MAIN(TestCode128)
#include "tst_code128.moc"
