/*
 * Turns a command button usable or unusable, and does nothing when given a null button.
 */
#include "platform/ButtonState.h"

#include <QAbstractButton>

void SetActiveButtonState(QAbstractButton *button)
{
    if (button)
        button->setEnabled(true);
}

void SetInactiveButtonState(QAbstractButton *button)
{
    if (button)
        button->setEnabled(false);
}
