#include "AppModel/Toast.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Toast, HidesAfter2point6sOr5sWithAnActionTitle)
{
    ManualScheduler time;
    Toast toast(time);
    toast.show(u"Saved"_s, u"tablecells"_s);
    time.advance(2599);
    EXPECT_TRUE(toast.current());
    time.advance(1);
    EXPECT_FALSE(toast.current());

    toast.show(u"Deleted Café"_s, u"trash"_s, { u"Undo"_s, nullptr });
    time.advance(4999);
    EXPECT_TRUE(toast.current());
    time.advance(1);
    EXPECT_FALSE(toast.current());
}

TEST(Toast, ANewerMessageKeepsItsFullTimeAndDropsTheOldCallback)
{
    ManualScheduler time;
    Toast toast(time);
    int undone = 0;
    toast.show(u"Deleted"_s, u"trash"_s, { u"Undo"_s, [&] { ++undone; } });
    const Toast::Message first = *toast.current();
    time.advance(2000);
    toast.show(u"Deleted"_s, u"trash"_s);
    EXPECT_NE(*toast.current(), first); // same text, another message
    EXPECT_FALSE(toast.onAction());
    time.advance(2599);
    EXPECT_TRUE(toast.current());
    time.advance(1);
    EXPECT_FALSE(toast.current());
    EXPECT_EQ(undone, 0);
}

TEST(Toast, PressingTheActionRunsItOnceAndHidesAtOnce)
{
    ManualScheduler time;
    Toast toast(time);
    int undone = 0;
    toast.show(u"Deleted"_s, u"trash"_s, { u"Undo"_s, [&] { ++undone; } });
    toast.pressAction();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(toast.current());
    EXPECT_FALSE(toast.hidePending());
    toast.pressAction();
    EXPECT_EQ(undone, 1);

    // A title without a callback only dismisses.
    toast.show(u"Note"_s, u"info"_s, { u"OK"_s, nullptr });
    toast.pressAction();
    EXPECT_FALSE(toast.current());

    // Two actions: a press runs its own callback only, and both are gone after it.
    int shown = 0;
    toast.show(u"Couldn’t open your mail app."_s, u"exclamationmark.triangle"_s, { u"Copy Text"_s, [&] { ++undone; } },
        { u"Show PDF"_s, [&] { ++shown; } });
    EXPECT_EQ(toast.current()->secondAction, u"Show PDF"_s);
    toast.pressSecondAction();
    toast.pressAction();
    EXPECT_EQ(std::pair(undone, shown), std::pair(1, 1));

    // After an automatic hide the callback stays reachable (the self-test presses Undo that way).
    toast.show(u"Deleted"_s, u"trash"_s, { u"Undo"_s, [&] { ++undone; } });
    time.advance(5000);
    ASSERT_TRUE(toast.onAction());
    toast.onAction()();
    EXPECT_EQ(undone, 2);
}
