#include "PressKeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// The press keys, the one list of them: when each presses, and whether it presses the window's
// default button from wherever the keyboard is in the window.
enum class When { goingDown, comingUp };

struct PressKey {
    int key;
    When when;
    bool pressesDefault;
};

constexpr PressKey kPressKeys[] = {
    { Qt::Key_Return, When::goingDown, true },
    { Qt::Key_Enter, When::goingDown, true },
    { Qt::Key_Select, When::goingDown, false },
    { Qt::Key_Space, When::comingUp, false },
};

const PressKey* pressKeyOf(int key)
{
    for (const PressKey& press : kPressKeys) {
        if (press.key == key)
            return &press;
    }
    return nullptr;
}

bool isPlain(const QKeyEvent* event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The key that presses as it comes up, held down on a control: one keyboard, so one place.
struct HeldKey {
    int key = 0;
    QPointer<const QObject> on;
};
HeldKey keyHeldOn;

// The widget's text, when it is one a person types into: a box of one line, one of several lines,
// a spin box's or an editable picker's.
enum class Text { none, oneLine, lines };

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
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        // Space types a space; Return and Enter a line break where there can be one.
        return modifiers == Qt::NoModifier
            && (event->key() == Qt::Key_Space || (text == Text::lines && Press::isReturnKey(event->key())));
    }
}

} // namespace

namespace Press {

bool isPressKey(int key)
{
    return pressKeyOf(key) != nullptr;
}

bool isPlainPressKey(const QKeyEvent* event)
{
    return isPressKey(event->key()) && isPlain(event);
}

bool isReturnKey(int key)
{
    const PressKey* press = pressKeyOf(key);
    return press && press->pressesDefault;
}

bool isDefaultKey(const QKeyEvent* event)
{
    return isReturnKey(event->key()) && isPlain(event);
}

bool byKey(const QKeyEvent* event, const QObject* control)
{
    // Not a key that went to a widget inside the control and was let pass to it.
    const auto* widget = qobject_cast<const QWidget*>(control);
    const QWidget* focus = widget ? widget->window()->focusWidget() : nullptr;
    const PressKey* press = pressKeyOf(event->key());
    if (!press || !isPlain(event) || event->isAutoRepeat() || (focus && focus != widget && widget->isAncestorOf(focus)))
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (press->when == When::goingDown)
            return true;
        keyHeldOn = { event->key(), control };
        return false;
    }
    if (event->type() != QEvent::KeyRelease || press->when != When::comingUp || keyHeldOn.key != event->key())
        return false;
    const bool here = keyHeldOn.on && keyHeldOn.on == control;
    keyHeldOn = {};
    return here;
}

bool acts(const QKeyEvent* event, const QWidget* focus)
{
    const bool acting = isPressKey(event->key()) || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Delete
        || event->key() == Qt::Key_Backspace;
    return acting && !types(event, focus);
}

} // namespace Press
