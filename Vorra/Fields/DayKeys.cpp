#include "DayKeys.h"

#include "Theme/Press.h"

#include <QKeyEvent>

namespace DayKeys {

bool isReturn(const QKeyEvent& key)
{
    return Press::isReturnKey(key.key());
}

Role roleOf(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const QString text = key.text();
    if ((modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) && text.size() == 1 && text.front().isPrint()
        && !isReturn(key))
        return Role::types;
    if (modifiers == Qt::NoModifier && key.key() == Qt::Key_Backspace)
        return Role::erases;
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        return Role::modifies;
    default:
        return Role::ends;
    }
}

Own ownOf(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Paste))
        return Own::pastes;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if ((modifiers == Qt::NoModifier && key.key() == Qt::Key_F4)
        || (modifiers == Qt::AltModifier && key.key() == Qt::Key_Down))
        return Own::opens;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // With Ctrl, ten steps; with Alt, Up steps as the date edit has it.
        return modifiers & ~(Qt::ControlModifier | Qt::AltModifier) ? Own::none : Own::steps;
    default:
        break;
    }
    if (modifiers != Qt::NoModifier)
        return Own::none;
    switch (key.key()) {
    case Qt::Key_Escape:
        return Own::putsBack;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return Own::moves;
    default:
        return Own::none;
    }
}

bool isShortcut(const QKeyEvent& key)
{
    return key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace DayKeys
