#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <memory>
#include <type_traits>
#include <utility>

// Calls `done` on the context's thread once the work behind the future has finished, with its result
// when it has one: always from the context's event loop, also when the work had finished before the
// call. Nothing is called when the work was given up (the future cancelled: its promise dropped
// unfinished, a continuation whose context went) or when the context has gone by then. The call
// comes through a watcher the context owns, which goes with it: a continuation given the context
// (QFuture::then(context, …)) is sent from the worker's thread to a context that may be being
// destroyed on its own thread at that moment, as a tile scrolled away or a sheet closed while its
// work runs is.
template <typename T, typename Done>
void whenDone(const QFuture<T>& future, QObject* context, Done done)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        if (watcher->isCanceled())
            return;
        if constexpr (std::is_void_v<T>) {
            done();
        } else if (watcher->future().resultCount() > 0) {
            done(watcher->result());
        }
    });
    watcher->setFuture(future);
}

// Starts the next work, `next()` giving its future, as whenDone would call it once the first work
// has finished, and gives a future that finishes with the next work. Given up with nothing called,
// as whenDone gives up, the future given finishes cancelled.
template <typename Next>
QFuture<void> thenWhenDone(const QFuture<void>& first, QObject* context, Next next)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    whenDone(first, context, [context, promise, next = std::move(next)]() mutable {
        whenDone(next(), context, [promise] { promise->finish(); });
    });
    return promise->future();
}
