/*
 * Tests the system parameter block. SystemParameterLines builds fifteen lines from program globals
 * and a screen size and resolution, each value after a label padded to one column.
 * WriteSystemParameterBlock writes those lines into the debug box. initTestCase sets every global
 * the lines read, so all expected text is fixed except the application's path.
 */
#include "data/DataFolder.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/SystemParameterBlock.h"

#include <QtTest>

class TestSystemParameters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fifteenLinesWithTheirLabels();
    void writtenOnlyWhileTheTraceIsShown();
};

void TestSystemParameters::initTestCase()
{
    ProgramHelpFile = QStringLiteral("/opt/pelidor/help/index.html");
    DecimalCharacter = QStringLiteral(",");
    CurrencyCharacter = QStringLiteral("€");
    ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    ProgramPath = QStringLiteral("/home/shop/Pelidor/");
    SetDataFolder(QStringLiteral("/home/shop/Pelidor/DATA/"));
    ProgramTempPath = QStringLiteral("/tmp/");
}

void TestSystemParameters::fifteenLinesWithTheirLabels()
{
    // The same 49-character line opens and closes the block.
    const QString border(49, QLatin1Char('#'));
    const QStringList expected = {
        border,
        "System Parameters ",
        " ",
        "Application:          " + QCoreApplication::applicationFilePath(),
        "Application HelpFile: /opt/pelidor/help/index.html",
        "Screen Width:         1280",
        "Screen Height:        1024",
        "Screen PixelsPerInch: 96",
        "Decimal Character:    ,",
        "Currency Character:   €",
        "ShortDateFormat:      dd/mm/yyyy",
        "Program Path:         /home/shop/Pelidor/",
        "Program Data Path:    /home/shop/Pelidor/DATA/",
        "Program Temp Path:    /tmp/",
        border,
    };
    // Passing the size and resolution explicitly keeps the expected lines independent of the
    // machine's screen.
    QCOMPARE(SystemParameterLines(QSize(1280, 1024), 96), expected);
}

void TestSystemParameters::writtenOnlyWhileTheTraceIsShown()
{
    TDataModule_Debug module(QStringList {QStringLiteral("pelidor")});
    DataModule_Debug = &module;
    // While the debug box is hidden, the block writes nothing.
    WriteSystemParameterBlock();
    QVERIFY(module.qivDebugBox1()->Lines().isEmpty());

    module.qivDebugBox1()->SetVisible(true);
    WriteSystemParameterBlock();
    const QStringList lines = module.qivDebugBox1()->Lines();
    // Without arguments the lines use the primary screen, as entries 5 and 6 confirm.
    QCOMPARE(lines, SystemParameterLines());
    QCOMPARE(lines.size(), 15);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(lines.at(5), "Screen Width:         " + QString::number(screen.width()));
    QCOMPARE(lines.at(6), "Screen Height:        " + QString::number(screen.height()));
}

QTEST_MAIN(TestSystemParameters)
#include "tst_system_parameters.moc"
