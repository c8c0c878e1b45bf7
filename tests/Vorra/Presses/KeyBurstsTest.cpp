// The life of the keys, told one key event at a time with its time by the keyboard's clock and the
// window it lands in, and what each may do there: a letter for each event, «.» it passes, «x» it is
// refused quietly, «a» it is refused as a press key or a shortcut pressed again in the window its burst
// began in, «s» as one that landed in a window its burst did not begin in; «A» and «S» the same for a
// press taken as the burst's only for the press before seemed still held down.

#include "Presses/KeyBursts.h"

#include "support/TestValues.h"

#include <QKeySequence>
#include <QString>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two windows: the main one, and a sheet over it.
const char kMain[] = "main";
const char kSheet[] = "sheet";

// A hand on the keys, with its own clock: each event after the one before, in a window of the
// program.
class Hand {
public:
    // The window the keys land in from now on.
    void in(const void* window) { m_window = window; }

    void down(int key, int after, bool acts = true, bool repeat = false)
    {
        stroke(key, true, m_at += quint64(after), acts, repeat);
    }
    void up(int key, int after, bool repeat = false) { stroke(key, false, m_at += quint64(after), true, repeat); }
    // Pressed `after` ms after the key before, let go 8 ms later.
    void tap(int key, int after, bool acts = true)
    {
        down(key, after, acts);
        up(key, 8);
    }
    // Held for a second, the desktop repeating it from `delay` ms on every 40 ms, the repeats marked
    // or not: a release and a press at the same time.
    void hold(int key, int after, int delay, bool marked, bool acts = true)
    {
        down(key, after, acts);
        const quint64 start = m_at;
        for (int repeat = delay; repeat < 1000; repeat += 40) {
            m_at = start + quint64(repeat);
            stroke(key, false, m_at, acts, marked);
            stroke(key, true, m_at, acts, marked);
        }
        m_at = start + 1000;
        stroke(key, false, m_at, acts, false);
    }
    // A key a program sends, with no time.
    void sent(int key)
    {
        stroke(key, true, 0, true, false);
        stroke(key, false, 0, true, false);
    }
    // The modifiers held with the keys from now on.
    void holding(Qt::KeyboardModifiers modifiers) { m_modifiers = modifiers; }
    void click() { m_bursts.clicked(); }
    void setClock(quint64 at) { m_at = at; }
    quint64 clock() const { return m_at; }
    KeyBursts& bursts() { return m_bursts; }
    void menuOpen(bool open) { m_menuOpen = open; }

    QString said;

private:
    void stroke(int key, bool isDown, quint64 at, bool acts, bool repeat)
    {
        switch (m_bursts.judge({ key, isDown, at, repeat, acts, m_window, m_menuOpen, m_modifiers })) {
        case KeyBursts::Verdict::passes:
            said += u'.';
            break;
        case KeyBursts::Verdict::refused:
            said += u'x';
            break;
        case KeyBursts::Verdict::again:
            said += m_bursts.seemedHeld() ? u'A' : u'a';
            break;
        case KeyBursts::Verdict::shownSince:
            said += m_bursts.seemedHeld() ? u'S' : u's';
            break;
        }
    }

    KeyBursts m_bursts;
    quint64 m_at = 1'000'000;
    const void* m_window = kMain;
    bool m_menuOpen = false;
    Qt::KeyboardModifiers m_modifiers;
};

} // namespace

// A press key pressed 3 to 6 times 85 to 300 ms apart is one burst: the first press acts where it
// lands, and no other does, in the window it began in or in one shown since (a sheet the first
// opened). Sooner than a person's deliberate pace from its last press, it is still the burst; at
// that pace, a new press.
TEST(KeyBursts, APressKeyPressedAgainInARunActsOnce)
{
    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space) }) {
        for (const int apart : { 85, 150, 200, 300 }) {
            for (int times = 3; times <= 6; ++times) {
                for (const bool opens : { false, true }) {
                    SCOPED_TRACE(str(QKeySequence(key).toString() + u" "_s + QString::number(times) + u" times "_s
                        + QString::number(apart) + u" ms apart"_s + (opens ? u", opening a sheet"_s : QString())));
                    Hand hand;
                    hand.tap(key, 0);
                    if (opens)
                        hand.in(kSheet);
                    for (int time = 1; time < times; ++time)
                        hand.tap(key, apart - 8);
                    EXPECT_EQ(str(hand.said), str(u".."_s + QString(opens ? u"sx"_s : u"ax"_s).repeated(times - 1)));
                }
            }
        }
    }
    Hand hand;
    hand.tap(Qt::Key_Return, 0);
    hand.tap(Qt::Key_Return, KeyBursts::kBurstMs - 8);
    hand.tap(Qt::Key_Return, KeyBursts::kBurstMs + 1 - 8);
    EXPECT_EQ(str(hand.said), "..ax..");
}

