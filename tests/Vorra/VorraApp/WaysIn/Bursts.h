#pragma once

// A press key pressed again and again, or held, on a place's record button or in a box that presses
// it: one burst, which presses once, with its first press; and Return soon after a sheet came on the
// screen, one of the burst that opened the sheet where Return opened it, else a press of its own.

#include "Presses.h"

namespace {

namespace WaysIn {

// Whether Return where the keyboard is presses the sheet's record button: in a box of one line, or
// on the button itself, where the keyboard is taken as Tab takes it when it is in no box.
bool WaysInAtRandom::returnPresses()
{
    m_in = focusedBox();
    QAbstractButton* button = recordButton();
    if (!sheetOpen() || !button || (m_in >= 0 && m_boxes.at(m_in).kind == Kind::lines))
        return false;
    if (m_in < 0 && QApplication::focusWidget() != button) {
        QApplication::setActiveWindow(button->window());
        button->setFocus(Qt::TabFocusReason);
        Typist::settle();
    }
    return true;
}

// Where the keyboard is, in words: in a box, or on the sheet's record button.
QString WaysInAtRandom::whereKeysGo() const
{
    return m_in >= 0 ? u" in "_s + m_boxes.at(m_in).name : u" on the sheet's button"_s;
}

// The gaps after the first press of a burst of `presses`: a key that bounces (15 to 30 ms), or
// pressed again and again at a person's quickest pace (85 to 300 ms), by someone not sure it took.
QList<int> WaysInAtRandom::burstGaps(int presses, bool atPace)
{
    QList<int> gaps;
    for (int i = 1; i < presses; ++i)
        gaps.append(atPace ? 85 + pick(216) : 15 + pick(16));
    return gaps;
}

// In words: «4 times, 120, 96 and 230 ms apart».
QString timesApart(const QList<int>& gaps)
{
    QStringList apart;
    for (const int gap : gaps)
        apart.append(QString::number(gap));
    const QString last = apart.isEmpty() ? QString() : apart.takeLast();
    return QString::number(gaps.size() + 1) + u" times, "_s
        + (apart.isEmpty() ? last : apart.join(u", "_s) + u" and "_s + last) + u" ms apart"_s;
}

// Return, or the keypad's Enter, pressed again and again in a box: bouncing (3 to 6 times), or by
// someone not sure it took (2 to 6 times at a person's quickest pace). One burst, which presses
// once: the first is the press; the others press nothing, neither the button the keyboard goes back
// to as the sheet closes, nor the sheet opened again, nor the folder chooser shown after it began.
void WaysInAtRandom::returnBurst(bool atPace)
{
    if (!returnPresses())
        return;
    const bool enter = chance(30);
    const int presses = atPace ? (chance(50) ? 4 + pick(3) : 2 + pick(2)) : 3 + pick(4);
    const QList<int> gaps = burstGaps(presses, atPace);
    const QString how = (enter ? u"the keypad's Enter "_s : u"Return "_s) + timesApart(gaps) + whereKeysGo();
    step(how);
    press(
        how,
        [gaps, enter] {
            pressBurst(enter ? Qt::Key_Enter : Qt::Key_Return, gaps, enter ? Qt::KeypadModifier : Qt::NoModifier);
        },
        presses);
    if (!m_scope || !m_scope->isVisible()) {
        m_over = true;
        closeAll();
    }
}

// Return held down in a box until the desktop repeats it, every 33 ms from 500 ms on, the repeats
// sent each way the desktop sends them (Keys.h): one burst, which presses once.
void WaysInAtRandom::returnHeld()
{
    if (!returnPresses())
        return;
    const int held = 600 + pick(400);
    const Repeats repeats = Repeats(pick(3));
    const QString how = u"Return held "_s + QString::number(held) + u" ms"_s + whereKeysGo()
        + (repeats == Repeats::unmarked      ? u", its repeats not marked as such"_s
                : repeats == Repeats::marked ? u", its repeats marked"_s
                                             : u", its repeats presses alone, marked"_s);
    step(how);
    press(how, [held, repeats] { holdKey(Qt::Key_Return, held, repeats); });
    if (!m_scope || !m_scope->isVisible()) {
        m_over = true;
        closeAll();
    }
}

// Whether the place is a sheet opened by Return pressed on its button, whose burst a Return in the
// sheet soon after may still belong to.
bool WaysInAtRandom::openedByReturn() const
{
    return m_where.place.name.contains(u"opened by Return"_s);
}

// Return or the keypad's Enter 85 to 300 ms after the sheet came on the screen, by the keyboard's
// clock as the key is stamped. Where Return on its button opened the sheet, a Return so soon is that
// key again, one burst with it, which presses nothing in the sheet shown after it began. Anywhere
// else it is the person's first key in the sheet, and presses as any press does, however soon: what
// makes a key one of a burst is the key before it, never how long the sheet has been shown. The key
// goes out when the machine lets it, and is judged as it went.
void WaysInAtRandom::pressTooSoon()
{
    if (m_shownAt < 0 || !sheetOpen() || (focusedBox() >= 0 && m_boxes.at(focusedBox()).kind == Kind::lines))
        return;
    const int after = 85 + pick(216);
    const bool burst = openedByReturn();
    const bool enter = !burst && chance(30);
    const int key = enter ? Qt::Key_Enter : Qt::Key_Return;
    const Qt::KeyboardModifiers modifiers = enter ? Qt::KeypadModifier : Qt::NoModifier;
    const QString name = enter ? u"the keypad's Enter"_s : u"Return"_s;
    const qint64 waited = m_reader.ear().now() - m_shownAt;
    if (waited < after)
        QTest::qWait(int(after - waited));
    // Stamped `after` ms after the key that opened the sheet (else after the last key before it).
    Typist::keyboardClock() = std::max(Typist::keyboardClock(), m_keyBeforeShown);
    const qint64 sent = m_reader.ear().now() - m_shownAt;
    const QString said = name + u" "_s + QString::number(after) + u" ms after the sheet came on the screen"_s
        + (sent > after + 50 ? u" (it went out "_s + QString::number(sent) + u" ms after)"_s : QString());
    if (!burst) {
        step(said);
        press(said, [key, after, modifiers] { Typist::press(key, after, modifiers); });
        if (!m_scope || !m_scope->isVisible()) {
            m_over = true;
            closeAll();
        }
        return;
    }
    step(said + u", the key that opened it still"_s);
    const Library before = lib();
    m_mailsBefore = m_mails.size();
    m_foldersBefore = m_folders.size();
    Typist::press(key, after, modifiers);
    finishWork(model());
    const QString what = said + u", one burst with the Return that opened it,"_s;
    if (recordedSince(before)) {
        fail(what + u" recorded "_s + Census::changeOf(before, lib()).said());
        m_recorded = true; // told here, not again as a change no press made
    }
    if (!sheetOpen()) {
        fail(what + u" closed the sheet"_s);
        m_over = true;
        closeAll();
    }
}

// The keyboard taken to the record button, as Tab takes it, and Space pressed there: bouncing (3 to
// 6 times), again and again at a person's quickest pace, or held until it repeats. One burst, which
// presses once, as Space is let go.
void WaysInAtRandom::spaceOnRecord(bool held)
{
    leaveByTab(*this);
    QAbstractButton* button = recordButton();
    if (!button || !button->isEnabled())
        return;
    const QString name = button->text().remove(u'&');
    const bool atPace = chance(50);
    const int presses = atPace ? 2 + pick(5) : 3 + pick(4);
    const QList<int> gaps = burstGaps(presses, atPace);
    const QString how
        = u"Space on \u00AB"_s + name + (held ? u"\u00BB held 900 ms"_s : u"\u00BB "_s + timesApart(gaps));
    step(u"the keyboard on \u00AB"_s + name + u"\u00BB, "_s + how);
    QApplication::setActiveWindow(button->window());
    button->setFocus(Qt::TabFocusReason);
    Typist::settle();
    m_in = -1;
    const Repeats repeats = Repeats(pick(3));
    press(
        how,
        [held, repeats, gaps] {
            if (held)
                holdKey(Qt::Key_Space, 900, repeats);
            else
                pressBurst(Qt::Key_Space, gaps);
        },
        held ? 1 : presses);
    if (!m_scope || !m_scope->isVisible()) {
        m_over = true;
        closeAll();
    }
}

} // namespace WaysIn

} // namespace
