#include "EscapeKey.h"

#include "Theme/Press.h"

bool EscapeKey::putsBackIn(const QWidget* box)
{
    return !Press::isDialog(box);
}
