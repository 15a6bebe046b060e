/*
 * Encodes text as Code 128 symbol values, turns them into bar and space widths and draws the bars
 * through the report engine. SymbolValues chooses the code sets and appends the check value.
 * Pattern joins each value's widths from Table and adds the stop. ModuleCount and Draw both work
 * from that pattern, so they agree on the symbol's width.
 */
#include "platform/report/Code128.h"

#include "platform/report/ReportEngine.h"

namespace Code128 {

namespace {

// Bar, space, bar, space, bar, space widths of the symbols 0 to 105, then the stop.
constexpr const char *Table[] = {"212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",
    "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",
    "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",
    "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",
    "142211", "241211", "221114", "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",
    "124211", "411212", "421112", "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr double Black = 100; // percent of the shade the bars are drawn with

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool InSetB(QChar c)
{
    // Character codes 32 to 127; a character's set B value is its code minus 32.
    return c.unicode() >= 32 && c.unicode() <= 127;
}

qsizetype DigitRun(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && IsDigit(text.at(end)))
        ++end;
    return end - from;
}

// Set C pays from four digits on; a text of digits alone from two when their count is even.
bool WorthSetC(const QString &text, qsizetype from)
{
    const qsizetype run = DigitRun(text, from);
    // For the whole text "12" or "123456" this is true; for "AB12" the two-digit run at index 2
    // gives false, so it stays in set B; for "AB1234" it gives true.
    if (from == 0 && run == text.size() && run >= 2 && run % 2 == 0)
        return true;
    return run >= 4;
}

int PairValue(const QString &text, qsizetype at)
{
    // Two ASCII digits give 0 to 99; for example, "07" gives 7.
    return (text.at(at).unicode() - u'0') * 10 + (text.at(at + 1).unicode() - u'0');
}

} // namespace

QList<int> SymbolValues(const QString &text)
{
    // Empty text, or any character outside set B, gives no values at all, so callers read an empty
    // list as "cannot be encoded".
    if (text.isEmpty())
        return {};
    for (const QChar c : text)
        if (!InSetB(c))
            return {};
    QList<int> values;
    bool setC = false;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!setC && WorthSetC(text, i)) {
            // An odd run gives its first digit to set B, so the rest pairs up.
            if (DigitRun(text, i) % 2 == 1) {
                if (values.isEmpty())
                    values << StartB;
                values << text.at(i).unicode() - 32;
                ++i;
            }
            // StartC is used only when nothing precedes it; otherwise CodeC switches over from set
            // B.
            values << (values.isEmpty() ? StartC : CodeC);
            setC = true;
        }
        // Pairs are taken while at least two digits remain; the first non-digit after them
        // switches back to set B.
        if (setC && DigitRun(text, i) >= 2) {
            values << PairValue(text, i);
            i += 2;
            continue;
        }
        if (setC) {
            values << CodeB;
            setC = false;
        }
        if (values.isEmpty())
            values << StartB;
        values << text.at(i).unicode() - 32;
        ++i;
    }
    // For "1234": 105, 12, 34; check = 105 + 1×12 + 2×34 = 185, and 185 mod 103 = 82.
    values << CheckValue(values);
    return values;
}

int CheckValue(const QList<int> &startAndData)
{
    // value(0) yields 0 for an empty list, so the check of nothing is 0.
    int sum = startAndData.value(0);
    for (qsizetype position = 1; position < startAndData.size(); ++position)
        sum += int(position) * startAndData.at(position);
    return sum % 103;
}

QString Widths(int value)
{
    // Table is indexed by symbol value, with the stop's widths as its last entry; a value outside
    // 0 to Stop gives an empty string, which adds nothing to a pattern.
    if (value < 0 || value > Stop)
        return QString();
    return QString::fromLatin1(Table[value]);
}

QString Pattern(const QString &text)
{
    const QList<int> values = SymbolValues(text);
    if (values.isEmpty())
        return QString();
    QString pattern;
    for (const int value : values)
        pattern += Widths(value);
    // The stop is appended here because SymbolValues leaves it out.
    return pattern + Widths(Stop);
}

int ModuleCount(const QString &text)
{
    int modules = 0;
    // Each character is one width digit, so the sum is the symbol's width in modules.
    for (const QChar width : Pattern(text))
        modules += width.unicode() - u'0';
    return modules;
}

bool Draw(ReportEngine &report, const QString &text, double left, double top, double module, double height)
{
    const QString pattern = Pattern(text);
    if (pattern.isEmpty())
        return false;
    double x = left;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const double width = (pattern.at(i).unicode() - u'0') * module;
        // x advances past spaces too, so the gaps are left undrawn.
        if (i % 2 == 0) // bars and spaces alternate, bar first
            report.DrawShade(x, top, x + width, top + height, Black);
        x += width;
    }
    return true;
}

} // namespace Code128
