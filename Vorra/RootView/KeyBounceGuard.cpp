#include "KeyBounceGuard.h"

#include "Theme/RowFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleHints>
#include <QTimer>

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
    case QEvent::Hide:
        // A dialog closed by a key (its Return, Escape or the Space on a button): that key has
        // acted. One closed by a click, or by work that ended, leaves the keys as they were.
        if (const auto* dialog = qobject_cast<const QDialog*>(watched); dialog && dialog->isWindow() && m_keyTurn)
            m_holding = true;
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        keyTurn();
        if (key->timestamp() == 0)
            return false;
        if (!taken(key)) {
            // Accepted, so that a shortcut does not take it either.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && acts(watched, key))
            m_holding = true;
        return false;
    }
    default:
        return false;
    }
}

void KeyBounceGuard::keyTurn()
{
    m_keyTurn = true;
    if (m_keyTurnEnding)
        return;
    m_keyTurnEnding = true;
    QTimer::singleShot(0, this, [this] {
        m_keyTurn = false;
        m_keyTurnEnding = false;
    });
}

bool KeyBounceGuard::taken(const QKeyEvent* event)
{
    const Seen seen { event->type() != QEvent::KeyRelease, event->key(), event->timestamp(), event->isAutoRepeat() };
    if (seen != m_seen) {
        m_seen = seen;
        m_seenTaken = decide(event);
    }
    return m_seenTaken;
}

bool KeyBounceGuard::decide(const QKeyEvent* event)
{
    const int key = event->key();
    if (isModifier(key))
        return true;
    if (event->type() == QEvent::KeyRelease) {
        // The release of a press not taken, and the repeats of a key held since. A key held
        // since a press that was taken is let go where it was pressed (a button held with Space
        // is pressed as it is let go).
        if (!m_dropped.contains(key))
            return true;
        if (!event->isAutoRepeat())
            m_dropped.remove(key);
        return false;
    }
    const quint64 at = event->timestamp();
    // Within two of the desktop's repeat intervals: a repeat that comes a beat late, or from a
    // keyboard that repeats slower than the desktop says, is still one. No person presses a key
    // again that soon.
    const bool again = key == m_key
        && (event->isAutoRepeat() || (at >= m_pressedAt && at - m_pressedAt <= quint64(2 * repeatInterval())));
    m_key = key;
    m_pressedAt = at;
    if (m_holding && again) {
        if (!event->isAutoRepeat())
            m_dropped.insert(key);
        return false;
    }
    m_holding = false;
    return true;
}

bool KeyBounceGuard::acts(const QObject* watched, const QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    if (const auto* button = qobject_cast<const QAbstractButton*>(watched))
        return button->isEnabled();
    if (qobject_cast<const QMenu*>(watched))
        return true;
    return RowFocus::of(qobject_cast<const QAbstractItemView*>(watched)) != nullptr;
}
