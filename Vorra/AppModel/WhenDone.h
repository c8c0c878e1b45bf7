#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <type_traits>
#include <utility>

// Calls `done` on the context's thread once the work behind the future is finished, with its result
// when it has one, unless the context has gone by then. The call comes through a watcher the context
// owns, which goes with it: a continuation given the context (QFuture::then(context, …)) is sent from
// the worker's thread to a context that may be being destroyed on its own thread at that moment, as a
// tile scrolled away or a sheet closed while its work runs is.
template <typename T, typename Done>
void whenDone(const QFuture<T>& future, QObject* context, Done done)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        if constexpr (std::is_void_v<T>) {
            done();
        } else if (!watcher->isCanceled() && watcher->future().resultCount() > 0) {
            done(watcher->result());
        }
    });
    watcher->setFuture(future);
}