// Return pressed again after a first Return tapped (40 ms) or pressed firmly (150 or 300 ms), at
// figures a hand makes: as quick as 300 ms after the first press it is the burst, at 450 ms and
// after it is the person's own press, however long they held the first; a press 5 ms after the
// first is let go is its contacts chattering as they part.
TEST(KeyBursts, ASecondPressAtAPersonsPaceActsHoweverLongTheFirstWasHeld)
{
    const struct {
        int held; // how long the first was held
        int second; // when the second is pressed, after the first press
        QString said;
    } cases[] = {
        { 40, 300, u"..ax"_s },
        { 150, 300, u"..ax"_s },
        { 40, 450, u"...."_s },
        { 150, 450, u"...."_s },
        { 300, 450, u"...."_s },
        { 150, 502, u"...."_s },
        { 40, 600, u"...."_s },
        { 150, 1000, u"...."_s },
        { 300, 305, u"..ax"_s },
        { 660, 665, u"..ax"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(u"held "_s + QString::number(c.held) + u" ms, pressed again "_s + QString::number(c.second)
            + u" ms after"_s));
        Hand hand;
        hand.down(Qt::Key_Return, 600);
        hand.up(Qt::Key_Return, c.held);
        hand.down(Qt::Key_Return, c.second - c.held);
        hand.up(Qt::Key_Return, 8);
        EXPECT_EQ(str(hand.said), str(c.said));
    }
    // Its release never seen (it went to a window that a question the press opened blocks): taken as
    // held as long as a desktop waits before it repeats a key, a press at a person's pace meanwhile
    // refused for it, and one after it a press again.
    Hand unseen;
    unseen.down(Qt::Key_Return, 600);
    unseen.down(Qt::Key_Return, 200);
    unseen.down(Qt::Key_Return, 800);
    unseen.down(Qt::Key_Return, KeyBursts::kHeldMs + 100);
    EXPECT_EQ(str(unseen.said), ".aA.");
}

// A key held for a second whatever the desktop's repeat delay, its repeats marked as such or sent as a
// release and a press at the same time: it acts once, at its press, and says nothing of the repeats it
// refuses. A key that types (Space in a box) repeats as it types.
TEST(KeyBursts, AKeyHeldActsOnceWhateverItsRepeatsLookLike)
{
    for (const int delay : { 250, 500, 660, 900 }) {
        for (const bool marked : { true, false }) {
            for (const bool acts : { true, false }) {
                SCOPED_TRACE(str(QString::number(delay) + (marked ? u" ms, the repeats marked"_s : u" ms, unmarked"_s)
                    + (acts ? u", acting"_s : u", typing"_s)));
                Hand hand;
                hand.hold(Qt::Key_Space, 600, delay, marked, acts);
                const int count = (1000 - delay + 39) / 40;
                QString expected = u"."_s + (acts ? u"xx"_s.repeated(count) : QString(2 * count, u'.'));
                // A release that passes at a repeat's place is the held key's own (Space presses as
                // it comes up): the one before the first unmarked repeat.
                if (!marked && acts)
                    expected[1] = u'.';
                expected += marked || !acts ? u"."_s : u"x"_s;
                EXPECT_EQ(str(hand.said), str(expected));
            }
        }
    }
}

