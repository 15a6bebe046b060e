/*
 * A ReportEngine runs its OnBeforePrint, per-page OnPrintHeader and OnPrintFooter, OnPrint and
 * OnAfterPrint callbacks inside Execute, and the ReportDocument it returns holds pages of
 * positioned items (text, lines, rectangles, shades, pictures) measured in inches. The tests
 * compare those positions with fonts measured separately, paint pages to images and check where
 * the ink lands, and send documents to PDF files, read back with the external pdftotext program,
 * or to print sinks. Each test gets its own debug module, so the trace one test checks holds only
 * its own lines.
 */
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportPictures.h"
#include "platform/report/ReportPrintSink.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportSample.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

Q_DECLARE_METATYPE(ReportAlign)

namespace {

// 0.005 inch is half a pixel at 96 dpi.
constexpr double Tolerance = 0.005; // inches

// Runs pdftotext with -layout on one page (page above 0, through -f and -l) or on all pages (page
// 0), writing to standard output; it waits up to 30 seconds and returns whatever was printed, so a
// failed run gives empty text.
QString PdfText(const QString &fileName, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << QStringLiteral("-layout") << fileName << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// True when pdftotext is on the search path; the PDF tests skip otherwise.
bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Numbered words, so a lost or repeated piece shows in the comparison.
QString NumberedWords(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("word%1").arg(i);
    return words.join(u' ');
}

// simplified collapses every run of whitespace, so line and page breaks inside a memo don't affect
// the comparison.
QString Normalised(const QString &text)
{
    return text.simplified();
}

QString JoinedTexts(const std::vector<ReportTextRecord> &records)
{
    QStringList texts;
    for (const ReportTextRecord &record : records)
        texts << record.text;
    return Normalised(texts.join(u' '));
}

// Bounding box of every pixel darker than mid grey (gray below 128), empty for a blank image;
// uniting with the null starting rectangle gives the first pixel's own rectangle.
QRect InkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A one-pixel GIF: Qt reads GIF but does not write it.
const QByteArray TinyGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

} // namespace

class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void arialResolvesToAMetricFace();
    void printAtX_data();
    void printAtX();
    void printAdvancesTheCursor();
    void newLineClearsTheTallestTextOfTheLine();
    void landscapeTurnsThePaper();
    void settingTheFontResetsColourAndStyles();
    void rotatedTextRunsDownThePage();
    void headerAndFooterLinesSpanTheSection();
    void tabCellsCarryBoxesShadesAndAlignedText();
    void tabbedTextFillsTheCells();
    void tabSlotsSaveAndRestore();
    void tabSlotOutsideTheTenFails();
    void hooksRunInOrderOnEveryPage();
    void newPageWhenLinesRunOut();
    void totalPagesFilledInAtTheEnd();
    void originOffsetsAndResetsOnNewPage();
    void memoContinuesAcrossPagesWithNothingLostOrRepeated();
    void footerReserveKeepsTheBodyAboveTheFooter();
    void memoKeepsRichTextFormatting();
    void memoStartsAtTheCursor();
    void picturesLoadByExtension_data();
    void picturesLoadByExtension();
    void metafileDrawsNothingAndTraces();
    void pictureAtNaturalSize();
    void paintingFollowsTheRequestedResolution();
    void pdfHoldsTheTextOfEachPage();
    void recordingSinkReceivesChosenPages();
    void printerSinkPrintsThePages();
    void tabularSampleHasHeaderFooterAndCellsOnEveryPage();

private:
    std::unique_ptr<TDataModule_Debug> m_debug;
};

// Made per test, not once per run, so the trace checked in metafileDrawsNothingAndTraces holds
// only that test's lines.
void TestReportEngine::init()
{
    m_debug = std::make_unique<TDataModule_Debug>(QStringList {QStringLiteral("pelidor"), QStringLiteral("/DEBUG")});
    DataModule_Debug = m_debug.get();
}

void TestReportEngine::cleanup()
{
    DataModule_Debug = nullptr;
    m_debug.reset();
}

void TestReportEngine::arialResolvesToAMetricFace()
{
    // QFontInfo reports the face actually matched for the default report font, not the one asked
    // for.
    const QFontInfo info(ReportQFont(ReportFont()));
    QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
}

void TestReportEngine::printAtX_data()
{
    QTest::addColumn<ReportAlign>("align");
    QTest::addColumn<double>("expectedLeftFactor"); // left = x - factor * width
    QTest::newRow("left") << ReportAlign::Left << 0.0;
    QTest::newRow("centre") << ReportAlign::Center << 0.5;
    QTest::newRow("right") << ReportAlign::Right << 1.0;
}

