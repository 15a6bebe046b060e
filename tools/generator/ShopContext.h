#pragma once

#include "Generator.h"
#include "TableWriter.h"
#include "Vocabulary.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

class ShopRandom;

// The streams of dice, one per part of the shop.
enum class ShopPart : quint32 { Catalogue = 1, Business, Agents, Vendors, Customers, UserValues };

// One priced pose of one species in the generated price catalogue, with what a project
// of that kind copies from it.
struct CatalogueEntry
{
    const SpeciesSpec *species;
    const SpeciesGroup *group;
    const PoseSpec *pose;
    double rate; // the pose's rate: the price, or the price per unit
    QStringList actions;
    QList<MaterialSpec> materials; // with this shop's part numbers
};

// The shop itself, as far as projects need it.
struct BusinessFacts
{
    QString state;
    double salesTax = 0; // percent
    Place home;
};

// What the parts of the generator share while they write one shop.
struct ShopContext
{
    QSqlDatabase db;
    GeneratorOptions options;
    QDate firstDay; // the shop's first day of business
    BusinessFacts business;
    QList<CatalogueEntry> catalogue;
    QList<int> catalogueWeights; // running totals of the species' popularity
    QList<int> commissionAgents; // their keys
    QStringList customerUserFields;
    QStringList projectUserFields;
    QStringList vendorUserFields;
    QStringList agentUserFields;
    GeneratedCounts counts;

    // Writes what the writer still holds and adds its rows to the counts.
    void finish(TableWriter &writer);
    const CatalogueEntry &pickEntry(ShopRandom &random) const;
};

// The parts, in the order they run. Each draws from its own ShopRandom stream.
void WriteCatalogue(ShopContext &shop); // species to measures, plain and template
void WriteBusiness(ShopContext &shop); // business, tax categories, user fields, notes
void WriteCommissionAgents(ShopContext &shop);
void WriteVendors(ShopContext &shop); // vendors, supplies, purchase invoices
void WriteCustomers(ShopContext &shop); // customers, their user fields and projects
void WriteUserFieldValues(ShopContext &shop); // the project, vendor and agent user fields
void WriteCounters(ShopContext &shop); // AUTO_INCREMENT: each counter at max + 1
