#pragma once

#include "trace/Exceptions.h"

#include <QList>
#include <QString>

// A page list the preview cannot print from; the message is shown as it is.
class EPageParse : public EPelidor
{
public:
    using EPelidor::EPelidor;
};

// The pages named by a list such as "1, 2, 7-22, 34", ascending and without duplicates.
// Pages outside 1..lastPage cannot be printed and are left out, so a wide range stays cheap.
// Raises EPageParse for an empty list, a piece that is not a number, or a falling range.
QList<int> PageParse(const QString &pageList, int lastPage);
