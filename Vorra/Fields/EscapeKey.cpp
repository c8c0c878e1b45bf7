/*
 * Escape puts a box's value back unless Press::isDialog holds for it.
 */
#include "EscapeKey.h"

#include "Presses/PressedControl.h"

bool EscapeKey::putsBackIn(const QWidget* box)
{
    return !Press::isDialog(box);
}
