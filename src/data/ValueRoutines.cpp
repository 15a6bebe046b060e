#include "data/ValueRoutines.h"

#include "data/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TrimLookLimit = 255;
constexpr int SignificantDigits = 15;

bool IsTrimmedChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0);
}

// The whole number of 10^-decimals units nearest to |value|, halves away from zero, as
// digits. The value is first read as its 15 significant digits, which is what the number
// means; its exact binary expansion (2.675 is 2.67499999...) would round the wrong way.
QString RoundedUnits(double value, int decimals)
{
    const QString scientific = QString::number(std::fabs(value), 'e', SignificantDigits - 1);
    const QString digits = scientific.left(1) + scientific.mid(2, SignificantDigits - 1);
    const int exponent = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
    const int kept = exponent + 1 + decimals;
    if (kept >= SignificantDigits)
        return digits + QString(kept - SignificantDigits, QLatin1Char('0'));
    if (kept < 0)
        return QStringLiteral("0");
    const bool roundUp = digits.at(kept) >= QLatin1Char('5');
    const qint64 units = (kept == 0 ? 0 : digits.left(kept).toLongLong()) + (roundUp ? 1 : 0);
    return QString::number(units);
}

// The value rounded to the decimals, written with '.' whatever the locale.
QString FixedDecimalText(double value, int decimals)
{
    QString text = RoundedUnits(value, decimals);
    const bool zero = text.count(QLatin1Char('0')) == text.size();
    if (text.size() <= decimals)
        text.prepend(QString(decimals + 1 - text.size(), QLatin1Char('0')));
    if (decimals > 0)
        text.insert(text.size() - decimals, QLatin1Char('.'));
    if (value < 0 && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

// The number of '0' or '#' places right after the first '.' of the pattern's first section.
int PatternDecimals(const QString &format)
{
    const QString section = format.section(QLatin1Char(';'), 0, 0);
    const int point = section.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int decimals = 0;
    for (int i = point + 1; i < section.size(); ++i) {
        if (section.at(i) != QLatin1Char('0') && section.at(i) != QLatin1Char('#'))
            break;
        ++decimals;
    }
    return decimals;
}

// Minus zero shows as "-0.00"; money never needs it.
double WithoutNegativeZero(double value)
{
    return value == 0.0 ? 0.0 : value;
}

} // namespace

QString LeftWholeChars(const QString &text, int width)
{
    if (width <= 0)
        return {};
    if (text.size() <= width)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(width);
    const qsizetype cut = graphemes.isAtBoundary() ? width : graphemes.toPreviousBoundary();
    return text.left(std::max<qsizetype>(cut, 0));
}

QString WithoutBrokenSurrogates(const QString &text)
{
    QString whole;
    whole.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            whole += unit;
            whole += text.at(++i);
        } else if (!unit.isSurrogate()) {
            whole += unit;
        }
    }
    return whole;
}

QString TrimToWidth(const QString &text, int width)
{
    if (width <= 0)
        return {};
    const QString head = LeftWholeChars(text, TrimLookLimit);
    int start = 0;
    while (start < width && start < head.size() && IsTrimmedChar(head.at(start)))
        ++start;
    const QString rest = LeftWholeChars(head.mid(start), width);
    int end = rest.size();
    while (end > 0 && IsTrimmedChar(rest.at(end - 1)))
        --end;
    return rest.left(end);
}

QString PadToWidth(const QString &text, int width, QChar fill)
{
    if (width <= 0)
        return {};
    const QString cut = LeftWholeChars(text, width);
    return cut + QString(width - cut.size(), fill);
}

QString UpperCaseText(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return upper;
}

QString ReplaceChar(const QString &text, QChar from, QChar to)
{
    return QString(text).replace(from, to);
}

QString OneLineText(const QString &text)
{
    const auto breaksLine = [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(text.cbegin(), text.cend(), breaksLine))
        return text;
    QString line = text;
    std::replace_if(line.begin(), line.end(), breaksLine, QLatin1Char(' '));
    return line;
}

QString ReplaceText(const QString &text, const QString &searched, const QString &replacement)
{
    if (searched.isEmpty())
        return text;
    return QString(text).replace(searched, replacement, Qt::CaseSensitive);
}

double TruncateToCents(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    const QString fourDecimals = FixedDecimalText(value, 4);
    bool ok = false;
    const double cents = fourDecimals.left(fourDecimals.indexOf(QLatin1Char('.')) + 3).toDouble(&ok);
    return ok ? WithoutNegativeZero(cents) : 0.0;
}

double RoundByFormat(const QString &format, double value)
{
    if (!std::isfinite(value))
        return value;
    return WithoutNegativeZero(FixedDecimalText(value, PatternDecimals(format)).toDouble());
}

bool CopyFileTo(const QString &source, const QString &destination, bool failIfExists)
{
    if (!QFileInfo(source).isFile())
        return false;
    if (failIfExists && QFileInfo::exists(destination))
        return false;
    return SaveCopyOfFile(source, destination).ok;
}
