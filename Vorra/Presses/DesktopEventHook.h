#pragma once

#include <QString>
#include <qpa/qwindowsysteminterface_p.h>

// Qt's hook into the events the desktop sends the program (keys, the pointer, a window given the
// keyboard), met as Qt takes them from the platform, before it decides where they go: one handler
// is handed each event first, and passes on those Qt is to take as it would have.
//
// The hook is Qt's private interface, reached only on the Qt the program was built with (PrivateQt);
// on any other Qt there is no hook, and Qt takes every event itself, as if no handler had asked for
// them.
namespace DesktopEventHook {

using Event = QWindowSystemInterfacePrivate::WindowSystemEvent;

// A handler of the events, laid out as Qt's own handler is (a destructor, then the one function Qt
// calls), so that Qt hands them to it: it takes each event in sendEvent(), and hands on with passOn()
// each that Qt is to take.
class Handler {
public:
    virtual ~Handler();
    // Qt's name for it: what the handler does with the event, true when it is taken.
    virtual bool sendEvent(Event* event) = 0;
};

// Why there is no hook on the Qt the program runs on (another version than it was built with, or
// without the hook's functions), in words for the program's log; nothing when there is one.
QString unavailable();

// Has Qt hand each event to `handler` first, from now until it is removed. False when there is no
// hook.
bool install(Handler* handler);
void remove(Handler* handler);
// Whether Qt hands the events to `handler` first: it was installed, and Qt takes the desktop's events
// as they queue, not at once as each comes, past any handler.
bool handsTo(const Handler* handler);
// Qt takes the event as it would have without a handler.
void passOn(Event* event);

} // namespace DesktopEventHook
