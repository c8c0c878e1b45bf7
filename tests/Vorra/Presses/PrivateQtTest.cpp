// Qt's private interface is reached only on the Qt the program was built with: on another, nothing of
// it is found, and the program's log says which Qt it was built with and which it runs on.

#include "Presses/PrivateQt.h"

#include "support/TestValues.h"

#include <gtest/gtest.h>

TEST(PrivateQt, IsReachedOnlyOnTheQtTheProgramWasBuiltWith)
{
    EXPECT_EQ(str(PrivateQt::unavailable("6.4.2", "6.4.2")), "");
    EXPECT_EQ(str(PrivateQt::unavailable("6.4.2", "6.4.3")), "it was built with Qt 6.4.2 and runs on Qt 6.4.3");
    EXPECT_EQ(str(PrivateQt::unavailable()), "");
    EXPECT_NE(PrivateQt::find("_ZN29QWindowSystemInterfacePrivate12eventHandlerE"), nullptr);
}
