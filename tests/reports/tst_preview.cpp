/*
 * Drives the report preview window through its own widgets with QTest: page navigation, the page
 * and zoom edits, scroll keys, printing of all, current or selected pages, the rulers, the window
 * size and zoom kept between windows, and drawing a sample report. init gives each test a fresh
 * temporary ProgramPath, scripted dialogs whose shown messages the tests read back, and a
 * PrinterAccess that lists m_printers and opens the recording sink m_sink, so printed pages are
 * kept as jobs to inspect. ReportOutputState starts each test at 0, and the print tests check what
 * printing left in it.
 */
#include "reports/Preview.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportSample.h"
#include "reports/ReportState.h"
#include "trace/ProgramValues.h"

#include "ScriptedDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A document whose page n holds the single text "Page n", tall enough to scroll.
ReportDocument NumberedDocument(int pages)
{
    // Each page holds one text item at (1, 1), which PrintedTexts reads back to tell pages apart.
    ReportDocument document;
    document.title = QStringLiteral("Numbered");
    for (int number = 1; number <= pages; ++number) {
        ReportPage page;
        ReportTextItem text;
        text.x = 1;
        text.y = 1;
        text.text = QStringLiteral("Page %1").arg(number);
        page.items.push_back(text);
        document.pages.push_back(page);
    }
    return document;
}

// Takes the first item of each printed page as a ReportTextItem, which holds for NumberedDocument
// pages; std::get throws if the first item is another kind.
QStringList PrintedTexts(const RecordingPrintSink::Job &job)
{
    QStringList texts;
    for (const ReportPage &page : job.pages)
        texts << std::get<ReportTextItem>(page.items.front()).text;
    return texts;
}

// Samples every second pixel in each direction and counts a gray below 100 as ink; an empty image
// gives false.
bool HasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsOnPageOneAtPageWidth();
    void pageButtonsMoveWithinTheDocument();
    void pageEditShowsAValidPage_data();
    void pageEditShowsAValidPage();
    void zoomButtonsAndEdit();
    void scrollKeys_data();
    void scrollKeys();
    void printFullDocumentSetsStateOne();
    void printCurrentPageLeavesState();
    void printSelectedPagesLeavesState();
    void invalidPageListPrintsNothing_data();
    void invalidPageListPrintsNothing();
    void noPrinterPrintsNothing();
    void clickingThePageListSelectsPages();
    void rulersMarkEachInch();
    void windowAndZoomAreKept();
    void sampleDocumentIsDrawn();

private:
    std::unique_ptr<TForm_Preview> makePreview(const ReportDocument &document);
    void scrollToMiddle(TForm_Preview &form);

    // Replaced in init and released in cleanup, so each test starts with a new, empty ProgramPath.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::shared_ptr<RecordingPrintSink> m_sink;
    QStringList m_printers;
    // Its callbacks capture this, so a change to m_printers or m_sink after init is what the form
    // sees when it asks.
    PrinterAccess m_access;
};

void TestPreview::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    // ProgramPath is given with a trailing separator.
    ProgramPath = m_home->path() + QLatin1Char('/');
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_sink = std::make_shared<RecordingPrintSink>();
    m_printers = {QStringLiteral("Shop Laser")};
    m_access.installedPrinters = [this] { return m_printers; };
    // Every open returns the same sink whatever setup is chosen, so all jobs of a test collect in
    // m_sink->jobs.
    m_access.openSink = [this](const ReportSetupChoice &) { return m_sink; };
    ReportOutputState = 0;
}

void TestPreview::cleanup()
{
    m_dialogs.reset();
    m_home.reset();
}

std::unique_ptr<TForm_Preview> TestPreview::makePreview(const ReportDocument &document)
{
    auto form = std::make_unique<TForm_Preview>(document, m_access, ReportSetupChoice());
    form->show();
    // Waiting for exposure lets the layout settle, so scroll ranges and viewport sizes are real; a
    // failed wait only warns.
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("preview window not exposed");
    return form;
}

