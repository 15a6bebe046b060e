#pragma once

#include "Vocabulary.h"

#include <QString>

class ShopRandom;

struct Address
{
    QString line1;
    QString line2;
    QString city;
    QString state;
    QString zip;
    QString country;
};

// A street address in the place; a second line now and then.
Address MakeAddress(ShopRandom &random, const Place &place);
QString MakePostalCode(ShopRandom &random, const Place &place);
QString MakePhoneNumber(ShopRandom &random);
