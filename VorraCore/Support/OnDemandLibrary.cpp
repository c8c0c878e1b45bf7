/*
 * Looks for a library file in one or two folders, opens it and finds functions in it by name;
 * handles are never closed, so addresses given out stay valid.
 */
#include "OnDemandLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace OnDemandLibrary {

namespace {

void* open(const QString& library)
{
    QStringList places { QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath() };
#ifdef VORRA_ON_DEMAND_BUILT
    places.append(QString::fromUtf8(VORRA_ON_DEMAND_BUILT));
#endif
    for (const QString& place : places) {
        const QString path = place + u'/' + library;
        if (!QFileInfo(path).isFile())
            continue;
        // RTLD_NOW makes a missing symbol fail here, where the next folder can still be tried, not
        // at a later call.
        if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    }
    return nullptr;
}

} // namespace

void* function(const QString& library, const char* name)
{
    static std::mutex mutex;
    static QHash<QString, void*> loaded;
    const std::lock_guard lock(mutex);
    auto found = loaded.find(library);
    // A failed load is kept as null too, so it is not tried again.
    if (found == loaded.end())
        found = loaded.insert(library, open(library));
    return *found ? dlsym(*found, name) : nullptr;
}

} // namespace OnDemandLibrary