void TestPreview::scrollToMiddle(TForm_Preview &form)
{
    QScrollBar *vertical = form.scrollBox()->verticalScrollBar();
    QScrollBar *horizontal = form.scrollBox()->horizontalScrollBar();
    // The content must be over twice the box in each direction: from the middle, max / 2 + box
    // stays below max, so a box move is never clamped at either end.
    QVERIFY(vertical->maximum() > 2 * form.scrollBox()->height());
    QVERIFY(horizontal->maximum() > 2 * form.scrollBox()->width());
    vertical->setValue(vertical->maximum() / 2);
    horizontal->setValue(horizontal->maximum() / 2);
}

void TestPreview::startsOnPageOneAtPageWidth()
{
    auto form = makePreview(NumberedDocument(3));
    QCOMPARE(form->windowTitle(), QStringLiteral("Report Preview"));
    QCOMPARE(form->pageLabel()->text(), QStringLiteral("Page 1 of 3"));
    QCOMPARE(form->pageEdit()->text(), QStringLiteral("1"));
    QVERIFY(form->fullDocumentButton()->isChecked());
    // Page width: the page fills the box across with no horizontal scrolling.
    QCOMPARE(form->scrollBox()->horizontalScrollBar()->maximum(), 0);
    QVERIFY(form->scrollBox()->widget()->width() > form->scrollBox()->viewport()->width() * 0.9);
    // The zoom edit shows the current zoom with one decimal place.
    QCOMPARE(form->zoomEdit()->text(), QString::number(form->zoom(), 'f', 1));
}

void TestPreview::pageButtonsMoveWithinTheDocument()
{
    auto form = makePreview(NumberedDocument(3));
    QTest::mouseClick(form->nextButton(), Qt::LeftButton);
    QCOMPARE(form->currentPage(), 2);
    QCOMPARE(form->pageLabel()->text(), QStringLiteral("Page 2 of 3"));
    QTest::mouseClick(form->nextButton(), Qt::LeftButton);
    // The second click from page 3 shows Next stops at the last page.
    QTest::mouseClick(form->nextButton(), Qt::LeftButton);
    QCOMPARE(form->currentPage(), 3);
    QCOMPARE(form->pageEdit()->text(), QStringLiteral("3"));
    // Four clicks back from page 3 show Previous stops at page 1.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(form->previousButton(), Qt::LeftButton);
    QCOMPARE(form->currentPage(), 1);
    QCOMPARE(form->pageLabel()->text(), QStringLiteral("Page 1 of 3"));
}

void TestPreview::pageEditShowsAValidPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("page");
    QTest::newRow("a page") << QStringLiteral("3") << 3;
    // A page past the last is shown as the last page, 4 here.
    QTest::newRow("beyond the last") << QStringLiteral("9") << 4;
    // The start page is also 1, so this row cannot tell a reset to page 1 from the edit being
    // ignored.
    QTest::newRow("not a number") << QStringLiteral("x") << 1;
}

void TestPreview::pageEditShowsAValidPage()
{
    QFETCH(QString, typed);
    QFETCH(int, page);
    auto form = makePreview(NumberedDocument(4));
    form->pageEdit()->setFocus();
    form->pageEdit()->clear();
    QTest::keyClicks(form->pageEdit(), typed);
    QTest::keyClick(form->pageEdit(), Qt::Key_Return);
    QCOMPARE(form->currentPage(), page);
    QCOMPARE(form->pageEdit()->text(), QString::number(page));
    QCOMPARE(form->pageLabel()->text(), QStringLiteral("Page %1 of 4").arg(page));
    QVERIFY(form->isVisible()); // Enter applied the edit and pressed no button
}

