#include "IsolatedUserFolders.h"
#include "PinnedEnvironment.h"

#include "Pieces/SetUp.h"

#include <QApplication>
#include <gtest/gtest.h>

// The shell's tests: widgets offscreen, and the user's own settings and data never touched.
int main(int argc, char** argv)
{
    pinTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    IsolatedUserFolders isolated;
    setUpApplication();
    return RUN_ALL_TESTS();
}
