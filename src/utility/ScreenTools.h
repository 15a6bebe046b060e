#pragma once

// Installs the note pad and the calendar as the tools of every screen's pop-up menu.
void InstallScreenTools();
