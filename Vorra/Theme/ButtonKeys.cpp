#include "ButtonKeys.h"

#include <QDialog>
#include <QKeyEvent>

bool ButtonKeys::presses(const QKeyEvent* event, const QWidget* button)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return returnKey && plain && !qobject_cast<const QDialog*>(button->window());
}
