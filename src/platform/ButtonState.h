#pragma once

class QAbstractButton;

// A screen's command buttons that follow the record mode (a customer's Project and
// Payment buttons): usable, or shown but not usable.
void SetActiveButtonState(QAbstractButton *button);
void SetInactiveButtonState(QAbstractButton *button);
