#pragma once

// Text put in a box through the accessibility bus, as a screen reader or a dictation program does,
// without the keyboard: all of it set at once, deleted and inserted as two calls (two edits), or the
// whole of it deleted or cut and nothing put in its place, which is an emptied box as keys empty it.
// Each is taken whole and kept, or refused with the invalid state and its reason, and the call that
// put it there answers which.

#include "Brought.h"

namespace {

namespace WaysIn {

// What a call of the bus that left `put` in the box did, judged as a paste is: a text the box keeps
// is its value at once and the call answers that it took it; one it refuses stays in the box as an
// invalid entry with its reason, the box keeping the value it had, and the call answers that it
// refused it.
void judgeBusEdit(
    WaysInAtRandom& t, const Box& box, const QString& put, const std::optional<bool>& answer, const QString& call)
{
    Expect& e = t.expect(box);
    const std::optional<QString> now = meaning(e.traits, put);
    if (!answer) {
        t.fail(call + u" on "_s + box.name + u" had no answer"_s);
        return;
    }
    if (*answer != now.has_value())
        t.fail(call + u" of \u00AB"_s + readable(put) + u"\u00BB on "_s + box.name + u" answered "_s
            + (*answer ? u"that it took it"_s : u"that it refused it"_s) + u", a text it "_s
            + (now ? u"keeps as "_s + readable(*now) : u"refuses"_s));
    if (now) {
        e.kept = keptFor(box, *now);
        e.pending.reset();
        e.reason.clear();
        if (!e.kept.contains(heldBy(box)))
            t.fail(box.name + u" holds \u00AB"_s + readable(heldBy(box)) + u"\u00BB after "_s + call + u" of \u00AB"_s
                + readable(put) + u"\u00BB, which stands for \u00AB"_s + readable(*now) + u"\u00BB"_s);
        return;
    }
    e.pending = put;
    if (!e.kept.contains(heldBy(box)))
        t.fail(box.name + u" holds "_s + heldBy(box) + u" after "_s + call + u" of \u00AB"_s + readable(put)
            + u"\u00BB, a text it refuses, where it kept "_s + e.kept.value(0));
    t.checkRefusalHeard(box, call);
}

void WaysInAtRandom::setThroughTheBus(int index)
{
    const Box box = m_boxes.at(index);
    if (!box.edit)
        return;
    const QString text = pickText(box, chance(25));
    const bool twoCalls = box.kind != Kind::day && chance(35);
    step((twoCalls ? u"a screen reader deletes the text of "_s + box.name + u" and inserts \u00AB"_s
                   : u"a screen reader sets the text of "_s + box.name + u" to \u00AB"_s)
        + readable(text) + u"\u00BB"_s);
    QObject* object = heardAt(box);
    // A text the person put in the box and did not leave yet stood for its value on the way: a text
    // refused after it gives that value back.
    replacing(box);
    if (twoCalls) {
        // A deletion and the insertion after it are two edits, each read as keys bringing it whole
        // read it: the box emptied stands for what an emptied box stands for.
        const int length = int(m_reader.text(object).size());
        judgeBusEdit(*this, box, QString(), m_reader.deleteText(object, 0, length), u"DeleteText"_s);
        Typist::settle();
        replacing(box);
        judgeBusEdit(*this, box, text, m_reader.insertText(object, 0, text), u"InsertText"_s);
    } else {
        judgeBusEdit(*this, box, text, m_reader.setText(object, text), u"SetTextContents"_s);
    }
    Typist::settle();
}

// The whole of the box's text deleted or cut through the bus, and nothing put in its place: the box
// stands for what an emptied box stands for, as when keys empty it.
void WaysInAtRandom::emptyThroughTheBus(int index)
{
    const Box box = m_boxes.at(index);
    if (!box.edit || box.kind == Kind::day)
        return;
    const bool cut = chance(40);
    const QString call = cut ? u"CutText"_s : u"DeleteText"_s;
    step(u"a screen reader "_s + (cut ? u"cuts"_s : u"deletes"_s) + u" the whole text of "_s + box.name);
    QObject* object = heardAt(box);
    replacing(box);
    const int length = int(m_reader.text(object).size());
    judgeBusEdit(*this, box, QString(),
        cut ? m_reader.cutText(object, 0, length) : m_reader.deleteText(object, 0, length), call);
    Typist::settle();
}

} // namespace WaysIn

} // namespace
