/*
 * Builds a character fold table once and folds names through it one UTF-16 unit at a time. The
 * table starts with A-Z mapped to a-z. It then adds each letter of the scanned Latin ranges whose
 * compatibility decomposition, with marks removed, is only ASCII letters, and finally lays the
 * fixed list of letters that do not decompose over the result. A QMap keeps the table ordered by
 * character, and SortKey looks characters up in a hash made from it.
 */
#include "data/SortKey.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace {

// Latin letters that do not decompose into a base letter and accents.
const QList<QPair<QChar, QString>> &undecomposed()
{
    static const QList<QPair<QChar, QString>> letters {{QChar(0x00C6), QStringLiteral("ae")},
        {QChar(0x00E6), QStringLiteral("ae")}, {QChar(0x00D0), QStringLiteral("d")},
        {QChar(0x00F0), QStringLiteral("d")}, {QChar(0x00D8), QStringLiteral("o")},
        {QChar(0x00F8), QStringLiteral("o")}, {QChar(0x00DE), QStringLiteral("th")},
        {QChar(0x00FE), QStringLiteral("th")}, {QChar(0x00DF), QStringLiteral("ss")},
        {QChar(0x1E9E), QStringLiteral("ss")}, {QChar(0x0110), QStringLiteral("d")},
        {QChar(0x0111), QStringLiteral("d")}, {QChar(0x0126), QStringLiteral("h")},
        {QChar(0x0127), QStringLiteral("h")}, {QChar(0x0131), QStringLiteral("i")},
        {QChar(0x013F), QStringLiteral("l")}, {QChar(0x0140), QStringLiteral("l")},
        {QChar(0x0141), QStringLiteral("l")}, {QChar(0x0142), QStringLiteral("l")},
        {QChar(0x0152), QStringLiteral("oe")}, {QChar(0x0153), QStringLiteral("oe")},
        {QChar(0x0166), QStringLiteral("t")}, {QChar(0x0167), QStringLiteral("t")},
        {QChar(0x0180), QStringLiteral("b")}, {QChar(0x0197), QStringLiteral("i")},
        {QChar(0x01B5), QStringLiteral("z")}, {QChar(0x01B6), QStringLiteral("z")},
        {QChar(0x0248), QStringLiteral("j")}, {QChar(0x0249), QStringLiteral("j")}};
    return letters;
}

bool isPlainLetters(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

// A letter of the Latin blocks that decomposes (compatibly) into plain letters and marks:
// those letters in lower case; empty otherwise.
QString decomposedLetters(QChar letter)
{
    // Non-letters, such as the multiplication sign inside the scanned range, are never folded.
    if (!letter.isLetter())
        return {};
    QString plain;
    // É decomposes to E plus a combining acute; the mark is dropped and "e" is returned. A
    // compatibility letter such as ĳ gives "ij", which is why a fold may be two characters long.
    for (QChar part : QString(letter).normalized(QString::NormalizationForm_KD)) {
        if (!part.isMark())
            plain += part;
    }
    // An empty result, or one holding any non-ASCII letter, is rejected. ƀ, for example, stays
    // itself under decomposition and so is left to the undecomposed list.
    return isPlainLetters(plain) ? plain.toLower() : QString();
}

QList<QPair<QChar, QString>> buildFoldTable()
{
    QMap<QChar, QString> folds;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        folds.insert(QChar(c), QString(QChar(c + 0x20)));
    // Latin-1 Supplement, Latin Extended-A and -B, Latin Extended Additional.
    for (const auto &[first, last] : {std::pair {0x00C0, 0x024F}, std::pair {0x1E00, 0x1EFF}}) {
        for (int code = first; code <= last; ++code) {
            const QString plain = decomposedLetters(QChar(code));
            if (!plain.isEmpty())
                folds.insert(QChar(code), plain);
        }
    }
    // Inserted last so that these entries replace anything the decomposition gave for the same
    // character.
    for (const auto &[letter, plain] : undecomposed())
        folds.insert(letter, plain);
    QList<QPair<QChar, QString>> table;
    for (auto it = folds.cbegin(); it != folds.cend(); ++it)
        table.append({it.key(), it.value()});
    return table;
}

const QHash<QChar, QString> &foldLookup()
{
    // Built once from SortFoldTable, so lookups take constant time while the table stays the one
    // source of what folds.
    static const QHash<QChar, QString> lookup = [] {
        QHash<QChar, QString> hash;
        for (const auto &[letter, plain] : SortFoldTable())
            hash.insert(letter, plain);
        return hash;
    }();
    return lookup;
}

} // namespace

const QList<QPair<QChar, QString>> &SortFoldTable()
{
    static const QList<QPair<QChar, QString>> table = buildFoldTable();
    return table;
}

QString SortKey(const QString &name)
{
    const QHash<QChar, QString> &lookup = foldLookup();
    QString folded;
    folded.reserve(name.size());
    // Characters without an entry are copied unchanged, including lower-case ASCII, digits, blanks
    // and non-Latin letters. For example, "Łukasz-2" becomes "lukasz-2".
    for (QChar c : name) {
        const auto it = lookup.constFind(c);
        if (it == lookup.cend())
            folded += c;
        else
            folded += *it;
    }
    return folded;
}
