#pragma once

// Routines several reports share.

// Rebuilds BusinessAddressLines from the open business record (wwQuery_CONTROL_BUSINESS):
// name; address line 1; line 2 unless blank; city, state and zip joined by two spaces;
// country unless blank.
void BuildBusinessAddress();
