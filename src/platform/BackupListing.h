#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The archive's own last member: the comment and, for every other member, its name,
// size and SHA-256, so a restore can tell a whole, unchanged archive of this program
// from anything else.
struct TBackupListingEntry
{
    QString name;
    qint64 size = 0;
    QByteArray sha256; // raw digest
};

struct TBackupListing
{
    QString comment;
    QList<TBackupListingEntry> entries;

    const TBackupListingEntry *find(const QString &name) const;
    QByteArray toText() const;
    // False when the text is not a listing of this program.
    static bool fromText(const QByteArray &text, TBackupListing &listing);
    // True when both list the same members with the same sizes and digests.
    bool sameMembers(const TBackupListing &other) const;
};
