#include "Quorix/Quorix.h"
#include "Quorix/WindowHost.h"
#include "Updater/Updater.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Kit, KeepsTheBrandColours)
{
    const QColor tin(0x2f, 0x4a, 0x5c);
    const QColor coin(0xd9, 0xa4, 0x41);
    const QColor third(Qt::red);
    const QList<QColor> accent { Qt::blue, Qt::blue };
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
    Quorix::start({ Qt::green });
    EXPECT_EQ(Quorix::brand(), (QList<QColor> { tin, coin }));
    ASSERT_TRUE(Quorix::updater());
    EXPECT_EQ(Quorix::updater(), Quorix::updater());
    EXPECT_EQ(Quorix::appName(), Quorix::updater()->appName());
}

TEST(Kit, CheckForUpdatesCommand)
{
    QObject owner;
    QAction* action = Quorix::makeCheckForUpdatesAction(&owner);
    EXPECT_EQ(action->text(), u"Check for Updates…"_s);
    EXPECT_TRUE(action->shortcut().isEmpty());
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->parent(), &owner);

    // The tests' build has no update feed: the command says so in the update window.
    if (Quorix::updater()->feedURL())
        GTEST_SKIP() << "built with an update feed";
    action->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return WindowHost::window(u"update"_s) && WindowHost::window(u"update"_s)->isVisible(); }, 2000));
    const auto* title = WindowHost::window(u"update"_s)->findChild<QLabel*>(u"updateTitle"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), u"Updates are off"_s);
    WindowHost::close(u"update"_s);
}

TEST(WindowHost, OneWindowPerIdentifier)
{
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
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 2);

    WindowHost::show(u"test"_s, u"Second title"_s, QSize(420, 0), content);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(WindowHost::window(u"test"_s), window);
    EXPECT_EQ(window->windowTitle(), u"First title"_s) << "an open window keeps its title";

    WindowHost::close(u"test"_s);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(WindowHost::window(u"test"_s), window) << "a closed window is kept";
    WindowHost::show(u"test"_s, u"Third title"_s, QSize(420, 0), content);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(WindowHost::window(u"test"_s)->windowTitle(), u"Third title"_s);
    WindowHost::close(u"test"_s);
    WindowHost::close(u"nothing"_s);
}