void TestReportEngine::printAtX()
{
    QFETCH(ReportAlign, align);
    QFETCH(double, expectedLeftFactor);
    const QString text = QStringLiteral("Outstanding Projects");
    ReportEngine engine;
    double cursorY = 0;
    engine.OnPrint = [&](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 12);
        e.SetBold(true);
        // NewLine first, so the text sits one 12-point bold line below the section top, and
        // cursorY records where it starts.
        e.NewLine();
        cursorY = e.YPos();
        if (align == ReportAlign::Left)
            e.PrintLeft(text, 4.25);
        else if (align == ReportAlign::Center)
            e.PrintCenter(text, 4.25);
        else
            e.PrintRight(text, 4.25);
    };
    const ReportDocument document = engine.Execute();
    const std::vector<ReportTextRecord> texts = document.TextItems();
    QCOMPARE(texts.size(), size_t(1));
    const ReportTextRecord &item = texts.front();

    // Width measured independently, at another resolution.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(12);
    font.setBold(true);
    QImage device(1, 1, QImage::Format_RGB32);
    // 600 dots per inch given as dots per metre: 600 / 0.0254 ≈ 23622.
    device.setDotsPerMeterX(qRound(600 / 0.0254));
    device.setDotsPerMeterY(qRound(600 / 0.0254));
    // Pixels at 600 dpi divided by 600 give inches.
    const double width = QFontMetricsF(font, &device).horizontalAdvance(text) / 600;
    const double ascent = QFontMetricsF(font, &device).ascent() / 600;

    QCOMPARE(item.page, 1);
    QCOMPARE(item.text, text);
    QCOMPARE(item.align, align);
    QVERIFY(qAbs(item.width - width) < Tolerance);
    // Worked example: a 2-inch text anchored at 4.25 starts at 4.25 when left-aligned, 3.25
    // centred, or 2.25 right-aligned.
    QVERIFY(qAbs(item.left - (4.25 - expectedLeftFactor * width)) < Tolerance);
    QVERIFY(qAbs(item.y - cursorY) < 1e-9);
    // The baseline lies one ascent below the text's top y.
    QVERIFY(qAbs(item.baseline - (cursorY + ascent)) < Tolerance);
    QCOMPARE(item.font.family, QStringLiteral("Arial"));
    QCOMPARE(item.font.size, 12.0);
    QVERIFY(item.font.bold);
    // Half an inch of margin plus one 12-point line below the section top.
    QVERIFY(qAbs(cursorY - (0.25 + engine.LineHeight())) < Tolerance);
}

void TestReportEngine::printAdvancesTheCursor()
{
    ReportEngine engine;
    engine.OnPrint = [](ReportEngine &e) {
        // Print continues after the previous text on the same line; Println ends the line, so the
        // next Print starts at the 0.25-inch left margin.
        e.Print(QStringLiteral("Date "));
        e.Println(QStringLiteral("12/16/2026"));
        e.Print(QStringLiteral("next"));
    };
    const std::vector<ReportTextRecord> texts = engine.Execute().TextItems();
    QCOMPARE(texts.size(), size_t(3));
    QVERIFY(qAbs(texts[1].left - (texts[0].left + texts[0].width)) < Tolerance);
    QCOMPARE(texts[1].y, texts[0].y);
    QVERIFY(texts[2].y > texts[0].y);
    QVERIFY(qAbs(texts[2].left - 0.25) < Tolerance);
}

void TestReportEngine::newLineClearsTheTallestTextOfTheLine()
{
    ReportEngine engine;
    double small = 0;
    double large = 0;
    engine.OnPrintHeader = [&](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 24);
        large = e.LineHeight();
        e.PrintHeader(QStringLiteral("Business"), ReportAlign::Center);
        e.SetFont(QStringLiteral("Arial"), 12);
        small = e.LineHeight();
        // This NewLine advances by the 24-point header line, the tallest text on the line, even
        // though the current font is 12 point.
        e.NewLine();
        e.PrintCenter(QStringLiteral("address"), 4.25);
        e.NewLine();
        e.PrintCenter(QStringLiteral("city"), 4.25);
    };
    const std::vector<ReportTextRecord> texts = engine.Execute().TextItems();
    QCOMPARE(texts.size(), size_t(3));
    QVERIFY(qAbs(texts[1].y - (texts[0].y + large)) < 1e-9);
    QVERIFY(qAbs(texts[2].y - (texts[1].y + small)) < 1e-9); // the next line is its own height again
}

void TestReportEngine::landscapeTurnsThePaper()
{
    ReportEngine engine;
    double sectionRight = 0;
    // Set before the first page begins, so page 1 is landscape and its section right is 11 − 0.25.
    engine.OnBeforePrint = [](ReportEngine &e) { e.SetLandscape(true); };
    engine.OnPrint = [&](ReportEngine &e) {
        sectionRight = e.SectionRight();
        e.NewPage();
        e.SetLandscape(false); // pages already begun keep their paper
        e.NewPage();
    };
    const ReportDocument document = engine.Execute();
    QCOMPARE(sectionRight, 11 - 0.25);
    QCOMPARE(document.pages[0].paperSize, QSizeF(11, 8.5));
    QCOMPARE(document.pages[1].paperSize, QSizeF(11, 8.5));
    QCOMPARE(document.pages[2].paperSize, QSizeF(8.5, 11));
    // At 20 dpi an 11 by 8.5 inch page paints as 220 by 170 pixels.
    QCOMPARE(RenderReportPage(document.pages[0], 20).size(), QSize(220, 170));

    // The next run starts on portrait paper again.
    engine.OnBeforePrint = nullptr;
    engine.OnPrint = nullptr;
    QCOMPARE(engine.Execute().pages.at(0).paperSize, QSizeF(8.5, 11));
}

void TestReportEngine::settingTheFontResetsColourAndStyles()
{
    ReportEngine engine;
    engine.SetFont(QStringLiteral("Arial"), 16);
    engine.SetBold(true);
    engine.SetItalic(true);
    engine.SetUnderline(true);
    engine.SetStrikeOut(true);
    engine.SetFontColor(QColor(128, 0, 0));
    engine.SetFontRotation(270);
    engine.SetFont(QStringLiteral("Times New Roman"), 8);
    const ReportFont &font = engine.Font();
    QCOMPARE(font.family, QStringLiteral("Times New Roman"));
    QCOMPARE(font.size, 8.0);
    QVERIFY(!font.bold && !font.italic && !font.underline && !font.strikeOut);
    QCOMPARE(font.colour, QColor(Qt::black));
    QCOMPARE(engine.FontRotation(), 270.0); // rotation is not part of the reset
}

