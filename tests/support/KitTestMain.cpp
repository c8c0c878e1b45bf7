#include "PinnedEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

// The kit's tests: widgets, but none of the application's theme.
int main(int argc, char** argv)
{
    pinTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
