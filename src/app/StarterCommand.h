#pragma once

// --load-starter-catalogue: fills the home's empty template tables with the starter
// catalogue and says what it did; 0 when loaded, 1 when refused or failed.
int RunLoadStarterCommand();
