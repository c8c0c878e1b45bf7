#include "StandInPortal.h"

#include "Theme/Appearance.h"
#include "Theme/Theme.h"
#include "support/Patience.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Theme::Appearance;

namespace {
// Whether the window comes to be painted on the paper of the appearance (a wait only a window that
// never turned could outlast).
bool turnsTo(const QWidget& window, Appearance appearance)
{
    const QColor paper = Theme::color(Theme::paper, appearance);
    return QTest::qWaitFor([&] { return window.palette().color(QPalette::Window) == paper; }, kPatientMs);
}
} // namespace

// The desktop's light or dark setting, read at start and followed while the program runs, from a
// stand-in settings portal on a session bus of the test's own.
TEST(LiveAppearance, WindowsFollowTheDesktopsColourScheme)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon could not be started";
    StandInPortal portal(bus.connect(u"stand-in-portal"_s), 1);
    ASSERT_TRUE(portal.registered());

    QWidget window;
    window.show();
    {
        DesktopAppearance desktop(bus.connect(u"vorra"_s));
        EXPECT_TRUE(turnsTo(window, Appearance::dark)); // read at start

        portal.setColorScheme(2);
        EXPECT_TRUE(turnsTo(window, Appearance::light));
        portal.setColorScheme(1);
        EXPECT_TRUE(turnsTo(window, Appearance::dark));
        EXPECT_EQ(desktop.current(), Appearance::dark);

        // No preference: the lightness of the palette the program started with (light here).
        portal.setColorScheme(0);
        EXPECT_TRUE(turnsTo(window, Appearance::light));
    }
    DesktopAppearance::shared().apply(Appearance::light);
}
