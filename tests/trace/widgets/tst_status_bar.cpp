/*
 * Tests TqivStatus, a status bar with a caption, a memory gauge, Num/Cap/Ins key panels and a
 * date-time panel. PlannedStatus replaces the bar's clock, memory source and key source with
 * lambdas that read its own fields. A test sets those fields and calls Tick, which reads the
 * sources and refreshes the panels. Expected panel widths are QFontMetrics advances of padded
 * texts in the bar's font. initTestCase fixes the locale and ShortDateFormat, which the date-time
 * text depends on. timerTicks drives ticks through manual program time instead of calling Tick.
 */
#include "trace/ProgramTimer.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/MemoryGauge.h"
#include "trace/widgets/TqivStatus.h"

#include <QLabel>
#include <QtTest>

namespace {

// Every PlannedStatus reports this moment, so the date and time texts are known in advance.
const QDateTime FixedNow(QDate(2024, 3, 5), QTime(14, 7, 9));

int textWidth(const QWidget &widget, const QString &text)
{
    // Measures in the widget's own font, so expected widths follow a font change such as the one
    // in fontChangeMarksTheLayout.
    return QFontMetrics(widget.font()).horizontalAdvance(text);
}

// A bar whose clock, memory and keys are planned by the test.
class PlannedStatus : public TqivStatus
{
public:
    PlannedStatus()
    {
        SetClock([] { return FixedNow; });
        // Counts each read, so tests can tell whether a Tick consulted the memory source at all.
        SetMemorySource([this] {
            ++memoryReads;
            return memory;
        });
        SetKeySource([this] { return keys; });
    }
    // 50 available of 100 by default. Setting nullopt means no reading, which the gauge shows as
    // percent -1.
    std::optional<TqivMemoryStatus> memory = TqivMemoryStatus {50, 100};
    TqivKeyStates keys;
    int memoryReads = 0;
};

} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void isALowRaisedBarInArial8();
    void captionIsShownAfterABlank();
    void gaugeColourTurnsAtTwentyPercent_data();
    void gaugeColourTurnsAtTwentyPercent();
    void gaugeWithoutResourcesIsNeitherReadNorShown();
    void keyPanels_data();
    void keyPanels();
    void keyPanelsHiddenWithoutShowKeys();
    void insertKeyFlipsTheProgramToggle();
    void dateTimeTextFollowsShowFlags_data();
    void dateTimeTextFollowsShowFlags();
    void layoutIsMeasuredAtTheNextTick();
    void fontChangeMarksTheLayout();
    void timerTicks();
};

void TestStatusBar::initTestCase()
{
    // An English (US) locale makes the "PM" in the expected texts independent of the machine's
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // With this format FixedNow prints as 03/05/2024.
    ShortDateFormat = QStringLiteral("mm/dd/yyyy");
}

void TestStatusBar::isALowRaisedBarInArial8()
{
    PlannedStatus bar;
    QCOMPARE(bar.height(), 19);
    QCOMPARE(bar.frameShadow(), QFrame::Raised);
    QCOMPARE(bar.font().family(), QStringLiteral("Arial"));
    QCOMPARE(bar.font().pointSize(), 8);
    QVERIFY(bar.ShowDate() && bar.ShowTime() && bar.ShowKeys() && bar.ShowResources());
    // Before any Tick the date-time panel is sized from a template text with two blanks on each
    // side, not from the actual date.
    QCOMPARE(bar.DateTimePanel()->width(), textWidth(bar, "  00/00/00 00:00:00 am  "));
}

void TestStatusBar::captionIsShownAfterABlank()
{
    PlannedStatus bar;
    bar.SetCaption(QStringLiteral("Database BROWSE mode"));
    // The caption is stored with a leading blank, and the getter and the Qt property both return
    // it that way.
    QCOMPARE(bar.CaptionPanel()->text(), QStringLiteral(" Database BROWSE mode"));
    QCOMPARE(bar.Caption(), QStringLiteral(" Database BROWSE mode"));
    QCOMPARE(bar.property("Caption").toString(), QStringLiteral(" Database BROWSE mode"));
}

