#include "Accessibility/BridgeStandIn.h"
#include "Accessibility/BusEdits.h"
#include "Accessibility/BusStates.h"
#include "Vorra/VorraApp/WaysIn/ScreenReader.h"
#include "support/Patience.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The stand-in in front of Qt's bridge to the accessibility bus relies on what Qt does not promise
// (the bridge's connection named "a11y", its objects served at one path by a virtual object that
// takes the paths under it, each object's path ending in its accessible id): when Qt changes any of
// it, the stand-in cannot stand, and every answer of its own (a box's invalid entry, an edit the box
// refused) is lost without a sign. Here it must stand and answer through the bus as a screen reader
// asks, or the test says what changed. It runs on a display and accessibility bus of its own
// (ctest widgets-on-the-bus), never offscreen with the others.
TEST(BridgeStandInOnTheBus, StandsInFrontOfQtsBridgeAndAnswersThroughIt)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kPatientMs));
    WaysIn::ScreenReader reader;
    QString why;
    ASSERT_TRUE(reader.connect(why)) << qPrintable(why);
    BusStates::setInvalidEntry(box, true);
    BusEdits::judgeEdits(box);
    ASSERT_TRUE(QTest::qWaitFor([] { return BridgeStandIn::notStanding().isEmpty(); }, kPatientMs))
        << "the stand-in in front of Qt's accessibility bridge is off: " << qPrintable(BridgeStandIn::notStanding());

    // What only the stand-in answers, asked of the object by its path on the bus.
    EXPECT_EQ(reader.invalid(box), true) << "the box's invalid entry is not on the bus";
    BusEdits::setRefused(box, true);
    EXPECT_EQ(reader.setText(box, u"(2500)"_s), false) << "an edit the box refused was answered as taken";
    EXPECT_EQ(box->text(), u"(2500)"_s);
    BusEdits::setRefused(box, false);
    EXPECT_EQ(reader.setText(box, u"2,500"_s), true);
    BusStates::setInvalidEntry(box, false);
    EXPECT_EQ(reader.invalid(box), false);
}
