/*
 * Formats the program's surroundings as a block framed by two lines of 49 '#' characters, with the
 * labels padded so the values line up. The block is written to the trace only while the trace
 * window is shown.
 */
#include "trace/widgets/SystemParameterBlock.h"

#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

QStringList SystemParameterLines(const QSize &screenSize, int pixelsPerInch)
{
    const QString border(49, QLatin1Char('#'));
    return {
        border,
        QStringLiteral("System Parameters "),
        QStringLiteral(" "),
        QStringLiteral("Application:          ") + QCoreApplication::applicationFilePath(),
        QStringLiteral("Application HelpFile: ") + ProgramHelpFile,
        QStringLiteral("Screen Width:         ") + QString::number(screenSize.width()),
        QStringLiteral("Screen Height:        ") + QString::number(screenSize.height()),
        QStringLiteral("Screen PixelsPerInch: ") + QString::number(pixelsPerInch),
        QStringLiteral("Decimal Character:    ") + DecimalCharacter,
        QStringLiteral("Currency Character:   ") + CurrencyCharacter,
        QStringLiteral("ShortDateFormat:      ") + ShortDateFormat,
        QStringLiteral("Program Path:         ") + ProgramPath,
        QStringLiteral("Program Data Path:    ") + ProgramDataPath,
        QStringLiteral("Program Temp Path:    ") + ProgramTempPath,
        border,
    };
}

QStringList SystemParameterLines()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the block is still built: width and height print as -1 (a default
    // QSize) and pixels per inch as 0.
    if (!screen)
        return SystemParameterLines(QSize(), 0);
    return SystemParameterLines(screen->size(), qRound(screen->logicalDotsPerInch()));
}

void WriteSystemParameterBlock()
{
    // Checking first avoids building the block when the box would drop its lines anyway.
    if (!TraceWindowShown())
        return;
    for (const QString &line : SystemParameterLines())
        AddLine(line);
}
