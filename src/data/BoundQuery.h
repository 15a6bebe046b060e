#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Runs one statement with its values bound in order and returns it, forward only, ready
// to read; a statement that cannot be prepared or run raises EDatabaseError.
QSqlQuery RunBound(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
