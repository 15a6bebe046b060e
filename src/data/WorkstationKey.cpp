/*
 * Joins the host name, a slash and the account (USER, else USERNAME), cut to WorkstationKeyWidth
 * units.
 */
#include "data/WorkstationKey.h"

#include <QSysInfo>

QString WorkstationKey()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return (QSysInfo::machineHostName() + QLatin1Char('/') + user).left(WorkstationKeyWidth);
}