void TestReportEngine::rotatedTextRunsDownThePage()
{
    ReportEngine engine;
    engine.OnPrint = [](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 12);
        e.SetFontRotation(270);
        e.SetYPos(2.0);
        // Anchor at x 4.0 and y 2.0, which at 50 dpi is pixel (200, 100); the bounds allow one
        // pixel of rounding.
        e.PrintLeft(QStringLiteral("RETURN ADDRESS LINE"), 4.0);
    };
    const ReportDocument document = engine.Execute();
    QCOMPARE(document.TextItems().at(0).rotation, 270.0);

    // Painted, the ink lies in a tall narrow band below the anchor, left of it
    // (the text's top faces right when turned a quarter clockwise).
    const double dpi = 50;
    const QRect ink = InkOf(RenderReportPage(document.pages[0], dpi));
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.height() > 4 * ink.width());
    QVERIFY(ink.top() >= int(2.0 * dpi) - 1);
    QVERIFY(ink.right() <= int(4.0 * dpi) + 1);
    // The ink's height must reach at least 90% of the text's width in pixels.
    QVERIFY(ink.height() > TextWidthInches(engine.Font(), QStringLiteral("RETURN ADDRESS LINE")) * dpi * 0.9);
}

void TestReportEngine::headerAndFooterLinesSpanTheSection()
{
    ReportEngine engine;
    // As the checks show, margins are left, top, right and bottom: the section runs across from
    // 0.5 to 8.5 − 0.75 = 7.75 and down to 11 − 1.0 = 10.
    engine.OnBeforePrint = [](ReportEngine &e) { e.SetMargins({0.5, 0.5, 0.75, 1.0}); };
    engine.OnPrintHeader = [](ReportEngine &e) {
        e.PrintHeader(QStringLiteral("L"), ReportAlign::Left);
        e.PrintHeader(QStringLiteral("C"), ReportAlign::Center);
        e.PrintHeader(QStringLiteral("R"), ReportAlign::Right);
    };
    engine.OnPrintFooter = [](ReportEngine &e) { e.PrintFooter(QStringLiteral("F"), ReportAlign::Right); };
    const std::vector<ReportTextRecord> texts = engine.Execute().TextItems();
    QCOMPARE(texts.size(), size_t(4));
    // x is the anchor: the left edge, the centre (0.5 + 7.75) / 2 = 4.125, or the right edge,
    // depending on the alignment.
    QCOMPARE(texts[0].x, 0.5);
    QCOMPARE(texts[1].x, (0.5 + 7.75) / 2);
    QCOMPARE(texts[2].x, 7.75);
    QCOMPARE(texts[2].align, ReportAlign::Right);
    QCOMPARE(texts[0].y, 0.5);
    // The footer line ends at the section bottom.
    QVERIFY(qAbs(texts[3].y + LineHeightInches(texts[3].font) - 10.0) < 1e-9);
}

void TestReportEngine::tabCellsCarryBoxesShadesAndAlignedText()
{
    ReportEngine engine;
    double top = 0;
    double lineHeight = 0;
    engine.OnPrint = [&](ReportEngine &e) {
        top = e.YPos();
        lineHeight = e.LineHeight();
        e.ClearTabs();
        // As used here, the arguments are position, alignment, width, inner margin, boxed sides
        // and shade percent; this cell runs from 1 to 3.
        e.SetTab(1.0, ReportAlign::Left, 2.0, 0.05, BoxAll);
        // AfterPrevious starts the cell where the last one ends, so this one runs from 3 to 4,
        // shaded 15 percent, with a left and a bottom side.
        e.SetTab(ReportTabSet::AfterPrevious, ReportAlign::Right, 1.0, 0.05, BoxLeft | BoxBottom, 15);
        // The third cell, 4 to 5, has no margin, box or shade.
        e.SetTab(ReportTabSet::AfterPrevious, ReportAlign::Center, 1.0);
        e.PrintTab(QStringLiteral(" Smith"));
        e.PrintTab(QStringLiteral("12.50 "));
        e.PrintTab(QStringLiteral("06/01"));
        e.PrintTab(QStringLiteral("beyond the last cell"));
    };
    const ReportDocument document = engine.Execute();
    const auto lines = document.ItemsOf<ReportLineItem>(1);
    const double bottom = top + lineHeight;
    // A cell boxed on all sides is one rectangle; other cells get their sides as lines.
    const auto boxes = document.ItemsOf<ReportRectItem>(1);
    QCOMPARE(boxes.size(), size_t(1));
    // Cells span from the line's top to one line height below it.
    QCOMPARE(boxes[0].rect, QRectF(QPointF(1, top), QPointF(3, bottom)));
    // The left side at x 3 comes first, then the bottom from 3 to 4.
    const std::vector<std::pair<QPointF, QPointF>> expectedLines {{{3, top}, {3, bottom}}, {{3, bottom}, {4, bottom}}};
    QCOMPARE(lines.size(), expectedLines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].from, expectedLines[i].first);
        QCOMPARE(lines[i].to, expectedLines[i].second);
    }
    const auto shades = document.ItemsOf<ReportShadeItem>(1);
    QCOMPARE(shades.size(), size_t(1));
    QCOMPARE(shades[0].rect, QRectF(QPointF(3, top), QPointF(4, bottom)));
    QCOMPARE(shades[0].percent, 15.0);

    const std::vector<ReportTextRecord> texts = document.TextItems();
    QCOMPARE(texts.size(), size_t(3)); // nothing for the text past the last cell
    // Left text starts one margin inside its cell (1 + 0.05), right text ends one margin inside (4
    // − 0.05), and centred text sits on the cell's middle, 4.5, with no margin.
    QCOMPARE(texts[0].x, 1.05);
    QCOMPARE(texts[0].align, ReportAlign::Left);
    QCOMPARE(texts[1].x, 3.95);
    QCOMPARE(texts[1].align, ReportAlign::Right);
    QCOMPARE(texts[2].x, 4.5);
    QCOMPARE(texts[2].align, ReportAlign::Center);
    for (const ReportTextRecord &text : texts)
        QCOMPARE(text.y, top);
}