void TestPreview::zoomButtonsAndEdit()
{
    auto form = makePreview(NumberedDocument(1));
    // The starting zoom is the page-width zoom, kept for the comparison after the page-width
    // button.
    const double pageWidth = form->zoom();
    const int viewWidth = form->scrollBox()->widget()->width();
    QTest::mouseClick(form->zoomInButton(), Qt::LeftButton);
    QVERIFY(form->zoom() > pageWidth);
    QVERIFY(form->scrollBox()->widget()->width() > viewWidth);
    QTest::mouseClick(form->zoomOutButton(), Qt::LeftButton);
    QTest::mouseClick(form->zoomOutButton(), Qt::LeftButton);
    // One step in and two steps out end below page width.
    QVERIFY(form->zoom() < pageWidth);
    QTest::mouseClick(form->zoomWholePageButton(), Qt::LeftButton);
    const QSize view = form->scrollBox()->widget()->size();
    // Whole page: the drawn page fits the viewport's height.
    QVERIFY(view.height() <= form->scrollBox()->viewport()->height());
    QTest::mouseClick(form->zoomPageWidthButton(), Qt::LeftButton);
    QCOMPARE(form->zoom(), pageWidth);

    form->zoomEdit()->setFocus();
    form->zoomEdit()->clear();
    QTest::keyClicks(form->zoomEdit(), QStringLiteral("150"));
    // Key_Enter is used here and Key_Return for the page edit, so both keys apply an edit.
    QTest::keyClick(form->zoomEdit(), Qt::Key_Enter);
    QCOMPARE(form->zoom(), 150.0);
    QCOMPARE(form->zoomEdit()->text(), QStringLiteral("150.0"));
    form->zoomEdit()->clear();
    QTest::keyClicks(form->zoomEdit(), QStringLiteral("big"));
    // Text that is not a number leaves the zoom at 150 and puts "150.0" back in the edit.
    QTest::keyClick(form->zoomEdit(), Qt::Key_Enter);
    QCOMPARE(form->zoom(), 150.0);
    QCOMPARE(form->zoomEdit()->text(), QStringLiteral("150.0"));
}

void TestPreview::scrollKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("bar"); // "v" or "h"
    // A line move is the bar's singleStep, a box move is the scroll box's height or width, start
    // is 0, end is the bar's maximum, and none leaves the value.
    QTest::addColumn<QString>("move"); // "-line", "+line", "-box", "+box", "start", "end", "none"

    const auto none = Qt::KeyboardModifiers();
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto ctrlShift = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none << "v"
                              << "+box";
    QTest::newRow("Ctrl+PageUp") << int(Qt::Key_PageUp) << ctrl << "v"
                                 << "-box";
    QTest::newRow("End") << int(Qt::Key_End) << none << "v"
                         << "end";
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << "v"
                               << "start";
    QTest::newRow("Up") << int(Qt::Key_Up) << none << "v"
                        << "-line";
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl << "v"
                               << "+line";
    // Vertical arrows scroll with no modifier or with Ctrl; Shift alone is ignored.
    QTest::newRow("Shift+Down not handled") << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "v"
                                            << "none";
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << ctrl << "h"
                               << "-line";
    QTest::newRow("Ctrl+Shift+Right") << int(Qt::Key_Right) << ctrlShift << "h"
                                      << "+box";
    // Horizontal arrows need Ctrl: Ctrl alone moves a line, Ctrl+Shift a box, and a plain arrow
    // nothing.
    QTest::newRow("plain Right not handled") << int(Qt::Key_Right) << none << "h"
                                             << "none";
}

void TestPreview::scrollKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, bar);
    QFETCH(QString, move);

    auto form = makePreview(NumberedDocument(2));
    const bool vertical = bar == QLatin1String("v");
    QScrollBar *scroll = vertical ? form->scrollBox()->verticalScrollBar() : form->scrollBox()->horizontalScrollBar();
    const int box = vertical ? form->scrollBox()->height() : form->scrollBox()->width();
    // At 400 the page is large enough in both directions for scrollToMiddle's checks.
    form->setZoom(400);
    // The window and each of its edits handle the keys the same way.
    for (QWidget *target : {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(form->pageEdit()),
             static_cast<QWidget *>(form->zoomEdit()), static_cast<QWidget *>(form->pageListEdit())}) {
        // Re-centred before each target, so every key press starts from the same place whatever
        // the previous one did.
        scrollToMiddle(*form);
        const int start = scroll->value();
        const int page = form->currentPage();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        const QMap<QString, int> expected {{QStringLiteral("-line"), start - scroll->singleStep()},
            {QStringLiteral("+line"), start + scroll->singleStep()}, {QStringLiteral("-box"), start - box},
            {QStringLiteral("+box"), start + box}, {QStringLiteral("start"), 0},
            {QStringLiteral("end"), scroll->maximum()}, {QStringLiteral("none"), start}};
        QCOMPARE(scroll->value(), expected.value(move));
        // Scroll keys move the view only, never the current page.
        QCOMPARE(form->currentPage(), page);
    }
}

