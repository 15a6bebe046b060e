/*
 * Checks the trace module. PLD_TRACE, TraceEnter and TraceExit keep a stack of operation names
 * and, while the window is visible, write BEGIN and END lines to it. AddLine writes free text, and
 * SaveTraceWindow writes the lines to a file in ProgramTempPath. Most tests install a module as
 * the program-wide DataModule_Debug through DebugModuleInstalled, so the free functions reach it.
 * The window starts shown only when /DEBUG is the first argument.
 */
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QtTest>
#include <memory>

// A debug module installed as the program's one, shown or hidden as asked.
class DebugModuleInstalled
{
public:
    // Only installs the module; clearing DataModule_Debug again is left to the module's own
    // destruction, as destructionHidesAndUninstalls shows.
    explicit DebugModuleInstalled(bool shown)
        : m_module(std::make_unique<TDataModule_Debug>(
              shown ? QStringList{QStringLiteral("pelidor"), QStringLiteral("/DEBUG")}
                    : QStringList{QStringLiteral("pelidor")}))
    {
        DataModule_Debug = m_module.get();
    }
    ~DebugModuleInstalled() { m_module.reset(); }
    TqivDebugBox *box() const { return m_module->qivDebugBox1(); }
    TDataModule_Debug *module() const { return m_module.get(); }

private:
    std::unique_ptr<TDataModule_Debug> m_module;
};

static QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, so comparing it with expected content fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TestDebugModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void nestedOperationsWriteFourPaddedLines();
    void failedOperationStaysOnTopOfTheStack();
    void operationsLeftByExceptionsNameTheInnermost();
    void debugArgumentShowsTheWindow_data();
    void debugArgumentShowsTheWindow();
    void destructionHidesAndUninstalls();
    void hiddenWindowKeepsNoLinesButTheStack();
    void clearLinesWorksWhileHidden();
    void timeStampPrefixesLines();
    void saveWhileHiddenWritesNoFile();
    void saveWhileShownReplacesTheFile();
    void saveIntoUnwritableFolderRaises();
    void cornerOrigins_data();
    void cornerOrigins();

private:
    // One folder serves the whole test object, and init only repoints ProgramTempPath at it, so
    // files written by earlier test functions can still be there.
    QTemporaryDir m_temp;
};

void TestDebugModule::init()
{
    QVERIFY(m_temp.isValid());
    // Reset before every test, because saveIntoUnwritableFolderRaises points the path at a missing
    // folder.
    ProgramTempPath = m_temp.path() + QLatin1Char('/');
}

void TestDebugModule::nestedOperationsWriteFourPaddedLines()
{
    DebugModuleInstalled debug(true);
    {
        PLD_TRACE("TForm_Customer.FormCreate");
        {
            PLD_TRACE("TDataModule_PLD.CommonCursorPlacement");
        }
    }
    // BEGIN is padded with two blanks and END with four, so both prefixes are seven characters
    // wide and the names line up.
    QCOMPARE(debug.box()->Lines(), QStringList({
        QStringLiteral("BEGIN  TForm_Customer.FormCreate"),
        QStringLiteral("BEGIN  TDataModule_PLD.CommonCursorPlacement"),
        QStringLiteral("END    TDataModule_PLD.CommonCursorPlacement"),
        QStringLiteral("END    TForm_Customer.FormCreate"),
    }));
    // Each guard popped its name on leaving normally, so the stack is empty again.
    QCOMPARE(CurrentTraceName(), QString());
}

void TestDebugModule::failedOperationStaysOnTopOfTheStack()
{
    DebugModuleInstalled debug(true);
    {
        PLD_TRACE("A");
        try {
            PLD_TRACE("B");
            throw EPelidor(QStringLiteral("failed"));
        } catch (const EPelidor &) {
            // B's guard has already unwound, yet B is still current. Leaving by an exception
            // neither writes an END line nor pops.
            QCOMPARE(CurrentTraceName(), QStringLiteral("B"));
        }
    }
    // A's own exit line names B, which its exit then pops; A stays behind.
    QCOMPARE(debug.box()->Lines(), QStringList({
        QStringLiteral("BEGIN  A"),
        QStringLiteral("BEGIN  B"),
        QStringLiteral("END    B"),
    }));
    QCOMPARE(CurrentTraceName(), QStringLiteral("A"));
}

