#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The words the generated shop is made of: people and places, the price catalogue of a
// taxidermy studio, the things it sells, buys and keeps. Fixed lists; the dice choose.

struct Place
{
    QString city;
    QString state;
    QString zipStart; // the first characters of its postal codes
    QString country;
};

struct MeasureSpec
{
    QString name;
    QString unit;
    int lowestTenths; // the usual range of the measured value, in tenths
    int highestTenths;
};

struct PoseSpec
{
    QString name;
    int rateCents; // the pose's price; per unit of the rate measure when perUnit
    bool perUnit;
    QString rateMeasure; // the measure the price is per unit of (perUnit only)
    QStringList actions;
};

struct MaterialSpec
{
    QString name;
    QString quantity;
    QString partCode;
};

// Species of one kind share poses, materials, measures and the look of their paperwork.
struct SpeciesGroup
{
    QString code; // two letters, used in part numbers
    QList<PoseSpec> poses;
    QList<MaterialSpec> materials;
    QList<MeasureSpec> measures;
    QStringList conditions;
    QStringList retained;
    bool fish;
};

struct SpeciesSpec
{
    QString name;
    int group; // index into SpeciesGroups()
    int sizePercent; // price of this species against the group's prices
    bool migratory;
    int popularity; // how often the shop sees it, against the other species
};

struct PricedItem
{
    QString name;
    int lowestCents;
    int highestCents;
    bool taxable;
};

struct SupplySpec
{
    QString description;
    QString unit; // at most 6 characters: it is also an invoice line's unit
    int lowestCents;
    int highestCents;
};

namespace Vocabulary {

const QStringList &FirstNames();
const QStringList &LastNames();
const QStringList &StreetNames();
const QStringList &StreetKinds();
const QStringList &SecondLines();
const QList<Place> &Places();

const QList<SpeciesGroup> &SpeciesGroups();
const QList<SpeciesSpec> &Species();
const QList<PricedItem> &LineItems();
const QStringList &RetainedConditions();
const QStringList &PaymentMethods();
const QStringList &ProjectNotes();
const QStringList &CustomerNotes();
const QStringList &HuntingClubs();

const QStringList &BusinessNames();
const QStringList &CompanyPlaces();
const QStringList &SupplierKinds();
const QStringList &AgentKinds();
const QList<SupplySpec> &Supplies();
const QStringList &TaxCategories();

} // namespace Vocabulary
