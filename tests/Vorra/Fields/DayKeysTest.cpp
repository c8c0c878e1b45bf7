#include "Fields/DayKeys.h"
#include "support/Patience.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Which key does what in a date field, from what the field holds: pressed, and before a shortcut of
// the window can take it. The texts are those a keyboard sends with the key.
TEST(DayKeys, WhatAKeyDoesFollowsWhatTheFieldHolds)
{
    using Does = DayKeys::Does;
    using Before = DayKeys::BeforeShortcut;
    const DayKeys::Held nothing;
    const DayKeys::Held aDay { true, true, false }; // keys typed that make a day
    const DayKeys::Held noDay { true, true, true }; // keys typed that make none
    const DayKeys::Held stepped { true, false, false }; // a day stepped to, nothing typed
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        DayKeys::Held held;
        Does does;
        Before before;
    } cases[] = {
        { "a digit", Qt::Key_7, {}, u"7"_s, nothing, Does::types, Before::leaves },
        { "a capital", Qt::Key_N, Qt::ShiftModifier, u"N"_s, aDay, Does::types, Before::leaves },
        // A key that brings only what no one sees is typed, to change nothing, and ends nothing.
        { "a zero-width space", Qt::Key_unknown, {}, u"\u200B"_s, aDay, Does::types, Before::leaves },
        { "Shift+Space, a non-joiner", Qt::Key_Space, Qt::ShiftModifier, u"\u200C"_s, noDay, Does::types,
            Before::leaves },
        // A key that brings no text and neither moves nor commits changes nothing and ends nothing: one
        // the desktop hands on with no code of its own (a key of U+FEFF), a media key, a key of an
        // input method's keyboard, a lock, Insert, Delete, and Meta with a key no shortcut is bound to.
        { "a key of no text nor code", 0, {}, {}, aDay, Does::ignores, Before::leaves },
        { "a key of no text, unknown", Qt::Key_unknown, {}, {}, noDay, Does::ignores, Before::leaves },
        { "Volume Up", Qt::Key_VolumeUp, {}, {}, aDay, Does::ignores, Before::leaves },
        { "Mute, no day", Qt::Key_VolumeMute, {}, {}, noDay, Does::ignores, Before::leaves },
        { "Katakana", Qt::Key_Katakana, {}, {}, aDay, Does::ignores, Before::leaves },
        { "Insert", Qt::Key_Insert, {}, {}, aDay, Does::ignores, Before::leaves },
        { "Pause", Qt::Key_Pause, {}, {}, stepped, Does::ignores, Before::leaves },
        { "Scroll Lock", Qt::Key_ScrollLock, {}, {}, aDay, Does::ignores, Before::leaves },
        { "Delete", Qt::Key_Delete, {}, u"\x7f"_s, aDay, Does::ignores, Before::leaves },
        { "Meta+5", Qt::Key_5, Qt::MetaModifier, u"5"_s, aDay, Does::ignores, Before::leaves },
        { "Shift alone", Qt::Key_Shift, Qt::ShiftModifier, {}, noDay, Does::passes, Before::leaves },
        { "Num Lock", Qt::Key_NumLock, {}, {}, aDay, Does::passes, Before::leaves },
        { "F5", Qt::Key_F5, {}, {}, aDay, Does::ends, Before::reports },
        { "Backspace, nothing typed", Qt::Key_Backspace, {}, u"\b"_s, stepped, Does::passes, Before::leaves },
        { "Backspace, typed", Qt::Key_Backspace, {}, u"\b"_s, noDay, Does::erases, Before::leaves },
        { "Ctrl+V", Qt::Key_V, Qt::ControlModifier, u"\x16"_s, nothing, Does::pastes, Before::takes },
        { "Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, {}, nothing, Does::pastes, Before::takes },
        { "F4", Qt::Key_F4, {}, {}, nothing, Does::opens, Before::takes },
        { "Alt+Down", Qt::Key_Down, Qt::AltModifier, {}, aDay, Does::opens, Before::takes },
        { "Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, {}, stepped, Does::steps, Before::takes },
        { "Shift+Up", Qt::Key_Up, Qt::ShiftModifier, {}, nothing, Does::ends, Before::leaves },
        { "Escape, nothing held", Qt::Key_Escape, {}, u"\x1b"_s, nothing, Does::putsBack, Before::leaves },
        { "Escape, held", Qt::Key_Escape, {}, u"\x1b"_s, stepped, Does::putsBack, Before::takes },
        { "Left", Qt::Key_Left, {}, {}, aDay, Does::movesPart, Before::takes },
        { "Home", Qt::Key_Home, {}, {}, aDay, Does::moves, Before::takes },
        { "Return, a day", Qt::Key_Return, {}, u"\r"_s, aDay, Does::ends, Before::reports },
        { "Return, no day", Qt::Key_Return, {}, u"\r"_s, noDay, Does::refuses, Before::takes },
        { "keypad Enter, no day", Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s, noDay, Does::refuses, Before::takes },
        { "Ctrl+Return, no day", Qt::Key_Return, Qt::ControlModifier, u"\r"_s, noDay, Does::refuses, Before::takes },
        { "Ctrl+N, nothing held", Qt::Key_N, Qt::ControlModifier, u"\x0e"_s, nothing, Does::ends, Before::leaves },
        { "Ctrl+N, stepped", Qt::Key_N, Qt::ControlModifier, u"\x0e"_s, stepped, Does::ends, Before::reports },
        // Judged as every press is while the field refuses its keys: no report, the keys stay.
        { "Ctrl+N, no day", Qt::Key_N, Qt::ControlModifier, u"\x0e"_s, noDay, Does::stays, Before::leaves },
        { "Tab, a day", Qt::Key_Tab, {}, u"\t"_s, aDay, Does::ends, Before::reports },
        { "Shift+Tab, a day", Qt::Key_Backtab, Qt::ShiftModifier, {}, aDay, Does::ends, Before::reports },
        { "Alt+Insert, a day", Qt::Key_Insert, Qt::AltModifier, {}, aDay, Does::ends, Before::reports },
        { "Alt+5, a day", Qt::Key_5, Qt::AltModifier, u"5"_s, aDay, Does::ends, Before::reports },
        { "F12, no day", Qt::Key_F12, {}, {}, noDay, Does::ends, Before::leaves },
    };
    for (const auto& c : cases) {
        const QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(DayKeys::doesOf(key, c.held), c.does) << c.name;
        EXPECT_EQ(DayKeys::beforeShortcut(key, c.held), c.before) << c.name;
    }
}

// A key of no text is a shortcut's when a shortcut that acts now is bound to it: one of the window
// the keyboard is in, enabled. Then it ends the typing before the shortcut acts; else it changes
// nothing.
TEST(DayKeys, AKeyBoundAsAShortcutOfTheWindowEndsTheTyping)
{
    using Does = DayKeys::Does;
    using Before = DayKeys::BeforeShortcut;
    QWidget window;
    QWidget behind;
    behind.show();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatientMs));
    const DayKeys::Held aDay { true, true, false };
    const struct {
        const char* name;
        QWidget* on;
        bool enabled;
        Does does;
        Before before;
    } cases[] = {
        { "bound in the window", &window, true, Does::ends, Before::reports },
        { "bound in the window, disabled", &window, false, Does::ignores, Before::leaves },
        { "bound in a window behind", &behind, true, Does::ignores, Before::leaves },
    };
    for (const auto& c : cases) {
        QShortcut shortcut(QKeySequence(Qt::Key_Insert), c.on);
        shortcut.setEnabled(c.enabled);
        const QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        EXPECT_EQ(DayKeys::endsTyping(insert), c.does == Does::ends) << c.name;
        EXPECT_EQ(DayKeys::doesOf(insert, aDay), c.does) << c.name;
        EXPECT_EQ(DayKeys::beforeShortcut(insert, aDay), c.before) << c.name;
    }
}
