#pragma once

#include <QSqlDatabase>
#include <QString>

// The starter price catalogue (data/starter_catalogue.json, built into the program): a
// new shop's template tables are filled from it, so entering a species can start from a
// template on the first day. Rates are 0; the shop sets its own.

struct TStarterCounts
{
    int species = 0;
    int poses = 0;
    int actions = 0;
    int materials = 0;
    int measures = 0;
    // Nothing written: the template tables already held the catalogue, key for key.
    bool alreadyLoaded = false;
};

// The catalogue file built into the program.
QString StarterCatalogueFile();

// True while none of the five template tables holds a row.
bool TemplateTablesEmpty(QSqlDatabase db);

// Loads the catalogue of file into the template tables in one unit of work and says what
// it wrote. Template tables that hold the catalogue already (its rows, key for key) are
// left as they are and the counts say so (alreadyLoaded). Refuses (EPelidor, nothing
// written) when the template tables hold any other rows, so a shop's own templates are
// never touched, and when the file cannot be read or breaks a rule of the tables (a key
// too long or blank, a second Item/Rate measure of a pose).
TStarterCounts LoadStarterCatalogue(QSqlDatabase db, const QString &file = StarterCatalogueFile());

// "Loaded the starter catalogue into the template tables: 32 species, ..." for the
// command line, or that it is already loaded.
QString StarterCountsText(const TStarterCounts &counts);
