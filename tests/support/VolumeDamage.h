#pragma once

// Damages an archive volume the way failing media and broken copies do, for the tests of
// the archive's checks. False (after a failed QVERIFY in the caller) when it could not.

#include <QByteArray>
#include <QFile>
#include <QString>

enum class VolumeDamage { CutShort, ByteFlipped, Missing };

inline bool DamageVolume(const QString &path, VolumeDamage damage)
{
    QFile file(path);
    switch (damage) {
    case VolumeDamage::CutShort:
        return file.resize(file.size() / 2);
    case VolumeDamage::ByteFlipped: {
        if (!file.open(QIODevice::ReadWrite) || file.size() == 0)
            return false;
        const qint64 middle = file.size() / 2;
        file.seek(middle);
        const char c = file.read(1).at(0);
        file.seek(middle);
        return file.write(QByteArray(1, char(~c))) == 1;
    }
    case VolumeDamage::Missing:
        return file.remove();
    }
    return false;
}