void TestDebugModule::operationsLeftByExceptionsNameTheInnermost()
{
    DebugModuleInstalled debug(true);
    const auto operationB = [] {
        PLD_TRACE("B");
        throw EPelidor(QStringLiteral("failed"));
    };
    const auto operationA = [&] {
        PLD_TRACE("A");
        operationB();
    };
    // Both guards are left by the exception, so neither one writes END or pops.
    QVERIFY_THROWS_EXCEPTION(EPelidor, operationA());
    QCOMPARE(CurrentTraceName(), QStringLiteral("B"));
    // Only the two BEGIN lines were written.
    QCOMPARE(debug.box()->Lines().size(), 2);

    // The stack is never reset: later operations work above the names left behind.
    TraceEnter(QStringLiteral("C"));
    TraceExit();
    // C was pushed above the leftover names and popped again on a normal exit.
    QCOMPARE(debug.box()->Lines().last(), QStringLiteral("END    C"));
    QCOMPARE(CurrentTraceName(), QStringLiteral("B"));
}

void TestDebugModule::debugArgumentShowsTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shown");
    // Only the first argument after the program name counts. It is compared without regard to case
    // and as a whole word, so /DEBUGGER and /DEBUG in second place both leave the window hidden.
    QTest::newRow("upper case first") << QStringList{"pelidor", "/DEBUG"} << true;
    QTest::newRow("lower case first") << QStringList{"pelidor", "/debug"} << true;
    QTest::newRow("mixed case first") << QStringList{"pelidor", "/Debug", "x"} << true;
    QTest::newRow("second argument only") << QStringList{"pelidor", "x", "/DEBUG"} << false;
    QTest::newRow("no argument") << QStringList{"pelidor"} << false;
    QTest::newRow("longer word") << QStringList{"pelidor", "/DEBUGGER"} << false;
}

void TestDebugModule::debugArgumentShowsTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, shown);
    TDataModule_Debug module(arguments);
    QCOMPARE(module.qivDebugBox1()->Visible(), shown);
}

void TestDebugModule::destructionHidesAndUninstalls()
{
    auto module = std::make_unique<TDataModule_Debug>(QStringList{"pelidor", "/DEBUG"});
    DataModule_Debug = module.get();
    QSignalSpy hidden(module->qivDebugBox1(), &TqivDebugBox::visibilityChanged);
    module.reset();
    // Destroying a shown module hides its window exactly once, with visibility false.
    QCOMPARE(hidden.size(), 1);
    QCOMPARE(hidden.first().first().toBool(), false);
    // The module uninstalls itself as the program-wide one.
    QCOMPARE(DataModule_Debug, nullptr);
    // Tracing without a module is harmless.
    TraceEnter(QStringLiteral("A"));
    TraceExit();
    // With no module installed the name is not kept at all, so nothing stays current.
    QCOMPARE(CurrentTraceName(), QString());
}

void TestDebugModule::hiddenWindowKeepsNoLinesButTheStack()
{
    DebugModuleInstalled debug(false);
    TraceEnter(QStringLiteral("A"));
    AddLine(QStringLiteral("select * from CUSTOMER"));
    // A hidden window keeps no lines, but the stack still records A.
    QVERIFY(debug.box()->Lines().isEmpty());
    QCOMPARE(CurrentTraceName(), QStringLiteral("A"));
    QVERIFY(!TraceWindowShown());

    debug.box()->SetVisible(true);
    // Showing the window brings back no earlier lines; only what comes after is kept.
    QVERIFY(debug.box()->Lines().isEmpty());
    TraceExit();
    // The exit line is written because the window is visible at exit, and it names A even though A
    // was pushed while hidden.
    QCOMPARE(debug.box()->Lines(), QStringList{QStringLiteral("END    A")});
}

void TestDebugModule::clearLinesWorksWhileHidden()
{
    DebugModuleInstalled debug(true);
    AddLine(QStringLiteral("one"));
    debug.box()->SetVisible(false);
    // ClearLines empties the lines even while the window is hidden.
    debug.box()->ClearLines();
    QVERIFY(debug.box()->Lines().isEmpty());
}

