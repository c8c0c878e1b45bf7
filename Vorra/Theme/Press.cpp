/*
 * Decides which key and mouse events count as a press, and whether one would act where it lands.
 * The key tests share isPressKey(), and acts() also asks types() whether the focused widget would
 * take the key as text. menuPressed() records the last press on a menu for choosesItem() to
 * compare. actsAt() climbs from a widget to its window, asking the Target children it meets.
 */
#include "Press.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// The widget's text, when it is one a person types into: a box of one line, one of several lines,
// a spin box's or an editable picker's.
enum class Text { none, oneLine, lines };

// Read-only boxes count as holding no text, so there Delete or Space acts. A null widget fails
// each cast and also gives none.
Text textOf(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->isReadOnly() ? Text::none : Text::oneLine;
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->isReadOnly() ? Text::none : Text::oneLine;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable() ? Text::oneLine : Text::none;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->isReadOnly() ? Text::none : Text::lines;
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->isReadOnly() ? Text::none : Text::lines;
    return Text::none;
}

// Whether the key goes into the widget's text (or takes some out) rather than act.
bool types(const QKeyEvent* event, const QWidget* widget)
{
    const Text text = textOf(widget);
    if (text == Text::none)
        return false;
    // Shift and the keypad are set aside, so Shift+Space still types a space, while Ctrl+Space
    // does not count as typing.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Space:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return text == Text::lines && modifiers == Qt::NoModifier;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace Press {

bool isPressKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

bool byKey(const QKeyEvent* event)
{
    return event->type() == QEvent::KeyPress && isPressKey(event) && !event->isAutoRepeat()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool acts(const QKeyEvent* event, const QWidget* focus)
{
    const bool acting = isPressKey(event) || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Delete
        || event->key() == Qt::Key_Backspace;
    return acting && !types(event, focus);
}

bool begins(const QMouseEvent* event)
{
    // Qt reports the second press of a double-click as MouseButtonDblClick, so the type test
    // leaves it out.
    return event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton;
}

namespace {

// The menu and item the left button last went down on; one pointer, so one place.
QPointer<const QMenu> pressedMenu;
// These pointers turn null when their object is deleted, so a later menu at the same address
// cannot match an old press.
QPointer<const QAction> pressedItem;

} // namespace

void menuPressed(const QMenu* menu, const QAction* item)
{
    pressedMenu = menu;
    pressedItem = item;
}

bool choosesItem(const QMenu* menu, const QAction* item)
{
    // Without the null tests, two nulls would compare equal and choose an item when none was
    // pressed.
    return menu && item && pressedMenu == menu && pressedItem == item;
}

bool actsAt(const QWidget* widget, QPoint at)
{
    for (const QWidget* pressed = widget; pressed; pressed = pressed->isWindow() ? nullptr : pressed->parentWidget()) {
        // A Target judges in its own widget's coordinates: (5, 5) in a child placed at (10, 20)
        // becomes (15, 25) in the parent.
        const QPoint there = widget->mapTo(pressed, at);
        // Only direct children are asked, since a Target further down belongs to another widget
        // with other coordinates.
        for (const Target* target : pressed->findChildren<const Target*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (target->actsAt(there))
                return true;
        }
    }
    return false;
}

} // namespace Press
