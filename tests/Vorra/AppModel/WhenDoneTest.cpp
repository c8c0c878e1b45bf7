#include "AppModel/WhenDone.h"

#include "support/Patience.h"

#include <QFutureWatcherBase>
#include <QPromise>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Whether the context's watchers have all gone, as each does once it has called or found nothing to call.
bool watchersGone(const QObject& context)
{
    return context.findChildren<QFutureWatcherBase*>().isEmpty();
}

} // namespace

// The work's outcome is heard once, on the context's thread from its event loop, when the work gave
// one; work given up is heard of by nothing.
TEST(WhenDone, CallsOnceWithTheResultAndNeverForWorkGivenUp)
{
    const struct {
        const char* what;
        std::function<QFuture<int>()> work;
        std::optional<int> heard;
    } cases[] = {
        { "a worker's result", [] { return QtConcurrent::run([] { return 7; }); }, 7 },
        { "a result there before the call", [] { return QtFuture::makeReadyFuture(8); }, 8 },
        { "a promise dropped unfinished",
            [] {
                QPromise<int> promise;
                promise.start();
                return promise.future();
            },
            std::nullopt },
        { "a promise cancelled after its result",
            [] {
                QPromise<int> promise;
                promise.start();
                promise.addResult(9);
                promise.future().cancel();
                promise.finish();
                return promise.future();
            },
            std::nullopt },
        { "a continuation whose context went",
            [] {
                auto gone = std::make_unique<QObject>();
                QPromise<int> promise;
                promise.start();
                QFuture<int> continued = promise.future().then(gone.get(), [](int value) { return value; });
                gone.reset();
                promise.addResult(10);
                promise.finish();
                return continued;
            },
            std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QObject context;
        QList<int> heard;
        whenDone(c.work(), &context, [&heard](int value) { heard.append(value); });
        EXPECT_TRUE(heard.isEmpty()); // never inside the call
        ASSERT_TRUE(QTest::qWaitFor([&context] { return watchersGone(context); }, kPatientMs));
        EXPECT_EQ(heard, c.heard ? QList<int> { *c.heard } : QList<int>());
    }
}

TEST(WhenDone, WorkWithoutAResultIsHeardOnlyWhenItFinished)
{
    for (const bool finished : { true, false }) {
        SCOPED_TRACE(finished ? "finished" : "given up");
        QObject context;
        int heard = 0;
        {
            QPromise<void> promise;
            promise.start();
            whenDone(promise.future(), &context, [&heard] { ++heard; });
            if (finished)
                promise.finish();
        }
        ASSERT_TRUE(QTest::qWaitFor([&context] { return watchersGone(context); }, kPatientMs));
        EXPECT_EQ(heard, finished ? 1 : 0);
    }

    // A context that goes first hears nothing, and takes its watcher with it.
    QPromise<void> promise;
    promise.start();
    int heard = 0;
    {
        QObject context;
        whenDone(promise.future(), &context, [&heard] { ++heard; });
    }
    promise.finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 0);
}
