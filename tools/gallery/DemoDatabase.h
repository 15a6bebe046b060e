#pragma once

#include <QString>

// Lays out a new SQLite database at file, opened under the program's connection name,
// and fills it with a few species, customers, projects, payments and the shop's row.
// Throws EDatabaseError when a statement fails.
void CreateDemoDatabase(const QString &file);