// What ends a burst, so that the press key after it acts at once, and what does not.
TEST(KeyBursts, AnotherKeyOrAClickEndsTheBurstAndNothingFreezesIt)
{
    const struct {
        QString what;
        std::function<void(Hand&)> keys;
        QString said;
    } cases[] = {
        { u"«50» typed at 150 ms a key, then Return"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Return, 0);
                h.in(kSheet);
                h.tap(Qt::Key_5, 150, false);
                h.tap(Qt::Key_0, 150, false);
                h.tap(Qt::Key_Return, 150);
            },
            u"........"_s },
        { u"«100» typed at 100 ms a key, then Return"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Return, 0);
                h.tap(Qt::Key_1, 100, false);
                h.tap(Qt::Key_0, 100, false);
                h.tap(Qt::Key_0, 100, false);
                h.tap(Qt::Key_Return, 100);
            },
            u".........."_s },
        { u"a click between"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Return, 0);
                h.click();
                h.tap(Qt::Key_Return, 150);
            },
            u"...."_s },
        { u"Shift between, which ends no burst"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Return, 0);
                h.tap(Qt::Key_Shift, 50, false);
                h.tap(Qt::Key_Return, 50);
            },
            u"....ax"_s },
        { u"a program's Return between, with no time"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Return, 0);
                h.sent(Qt::Key_Return);
                h.tap(Qt::Key_Return, 150);
                h.tap(Qt::Key_Return, 150);
            },
            u"......ax"_s },
        { u"a Return from another clock far ahead, then the keyboard's"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Return, 10'000'000);
                h.setClock(h.clock() - 10'000'000);
                h.tap(Qt::Key_Return, 150);
                h.tap(Qt::Key_Return, 150);
            },
            u"....ax"_s },
        { u"a Return from another clock far behind, then the keyboard's"_s,
            [](Hand& h) {
                const quint64 keyboard = h.clock();
                h.setClock(5);
                h.tap(Qt::Key_Return, 0);
                h.setClock(keyboard);
                h.tap(Qt::Key_Return, 150);
                h.tap(Qt::Key_Return, 150);
            },
            u"....ax"_s },
        { u"a Return whose release never came (a window the sheet it opened blocks took it), then Return"_s,
            [](Hand& h) {
                h.down(Qt::Key_Return, 0);
                h.in(kSheet);
                h.down(Qt::Key_Return, 200);
                h.down(Qt::Key_Return, 1500);
                h.up(Qt::Key_Return, 8);
            },
            u".s.."_s },
        { u"Return held, its first repeat let go where the sheet it opened blocks, which no key reaches"_s,
            [](Hand& h) {
                h.down(Qt::Key_Return, 0);
                h.in(kSheet);
                h.down(Qt::Key_Return, 660);
                h.up(Qt::Key_Return, 40);
                h.down(Qt::Key_Return, 0);
                h.up(Qt::Key_Return, 300);
            },
            u".Sxxx"_s },
        { u"the keyboard's clock starting again from 0"_s,
            [](Hand& h) {
                h.setClock(0xFFFF'FF00);
                h.tap(Qt::Key_Return, 0);
                h.tap(Qt::Key_Return, 200);
            },
            u"..ax"_s },
        { u"Escape bouncing, then pressed again a moment later"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Escape, 0);
                h.tap(Qt::Key_Escape, 20);
                h.tap(Qt::Key_Escape, 3 * KeyBursts::repeatInterval());
            },
            u"..xx.."_s },
        { u"a letter bouncing, which types"_s,
            [](Hand& h) {
                h.tap(Qt::Key_A, 0, false);
                h.tap(Qt::Key_A, 20, false);
            },
            u"...."_s },
        { u"Return typing lines in a box, pressed again in a sheet shown since"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Return, 0, false);
                h.tap(Qt::Key_Return, 150, false);
                h.in(kSheet);
                h.tap(Qt::Key_Return, 150, false);
            },
            u"....sx"_s },
        { u"Alt bouncing and held"_s,
            [](Hand& h) {
                h.tap(Qt::Key_Alt, 0, false);
                h.tap(Qt::Key_Alt, 10, false);
                h.hold(Qt::Key_Alt, 600, 500, true, false);
            },
            u"..xx."_s + QString(26, u'x') + u"."_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.what));
        Hand hand;
        c.keys(hand);
        EXPECT_EQ(str(hand.said), str(c.said));
    }
}

// A shortcut acts once for its key held, and once for presses of it sooner than a person means a key
// again, which say so; twice for a person's two presses. The same key without the shortcut's modifiers
// is another key. The keys held as a menu opens reach it no more, but pressed afresh.
TEST(KeyBursts, AShortcutHeldOrPressedAgainActsOnceAndAMenuOpenedByKeysStaysOpen)
{
    Hand held;
    held.holding(Qt::ControlModifier);
    held.down(Qt::Key_N, 600, false);
    EXPECT_TRUE(held.bursts().shortcutActs());
    held.down(Qt::Key_N, 500, false, true);
    EXPECT_FALSE(held.bursts().shortcutActs());
    held.down(Qt::Key_N, 40, false);
    EXPECT_EQ(str(held.said), ".xa");

    const struct {
        QString what;
        int apart;
        Qt::KeyboardModifiers then; // held with the presses after the first
        QString said;
        int acted;
    } cases[] = {
        { u"three times 150 ms apart"_s, 150, Qt::ControlModifier, u"..axax"_s, 1 },
        { u"three times a bounce apart"_s, 3 * KeyBursts::repeatInterval(), Qt::ControlModifier, u"..axax"_s, 1 },
        { u"at a person's pace"_s, KeyBursts::kBurstMs + 100, Qt::ControlModifier, u"......"_s, 3 },
        { u"then the key alone, typed"_s, 150, Qt::NoModifier, u"......"_s, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.what));
        Hand hand;
        hand.holding(Qt::ControlModifier);
        int acted = 0;
        for (int time = 0; time < 3; ++time) {
            hand.tap(Qt::Key_N, time == 0 ? 600 : c.apart - 8, false);
            // The shortcut comes of a press that passed, and not of the key alone.
            if (hand.said.at(hand.said.size() - 2) == u'.' && (time == 0 || c.then == Qt::ControlModifier))
                acted += hand.bursts().shortcutActs() ? 1 : 0;
            hand.holding(c.then);
        }
        EXPECT_EQ(str(hand.said), str(c.said));
        EXPECT_EQ(acted, c.acted);
    }

    Hand menu;
    menu.down(Qt::Key_Alt, 600, false);
    menu.down(Qt::Key_F, 150, false);
    menu.bursts().menuOpened();
    menu.menuOpen(true);
    menu.up(Qt::Key_F, 60);
    menu.up(Qt::Key_Alt, 60);
    menu.tap(Qt::Key_F, 600, false);
    EXPECT_EQ(str(menu.said), "..xx..");
}
