#include "Addresses.h"

#include "ShopRandom.h"

// Draws are made one statement at a time: the order in which C++ evaluates the operands
// of one expression is unspecified, and the data must not depend on the compiler.

Address MakeAddress(ShopRandom &random, const Place &place)
{
    Address address;
    const int number = random.between(1, 19999);
    if (random.chance(12)) {
        const int road = random.between(1, 60);
        address.line1 = QStringLiteral("%1 County Road %2").arg(number).arg(road);
    } else {
        const QString street = random.pick(Vocabulary::StreetNames());
        const QString kind = random.pick(Vocabulary::StreetKinds());
        address.line1 = QStringLiteral("%1 %2 %3").arg(QString::number(number), street, kind);
    }
    if (random.chance(12))
        address.line2 = random.pick(Vocabulary::SecondLines());
    address.city = place.city;
    address.state = place.state;
    address.zip = MakePostalCode(random, place);
    address.country = place.country;
    return address;
}

QString MakePostalCode(ShopRandom &random, const Place &place)
{
    if (place.country != QLatin1String("Canada"))
        return place.zipStart + QStringLiteral("%1").arg(random.between(0, 99), 2, 10, QLatin1Char('0'));
    // Canadian codes: letter digit letter, blank, digit letter digit.
    QString code = place.zipStart + QLatin1Char(' ');
    code += QString::number(random.between(0, 9));
    code += QChar(u'A' + random.between(0, 25));
    code += QString::number(random.between(0, 9));
    return code;
}

QString MakePhoneNumber(ShopRandom &random)
{
    const int area = random.between(201, 989);
    const int line = random.between(100, 199);
    return QStringLiteral("(%1) 555-%2").arg(area).arg(line, 4, 10, QLatin1Char('0'));
}
