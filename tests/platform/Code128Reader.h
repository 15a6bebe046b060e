#pragma once

// Reads Code 128 symbols back, the way a scanner does, for the tests: from bar and space
// widths, or from a row of pixels across a printed symbol. It keeps its own copy of the
// symbology's table, written as modules (1 dark, 0 light), so a slip in the program's
// table does not read back as right.

#include <QImage>
#include <QList>
#include <QString>

#include <cmath>

namespace code128_reader {

inline const char *const Modules[] = {
    "11011001100", "11001101100", "11001100110", "10010011000", "10010001100", "10001001100", // 0
    "10011001000", "10011000100", "10001100100", "11001001000", "11001000100", "11000100100", // 6
    "10110011100", "10011011100", "10011001110", "10111001100", "10011101100", "10011100110", // 12
    "11001110010", "11001011100", "11001001110", "11011100100", "11001110100", "11101101110", // 18
    "11101001100", "11100101100", "11100100110", "11101100100", "11100110100", "11100110010", // 24
    "11011011000", "11011000110", "11000110110", "10100011000", "10001011000", "10001000110", // 30
    "10110001000", "10001101000", "10001100010", "11010001000", "11000101000", "11000100010", // 36
    "10110111000", "10110001110", "10001101110", "10111011000", "10111000110", "10001110110", // 42
    "11101110110", "11010001110", "11000101110", "11011101000", "11011100010", "11011101110", // 48
    "11101011000", "11101000110", "11100010110", "11101101000", "11101100010", "11100011010", // 54
    "11101111010", "11001000010", "11110001010", "10100110000", "10100001100", "10010110000", // 60
    "10010000110", "10000101100", "10000100110", "10110010000", "10110000100", "10011010000", // 66
    "10011000010", "10000110100", "10000110010", "11000010010", "11001010000", "11110111010", // 72
    "11000010100", "10001111010", "10100111100", "10010111100", "10010011110", "10111100100", // 78
    "10011110100", "10011110010", "11110100100", "11110010100", "11110010010", "11011011110", // 84
    "11011110110", "11110110110", "10101111000", "10100011110", "10001011110", "10111101000", // 90
    "10111100010", "11110101000", "11110100010", "10111011110", "10111101110", "11101011110", // 96
    "11110101110", "11010000100", "11010010000", "11010011100", // 102: start A, B, C
};
inline const char *const StopModules = "1100011101011";

// Bar and space widths (bar first) as a string of modules.
inline QString ModulesOf(const QList<int> &widths)
{
    QString modules;
    for (qsizetype i = 0; i < widths.size(); ++i)
        modules += QString(widths.at(i), i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    return modules;
}

inline int SymbolOf(const QString &eleven)
{
    for (int value = 0; value < int(std::size(Modules)); ++value)
        if (eleven == QLatin1String(Modules[value]))
            return value;
    return -1;
}

// The symbol values between the start symbol and the stop (start and check included);
// empty when a symbol is unknown or the stop is missing.
inline QList<int> ValuesOf(const QList<int> &widths)
{
    const QString modules = ModulesOf(widths);
    if (modules.size() < 11 * 3 + 13 || (modules.size() - 13) % 11 != 0
        || modules.right(13) != QLatin1String(StopModules))
        return {};
    QList<int> values;
    for (qsizetype at = 0; at + 13 < modules.size(); at += 11) {
        const int value = SymbolOf(modules.mid(at, 11));
        if (value < 0)
            return {};
        values << value;
    }
    return values;
}

// The text the widths carry; empty when they do not make a valid symbol (unknown
// symbol, no start, a check symbol that does not add up, no stop).
inline QString Decode(const QList<int> &widths)
{
    const QList<int> values = ValuesOf(widths);
    if (values.size() < 3 || values.first() < 103)
        return {};
    int sum = values.first();
    for (qsizetype i = 1; i + 1 < values.size(); ++i)
        sum += int(i) * values.at(i);
    if (sum % 103 != values.last())
        return {};
    QString text;
    char set = values.first() == 105 ? 'C' : values.first() == 104 ? 'B' : 'A';
    for (qsizetype i = 1; i + 1 < values.size(); ++i) {
        const int v = values.at(i);
        if (set == 'C' && v < 100)
            text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        else if (set == 'C' && v == 100)
            set = 'B';
        else if (set == 'B' && v == 99)
            set = 'C';
        else if (set == 'B' && v < 96)
            text += QChar(v + 32);
        else
            return {}; // nothing else occurs in what the program prints
    }
    return text;
}

// The widths of the dark and light runs along one row of pixels, from the first dark
// pixel to the last, in modules: the start symbol is 11 modules wide over its first six runs.
inline QList<int> WidthsFromRow(const QImage &image, int y, int fromX, int toX)
{
    QList<int> runs;
    bool inSymbol = false;
    bool dark = false;
    int run = 0;
    for (int x = fromX; x < toX; ++x) {
        const bool pixelDark = qGray(image.pixel(x, y)) < 128;
        if (!inSymbol) {
            if (!pixelDark)
                continue;
            inSymbol = true;
            dark = true;
        }
        if (pixelDark == dark) {
            ++run;
            continue;
        }
        runs << run;
        dark = pixelDark;
        run = 1;
    }
    if (dark && run > 0)
        runs << run;
    if (runs.size() < 6)
        return {};
    double start = 0;
    for (int i = 0; i < 6; ++i)
        start += runs.at(i);
    const double module = start / 11;
    QList<int> widths;
    for (const int pixels : runs)
        widths << int(std::lround(pixels / module));
    return widths;
}

} // namespace code128_reader
