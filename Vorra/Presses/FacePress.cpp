/*
 * Filters one widget's mouse and key events ahead of it and turns a completed press into a single
 * call of the act. Presses, releases and plain press keys stop here, while moves and other keys go
 * on to the widget.
 */
#include "FacePress.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

FacePress::FacePress(QWidget* control, std::function<void()> act)
    : Press::Target(control)
    , m_control(control)
    , m_act(std::move(act))
{
    control->installEventFilter(this);
}

bool FacePress::actsAt(QPoint at) const
{
    // In a widget 100 wide, x runs from 0 to 99: a pointer at 99.6 rounds to 100 and is off the
    // face.
    return m_control->isEnabled() && m_control->rect().contains(at);
}

bool FacePress::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control)
        return Press::Target::eventFilter(watched, event);
    const auto face = [this](const QMouseEvent* mouse) {
        return actsAt(mouse->position().toPoint()) ? std::optional<bool>(true) : std::nullopt;
    };
    switch (event->type()) {
    // Qt sends a quick second press as a double click instead of a press, so both begin one here.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pointer.press(mouse, face(mouse));
        mouse->accept();
        return true;
    }
    case QEvent::MouseMove:
        m_pointer.move(face(static_cast<QMouseEvent*>(event)));
        return false;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool clicked = m_pointer.release(mouse, face(mouse)).has_value();
        mouse->accept();
        if (clicked)
            m_act();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!Press::isPlainPressKey(key))
            return false;
        key->accept();
        // A disabled control still swallows the key, without acting.
        if (Press::byKey(key, m_control) && m_control->isEnabled())
            m_act();
        return true;
    }
    default:
        return false;
    }
}
