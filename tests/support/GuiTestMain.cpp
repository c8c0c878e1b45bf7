/*
 * Runs the widget tests, pinning the environment before QApplication is built and reads it.
 */
#include "PinnedEnvironment.h"

#include "Theme/Appearance.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    Theme::setUpApplication();
    return RUN_ALL_TESTS();
}
