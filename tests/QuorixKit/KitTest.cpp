/*
 * Tests the brand colours, the process-wide start, the update command and the windows kept by
 * identifier. What start sets belongs to the whole process, so its effect outlasts the test that
 * calls it. The command test builds updaters through UpdaterHarness, with and without a feed, and
 * triggers the action to see a check begin. The window test takes one identifier through opening,
 * showing again, closing and reopening.
 */
#include "Quorix/Quorix.h"
#include "Quorix/WindowHost.h"
#include "Updater/Updater.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "support/Patience.h"
#include "support/QtPrinters.h"
#include "support/UpdaterHarness.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Kit, KeepsTheBrandColours)
{
    const QColor tin(0x2f, 0x4a, 0x5c);
    const QColor coin(0xd9, 0xa4, 0x41);
    const QColor third(Qt::red);
    const QList<QColor> accent { Qt::blue, Qt::blue };
    // One colour is doubled to make a pair, {tin} giving {tin, tin}; the accent stands in only for
    // an empty list, and a third colour is kept.
    EXPECT_EQ(Quorix::keptBrand({ tin, coin }, accent), (QList<QColor> { tin, coin }));
    EXPECT_EQ(Quorix::keptBrand({ tin }, accent), (QList<QColor> { tin, tin }));
    EXPECT_EQ(Quorix::keptBrand({}, accent), accent);
    EXPECT_EQ(Quorix::keptBrand({ tin, coin, third }, accent), (QList<QColor> { tin, coin, third }));
}

TEST(Kit, StartsOnce)
{
    const QColor tin(0x2f, 0x4a, 0x5c);
    const QColor coin(0xd9, 0xa4, 0x41);
    Quorix::start({ tin, coin });
    // The second call must be ignored: were it to count, brand would hold green.
    Quorix::start({ Qt::green });
    EXPECT_EQ(Quorix::brand(), (QList<QColor> { tin, coin }));
    ASSERT_TRUE(Quorix::updater());
    EXPECT_EQ(Quorix::updater(), Quorix::updater());
    EXPECT_EQ(Quorix::appName(), Quorix::updater()->appName());
}

namespace {

class KitCommandTest : public UpdaterHarness { };

} // namespace

// The command is offered only where the build looks for updates. With a feed it is "Check for
// Updates…", enabled, with no shortcut, and starts a check of its updater, which shows the update
// window; without one there is no command at all, rather than one that opens a window saying that
// updates are off. The process's own updater is one without: the tests' build has no feed.
TEST_F(KitCommandTest, CheckForUpdatesOnlyWhereTheBuildChecks)
{
    QObject owner;
    const auto checking = makeUpdater();
    QAction* action = Quorix::makeCheckForUpdatesAction(&owner, checking.get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), u"Check for Updates…"_s);
    EXPECT_EQ(action->objectName(), u"checkForUpdatesAction"_s);
    EXPECT_TRUE(action->shortcut().isEmpty());
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->parent(), &owner);
    action->trigger();
    // The window need not be there when trigger returns, so the count is waited for.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_windowsShown == 1; }, kPatientMs));
    EXPECT_NE(checking->phase().kind, UpdaterPhase::Kind::idle) << "the command checked";

    BundleInfo noFeed = bundle();
    noFeed.feedURL.reset();
    const auto silent = makeUpdater(noFeed);
    EXPECT_EQ(Quorix::makeCheckForUpdatesAction(&owner, silent.get()), nullptr);
    // Still the one action from above: a refused command must not leave a child behind on the
    // owner.
    EXPECT_EQ(owner.findChildren<QAction*>().size(), 1);

    if (Quorix::updater()->checksForUpdates())
        GTEST_SKIP() << "built with an update feed";
    EXPECT_EQ(Quorix::makeCheckForUpdatesAction(&owner), nullptr);
}

TEST(WindowHost, OneWindowPerIdentifier)
{
    // Counts how often the content is built, which tells a window left as it was from one filled
    // anew.
    int made = 0;
    const auto content = [&made] {
        ++made;
        auto* label = new QLabel(u"A long line of text that wraps at the window's width and grows its height."_s);
        label->setWordWrap(true);
        return label;
    };
    WindowHost::show(u"test"_s, u"First title"_s, QSize(420, 0), content);
    QWidget* window = WindowHost::window(u"test"_s);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), u"First title"_s);
    EXPECT_EQ(window->width(), 420);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the horizontal centre is checked, with 2 pixels to spare for rounding.
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 2);

    WindowHost::show(u"test"_s, u"Second title"_s, QSize(420, 0), content);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(WindowHost::window(u"test"_s), window);
    EXPECT_EQ(window->windowTitle(), u"First title"_s) << "an open window keeps its title";

    WindowHost::close(u"test"_s);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(WindowHost::window(u"test"_s), window) << "a closed window is kept";
    // Showing after a close builds the content again and takes the new title, although the hidden
    // window was still there.
    WindowHost::show(u"test"_s, u"Third title"_s, QSize(420, 0), content);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(WindowHost::window(u"test"_s)->windowTitle(), u"Third title"_s);
    WindowHost::close(u"test"_s);
    // An identifier that never had a window: the test only has to get past this call.
    WindowHost::close(u"nothing"_s);
}
