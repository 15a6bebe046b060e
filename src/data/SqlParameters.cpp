/*
 * Rewrites SQL text in one left-to-right pass: at each position skipQuotedOrComment first copies
 * any quoted text or comment whole, then a doubled colon is kept, a colon followed by a name
 * becomes "?" with its upper-cased name appended, and every other character is copied.
 */
#include "data/SqlParameters.h"

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Digits may follow the first character but cannot start a name, so ":1" is not a parameter and
// stays in the text.
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The index just past a quoted text or comment starting at i, or i when there is none.
qsizetype skipQuotedOrComment(const QString &sql, qsizetype i)
{
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype end = i + 1;
        while (end < sql.size()) {
            if (sql.at(end) == c) {
                // A doubled quote is a quote inside the text.
                if (end + 1 < sql.size() && sql.at(end + 1) == c)
                    end += 2;
                else
                    return end + 1;
            } else {
                ++end;
            }
        }
        return sql.size();
    }
    if (sql.mid(i, 2) == QLatin1String("--")) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        // The newline itself is not consumed, so the caller copies it on its next step as an
        // ordinary character.
        return end < 0 ? sql.size() : end;
    }
    if (sql.mid(i, 2) == QLatin1String("/*")) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

} // namespace

TSqlWithParameters ParseSqlParameters(const QString &sql)
{
    TSqlWithParameters result;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        if (skipped > i) {
            result.sql += sql.mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        // Checked before the name rule, so in "x::text" the cast stays and "text" is not taken as
        // a parameter.
        if (c == QLatin1Char(':') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char(':')) {
            result.sql += QLatin1String("::");
            i += 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameStart(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNamePart(sql.at(end)))
                ++end;
            // For "id = :id or :Id" this yields "id = ? or ?" with the names ID, ID.
            result.names << sql.mid(i + 1, end - i - 1).toUpper();
            result.sql += QLatin1Char('?');
            i = end;
            continue;
        }
        result.sql += c;
        ++i;
    }
    return result;
}
