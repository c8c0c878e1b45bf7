#include "VorraApp/QuitSignals.h"
#include "support/Patience.h"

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
        ASSERT_TRUE(received.wait(kPatientMs));
        EXPECT_EQ(received.first().first().toInt(), signal);
    }
}

// Caught from the program's first moment, a quit signal sent while it starts, before there is a
// watcher or an event loop, waits for the watcher made later and is told once the loop turns.
TEST(QuitSignals, ASignalSentWhileTheProgramStartsWaitsForTheWatcher)
{
    QuitSignals::catchEarly();
    ASSERT_EQ(::raise(SIGTERM), 0);
    QuitSignals watcher;
    ASSERT_TRUE(watcher.isInstalled());
    QSignalSpy received(&watcher, &QuitSignals::received);
    ASSERT_TRUE(received.wait(kPatientMs));
    EXPECT_EQ(received.first().first().toInt(), SIGTERM);
}

// Started to outlive its terminal (nohup), the program leaves hang-ups ignored.
TEST(QuitSignals, AHangUpIgnoredAtTheStartStaysIgnored)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    {
        QuitSignals watcher;
        QSignalSpy received(&watcher, &QuitSignals::received);
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_FALSE(received.wait(200));
    }
    struct sigaction after = {};
    ASSERT_EQ(::sigaction(SIGHUP, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}
