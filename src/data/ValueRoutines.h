#pragma once

#include <QChar>
#include <QString>

// Small text and number routines shared by the rules of many tables.

// The longest start of text that is at most width UTF-16 units long and ends between two
// whole characters: never half of a surrogate pair, never a letter without its combining
// marks. Every cut to a width goes through it, so both databases store the same text.
QString LeftWholeChars(const QString &text, int width);

// The text without a half of a surrogate pair (what a length limit that counts UTF-16
// units leaves when it cuts a pair).
QString WithoutBrokenSurrogates(const QString &text);

// The text without the control characters other than tab, CR and LF (NUL first of all),
// and without broken surrogate halves: what both databases store as text. PostgreSQL
// refuses a NUL in any text; SQLite would keep it and cut the text there on the way back.
QString TextForDatabase(const QString &text);

// At most 255 characters are looked at; leading blanks, tabs and NULs are skipped (but
// no further than width characters), the rest is cut to width, then trailing blanks,
// tabs and NULs are dropped. Keys are stored this way with their column's width.
QString TrimToWidth(const QString &text, int width);

// Exactly width characters: cut when longer (at a whole character, then filled), filled
// on the right when shorter.
QString PadToWidth(const QString &text, int width, QChar fill = QLatin1Char(' '));

// Only a to z become capitals; every other character stays as it is.
QString UpperCaseText(const QString &text);

QString ReplaceChar(const QString &text, QChar from, QChar to);

// The text on one line: every control character (line breaks and tabs among them) and
// the Unicode line and paragraph separators become blanks, one for one.
QString OneLineText(const QString &text);

// Every occurrence of searched, left to right; text that a replacement brings in is not
// searched again, so a replacement may contain the searched text. An empty searched text
// changes nothing.
QString ReplaceText(const QString &text, const QString &searched, const QString &replacement);

// Copies source to destination, replacing it unless failIfExists is set (then an
// existing destination gives false). The destination is replaced only once complete.
bool CopyFileTo(const QString &source, const QString &destination, bool failIfExists);
