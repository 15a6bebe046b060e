#pragma once

struct TProjectList;

// Adds to the current project's materials or measures every standard one of its species
// and pose that it lacks (a standard row the user deleted comes back), each posted with
// the list's checks and rules. The measure walk also remembers the rate measure.
void PreFillDataset(const TProjectList &list);
