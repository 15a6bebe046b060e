#pragma once

#include "trace/Exceptions.h"

// Stops an operation the user chose not to go on with (a delete not confirmed): the
// error handler shows nothing for it.
class EAbort : public EPelidor
{
public:
    EAbort() : EPelidor(QStringLiteral("Operation aborted")) { }
};
