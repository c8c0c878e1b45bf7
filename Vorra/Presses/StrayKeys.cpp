#include "StrayKeys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace {

// Whether a window of the program has the X11 window `id` still.
bool isShown(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
        [id](const QWindow* window) { return window->handle() && window->winId() == id; });
}

// The window of the program that has the keyboard, as far as Qt knows: its own, else the active one.
QWindow* keyboardWindow()
{
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->handle())
        return focus;
    const QWidget* active = QApplication::activeWindow();
    QWindow* window = active ? active->windowHandle() : nullptr;
    return window && window->handle() ? window : nullptr;
}

class Readdressing : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != QByteArrayView("xcb_generic_event_t"))
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // A key press and release are laid out alike.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (isShown(key->event))
            return false;
        if (const QWindow* window = keyboardWindow())
            key->event = xcb_window_t(window->winId());
        return false;
    }
};

} // namespace

namespace StrayKeys {

void readdress()
{
    static Readdressing* readdressing = nullptr;
    if (readdressing || !qApp || QGuiApplication::platformName() != u"xcb")
        return;
    readdressing = new Readdressing;
    qApp->installNativeEventFilter(readdressing);
}

} // namespace StrayKeys
