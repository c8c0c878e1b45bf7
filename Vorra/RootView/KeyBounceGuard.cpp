#include "KeyBounceGuard.h"

#include "Theme/Press.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleHints>
#include <QWidget>

#include <algorithm>

namespace {

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyBounceGuard::KeyBounceGuard(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

KeyBounceGuard::~KeyBounceGuard()
{
    qApp->removeEventFilter(this);
}

int KeyBounceGuard::repeatInterval()
{
    return 1000 / std::max(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate());
}

bool KeyBounceGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        // A shortcut acts once for a key held down (it comes of the key event seen last); the key
        // that made it act has acted.
        if (m_seen.press && m_seen.repeat) {
            event->accept();
            return true;
        }
        m_acted = true;
        return false;
    case QEvent::Show:
        if (qobject_cast<const QMenu*>(watched) && static_cast<const QWidget*>(watched)->isWindow())
            m_menuKeys = m_down;
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->timestamp() == 0) {
            m_seen = {}; // a shortcut it makes is its own, no repeat of a key held before
            return false;
        }
        // The window system hands a key to the window, which hands it on to the widget with the
        // keyboard: judged there, where it lands (whether it types or acts is the widget's to say).
        const auto* receiver = qobject_cast<const QWidget*>(watched);
        if (!receiver)
            return false;
        if (taken(key, receiver))
            return false;
        // Accepted, so that a shortcut does not take it either.
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

bool KeyBounceGuard::taken(const QKeyEvent* event, const QWidget* receiver)
{
    const Seen seen { event->type() != QEvent::KeyRelease, event->key(), event->timestamp(), event->isAutoRepeat() };
    if (seen != m_seen) {
        m_seen = seen;
        // Each is judged, so that the times of the keys are kept, whether or not the menu takes it.
        const bool forMenu = heldForMenu(event);
        const bool decided = isModifier(event->key()) ? decideModifier(event)
            : event->type() == QEvent::KeyRelease     ? decideRelease(event)
                                                      : decide(event, receiver);
        m_seenTaken = decided && !forMenu;
    }
    return m_seenTaken;
}

bool KeyBounceGuard::heldForMenu(const QKeyEvent* event)
{
    const int key = event->key();
    const bool release = event->type() == QEvent::KeyRelease;
    if (!event->isAutoRepeat()) {
        if (release)
            m_down.remove(key);
        else
            m_down.insert(key);
    }
    // A key pressed afresh is judged as any other (a bounce of it included).
    if (!m_menuKeys.contains(key) || (!release && !event->isAutoRepeat()))
        return false;
    if (!qobject_cast<const QMenu*>(QApplication::activePopupWidget())) {
        m_menuKeys.clear();
        return false;
    }
    if (release && !event->isAutoRepeat())
        m_menuKeys.remove(key);
    return true;
}

bool KeyBounceGuard::decideModifier(const QKeyEvent* event)
{
    const quint64 at = event->timestamp();
    const bool bounce
        = event->key() == m_modifier && at >= m_modifierAt && at - m_modifierAt <= quint64(2 * repeatInterval());
    if (event->type() == QEvent::KeyRelease) {
        if (!event->isAutoRepeat()) {
            m_modifier = event->key();
            m_modifierAt = at;
        }
        return !m_dropped.remove(event->key()) && !event->isAutoRepeat();
    }
    if (event->isAutoRepeat())
        return false;
    m_modifier = event->key();
    m_modifierAt = at;
    if (bounce)
        m_dropped.insert(event->key());
    return !bounce;
}

bool KeyBounceGuard::isBounce(int key, quint64 at) const
{
    // Within two of the desktop's repeat intervals: a repeat that comes a beat late, or from a
    // keyboard that repeats slower than the desktop says, is still one. No person presses a key
    // again that soon.
    return key == m_key && at >= m_touchedAt && at - m_touchedAt <= quint64(2 * repeatInterval());
}

bool KeyBounceGuard::decide(const QKeyEvent* event, const QWidget* receiver)
{
    const int key = event->key();
    if (event->isAutoRepeat())
        return !(key == m_key && m_acted) && !Press::acts(event, receiver);
    const quint64 at = event->timestamp();
    const bool bounce = isBounce(key, at) && m_acted;
    m_touchedAt = at;
    if (bounce) {
        m_dropped.insert(key);
        return false;
    }
    m_key = key;
    m_acted = Press::acts(event, receiver);
    return true;
}

bool KeyBounceGuard::decideRelease(const QKeyEvent* event)
{
    const int key = event->key();
    if (!event->isAutoRepeat() && key == m_key)
        m_touchedAt = std::max(m_touchedAt, event->timestamp());
    // The release of a press not taken, and of the repeats of a key that acted. A key held since a
    // press that was taken is let go where it was pressed (a button held with Space is pressed as
    // it is let go).
    if (m_dropped.contains(key)) {
        if (!event->isAutoRepeat())
            m_dropped.remove(key);
        return false;
    }
    return !(event->isAutoRepeat() && key == m_key && m_acted);
}