void TestReportEngine::tabbedTextFillsTheCells()
{
    ReportEngine engine;
    engine.OnPrint = [](ReportEngine &e) {
        e.SetTab(1.0, ReportAlign::Left, 1.0);
        e.SetTab(ReportTabSet::AfterPrevious, ReportAlign::Left, 1.0);
        // The leading tab moves to the first cell, and each further tab to the next one.
        e.PrintlnTabbed(QStringLiteral("\tA\tB"));
        e.PrintlnTabbed(QStringLiteral("\tC\tD")); // a new line starts at the first cell again
    };
    const std::vector<ReportTextRecord> texts = engine.Execute().TextItems();
    QCOMPARE(texts.size(), size_t(4));
    QCOMPARE(texts[0].x, 1.0);
    QCOMPARE(texts[1].x, 2.0);
    QCOMPARE(texts[2].x, 1.0);
    QCOMPARE(texts[3].x, 2.0);
    QVERIFY(texts[2].y > texts[0].y);
}

void TestReportEngine::tabSlotsSaveAndRestore()
{
    ReportEngine engine;
    // Slot 1 keeps a copy of the single 6-inch tab, and clearing the tabs afterwards doesn't touch
    // it.
    engine.SetTab(1.0, ReportAlign::Left, 6.0, 0, BoxAll);
    engine.SaveTabs(1);
    engine.ClearTabs();
    engine.SetTab(7.0, ReportAlign::Right, 1.0, 0, BoxAll, 10);
    engine.SaveTabs(10);
    engine.RestoreTabs(1);
    QCOMPARE(engine.Tabs().size(), size_t(1));
    QCOMPARE(engine.Tabs()[0].width, 6.0);
    engine.RestoreTabs(10);
    QCOMPARE(engine.Tabs()[0].shade, 10.0);
    // A slot that was never saved restores as no tabs.
    engine.RestoreTabs(5);
    QVERIFY(engine.Tabs().empty());
}

void TestReportEngine::tabSlotOutsideTheTenFails()
{
    ReportEngine engine;
    // Slots are numbered 1 to 10; 0 and 11 throw EPelidor.
    QVERIFY_THROWS_EXCEPTION(EPelidor, engine.SaveTabs(0));
    QVERIFY_THROWS_EXCEPTION(EPelidor, engine.RestoreTabs(11));
}

void TestReportEngine::hooksRunInOrderOnEveryPage()
{
    ReportEngine engine;
    QStringList calls;
    engine.OnBeforePrint = [&](ReportEngine &) { calls << QStringLiteral("before"); };
    engine.OnPrintHeader = [&](ReportEngine &e) { calls << QStringLiteral("header %1").arg(e.CurrentPage()); };
    engine.OnPrint = [&](ReportEngine &e) {
        calls << QStringLiteral("print");
        // NewPage ends page 1, running its footer, and begins page 2 with its header; page 2's
        // footer runs once OnPrint returns, before OnAfterPrint.
        e.NewPage();
    };
    engine.OnPrintFooter = [&](ReportEngine &e) { calls << QStringLiteral("footer %1").arg(e.CurrentPage()); };
    engine.OnAfterPrint = [&](ReportEngine &) { calls << QStringLiteral("after"); };
    QCOMPARE(engine.Execute().pageCount(), 2);
    QCOMPARE(calls, (QStringList {"before", "header 1", "print", "footer 1", "header 2", "footer 2", "after"}));
}

void TestReportEngine::newPageWhenLinesRunOut()
{
    ReportEngine engine;
    engine.OnPrintHeader = [](ReportEngine &e) {
        e.PrintHeader(QStringLiteral("Header"), ReportAlign::Center);
        // The header band is one inch, so the body's top becomes 0.25 + 1 = 1.25.
        e.SetYPos(e.SectionTop() + 1);
        e.SetTopOfSection();
    };
    engine.OnPrintFooter = [](ReportEngine &e) { e.PrintFooter(QStringLiteral("Footer"), ReportAlign::Left); };
    int linesLeftAtTop = 0;
    engine.OnPrint = [&](ReportEngine &e) {
        linesLeftAtTop = e.LinesLeft();
        for (int i = 1; i <= 150; ++i) {
            e.PrintLeft(QStringLiteral("line %1").arg(i), e.SectionLeft());
            e.NewLine();
            // Starting with N lines left, N − k remain after k lines; the break comes when fewer
            // than 2 remain, so a full page holds N − 1 body lines.
            if (e.LinesLeft() < 2)
                e.NewPage();
        }
    };
    const ReportDocument document = engine.Execute();
    // 9.5 inches of section below a one-inch header band.
    QCOMPARE(linesLeftAtTop, int((10.75 - 1.25) / LineHeightInches(ReportFont())));
    QVERIFY(document.pageCount() >= 3);
    QStringList body;
    for (const ReportTextRecord &text : document.TextItems()) {
        if (text.text.startsWith(u"line")) {
            body << text.text;
            QVERIFY(text.y >= 1.25 - 1e-9);
            QVERIFY(text.y + LineHeightInches(text.font) <= 10.75 + 1e-9);
        }
    }
    QStringList expected;
    for (int i = 1; i <= 150; ++i)
        expected << QStringLiteral("line %1").arg(i);
    QCOMPARE(body, expected);
    // For example, with N = 50 a full page holds 49 body lines plus the header and footer, 51
    // texts.
    for (int page = 1; page <= document.pageCount(); ++page) {
        QCOMPARE(document.PageTexts(page).first(), QStringLiteral("Header"));
        QCOMPARE(document.PageTexts(page).last(), QStringLiteral("Footer"));
        // The body fills a page to within two lines of the bottom before breaking.
        if (page < document.pageCount())
            QCOMPARE(document.PageTexts(page).size(), linesLeftAtTop - 1 + 2);
    }
}

