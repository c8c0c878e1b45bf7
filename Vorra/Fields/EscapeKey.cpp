#include "EscapeKey.h"

#include "Presses/Press.h"

bool EscapeKey::putsBackIn(const QWidget* box)
{
    return !Press::isDialog(box);
}
