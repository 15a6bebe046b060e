#pragma once

#include <QSize>
#include <QStringList>

// The fifteen lines describing the program's surroundings that open every trace: program
// file, help file, screen, locale characters and the program's folders.
QStringList SystemParameterLines(const QSize &screenSize, int pixelsPerInch);
// The same for the primary screen.
QStringList SystemParameterLines();
// Writes the lines to the trace window (kept only while it is shown).
void WriteSystemParameterBlock();