void TestReportEngine::totalPagesFilledInAtTheEnd()
{
    ReportEngine engine;
    engine.OnPrintFooter = [](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 8);
        // TotalPagesText is a placeholder; the count is filled in once Execute knows it, so every
        // footer reads 'of 3'.
        e.PrintFooter(
            QStringLiteral(" Page ") + e.CurrentPageText() + QStringLiteral(" of ") + ReportEngine::TotalPagesText(),
            ReportAlign::Right);
    };
    engine.OnPrint = [](ReportEngine &e) {
        e.NewPage();
        e.NewPage();
    };
    const ReportDocument document = engine.Execute();
    QCOMPARE(document.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        const auto texts = document.ItemsOf<ReportTextItem>(page);
        QCOMPARE(texts.size(), size_t(1));
        QCOMPARE(texts[0].text, QStringLiteral(" Page %1 of 3").arg(page));
        // Measured again once filled in, so the right edge stays at the section right.
        QVERIFY(qAbs(texts[0].width - TextWidthInches(texts[0].font, texts[0].text)) < 1e-9);
        // The footer is right-aligned: its left edge plus its re-measured width ends at 8.5 − 0.25
        // = 8.25.
        QVERIFY(qAbs(texts[0].left() + texts[0].width - 8.25) < 1e-9);
    }
}

void TestReportEngine::originOffsetsAndResetsOnNewPage()
{
    ReportEngine engine;
    engine.OnBeforePrint = [](ReportEngine &e) { e.SetMargins({0.15, 0, 0, 0}); };
    engine.OnPrint = [](ReportEngine &e) {
        // Text is placed at origin plus margin: x 2.95 + 0.15 = 3.1 and y 1.5 + 0.
        e.SetOrigin(2.95, 1.5);
        e.Home();
        e.PrintLeft(QStringLiteral("label"), e.SectionLeft());
        // Lines take the origin but not the margin, so (0, 0) draws from (2.95, 1.5).
        e.DrawLine(0, 0, 1, 0);
        e.NewPage();
        // NewPage resets the origin, so this text lands at the bare margin, x 0.15 and y 0.
        e.Home();
        e.PrintLeft(QStringLiteral("plain"), e.SectionLeft());
    };
    const ReportDocument document = engine.Execute();
    const std::vector<ReportTextRecord> texts = document.TextItems();
    QCOMPARE(texts[0].x, 3.1);
    QCOMPARE(texts[0].y, 1.5);
    QCOMPARE(document.ItemsOf<ReportLineItem>(1).at(0).from, QPointF(2.95, 1.5));
    QCOMPARE(texts[1].page, 2);
    QCOMPARE(texts[1].x, 0.15);
    QCOMPARE(texts[1].y, 0.0);
}

void TestReportEngine::memoContinuesAcrossPagesWithNothingLostOrRepeated()
{
    const QString stored = NumberedWords(2500);
    ReportEngine engine;
    engine.OnPrintHeader = [](ReportEngine &e) { e.PrintHeader(QStringLiteral("HEAD"), ReportAlign::Left); };
    engine.OnPrint = [&](ReportEngine &e) {
        ReportMemo memo(stored, e.Font());
        e.NewLine();
        // PrintMemo returns false when the page fills before the memo ends; the loop starts a new
        // page, and the same memo object carries on where it stopped.
        while (!e.PrintMemo(memo, 1.0, 4.5))
            e.NewPage();
        e.PrintLeft(QStringLiteral("after"), 1.0);
    };
    const ReportDocument document = engine.Execute();
    QVERIFY(document.pageCount() >= 2);
    std::vector<ReportTextRecord> memoTexts;
    double previousY = -1;
    int previousPage = 0;
    for (const ReportTextRecord &text : document.TextItems()) {
        if (text.text == u"HEAD" || text.text == u"after")
            continue;
        // Every memo piece must lie between the 1.0 and 4.5-inch edges and end above the
        // 10.75-inch section bottom.
        QVERIFY(text.left >= 1.0 - 1e-6);
        QVERIFY(text.left + text.width <= 4.5 + Tolerance);
        QVERIFY(text.y + LineHeightInches(text.font) <= 10.75 + Tolerance);
        if (text.page == previousPage)
            QVERIFY(text.y > previousY); // one item per line here: lines run down the page
        previousPage = text.page;
        previousY = text.y;
        memoTexts.push_back(text);
    }
    // Joined and normalised, the pieces must equal the stored text, so a word lost or printed
    // twice breaks the numbered sequence.
    QCOMPARE(JoinedTexts(memoTexts), Normalised(stored));
    // The text after the memo follows its last line on the last page.
    const ReportTextRecord after = document.TextItems().back();
    QCOMPARE(after.page, document.pageCount());
    QVERIFY(after.y > previousY);
}

