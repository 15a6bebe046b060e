#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The detail tables a template species brings into the plain tables, in copy order
// (poses before the rows that hang on them).
const QStringList &TemplateDetailTables();

// Copies every pose, action, material and measure of the template species into the plain
// tables under the new species key, in one unit of work: a refused row leaves none of
// them. Each row goes column by column by position, the template table having exactly the
// plain table's columns in the same order; SPECIES_KEY takes the new key. Both keys are
// bound. Throws EDatabaseError when a row is refused.
void AddTemplateInformation(QSqlDatabase db, const QString &templateSpeciesKey, const QString &newSpeciesKey);
