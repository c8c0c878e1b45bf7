/*
 * Shows the main window, checks its title and closes it again.
 */
#include "VorraApp/MainWindow.h"

#include <gtest/gtest.h>

TEST(MainWindow, OpensTitledAndCloses)
{
    MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vorra"));
    EXPECT_TRUE(window.close());
}