void TestReportEngine::footerReserveKeepsTheBodyAboveTheFooter()
{
    ReportFont footerFont;
    footerFont.size = 8;
    ReportEngine engine;
    int linesWithout = 0;
    int linesWith = 0;
    engine.OnBeforePrint = [&](ReportEngine &e) {
        // Read before the reserve is set, and read again inside OnPrint after it.
        linesWithout = e.LinesLeft();
        // Reserves one 8-point line, the height of the footer, at the bottom of each page's body.
        e.SetFooterReserve(LineHeightInches(footerFont));
    };
    engine.OnPrintFooter = [](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 8);
        e.PrintFooter(QStringLiteral("FOOTER"), ReportAlign::Left);
    };
    engine.OnPrint = [&](ReportEngine &e) {
        linesWith = e.LinesLeft();
        ReportMemo memo(NumberedWords(1500), e.Font());
        while (!e.PrintMemo(memo, e.SectionLeft(), e.SectionRight()))
            e.NewPage();
    };
    const ReportDocument document = engine.Execute();
    QVERIFY(document.pageCount() >= 2);
    QVERIFY(linesWith < linesWithout);
    std::map<int, double> footerTop;
    std::map<int, double> bodyBottom;
    // A page's bodyBottom starts at 0 through the map's default value.
    for (const ReportTextRecord &text : document.TextItems()) {
        if (text.text == u"FOOTER")
            footerTop[text.page] = text.y;
        else
            bodyBottom[text.page] = qMax(bodyBottom[text.page], text.y + LineHeightInches(text.font));
    }
    // Every page carries a footer.
    QCOMPARE(int(footerTop.size()), document.pageCount());
    for (const auto &[page, bottom] : bodyBottom)
        QVERIFY2(bottom <= footerTop[page] + 1e-6, qPrintable(QStringLiteral("page %1").arg(page)));
}

void TestReportEngine::memoKeepsRichTextFormatting()
{
    // Stored as HTML, the memo keeps the bold, colour and size of each piece of text.
    const QString stored = QStringLiteral(
        "<html><body><p>Plain start <b>bold part</b> and <span style=\"color:#800000\">maroon</span></p>"
        "<p style=\"font-size:14pt\">second paragraph</p></body></html>");
    ReportEngine engine;
    engine.OnPrint = [&](ReportEngine &e) {
        ReportMemo memo(stored, e.Font());
        QVERIFY(e.PrintMemo(memo, 0.5, 8.0));
    };
    const std::vector<ReportTextRecord> texts = engine.Execute().TextItems();
    QCOMPARE(JoinedTexts(texts), QStringLiteral("Plain start bold part and maroon second paragraph"));
    // Finds the record whose trimmed text equals the given piece.
    const auto find = [&](const QString &text) {
        return *std::find_if(texts.begin(), texts.end(), [&](const auto &r) { return r.text.trimmed() == text; });
    };
    QVERIFY(find(QStringLiteral("bold part")).font.bold);
    QVERIFY(!find(QStringLiteral("Plain start")).font.bold);
    QCOMPARE(find(QStringLiteral("maroon")).font.colour, QColor(0x80, 0, 0));
    QCOMPARE(find(QStringLiteral("second paragraph")).font.size, 14.0);
    // Both lie on the first line, so the bold part follows the plain start.
    QVERIFY(find(QStringLiteral("bold part")).left > find(QStringLiteral("Plain start")).left);
}

void TestReportEngine::memoStartsAtTheCursor()
{
    ReportEngine engine;
    double cursor = 0;
    double afterMemo = 0;
    engine.OnPrint = [&](ReportEngine &e) {
        // The memo's first line starts at this y, and at the 2.0-inch left edge passed below.
        e.SetYPos(3.0);
        cursor = e.YPos();
        ReportMemo memo(QStringLiteral("one line"), e.Font());
        QVERIFY(e.PrintMemo(memo, 2.0, 6.0));
        // The cursor ends about one line below the start, within 0.02 inch.
        afterMemo = e.YPos();
        // A finished memo prints nothing more.
        QVERIFY(e.PrintMemo(memo, 2.0, 6.0));
    };
    const std::vector<ReportTextRecord> texts = engine.Execute().TextItems();
    QCOMPARE(texts.size(), size_t(1));
    QVERIFY(qAbs(texts[0].y - cursor) < Tolerance);
    QCOMPARE(texts[0].left, 2.0);
    QVERIFY(qAbs(afterMemo - (cursor + LineHeightInches(texts[0].font))) < 0.02);
}

void TestReportEngine::picturesLoadByExtension_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("gif") << QStringLiteral("gif");
    QTest::newRow("jpg") << QStringLiteral("jpg");
    // An upper-case suffix: loading must ignore letter case.
    QTest::newRow("jpeg") << QStringLiteral("JPEG");
    QTest::newRow("bmp") << QStringLiteral("bmp");
    QTest::newRow("png") << QStringLiteral("png");
}

