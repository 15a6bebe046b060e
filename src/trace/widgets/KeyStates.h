#pragma once

// The lock and insert states the status bar shows.
struct TqivKeyStates
{
    bool numLock = false;
    bool capsLock = false;
    bool insert = false;
};

// What this platform can tell: the lock LEDs where the system exposes them (Linux
// /sys/class/leds), otherwise off; insert is the program's own toggle.
TqivKeyStates PlatformKeyStates();

// The program's insert toggle, flipped by every Insert key press in any of its windows
// once WatchInsertKey has run.
bool InsertToggleOn();
void FlipInsertToggle();
void WatchInsertKey();
