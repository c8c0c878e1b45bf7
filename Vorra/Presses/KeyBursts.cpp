#include "KeyBursts.h"

#include "KeyText.h"
#include "PressKeys.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>

namespace {

// Whether `later` comes no more than `ms` after `earlier` on the keyboard's clock. The window system
// counts in 32 bits and starts again from 0 every 49 days. A key that seems to come before the one it
// follows has a time from another clock, and is not within any time of it.
bool within(quint64 earlier, quint64 later, int ms)
{
    const qint32 apart = qint32(quint32(later) - quint32(earlier));
    return apart >= 0 && apart <= ms;
}

// How soon after a bounce, or a late repeat, comes: two repeat intervals, as a repeat that comes a beat
// late, or from a keyboard that repeats slower than the desktop says, is still one.
int bounceGap()
{
    return 2 * KeyBursts::repeatInterval();
}

} // namespace

int KeyBursts::repeatInterval()
{
    return 1000 / std::max(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate());
}

int KeyBursts::pace(int key) const
{
    return Press::isPressKey(key) || (key == m_burst.key && m_burst.shortcut) ? kBurstMs : bounceGap();
}

KeyBursts::Verdict KeyBursts::judge(const Stroke& stroke)
{
    m_lastRepeats = stroke.down && stroke.repeat;
    m_seemedHeld = false;
    if (stroke.at == 0) {
        // A program's key: its own, taken as it comes, and another key than the burst's.
        m_lastRepeats = false;
        if (stroke.down && !KeyText::isModifier(stroke.key))
            m_burst = {};
        return Verdict::passes;
    }
    // Each is judged, so that the times of the keys are kept, whether or not a menu takes it.
    const bool forMenu = heldForMenu(stroke);
    const Verdict verdict = KeyText::isModifier(stroke.key) ? modifier(stroke)
        : stroke.down                                       ? press(stroke)
                                                            : release(stroke);
    return forMenu ? Verdict::refused : verdict;
}

bool KeyBursts::shortcutActs()
{
    if (m_lastRepeats)
        return false;
    m_burst.acted = true;
    m_burst.shortcut = true;
    return true;
}

void KeyBursts::clicked()
{
    m_burst = {};
}

void KeyBursts::menuOpened()
{
    m_menuKeys = m_down;
}

bool KeyBursts::passesInBurst(const Stroke& stroke) const
{
    return !m_burst.acted && (!Press::isPressKey(stroke.key) || stroke.window == m_burst.window);
}

KeyBursts::Verdict KeyBursts::press(const Stroke& stroke)
{
    const int key = stroke.key;
    if (stroke.repeat) {
        // A key held since its press was refused stays refused; no repeat acts anywhere.
        if (m_refused.contains(key))
            return Verdict::refused;
        if (key != m_burst.key)
            return stroke.acts ? Verdict::refused : Verdict::passes;
        m_burst.pressedAt = stroke.at;
        return passesInBurst(stroke) && !stroke.acts ? Verdict::passes : Verdict::refused;
    }
    m_refused.remove(key);
    // Measured from the key's last press, however long it was held, and a bounce's time from its
    // release. A key not seen let go since its last press may be held: its release, or a repeat's, may
    // have gone to a window that a question or chooser the press opened blocks, where no key reaches the
    // program. It is the hold's for as long as a desktop waits before it repeats a key, and no longer,
    // so that a press after a release never seen is a press again.
    const int gap = m_burst.down ? std::max(kHeldMs, pace(key)) : pace(key);
    const bool bounced = !m_burst.down && m_burst.letGoAt != 0 && within(m_burst.letGoAt, stroke.at, bounceGap());
    if (key != m_burst.key || stroke.modifiers != m_burst.modifiers
        || !(within(m_burst.pressedAt, stroke.at, gap) || bounced)) {
        m_burst = { key, stroke.modifiers, stroke.at, 0, true, stroke.acts, false, stroke.window };
        return Verdict::passes;
    }
    const bool seemedHeld = !bounced && !within(m_burst.pressedAt, stroke.at, pace(key));
    m_burst.down = true;
    // Let go and pressed again at once: a repeat of a key held, which the window system did not mark.
    const bool held = m_burst.letGoAt == stroke.at;
    m_burst.pressedAt = stroke.at;
    if (passesInBurst(stroke)) {
        m_burst.acted = stroke.acts;
        return Verdict::passes;
    }
    m_refused.insert(key);
    if (held || !(Press::isPressKey(key) || m_burst.shortcut))
        return Verdict::refused;
    m_seemedHeld = seemedHeld;
    return stroke.window == m_burst.window ? Verdict::again : Verdict::shownSince;
}

KeyBursts::Verdict KeyBursts::release(const Stroke& stroke)
{
    const int key = stroke.key;
    if (key == m_burst.key && !stroke.repeat) {
        m_burst.letGoAt = stroke.at;
        m_burst.down = false;
    }
    // The release of a press refused, and of the repeats of a key that acted. A key held since a
    // press that passed is let go where it was pressed (a button held with Space is pressed as it is
    // let go).
    if (m_refused.contains(key)) {
        if (!stroke.repeat)
            m_refused.remove(key);
        return Verdict::refused;
    }
    return stroke.repeat && key == m_burst.key && m_burst.acted ? Verdict::refused : Verdict::passes;
}

KeyBursts::Verdict KeyBursts::modifier(const Stroke& stroke)
{
    const int key = stroke.key;
    const bool bounce = key == m_modifier && within(m_modifierAt, stroke.at, bounceGap());
    if (!stroke.down) {
        if (!stroke.repeat) {
            m_modifier = key;
            m_modifierAt = stroke.at;
        }
        return !m_refused.remove(key) && !stroke.repeat ? Verdict::passes : Verdict::refused;
    }
    if (stroke.repeat)
        return Verdict::refused;
    m_modifier = key;
    m_modifierAt = stroke.at;
    if (!bounce)
        return Verdict::passes;
    m_refused.insert(key);
    return Verdict::refused;
}

bool KeyBursts::heldForMenu(const Stroke& stroke)
{
    const int key = stroke.key;
    if (!stroke.repeat) {
        if (stroke.down)
            m_down.insert(key);
        else
            m_down.remove(key);
    }
    // A key pressed afresh is judged as any other (a bounce of it included).
    if (!m_menuKeys.contains(key) || (stroke.down && !stroke.repeat))
        return false;
    if (!stroke.menuOpen) {
        m_menuKeys.clear();
        return false;
    }
    if (!stroke.down && !stroke.repeat)
        m_menuKeys.remove(key);
    return true;
}
