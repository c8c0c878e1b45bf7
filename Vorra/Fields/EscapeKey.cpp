#include "EscapeKey.h"

#include <QDialog>
#include <QWidget>

bool EscapeKey::putsBackIn(const QWidget* box)
{
    return !qobject_cast<const QDialog*>(box->window());
}
