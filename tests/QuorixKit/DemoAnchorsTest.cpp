/*
 * Checks that demoAnchor keeps a widget's frame, in screen coordinates, in the shared DemoAnchors
 * map under a given name. The single test works in sequence: each step relies on the geometry and
 * the entries that the steps before it left.
 */
#include "Demo/DemoAnchors.h"

#include <QTest>
#include <QWidget>

#include "support/Patience.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(DemoAnchors, StoresTheShownWidgetsScreenFrame)
{
    QWidget window;
    window.setGeometry(100, 200, 300, 200);
    auto* button = new QWidget(&window);
    button->setGeometry(10, 20, 30, 40);
    demoAnchor(button, u"anchors.save"_s);
    EXPECT_FALSE(DemoAnchors::shared().frames.contains(u"anchors.save"_s)) << "never shown, never stored";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kPatientMs));
    // The window's corner (100, 200) plus the button's offset (10, 20) gives (110, 220).
    EXPECT_EQ(DemoAnchors::shared().frames.value(u"anchors.save"_s), QRectF(110, 220, 30, 40));

    button->setGeometry(50, 60, 0, 0);
    EXPECT_EQ(DemoAnchors::shared().frames.value(u"anchors.save"_s), QRectF(150, 260, 0, 0)) << "an empty frame too";

    auto* other = new QWidget(&window);
    other->setGeometry(5, 5, 10, 10);
    other->show();
    demoAnchor(other, u"anchors.save"_s);
    EXPECT_EQ(DemoAnchors::shared().frames.value(u"anchors.save"_s), QRectF(105, 205, 10, 10))
        << "the last report wins";

    demoAnchor(other, u"anchors.renamed"_s);
    EXPECT_EQ(DemoAnchors::shared().frames.value(u"anchors.renamed"_s), QRectF(105, 205, 10, 10));
    // Deleting a child takes it out of its parent, so the window does not delete it again.
    delete other;
    EXPECT_TRUE(DemoAnchors::shared().frames.contains(u"anchors.renamed"_s)) << "a frame outlives its widget";
}
