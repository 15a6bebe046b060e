#pragma once

#include <QString>

// This machine and account, as the rows of a shared working table are marked with: two
// workstations on one server database keep their lists apart by it, and a workstation's
// next fill replaces its own earlier rows.
QString WorkstationKey();

inline constexpr int WorkstationKeyWidth = 64;
