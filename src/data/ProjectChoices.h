#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The keys a project's species, pose and action choosers offer, in key order: only the
// combinations the price catalogue holds (templates are no choice). Species and pose are
// bound, so any character in a key is only a character.
QStringList SpeciesChoices(QSqlDatabase db);
QStringList PoseChoices(QSqlDatabase db, const QString &species);
QStringList ActionChoices(QSqlDatabase db, const QString &species, const QString &pose);
