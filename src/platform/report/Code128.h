#pragma once

#include <QList>
#include <QString>

class ReportEngine;

// Code 128 symbols for short texts such as a project number: code set C for runs of
// digits (two to a symbol), code set B for everything else (printable ASCII), the start
// symbol, the modulo-103 check symbol and the stop symbol.
namespace Code128 {

constexpr int StartB = 104;
constexpr int StartC = 105;
constexpr int CodeB = 100; // switches from set C to set B
constexpr int CodeC = 99; // switches from set B to set C
constexpr int Stop = 106;
// Light modules a reader needs on each side of the bars.
constexpr int QuietZone = 10;

// The symbol values from the start symbol to the check symbol (the stop not included).
// Empty when the text is empty or holds a character set B cannot carry.
QList<int> SymbolValues(const QString &text);

// (start value + the sum of each data symbol's value times its position from 1) mod 103.
int CheckValue(const QList<int> &startAndData);

// Bar and space widths of one symbol in modules, bar first: six digits, the stop seven.
QString Widths(int value);

// The whole symbol as widths in modules, bar first (start, data, check, stop); empty when
// the text cannot be encoded.
QString Pattern(const QString &text);

// Modules across the whole symbol, quiet zones not included.
int ModuleCount(const QString &text);

// Draws the bars of the text's symbol through the report engine, the first bar's left edge
// at `left`, from `top` down `height` inches, each module `module` inches wide. False when
// the text cannot be encoded (nothing drawn).
bool Draw(ReportEngine &report, const QString &text, double left, double top, double module, double height);

} // namespace Code128
