#pragma once

#include <QChar>
#include <QList>
#include <QPair>
#include <QString>

// Names are listed and found the way people read them: letter case ignored, accented
// letters next to their base letter. Each name column a person scans has a sort-key
// column beside it, kept by the database itself (see SchemaSortKeys.cpp), compared byte
// for byte on both dialects, so both give the same order whatever their locale. Names
// whose keys are equal ("smith", "Smith") are told apart by the list's further columns
// (first name, number).
//
// The key is the name folded: each letter of the table below becomes lower-case ASCII
// (A-Z, the Latin letters that decompose into a plain letter and accents, and a few that
// do not: Ł->l, Ø->o, ß->ss, Æ->ae, Œ->oe, Đ->d, Þ->th). Every other character stays as
// it is and sorts by its code: blanks, digits and most punctuation before letters, others
// ("~", Greek, Cyrillic, ...) after "z", unfolded.

// The fold table: each character with the lower-case ASCII it folds to, by character.
const QList<QPair<QChar, QString>> &SortFoldTable();

// The key a name sorts by, and what a typed beginning is compared with (a null name has
// the key of an empty one). At most twice as long as the name.
QString SortKey(const QString &name);
