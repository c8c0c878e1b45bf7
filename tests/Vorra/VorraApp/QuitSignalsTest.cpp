#include "QuitSignals.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>

TEST(QuitSignals, TermInterruptAndHangUpArriveOnTheEventLoop)
{
    QuitSignals watcher;
    ASSERT_TRUE(watcher.isInstalled());
    QSignalSpy received(&watcher, &QuitSignals::received);
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        received.clear();
        ASSERT_EQ(::raise(signal), 0);
        // Nothing runs inside the handler: the signal is told once the loop turns.
        EXPECT_EQ(received.count(), 0);
        ASSERT_TRUE(received.wait(2000));
        EXPECT_EQ(received.first().first().toInt(), signal);
    }
}
