#pragma once

#include <QString>
#include <QStringList>

// SQL text whose :NAME parameters became positional "?" markers, and the parameter
// names (upper case) in the order of the markers; a name used twice is listed twice.
// Text in quotes and comments is left alone, and so is PostgreSQL's "::" cast.
struct TSqlWithParameters
{
    QString sql;
    QStringList names;
};

TSqlWithParameters ParseSqlParameters(const QString &sql);
