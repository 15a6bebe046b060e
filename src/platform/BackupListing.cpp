/*
 * Writes and reads the listing text: a fixed first line, a comment line, then one line per member
 * with hex digest, size and UTF-8 name separated by blanks. Reading checks the first two lines and
 * the shape of each entry. sameMembers compares two listings by name, size and digest in any
 * order.
 */
#include "platform/BackupListing.h"

#include <QStringList>

namespace {

const QByteArray firstLine = QByteArrayLiteral("Pelidor backup listing 1");
const QByteArray commentPrefix = QByteArrayLiteral("Comment: ");

} // namespace

const TBackupListingEntry *TBackupListing::find(const QString &name) const
{
    for (const TBackupListingEntry &entry : entries) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

QByteArray TBackupListing::toText() const
{
    QByteArray text = firstLine + '\n';
    QString oneLine = comment;
    // Line breaks in the comment become blanks, so it stays on its one line and fromText reads it
    // back whole.
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    text += commentPrefix + oneLine.toUtf8() + '\n';
    for (const TBackupListingEntry &entry : entries)
        text += entry.sha256.toHex() + ' ' + QByteArray::number(entry.size) + ' ' + entry.name.toUtf8() + '\n';
    return text;
}

bool TBackupListing::fromText(const QByteArray &text, TBackupListing &listing)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 2 || lines.at(0) != firstLine || !lines.at(1).startsWith(commentPrefix))
        return false;
    // The listing is reset only after the two header lines pass; an entry error later returns
    // false with it partly filled.
    listing = TBackupListing();
    listing.comment = QString::fromUtf8(lines.at(1).mid(commentPrefix.size()));
    for (int i = 2; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.isEmpty())
            continue;
        const int firstBlank = line.indexOf(' ');
        const int secondBlank = line.indexOf(' ', firstBlank + 1);
        // A SHA-256 digest in hex is 64 characters, so the first blank must sit at 64. Names may
        // hold blanks, since everything after the second blank is the name.
        if (firstBlank != 64 || secondBlank < 0)
            return false;
        bool ok = false;
        TBackupListingEntry entry;
        entry.sha256 = QByteArray::fromHex(line.left(firstBlank));
        entry.size = line.mid(firstBlank + 1, secondBlank - firstBlank - 1).toLongLong(&ok);
        entry.name = QString::fromUtf8(line.mid(secondBlank + 1));
        if (!ok || entry.name.isEmpty())
            return false;
        listing.entries << entry;
    }
    return true;
}

bool TBackupListing::sameMembers(const TBackupListing &other) const
{
    // Equal counts plus every entry found in other make the sets equal; find returns the first
    // entry of a name, so duplicate names are matched against that one.
    if (entries.size() != other.entries.size())
        return false;
    for (const TBackupListingEntry &entry : entries) {
        const TBackupListingEntry *match = other.find(entry.name);
        if (!match || match->size != entry.size || match->sha256 != entry.sha256)
            return false;
    }
    return true;
}
