#pragma once

// What the person hears, counted as a screen reader hears it: the announcements the program sends on
// the accessibility bus between one thing the person does and the next. A press stopped for a box
// that refuses its text says why once, at once: never, or again once the keys pause, is a fault.
// Leaving such a box says which value it kept once the keys pause, once. Words said once the keys
// pause are owed only after the person has waited for them, as a person who listens does.

#include "WaysInAtRandom.h"

#include "Accessibility/Accessible.h"

namespace {

namespace WaysIn {

// Long enough for words said once the keys pause to have come, on a busy machine too.
constexpr int kListenMs = 1500;

void WaysInAtRandom::expectSaid(const QStringList& words, const Heard::Match match, bool atOnce, const QString& box,
    const QString& what, qint64 from, int most)
{
    if (!m_noReader.isEmpty())
        return;
    m_heard.append({ words, match, atOnce, from, -1, box, what, most });
}

// Whether the words stand in what was said as words of their own: «Kept 1» is not in «Kept 15 Jul».
bool saidWithin(const QString& said, const QString& words)
{
    const auto joins = [](const QString& text, qsizetype at) {
        return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber();
    };
    for (qsizetype at = said.indexOf(words); at >= 0; at = said.indexOf(words, at + 1)) {
        const bool startsAlone = words.isEmpty() || !joins(words, 0) || !joins(said, at - 1);
        const bool endsAlone = words.isEmpty() || !joins(words, words.size() - 1) || !joins(said, at + words.size());
        if (startsAlone && endsAlone)
            return true;
    }
    return false;
}

// Whether the words said are among those awaited.
bool matches(const WaysInAtRandom::Heard& heard, const QString& said)
{
    for (const QString& words : heard.words) {
        if (heard.match == WaysInAtRandom::Heard::Match::whole ? said == words : saidWithin(said, words))
            return true;
    }
    return false;
}

qsizetype WaysInAtRandom::timesSaid(const Heard& heard) const
{
    // Words awaited of a box are not those another box says: two boxes left holding texts they
    // refuse may each keep ₹0.00, one's words late on a busy machine. A press's words are said at
    // once, or by the box the keyboard went to; another box says its own once the keys pause.
    QSet<QString> others;
    const QString own = heard.box.isEmpty() ? heard.keyboardIn : heard.box;
    if (!own.isEmpty()) {
        for (const Box& box : m_boxes) {
            if (box.key == own)
                continue;
            for (QWidget* widget : { box.edit.data(), box.field.data() }) {
                if (widget)
                    others.insert(ScreenReader::pathOf(widget));
            }
        }
    }
    qsizetype times = 0;
    for (const WaysInEar::Said& said : m_reader.ear().said()) {
        const bool anothers = others.contains(said.from) && (!heard.box.isEmpty() || !said.atOnce);
        if (said.at >= heard.from && (heard.until < 0 || said.at <= heard.until) && !anothers
            && matches(heard, said.words))
            ++times;
    }
    return times;
}

// Ends what is awaited of the box (all of the press's, for none) from now on, and judges it.
void WaysInAtRandom::touched(const QString& box)
{
    if (std::none_of(m_heard.begin(), m_heard.end(), [&box](const Heard& h) { return h.until < 0 && h.box == box; }))
        return;
    m_reader.sync();
    const qint64 now = m_reader.ear().now();
    for (Heard& heard : m_heard) {
        if (heard.until < 0 && heard.box == box)
            heard.until = now;
    }
    judgeHeard();
}

void WaysInAtRandom::judgeHeard()
{
    for (qsizetype i = m_heard.size() - 1; i >= 0; --i) {
        const Heard& heard = m_heard.at(i);
        if (heard.until < 0)
            continue;
        const qsizetype times = timesSaid(heard);
        // A box gone from the screen (its sheet closed) says nothing more.
        const int box = heard.box.isEmpty() ? -1 : indexOf(heard.box);
        const bool gone
            = !heard.box.isEmpty() && (box < 0 || !m_boxes.at(box).field || !m_boxes.at(box).field->isVisible());
        const QString words = u"\u201C"_s + heard.words.join(u"\u201D or \u201C"_s) + u"\u201D"_s;
        if (times > heard.most)
            fail(heard.what + u": a screen reader heard "_s + words + u" "_s + QString::number(times)
                + u" times where it is said once"_s);
        else if (times == 0 && !gone && (heard.atOnce || heard.until - heard.from >= kListenMs))
            fail(heard.what + u": a screen reader never heard "_s
                + (heard.words == QStringList { QString() } ? u"anything"_s : words));
        m_heard.removeAt(i);
    }
}

// The person listens for what is still owed them, as long as words said once the keys pause take
// (no longer once they came), or gives up listening; what they heard is judged either way.
void WaysInAtRandom::listen(bool waits)
{
    if (m_heard.isEmpty())
        return;
    const auto owed = [this] {
        m_reader.sync();
        for (const Heard& heard : std::as_const(m_heard)) {
            if (heard.until < 0 && timesSaid(heard) == 0)
                return true;
        }
        return false;
    };
    if (waits && owed()) {
        qint64 last = 0;
        for (const Heard& heard : std::as_const(m_heard))
            last = std::max(last, heard.from);
        // At least the time words said once the keys pause take, and for as long as the program
        // still has such words to say, however slowly a busy machine turns its clock.
        (void)QTest::qWaitFor(
            [&] { return !owed() || (m_reader.ear().now() >= last + kListenMs && !Accessible::saysLater()); },
            kPatientMs);
    }
    m_reader.sync();
    const qint64 now = m_reader.ear().now();
    for (Heard& heard : m_heard) {
        if (heard.until < 0)
            heard.until = now;
        // Words still on their way when the person stopped listening are not owed yet.
        if (!waits && !heard.atOnce && (heard.until - heard.from < kListenMs || Accessible::saysLater())
            && timesSaid(heard) == 0)
            heard.until = heard.from;
    }
    judgeHeard();
}

} // namespace WaysIn

} // namespace
