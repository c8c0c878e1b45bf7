#include "DayKeys.h"

#include "Presses/KeyText.h"
#include "Presses/PressKeys.h"

#include <QKeyEvent>

namespace DayKeys {

namespace {

// What a key does to the keys typed into the field.
enum class Role {
    types, // a key of text: typed on
    erases, // Backspace: takes the last key typed back
    modifies, // a modifier pressed on its own (Shift before a capital): nothing yet
    ends, // a key that ends the typing (endsTyping): the typing ends before it acts
    inert, // any other key of no text: nothing
};

// The keys the field acts on itself, which no shortcut takes from it and which leave nothing.
enum class Own {
    none,
    pastes,
    opens,
    putsBack,
    steps,
    moves,
};

bool isReturn(const QKeyEvent& key)
{
    return Press::isReturnKey(key.key());
}

// Held with Ctrl or Alt: a shortcut's key, whatever text the keyboard gives it.
bool isHeldForShortcut(const QKeyEvent& key)
{
    return key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
}

// A shortcut's key: held with Ctrl or Alt, or bound as a shortcut that acts now.
bool isShortcut(const QKeyEvent& key)
{
    return isHeldForShortcut(key) || KeyText::isBoundShortcut(key);
}

// The keys that move the keyboard, from the field or within it, or commit what it holds.
bool movesOrCommits(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool isFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

Role roleOf(const QKeyEvent& key)
{
    if (KeyText::isModifier(key.key()))
        return Role::modifies;
    // What the key brings is read as a text box reads it (KeyText): a text that is only what no one
    // sees is typed too, and changes nothing (DayTyping).
    if (!isHeldForShortcut(key) && !KeyText::of(key).isEmpty())
        return Role::types;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && key.key() == Qt::Key_Backspace)
        return Role::erases;
    return endsTyping(key) ? Role::ends : Role::inert;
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

} // namespace

bool endsTyping(const QKeyEvent& key)
{
    return movesOrCommits(key.key()) || isFunctionKey(key.key()) || isShortcut(key);
}

Does doesOf(const QKeyEvent& key, const Held& held)
{
    switch (ownOf(key)) {
    case Own::none:
        break;
    case Own::pastes:
        return Does::pastes;
    case Own::opens:
        return Does::opens;
    case Own::putsBack:
        return held.putsBack ? Does::putsBack : Does::passes;
    case Own::steps:
        return Does::steps;
    case Own::moves:
        return key.key() == Qt::Key_Left || key.key() == Qt::Key_Right ? Does::movesPart : Does::moves;
    }
    switch (roleOf(key)) {
    case Role::types:
        return Does::types;
    case Role::inert:
        return Does::ignores;
    case Role::erases:
        return held.typing ? Does::erases : Does::passes;
    case Role::modifies:
        return Does::passes;
    case Role::ends:
        if (held.makesNoDay && isReturn(key))
            return Does::refuses;
        // On keys that make no day, a shortcut no one took has nothing to act on.
        if (held.makesNoDay && isShortcut(key))
            return Does::stays;
        return Does::ends;
    }
    return Does::passes;
}

BeforeShortcut beforeShortcut(const QKeyEvent& key, const Held& held)
{
    const Own own = ownOf(key);
    // The field's own keys reach it, Escape while it has something to put back.
    if (own == Own::putsBack ? held.holds && held.putsBack : own != Own::none)
        return BeforeShortcut::takes;
    if (!held.holds || roleOf(key) != Role::ends)
        return BeforeShortcut::leaves;
    // On keys that make no day, Return is the field's; a shortcut is judged as every press is
    // (Refusals): stopped, or let pass where it acts on nothing the field holds.
    if (!held.makesNoDay)
        return BeforeShortcut::reports;
    return isReturn(key) ? BeforeShortcut::takes : BeforeShortcut::leaves;
}

} // namespace DayKeys