void TestReportEngine::picturesLoadByExtension()
{
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("logo.") + suffix);
    QSize expectedSize(40, 20);
    if (suffix == u"gif") {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TinyGif);
        expectedSize = QSize(1, 1);
    } else {
        QImage image(expectedSize, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // QImage infers the format from the suffix, except for the upper-case JPEG, which is saved
        // with an explicit JPG format.
        QVERIFY(image.save(fileName, suffix.toLower() == u"jpeg" ? "JPG" : nullptr));
    }
    ReportEngine engine;
    const QRectF rect(0.5, 0.5, 7.5, 1.5);
    bool drawn = false;
    // StretchDrawFile reports whether it drew; the picture keeps the given rectangle and the
    // image's own pixel size.
    engine.OnPrint = [&](ReportEngine &e) { drawn = e.StretchDrawFile(rect, fileName); };
    const ReportDocument document = engine.Execute();
    QVERIFY(drawn);
    const auto pictures = document.ItemsOf<ReportPictureItem>(1);
    QCOMPARE(pictures.size(), size_t(1));
    QCOMPARE(pictures[0].rect, rect);
    QCOMPARE(pictures[0].image.size(), expectedSize);
}

void TestReportEngine::metafileDrawsNothingAndTraces()
{
    QTemporaryDir dir;
    // WMF and EMF, in either case, are metafiles, while .tif is neither drawn nor traced.
    for (const QString &name : {QStringLiteral("logo.wmf"), QStringLiteral("logo.EMF"), QStringLiteral("logo.tif")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    ReportEngine engine;
    QList<bool> drawn;
    engine.OnPrint = [&](ReportEngine &e) {
        for (const QString &name : {QStringLiteral("logo.wmf"), QStringLiteral("logo.EMF"), QStringLiteral("logo.tif")})
            drawn << e.StretchDrawFile(QRectF(0, 0, 1, 1), dir.filePath(name));
    };
    const ReportDocument document = engine.Execute();
    QCOMPARE(drawn, (QList<bool> {false, false, false}));
    // None of the three adds a picture item.
    QVERIFY(document.pages[0].items.empty());
    const QStringList lines = m_debug->qivDebugBox1()->Lines();
    // One trace line per metafile, two in all.
    QCOMPARE(lines.filter(QStringLiteral("Metafile not drawn")).size(), 2);
    QVERIFY(lines.filter(QStringLiteral("logo.wmf")).size() == 1);
    QVERIFY(lines.filter(QStringLiteral("logo.tif")).isEmpty()); // other extensions: silently nothing
}

void TestReportEngine::pictureAtNaturalSize()
{
    QImage image(192, 96, QImage::Format_RGB32);
    image.fill(Qt::red);
    ReportEngine engine;
    engine.OnPrint = [&](ReportEngine &e) {
        e.SetXPos(1.0);
        e.SetYPos(2.0);
        e.DrawAtCursor(image);
    };
    const auto pictures = engine.Execute().ItemsOf<ReportPictureItem>(1);
    const double ppi = ScreenPixelsPerInch();
    // Natural size is pixels divided by screen pixels per inch: at 96 ppi the 192 by 96 image is 2
    // by 1 inches.
    QCOMPARE(pictures.at(0).rect, QRectF(1.0, 2.0, 192 / ppi, 96 / ppi));
}

namespace {
ReportDocument TwoPageSample()
{
    ReportEngine engine;
    engine.OnPrintHeader = [](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 16);
        e.PrintHeader(QStringLiteral("Outstanding Projects"), ReportAlign::Center);
        e.SetFont(QStringLiteral("Arial"), 10);
        e.SetYPos(e.SectionTop() + 0.5);
    };
    engine.OnPrintFooter = [](ReportEngine &e) {
        e.SetFont(QStringLiteral("Arial"), 8);
        e.PrintFooter(
            QStringLiteral(" Page ") + e.CurrentPageText() + QStringLiteral(" of ") + ReportEngine::TotalPagesText(),
            ReportAlign::Left);
        e.PrintFooter(QStringLiteral("Date 12/16/2026 "), ReportAlign::Right);
    };
    engine.OnPrint = [](ReportEngine &e) {
        // Three boxed cells, from 1 to 2, 2 to 5 and 5 to 6.5 inches; the last column is
        // right-aligned.
        e.SetTab(1.0, ReportAlign::Left, 1.0, 0, BoxAll);
        e.SetTab(ReportTabSet::AfterPrevious, ReportAlign::Left, 3.0, 0, BoxAll);
        e.SetTab(ReportTabSet::AfterPrevious, ReportAlign::Right, 1.5, 0, BoxAll);
        e.PrintlnTabbed(QStringLiteral("\t 101\t Mallard drake\t125.00 "));
        e.PrintlnTabbed(QStringLiteral("\t 102\t Whitetail shoulder\t650.00 "));
        // The third row goes to page 2, so page 1 holds two rows and the total is 2.
        e.NewPage();
        e.PrintlnTabbed(QStringLiteral("\t 103\t Rainbow trout\t210.00 "));
    };
    // The title given to Execute travels with the document and becomes the printer's document
    // name.
    return engine.Execute(QStringLiteral("PLD Project Outstanding Report"));
}
} // namespace

void TestReportEngine::paintingFollowsTheRequestedResolution()
{
    ReportEngine engine;
    engine.OnPrint = [](ReportEngine &e) {
        // Shade from (1, 1) to (2, 1.5) at 100 percent, which at 200 dpi is the 200 by 100 pixel
        // block at (200, 200).
        e.DrawShade(1, 1, 2, 1.5, 100);
        e.SetFont(QStringLiteral("Arial"), 36);
        e.SetYPos(3);
        e.PrintLeft(QStringLiteral("H"), 3);
    };
    const ReportPage page = engine.Execute().pages.at(0);
    // A device whose own resolution (96 dpi) is not the one painted at.
    const double dpi = 200;
    QImage image(int(8.5 * dpi), int(11 * dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintReportPage(page, painter, dpi);
    }
    // Only the top-left 2.5-inch square is searched, so the letter below it doesn't count.
    QCOMPARE(InkOf(image.copy(0, 0, int(2.5 * dpi), int(2.5 * dpi))), QRect(200, 200, 200, 100));
    // The band from 2.5 to 4.5 inches down holds the letter printed at y 3.
    const QRect letter = InkOf(image.copy(0, int(2.5 * dpi), image.width(), int(2 * dpi)));
    // The capital's height is about 0.716 of the point size.
    QVERIFY2(qAbs(letter.height() - 36 * 0.716 / 72 * dpi) < 4, qPrintable(QString::number(letter.height())));
    QVERIFY(qAbs(letter.left() - 3 * dpi) < 0.05 * dpi);
}

void TestReportEngine::pdfHoldsTheTextOfEachPage()
{
    if (!HavePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("sample.pdf"));
    QVERIFY(WriteReportPdf(TwoPageSample(), fileName));
    const QString page1 = PdfText(fileName, 1);
    const QString page2 = PdfText(fileName, 2);
    QVERIFY2(page1.contains(u"Outstanding Projects"), qPrintable(page1));
    QVERIFY(page1.contains(u"Mallard drake"));
    QVERIFY(page1.contains(u"650.00"));
    QVERIFY(page1.contains(u"Page 1 of 2"));
    QVERIFY(!page1.contains(u"Rainbow trout"));
    QVERIFY(page2.contains(u"Rainbow trout"));
    QVERIFY(page2.contains(u"Page 2 of 2"));
    // There is no third page, so its extract is empty.
    QVERIFY(PdfText(fileName, 3).trimmed().isEmpty());
}

void TestReportEngine::recordingSinkReceivesChosenPages()
{
    ReportEngine engine;
    engine.OnPrintHeader
        = [](ReportEngine &e) { e.PrintHeader(QStringLiteral("page %1").arg(e.CurrentPage()), ReportAlign::Left); };
    engine.OnPrint = [](ReportEngine &e) {
        e.NewPage();
        e.NewPage();
    };
    const ReportDocument document = engine.Execute(QStringLiteral("PLD Income Report"));

    RecordingPrintSink sink;
    // Two copies of all three pages.
    QVERIFY(PrintReportDocument(document, sink, 2));
    // Pages {3, 1, 1, 9} yield page 1 then page 3: document order, with the repeat dropped and 9,
    // past the last page, ignored.
    QVERIFY(PrintReportDocument(document, sink, 1, {3, 1, 1, 9}));
    QCOMPARE(sink.jobs.size(), size_t(2));
    QCOMPARE(sink.jobs[0].title, QStringLiteral("PLD Income Report"));
    QCOMPARE(sink.jobs[0].copies, 2);
    QCOMPARE(sink.jobs[0].pages.size(), size_t(3));
    QVERIFY(sink.jobs[0].ended);
    QCOMPARE(sink.jobs[1].pages.size(), size_t(2));
    QCOMPARE(std::get<ReportTextItem>(sink.jobs[1].pages[0].items[0]).text, QStringLiteral("page 1"));
    QCOMPARE(std::get<ReportTextItem>(sink.jobs[1].pages[1].items[0]).text, QStringLiteral("page 3"));

    RecordingPrintSink refusing;
    refusing.refuseJobs = true;
    // A sink that refuses the job makes printing fail and records nothing.
    QVERIFY(!PrintReportDocument(document, refusing));
    QVERIFY(refusing.jobs.empty());
}

void TestReportEngine::printerSinkPrintsThePages()
{
    if (!HavePdfToText())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    QPrinterSink sink(printer);
    // Only page 2 is printed, to a PDF file through QPrinter.
    QVERIFY(PrintReportDocument(TwoPageSample(), sink, 1, {2}));
    QCOMPARE(printer.docName(), QStringLiteral("PLD Project Outstanding Report"));
    const QString text = PdfText(fileName);
    QVERIFY2(text.contains(u"Rainbow trout"), qPrintable(text));
    QVERIFY(text.contains(u"Page 2 of 2"));
    QVERIFY(!text.contains(u"Mallard drake"));
}

void TestReportEngine::tabularSampleHasHeaderFooterAndCellsOnEveryPage()
{
    ReportEngine engine;
    const ReportDocument document = BuildTabularSample(engine, 3);
    QCOMPARE(document.pageCount(), 3);
    // Counts follow the sample's layout on each page: the title first, rows × 4 cell texts plus
    // three more, and rows × 4 + 1 rectangles with one shade.
    const int rows = TabularSampleRowsPerPage();
    for (int page = 1; page <= 3; ++page) {
        const QStringList texts = document.PageTexts(page);
        QCOMPARE(texts.first(), QStringLiteral("Tabular Sample"));
        QVERIFY(texts.contains(QStringLiteral(" Page %1 of 3").arg(page)));
        QCOMPARE(texts.size(), 1 + rows * 4 + 1 + 2);
        QCOMPARE(document.ItemsOf<ReportShadeItem>(page).size(), size_t(1));
        QCOMPARE(document.ItemsOf<ReportRectItem>(page).size(), size_t(rows * 4 + 1));
    }
}

QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
