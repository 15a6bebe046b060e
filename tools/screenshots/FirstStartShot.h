#pragma once

#include <QString>

// The first start of a brand-new shop: the main window with the Business screen it opens
// by itself, as one picture of the screen (first-start.png). Needs a real display
// (xvfb-run), since both windows are taken from the screen.
void FirstStartShot(const QString &file);
