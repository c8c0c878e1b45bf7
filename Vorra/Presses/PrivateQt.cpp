#include "PrivateQt.h"

#include <QtGlobal>

#include <utility>

#include <dlfcn.h>

using namespace Qt::Literals::StringLiterals;

namespace PrivateQt {

QString unavailable(const char* built, const char* running)
{
    if (qstrcmp(built, running) == 0)
        return {};
    return u"it was built with Qt %1 and runs on Qt %2"_s.arg(QLatin1StringView(built), QLatin1StringView(running));
}

QString unavailable()
{
    return unavailable(QT_VERSION_STR, qVersion());
}

QString missing(const char* name)
{
    const QString why = unavailable();
    return why.isEmpty() ? u"the Qt it runs on has no %1"_s.arg(QLatin1StringView(name)) : why;
}

void* find(const char* name)
{
    static const bool same = unavailable().isEmpty();
    void* part = same ? dlsym(RTLD_DEFAULT, name) : nullptr;
    static bool told = false;
    if (!part && !std::exchange(told, true)) {
        qWarning("Vorra: keys typed as a window opens go where Qt sends them, and only a key held with Ctrl or Alt "
                 "ends a date's typing as a shortcut's: %s",
            qUtf8Printable(missing(name)));
    }
    return part;
}

} // namespace PrivateQt
