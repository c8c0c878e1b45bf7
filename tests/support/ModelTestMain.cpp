/*
 * Runs the linked GoogleTest tests under a QCoreApplication, inside temporary settings and home
 * folders that outlast them.
 */
#include "IsolatedUserFolders.h"
#include "PinnedEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    IsolatedUserFolders isolated;
    return RUN_ALL_TESTS();
}
