/*
 * Turns a comma-separated page list into ascending, distinct page numbers. Each piece is trimmed
 * of spaces and tabs and read as either one number or a start-end range. Results are gathered in a
 * std::set, which drops duplicates and keeps them ordered. PageParse then keeps only pages 1 to
 * lastPage.
 */
#include "reports/PageParse.h"

#include "trace/DebugModule.h"

#include <algorithm>
#include <set>

namespace {

QString TrimSpacesAndTabs(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

int DeterminePageValue(const QString &piece)
{
    PLD_TRACE("DeterminePageValue");
    bool ok = false;
    const int page = TrimSpacesAndTabs(piece).toInt(&ok);
    if (!ok)
        throw EPageParse(
            QStringLiteral("Page selection contains an invalid entry.\n\r\n\rExample entry is: 1, 2, 7-22, 34"));
    return page;
}

void AddPiece(const QString &piece, int lastPage, std::set<int> &pages)
{
    // The search starts at index 1, so a leading minus sign is not taken as the range hyphen. "-3"
    // is one number (later dropped as below 1), and "-3-5" is the range -3 to 5, which inserts 1
    // to 5.
    const qsizetype hyphen = piece.indexOf(u'-', 1);
    if (hyphen < 0) {
        pages.insert(DeterminePageValue(piece));
        return;
    }
    const int start = DeterminePageValue(piece.left(hyphen));
    const int end = DeterminePageValue(piece.mid(hyphen + 1));
    if (end < start)
        throw EPageParse(QStringLiteral("Page selection contains an invalid range."));
    // Clamped to 1..lastPage, so a range such as 1-1000000 on a 20-page document inserts only 20
    // pages.
    for (int page = std::max(start, 1); page <= std::min(end, lastPage); ++page)
        pages.insert(page);
}

} // namespace

QList<int> PageParse(const QString &pageList, int lastPage)
{
    PLD_TRACE("PageParse");
    const QString trimmed = TrimSpacesAndTabs(pageList);
    if (trimmed.isEmpty())
        throw EPageParse(QStringLiteral("Page selection is empty."));
    std::set<int> pages;
    for (const QString &piece : trimmed.split(u','))
        AddPiece(TrimSpacesAndTabs(piece), lastPage, pages);
    QList<int> result;
    for (int page : pages)
        if (page >= 1 && page <= lastPage)
            result << page;
    return result;
}