void TestDebugModule::timeStampPrefixesLines()
{
    DebugModuleInstalled debug(true);
    debug.box()->SetTimeStamp(true);
    AddLine(QStringLiteral("Evaluated Record Count  = 3"));
    const QString line = debug.box()->Lines().value(0);
    // A stamped line is hh:mm:ss, then " - ", then the text unchanged.
    const QRegularExpression stamped(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d) - Evaluated Record Count  = 3$"));
    const QRegularExpressionMatch match = stamped.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    const QTime stamp = QTime::fromString(match.captured(1), QStringLiteral("hh:mm:ss"));
    QVERIFY(stamp.isValid());
    const int apart = qAbs(stamp.secsTo(QTime::currentTime()));
    // The stamp must be within 2 seconds of now either way, or at least 86398 seconds apart when
    // the clock passes midnight between AddLine and this check.
    QVERIFY2(apart <= 2 || apart >= 24 * 3600 - 2, qPrintable(line)); // midnight may fall between
}

void TestDebugModule::saveWhileHiddenWritesNoFile()
{
    DebugModuleInstalled debug(false);
    TraceEnter(QStringLiteral("TForm_Customer.FormCreate"));
    TraceExit();
    debug.module()->SaveTraceWindow(QStringLiteral("PLD_Customer.TXT"));
    // Nothing is written while hidden, not even an empty file.
    QVERIFY(!QFile::exists(ProgramTempPath + QStringLiteral("PLD_Customer.TXT")));
}

void TestDebugModule::saveWhileShownReplacesTheFile()
{
    const QString path = ProgramTempPath + QStringLiteral("PLD_Customer.TXT");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is longer than the new trace, so any leftover bytes would show if the file
        // were written over in place rather than replaced.
        old.write("an older and much longer trace that must disappear entirely\n");
    }
    DebugModuleInstalled debug(true);
    TraceEnter(QStringLiteral("A"));
    AddLine(QStringLiteral("line with  two blanks"));
    TraceExit();
    debug.module()->SaveTraceWindow(QStringLiteral("PLD_Customer.TXT"));
    // Each line ends in one \n, and blanks inside a line are kept.
    QCOMPARE(fileBytes(path), QByteArray("BEGIN  A\nline with  two blanks\nEND    A\n"));
}

void TestDebugModule::saveIntoUnwritableFolderRaises()
{
    DebugModuleInstalled debug(true);
    AddLine(QStringLiteral("x"));
    ProgramTempPath = m_temp.path() + QStringLiteral("/no such folder/");
    try {
        debug.module()->SaveTraceWindow(QStringLiteral("PLD_Customer.TXT"));
        QFAIL("saving into a missing folder did not raise");
    } catch (const EPelidor &e) {
        // The error names the file it could not write.
        QVERIFY2(e.message().contains(QStringLiteral("PLD_Customer.TXT")), qPrintable(e.message()));
    }
}

void TestDebugModule::cornerOrigins_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("top left") << int(TqivDebugBox::poTopLeft) << QPoint(0, 0);
    // On a 1920 by 1080 screen, a 500 by 1000 box starts at y = 1080 - 1000 = 80 when placed at
    // the bottom, and at x = 1920 - 500 = 1420 when placed at the right.
    QTest::newRow("bottom left") << int(TqivDebugBox::poBottomLeft) << QPoint(0, 80);
    QTest::newRow("top right") << int(TqivDebugBox::poTopRight) << QPoint(1420, 0);
    QTest::newRow("bottom right") << int(TqivDebugBox::poBottomRight) << QPoint(1420, 80);
}

void TestDebugModule::cornerOrigins()
{
    QFETCH(int, position);
    QFETCH(QPoint, origin);
    // The expected origins fix the argument order after the position: screen width and height,
    // then box width and height.
    QCOMPARE(TqivDebugBox::CornerOrigin(TqivDebugBox::TPositions(position), 1920, 1080, 500, 1000),
             origin);
}

QTEST_GUILESS_MAIN(TestDebugModule)
#include "tst_debug_module.moc"
