#pragma once

#include "Typist.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

// Keys as the desktop sends them: handed to Qt as a platform hands them over, each stamped by the
// keyboard's clock and meant for the window that has the keyboard as it comes, then taken as Qt takes
// the desktop's events, which drops a key meant for a window that another (a sheet over it) blocks.
// Typist's keys go to a window straight, past all that. The pointer's button as the desktop sends it
// too; and the desktop's word that a window has the keyboard, which a slow desktop gives a while after
// the window shows.
namespace DesktopKeys {

// A key going down or coming up at `at` by the keyboard's clock, for the window with the keyboard.
inline void send(QEvent::Type type, int key, quint64 at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const char ascii = QTest::keyToAscii(Qt::Key(key));
    const QString text = ascii && !(modifiers & Qt::ControlModifier) ? QString(QChar::fromLatin1(ascii)) : QString();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        QGuiApplication::focusWindow(), ulong(at), type, key, modifiers, text);
}

// The pointer's left button going down or coming up over `at` in the window, as the desktop sends it:
// queued as send() queues a key, at the keyboard's clock now.
inline void pointer(QEvent::Type type, QWindow* window, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, ulong(Typist::keyboardClock()), at, window->mapToGlobal(at), held, Qt::LeftButton, type);
}

// Pressed `after` ms after the key before by the keyboard's clock and let go 40 ms later, the loop
// turning after each.
inline void press(int key, int after, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const quint64 at = Typist::keyboardClock() += quint64(after);
    send(QEvent::KeyPress, key, at, modifiers);
    Typist::settle();
    send(QEvent::KeyRelease, key, at + 40, modifiers);
    Typist::settle();
}

// Takes back what the platform queued as `window` showed to give it the keyboard, which the offscreen
// platform does at once: the window shows, and blocks what it is over, without the keyboard.
inline void withholdKeyboard(const QWindow* window)
{
    using WindowSystem = QWindowSystemInterfacePrivate;
    QList<WindowSystem::WindowSystemEvent*> queued;
    while (WindowSystem::WindowSystemEvent* event = WindowSystem::windowSystemEventQueue.takeFirstOrReturnNull()) {
        const bool activates = event->type == WindowSystem::ActivatedWindow
            && static_cast<WindowSystem::ActivatedWindowEvent*>(event)->activated == window;
        if (activates)
            delete event;
        else
            queued.append(event);
    }
    for (WindowSystem::WindowSystemEvent* event : std::as_const(queued))
        WindowSystem::windowSystemEventQueue.append(event);
}

// The desktop gives `window` the keyboard.
inline void giveKeyboard(QWindow* window)
{
    QWindowSystemInterface::handleWindowActivated(window, Qt::ActiveWindowFocusReason);
    Typist::settle();
}

} // namespace DesktopKeys