void TestPreview::printFullDocumentSetsStateOne()
{
    auto form = makePreview(NumberedDocument(3));
    QTest::mouseClick(form->printButton(), Qt::LeftButton);
    // Printing the full document is the one case that sets ReportOutputState, to 1.
    QCOMPARE(ReportOutputState, 1);
    QCOMPARE(m_dialogs->texts(), QStringList {QStringLiteral("Document sent to printer.")});
    QCOMPARE(m_sink->jobs.size(), size_t(1));
    QCOMPARE(PrintedTexts(m_sink->jobs.front()),
        (QStringList {QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}));
    // The job must be ended as well as filled with pages.
    QVERIFY(m_sink->jobs.front().ended);
}

void TestPreview::printCurrentPageLeavesState()
{
    auto form = makePreview(NumberedDocument(3));
    QTest::mouseClick(form->nextButton(), Qt::LeftButton);
    // The radio button is checked directly; the current page is 2 after one Next.
    form->currentPageButton()->setChecked(true);
    QTest::mouseClick(form->printButton(), Qt::LeftButton);
    QCOMPARE(ReportOutputState, 0);
    QCOMPARE(m_dialogs->texts(), QStringList {QStringLiteral("Current page sent to printer.")});
    QCOMPARE(m_sink->jobs.size(), size_t(1));
    QCOMPARE(PrintedTexts(m_sink->jobs.front()), QStringList {QStringLiteral("Page 2")});
}

