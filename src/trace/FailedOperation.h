#pragma once

#include <QString>

// The operation an error box names. The name stack keeps the names of operations left by
// exceptions, so after one failure its top is no longer where the program is, and a later
// failure outside a traced operation would be reported under the earlier one's name.
// This is the innermost operation the latest exception left, or, when it left none, the
// innermost operation still running.
QString FailedOperationName();