void TestStatusBar::gaugeColourTurnsAtTwentyPercent_data()
{
    QTest::addColumn<qint64>("available");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QColor>("colour");
    const QColor lime(0, 255, 0);
    const QColor red(255, 0, 0);
    // Below 20 percent the gauge is red, from 20 up it is lime: 1999 of 10000 is 19 and red, 2000
    // is 20 and lime.
    QTest::newRow("just below") << qint64(1999) << qint64(10000) << 19 << red;
    QTest::newRow("exactly twenty") << qint64(2000) << qint64(10000) << 20 << lime;
    QTest::newRow("plenty") << qint64(12000000) << qint64(16000000) << 75 << lime;
    // One percent is total/100 in whole units: 1099 -> 10, so 199 is 19 and 200 is 20.
    QTest::newRow("whole-unit percent below") << qint64(199) << qint64(1099) << 19 << red;
    QTest::newRow("whole-unit percent at") << qint64(200) << qint64(1099) << 20 << lime;
    QTest::newRow("nothing free") << qint64(0) << qint64(8000000) << 0 << red;
    // With a total under 100 the whole-unit percent is 0, and the expected colour is red.
    QTest::newRow("total under one hundred") << qint64(50) << qint64(99) << 0 << red;
}

void TestStatusBar::gaugeColourTurnsAtTwentyPercent()
{
    QFETCH(qint64, available);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QFETCH(QColor, colour);
    PlannedStatus bar;
    bar.memory = TqivMemoryStatus {available, total};
    bar.Tick();
    QCOMPARE(bar.Gauge()->Percent(), percent);
    QCOMPARE(bar.Gauge()->Color(), colour);
    // The gauge's width is twenty blanks in the bar's font, whatever the reading.
    QCOMPARE(bar.Gauge()->width(), textWidth(bar, QString(20, ' ')));
}

void TestStatusBar::gaugeWithoutResourcesIsNeitherReadNorShown()
{
    PlannedStatus bar;
    // With resources off, Tick must not read memory at all, and the gauge is hidden with zero
    // width.
    bar.SetShowResources(false);
    bar.Tick();
    QCOMPARE(bar.memoryReads, 0);
    QCOMPARE(bar.Gauge()->width(), 0);
    QVERIFY(bar.Gauge()->isHidden());

    // With resources back on and no reading, the source is read once and the gauge shows percent
    // -1 but stays visible.
    bar.memory = std::nullopt;
    bar.SetShowResources(true);
    bar.Tick();
    QCOMPARE(bar.memoryReads, 1);
    QCOMPARE(bar.Gauge()->Percent(), -1);
    QVERIFY(!bar.Gauge()->isHidden());
}

void TestStatusBar::keyPanels_data()
{
    QTest::addColumn<bool>("num");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("insert");
    QTest::newRow("all off") << false << false << false;
    QTest::newRow("num only") << true << false << false;
    QTest::newRow("caps only") << false << true << false;
    QTest::newRow("insert only") << false << false << true;
    QTest::newRow("all on") << true << true << true;
}

void TestStatusBar::keyPanels()
{
    QFETCH(bool, num);
    QFETCH(bool, caps);
    QFETCH(bool, insert);
    PlannedStatus bar;
    bar.keys = {num, caps, insert};
    bar.Tick();
    // A lit key shows its name padded with two blanks and an unlit one shows empty text. In both
    // cases the width is measured from the name with one blank on each side.
    QCOMPARE(bar.NumPanel()->text(), num ? QStringLiteral("  Num  ") : QString());
    QCOMPARE(bar.CapPanel()->text(), caps ? QStringLiteral("  Cap  ") : QString());
    QCOMPARE(bar.InsPanel()->text(), insert ? QStringLiteral("  Ins  ") : QString());
    QCOMPARE(bar.NumPanel()->width(), textWidth(bar, " Num "));
    QCOMPARE(bar.CapPanel()->width(), textWidth(bar, " Cap "));
    QCOMPARE(bar.InsPanel()->width(), textWidth(bar, " Ins "));
}

void TestStatusBar::keyPanelsHiddenWithoutShowKeys()
{
    PlannedStatus bar;
    bar.keys = {true, true, true};
    // ShowKeys off overrides the key states: all three panels are hidden, zero wide and empty even
    // with every key on.
    bar.SetShowKeys(false);
    bar.Tick();
    for (QLabel *panel : {bar.NumPanel(), bar.CapPanel(), bar.InsPanel()}) {
        QCOMPARE(panel->width(), 0);
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->text(), QString());
    }
}

void TestStatusBar::insertKeyFlipsTheProgramToggle()
{
    // A plain TqivStatus, so the real key handling and the program-wide insert toggle are
    // exercised.
    TqivStatus bar;
    bar.show();
    // Key clicks are only delivered to an exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The toggle is program-wide, so the test checks for a flip relative to its starting value.
    const bool before = InsertToggleOn();
    QTest::keyClick(bar.windowHandle(), Qt::Key_Insert);
    QCOMPARE(InsertToggleOn(), !before);
    bar.Tick();
    // Without a planned key source, Tick's Ins panel follows the program toggle.
    QCOMPARE(bar.InsPanel()->text(), InsertToggleOn() ? QStringLiteral("  Ins  ") : QString());
    QTest::keyClick(bar.windowHandle(), Qt::Key_Insert);
    QCOMPARE(InsertToggleOn(), before);
    // Keys other than Insert leave the toggle alone.
    QTest::keyClick(bar.windowHandle(), Qt::Key_A);
    QCOMPARE(InsertToggleOn(), before);
}

