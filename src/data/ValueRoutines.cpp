/*
 * Text helpers for fixed-width fields and database values, plus a guarded file copy. Widths count
 * UTF-16 units, and every cut goes through LeftWholeChars, which never splits a grapheme.
 */
#include "data/ValueRoutines.h"

#include "data/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TrimLookLimit = 255;

bool IsTrimmedChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0);
}

} // namespace

// A cut landing inside a grapheme moves back to its start: a decomposed "e" plus combining accent
// at width 1 gives an empty string.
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

// Keeps each high surrogate followed by a low one as a pair and drops any surrogate standing
// alone.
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

// Drops C0 controls other than tab, CR and LF, and also DEL; the filtering copy is skipped when
// none is present.
QString TextForDatabase(const QString &text)
{
    const auto refused = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7f;
    };
    if (std::none_of(text.cbegin(), text.cend(), refused))
        return WithoutBrokenSurrogates(text);
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!refused(c))
            kept += c;
    }
    return WithoutBrokenSurrogates(kept);
}

// Looks only at the first 255 units. Leading blanks, tabs and NULs are skipped, up to width of
// them, then the rest is cut and trailing ones are dropped: "  ab  " at width 4 gives "ab".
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
    // The fill makes up any units the whole-grapheme cut left short, so the result is exactly
    // width units long.
    return cut + QString(width - cut.size(), fill);
}

QString UpperCaseText(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        // Only ASCII a-z are raised; every other character stays as it is.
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
    // Each line-breaking character becomes one space, so the length is kept.
    std::replace_if(line.begin(), line.end(), breaksLine, QLatin1Char(' '));
    return line;
}

QString ReplaceText(const QString &text, const QString &searched, const QString &replacement)
{
    if (searched.isEmpty())
        return text;
    return QString(text).replace(searched, replacement, Qt::CaseSensitive);
}

bool CopyFileTo(const QString &source, const QString &destination, bool failIfExists)
{
    // Returns false for a source that is not a regular file, or for an existing destination when
    // failIfExists is set; otherwise it returns SaveCopyOfFile's ok flag.
    if (!QFileInfo(source).isFile())
        return false;
    if (failIfExists && QFileInfo::exists(destination))
        return false;
    return SaveCopyOfFile(source, destination).ok;
}
