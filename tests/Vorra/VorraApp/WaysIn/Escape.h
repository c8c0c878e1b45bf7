#pragma once

// Escape where the keyboard is, and the edit a person begins in a box as the keyboard comes into it:
// in a sheet Escape closes it; in a number box of an editor it puts back what the box had when the
// keyboard came into it; in a date it calls off the keys typed or a text it refuses.

#include "Keys.h"

namespace {

namespace WaysIn {

// Escape: in a sheet, it closes the sheet without acting. In a number or a date box of an editor
// holding text it refuses (or keys typed into a date), it calls the text off: the value the box kept
// comes back, and a screen reader hears which.
void WaysInAtRandom::pressEscape()
{
    if (!keyboardIn(*this))
        return;
    const Box box = m_boxes.at(m_in);
    if (sheetOpen() && box.kind == Kind::day && expect(box).typingDate)
        return; // Escape over keys typed into a date in a sheet: nothing says whether it puts the day back or closes
    step(u"Escape in "_s + box.name);
    if (sheetOpen()) {
        // One whose boxes edit the books in place (the rates) keeps what they hold as it closes, as
        // leaving them does.
        const bool inPlace = m_where.records == Records::inPlace;
        const Library before = lib();
        Typist::key(QApplication::focusWidget(), Qt::Key_Escape);
        finish();
        if (inPlace)
            left(box, u"Escape"_s);
        if (sheetShown())
            fail(u"Escape in "_s + box.name + u" left the sheet open"_s);
        if (!inPlace && !(lib() == before))
            fail(u"Escape in "_s + box.name + u" changed the books: "_s + Census::changeOf(before, lib()).said());
        m_over = true;
        return;
    }
    Expect& e = expect(box);
    const bool figure = box.kind == Kind::money || box.kind == Kind::quantity || box.kind == Kind::rate;
    if (figure && e.editing) {
        escapeToEntering(box);
        return;
    }
    const bool callsOff = box.kind == Kind::day && (e.typingDate || refuses(box));
    const QString put = e.pending.value_or(QString());
    const qint64 from = m_reader.ear().now();
    Typist::key(QApplication::focusWidget(), Qt::Key_Escape);
    if (!callsOff) {
        // Over a text the box keeps, or a box of text, nothing says what Escape means: the box stands
        // for the text or for what it kept, whichever it shows when it is left.
        if (e.pending) {
            if (const std::optional<QString> now = meaning(e.traits, *e.pending)) {
                for (const QString& value : keptFor(box, *now)) {
                    if (!e.kept.contains(value))
                        e.kept.append(value);
                }
            }
            e.pending.reset();
        }
        if (focusedBox() != m_in) {
            left(box, u"Escape"_s);
            m_in = focusedBox();
        }
        return;
    }
    touched(box.key);
    e.pending.reset();
    e.typingDate = false;
    e.reason.clear();
    const QString what = u"Escape in "_s + box.name + u" holding \u00AB"_s + readable(put) + u"\u00BB"_s;
    if (!e.kept.contains(heldBy(box)))
        fail(what + u" left it holding "_s + heldBy(box) + u", where it kept "_s + e.kept.value(0));
    if (m_reader.invalid(heardAt(box)) == true)
        fail(what + u": a screen reader still meets an invalid entry"_s);
    expectSaid({ saidAs(box, e.kept.value(0)) }, Heard::Match::within, false, box.key,
        what + u", which puts back the "_s + (box.kind == Kind::day ? u"day"_s : u"value"_s) + u" it kept,"_s, from);
    m_in = focusedBox();
}

// Escape in a number box of an editor: whatever came into it since the person came into it (keys,
// a paste, a drop, a screen reader's edit), the value it had then comes back, and a screen reader
// hears which. Where its text is still the one it showed then, Escape is no edit of the box's.
void WaysInAtRandom::escapeToEntering(const Box& box)
{
    Expect& e = expect(box);
    const bool changed = shownIn(box) != e.textOnEntering;
    const QString put = shownIn(box);
    const qint64 from = m_reader.ear().now();
    Typist::key(QApplication::focusWidget(), Qt::Key_Escape);
    touched(box.key);
    e.pending.reset();
    e.reason.clear();
    if (changed) {
        const QString what = u"Escape in "_s + box.name + u" showing \u00AB"_s + readable(put) + u"\u00BB"_s;
        if (!e.onEntering.contains(heldBy(box)))
            fail(what + u" left it holding "_s + heldBy(box) + u", where it had "_s + e.onEntering.value(0)
                + u" when the person came into it"_s);
        if (m_reader.invalid(heardAt(box)) == true)
            fail(what + u": a screen reader still meets an invalid entry"_s);
        expectSaid({ u"Kept "_s + saidAs(box, e.onEntering.value(0)) }, Heard::Match::within, false, box.key,
            what + u", which puts back the value it had when the person came into it,"_s, from);
        e.kept = e.onEntering;
    }
    if (focusedBox() != m_in) {
        left(box, u"Escape"_s);
        m_in = focusedBox();
    }
}

// The keyboard moved from `old` to `now`: a box it came into from another control of its window
// begins an edit, from what the box stands for and shows then; one it left for another control of
// its window ends the edit. (The keyboard going to another window or a menu and coming back is no
// leaving.)
void WaysInAtRandom::focusMoved(QWidget* old, QWidget* now)
{
    const auto boxOf = [this](const QWidget* widget) {
        for (int i = 0; widget && i < m_boxes.size(); ++i) {
            const Box& b = m_boxes.at(i);
            if (b.edit && (widget == b.edit || widget == b.field || (b.field && b.field->isAncestorOf(widget))))
                return i;
        }
        return -1;
    };
    const int from = boxOf(old);
    const int to = boxOf(now);
    if (from >= 0 && from != to && now && now->window() == old->window()) {
        Expect& e = m_expect[m_boxes.at(from).key];
        e.editing = false;
        e.leftUnfollowed = true;
    }
    if (to >= 0)
        m_expect[m_boxes.at(to).key].leftUnfollowed = false;
    if (to >= 0 && to != from)
        enteredBox(m_boxes.at(to));
}

// A box the keyboard left for another control of its window, and has not come back to, was left,
// whichever way the keyboard went: what it holds is judged as leaving it is.
void WaysInAtRandom::leftMeanwhile()
{
    const int now = focusedBox();
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box box = m_boxes.at(i);
        const auto e = m_expect.find(box.key);
        if (i == now || e == m_expect.end() || !e->leftUnfollowed)
            continue;
        e->leftUnfollowed = false;
        if (e->pending || e->typingDate)
            left(box, u"the keyboard going to "_s + Census::spoken(QApplication::focusWidget()));
        if (m_in == i)
            m_in = now;
    }
}

void WaysInAtRandom::enteredBox(const Box& box)
{
    Expect& e = m_expect[box.key];
    if (e.editing)
        return;
    e.editing = true;
    const std::optional<QString> pending = e.pending ? meaning(traitsOf(box), *e.pending) : std::nullopt;
    e.onEntering = pending ? keptFor(box, *pending) : e.kept;
    e.textOnEntering = shownIn(box);
}

} // namespace WaysIn

} // namespace