void TestStatusBar::dateTimeTextFollowsShowFlags_data()
{
    QTest::addColumn<bool>("showDate");
    QTest::addColumn<bool>("showTime");
    QTest::addColumn<QString>("text");
    // FixedNow's 14:07:09 prints as 2:07:09 PM, with no leading zero on the hour.
    QTest::newRow("date and time") << true << true << QStringLiteral("03/05/2024 2:07:09 PM");
    QTest::newRow("date only") << true << false << QStringLiteral("03/05/2024");
    QTest::newRow("time only") << false << true << QStringLiteral("2:07:09 PM");
    QTest::newRow("neither") << false << false << QString();
}

void TestStatusBar::dateTimeTextFollowsShowFlags()
{
    QFETCH(bool, showDate);
    QFETCH(bool, showTime);
    QFETCH(QString, text);
    PlannedStatus bar;
    bar.SetShowDate(showDate);
    bar.SetShowTime(showTime);
    bar.Tick();
    QCOMPARE(bar.DateTimePanel()->text(), text);
    // Visible text gets two blanks on each side for its width; empty text means zero width and a
    // hidden panel.
    const int expectedWidth = text.isEmpty() ? 0 : textWidth(bar, "  " + text + "  ");
    QCOMPARE(bar.DateTimePanel()->width(), expectedWidth);
    QCOMPARE(bar.DateTimePanel()->isHidden(), text.isEmpty());
}

void TestStatusBar::layoutIsMeasuredAtTheNextTick()
{
    PlannedStatus bar;
    bar.Tick();
    const int fullWidth = bar.DateTimePanel()->width();
    QCOMPARE(fullWidth, textWidth(bar, "  03/05/2024 2:07:09 PM  "));

    bar.SetShowTime(false);
    // A flag change alone does not resize; the new width is measured at the next Tick.
    QCOMPARE(bar.DateTimePanel()->width(), fullWidth);
    bar.Tick();
    QCOMPARE(bar.DateTimePanel()->width(), textWidth(bar, "  03/05/2024  "));

    // Without a change the next tick keeps the measured width, even for another text.
    ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    bar.Tick();
    QCOMPARE(bar.DateTimePanel()->text(), QStringLiteral("2024/03/05"));
    QCOMPARE(bar.DateTimePanel()->width(), textWidth(bar, "  03/05/2024  "));
    // ShortDateFormat is global, so the format set in initTestCase is put back for the tests that
    // follow.
    ShortDateFormat = QStringLiteral("mm/dd/yyyy");
}

void TestStatusBar::fontChangeMarksTheLayout()
{
    PlannedStatus bar;
    bar.Tick();
    const int smallWidth = bar.Gauge()->width();
    // A font change marks the layout, so the next Tick measures again and the gauge grows.
    bar.setFont(QFont(QStringLiteral("Arial"), 16));
    bar.Tick();
    QVERIFY(bar.Gauge()->width() > smallWidth);
    QCOMPARE(bar.Gauge()->width(), textWidth(bar, QString(20, ' ')));
}

void TestStatusBar::timerTicks()
{
    // With manual program time the bar's timer fires only when AdvanceProgramTime moves the clock.
    UseManualProgramTime(true);
    PlannedStatus bar;
    const int before = bar.memoryReads;
    // One millisecond short of a tick gives no read; the next millisecond reaches TickMilliseconds
    // and fires the first tick.
    AdvanceProgramTime(TqivStatus::TickMilliseconds - 1);
    QCOMPARE(bar.memoryReads, before);
    AdvanceProgramTime(1);
    QCOMPARE(bar.memoryReads, before + 1);
    QCOMPARE(bar.DateTimePanel()->text(), QStringLiteral("03/05/2024 2:07:09 PM"));
    // Two more intervals give two more ticks, for three reads in all.
    AdvanceProgramTime(2 * TqivStatus::TickMilliseconds);
    QCOMPARE(bar.memoryReads, before + 3);
    // Turns manual time off again so it does not reach other tests.
    UseManualProgramTime(false);
}

QTEST_MAIN(TestStatusBar)
#include "tst_status_bar.moc"