void TestPreview::printSelectedPagesLeavesState()
{
    ReportOutputState = 2; // left as it was, whatever it was
    auto form = makePreview(NumberedDocument(4));
    form->selectedPagesButton()->setChecked(true);
    // With 4 pages the list gives 1 to 4: duplicate 1 once, 2-3 expanded, 7-9 past the end
    // dropped, and page order sorted rather than as typed.
    form->pageListEdit()->setText(QStringLiteral("4, 1,1, 2-3, 7-9"));
    QTest::mouseClick(form->printButton(), Qt::LeftButton);
    QCOMPARE(ReportOutputState, 2);
    QCOMPARE(m_dialogs->texts(), QStringList {QStringLiteral("Page range sent to printer.")});
    QCOMPARE(m_sink->jobs.size(), size_t(1));
    QCOMPARE(PrintedTexts(m_sink->jobs.front()),
        (QStringList {
            QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3"), QStringLiteral("Page 4")}));
}

void TestPreview::invalidPageListPrintsNothing_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("message");
    // The messages are the same ones PageParse throws.
    QTest::newRow("empty") << QString() << QStringLiteral("Page selection is empty.");
    QTest::newRow("falling range") << QStringLiteral("3-1")
                                   << QStringLiteral("Page selection contains an invalid range.");
    QTest::newRow("not a number") << QStringLiteral("1, two")
                                  << QStringLiteral(
                                         "Page selection contains an invalid entry.\n\r\n\rExample entry is: "
                                         "1, 2, 7-22, 34");
}

void TestPreview::invalidPageListPrintsNothing()
{
    QFETCH(QString, list);
    QFETCH(QString, message);
    auto form = makePreview(NumberedDocument(3));
    form->selectedPagesButton()->setChecked(true);
    form->pageListEdit()->setText(list);
    // Focus is moved away first, so the check below shows the error returns focus to the page
    // list.
    form->zoomEdit()->setFocus();
    QTest::mouseClick(form->printButton(), Qt::LeftButton);
    // Exactly one dialog appears, and it is an error; no success message follows it.
    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->shown().front().kind, DialogService::Kind::Error);
    QCOMPARE(m_dialogs->lastText(), message);
    QVERIFY(m_sink->jobs.empty());
    QCOMPARE(form->focusWidget(), form->pageListEdit());
    QCOMPARE(ReportOutputState, 0);
}

void TestPreview::noPrinterPrintsNothing()
{
    // Cleared before the form is made; the printer callback reads the list only when called.
    m_printers.clear();
    auto form = makePreview(NumberedDocument(2));
    QTest::mouseClick(form->printButton(), Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList {QStringLiteral("No printers are defined, aborting print job.")});
    QCOMPARE(m_dialogs->shown().front().kind, DialogService::Kind::Error);
    QVERIFY(m_sink->jobs.empty());
    QCOMPARE(ReportOutputState, 0);
}

void TestPreview::clickingThePageListSelectsPages()
{
    auto form = makePreview(NumberedDocument(2));
    QVERIFY(!form->selectedPagesButton()->isChecked());
    QTest::mouseClick(form->pageListEdit(), Qt::LeftButton);
    // Clicking the page list checks the selected-pages choice by itself.
    QVERIFY(form->selectedPagesButton()->isChecked());
}

void TestPreview::rulersMarkEachInch()
{
    auto form = makePreview(NumberedDocument(1));
    form->setZoom(100);
    // The scroll box's widget is the label holding the drawn page and rulers, read here at 100 %
    // zoom.
    const QImage shown = qobject_cast<QLabel *>(form->scrollBox()->widget())->pixmap().toImage();
    // The horizontal DPI is used for both rulers.
    const double dpi = form->logicalDpiX();
    // At 96 DPI this is qRound(40.8) = 41, so the rulers are sampled at 39, two pixels before the
    // page.
    const int margin = qRound(0.05 * 8.5 * dpi); // the page sits this far in
    const int nearPage = margin - 2;
    for (double inches : {1.0, 2.0, 8.0}) {
        // A tick sits at margin plus whole inches: at 96 DPI, 1 inch is 41 + 96 = 137.
        const int along = margin + qRound(inches * dpi);
        QVERIFY2(qGray(shown.pixel(along, nearPage)) < 100, "inch tick on the top ruler");
        QVERIFY2(qGray(shown.pixel(nearPage, along)) < 100, "inch tick on the left ruler");
        // An eighth of an inch past each tick must be light: at 96 DPI, 41 + qRound(108.0) = 149.
        const int between = margin + qRound((inches + 0.125) * dpi);
        QVERIFY2(qGray(shown.pixel(between, nearPage)) > 200, "ruler between ticks");
        QVERIFY2(qGray(shown.pixel(nearPage, between)) > 200, "ruler between ticks");
    }
}

void TestPreview::windowAndZoomAreKept()
{
    {
        auto form = makePreview(NumberedDocument(1));
        form->showNormal();
        form->setGeometry(40, 50, 780, 540);
        form->setZoom(130);
        // One step in from 130 gives 140, which the next window must start at instead of page
        // width.
        form->zoomIn(); // a chosen zoom, not page width
        QTest::mouseClick(form->closeButton(), Qt::LeftButton);
        QVERIFY(!form->isVisible());
    }
    auto again = makePreview(NumberedDocument(1));
    QCOMPARE(again->zoom(), 140.0);
    QVERIFY(!again->isMaximized());
    // Only the size is compared; the position set above is not checked.
    QCOMPARE(again->size(), QSize(780, 540));
}

void TestPreview::sampleDocumentIsDrawn()
{
    ReportEngine engine;
    // Builds a two-page tabular sample with the real engine, as the page label below confirms.
    const ReportDocument document = BuildTabularSample(engine, 2);
    auto form = makePreview(document);
    form->resize(900, 700);
    QCOMPARE(form->pageLabel()->text(), QStringLiteral("Page 1 of 2"));
    // Only the viewport is grabbed, so the ink must come from the drawn page, not the window's own
    // controls.
    const QImage shown = form->scrollBox()->viewport()->grab().toImage();
    QVERIFY(HasInk(shown));
    // Set this to look at the window: it is saved as a picture.
    const QString shot = qEnvironmentVariable("PELIDOR_PREVIEW_SHOT");
    if (!shot.isEmpty())
        QVERIFY(form->grab().save(shot));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
