#include "DesktopEventHook.h"

#include "PrivateQt.h"

namespace DesktopEventHook {

Handler::~Handler() = default;

namespace {

// Qt's own handler, whose place a Handler takes: laid out alike, it is handed over as one.
using QtHandler = QWindowSystemEventHandler;

// The hook's parts in the Qt running, looked up once by the names they have in the Qt the program was
// built with, and only when it runs on that one (PrivateQt).
struct Hook {
    void (*install)(QtHandler*) = nullptr;
    void (*remove)(QtHandler*) = nullptr;
    // Qt's own handler's function, which takes the event as Qt does with no handler: called on the
    // handler installed, which it does not read.
    bool (*takes)(QtHandler*, Event*) = nullptr;
    QtHandler** handler = nullptr;
    const bool* synchronous = nullptr;
    QString unavailable;

    template <typename T>
    bool find(T& part, const char* name)
    {
        part = reinterpret_cast<T>(PrivateQt::find(name));
        if (!part && unavailable.isEmpty())
            unavailable = PrivateQt::missing(name);
        return part;
    }

    static Hook found()
    {
        Hook hook;
        // The names of QWindowSystemInterfacePrivate's installWindowSystemEventHandler,
        // removeWindowSystemEventhandler, eventHandler and synchronousWindowSystemEvents, and of
        // QWindowSystemEventHandler::sendEvent, as the compiler gives them.
        const bool all
            = hook.find(hook.install,
                  "_ZN29QWindowSystemInterfacePrivate31installWindowSystemEventHandlerEP25QWindowSystemEventHandler")
            && hook.find(hook.remove,
                "_ZN29QWindowSystemInterfacePrivate30removeWindowSystemEventhandlerEP25QWindowSystemEventHandler")
            && hook.find(hook.takes,
                "_ZN25QWindowSystemEventHandler9sendEventEPN29QWindowSystemInterfacePrivate17WindowSystemEventE")
            && hook.find(hook.handler, "_ZN29QWindowSystemInterfacePrivate12eventHandlerE")
            && hook.find(hook.synchronous, "_ZN29QWindowSystemInterfacePrivate29synchronousWindowSystemEventsE");
        if (!all)
            hook = { .unavailable = hook.unavailable };
        return hook;
    }
};

const Hook& hook()
{
    static const Hook found = Hook::found();
    return found;
}

QtHandler* asQts(const Handler* handler)
{
    return reinterpret_cast<QtHandler*>(const_cast<Handler*>(handler));
}

} // namespace

QString unavailable()
{
    return hook().unavailable;
}

bool install(Handler* handler)
{
    if (!hook().install)
        return false;
    hook().install(asQts(handler));
    return true;
}

void remove(Handler* handler)
{
    if (hook().remove)
        hook().remove(asQts(handler));
}

bool handsTo(const Handler* handler)
{
    return hook().handler && *hook().handler == asQts(handler) && !*hook().synchronous;
}

void passOn(Event* event)
{
    hook().takes(*hook().handler, event);
}

} // namespace DesktopEventHook
