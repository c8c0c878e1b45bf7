#pragma once

// The person's side of a sequence: what each box stands for as they put text in it and leave it,
// and what they hear and see of it, checked as a screen reader meets it (through the bus) and as
// the eye does (the note under the box).

#include "WaysInAtRandom.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

namespace WaysIn {

// What the books keep for a text the box accepts: a code as typed or in the clean form of a tax
// number (upper case, letters and digits only).
QStringList keptFor(const Box& box, const QString& value)
{
    if (box.kind == Kind::code && cleaned(value) != value)
        return { value, cleaned(value) };
    return { value };
}

// Keys that end in the beginning of the quantity's own unit («5 k» of «5 km»): a number still on its
// way, which the field shows no refusal for until the keys stop short of it.
bool unitBegun(const Traits& traits, const QString& text)
{
    if (traits.kind != Kind::quantity || traits.unit.isEmpty())
        return false;
    qsizetype letters = 0;
    while (letters < text.size() && text.at(text.size() - 1 - letters).isLetter())
        ++letters;
    if (letters > 0 && letters < traits.unit.size() && traits.unit.startsWith(text.right(letters), Qt::CaseInsensitive))
        return true;
    // A unit of other characters than letters.
    for (qsizetype begun = 1; begun < traits.unit.size(); ++begun) {
        // The number before the unit begun is one the box reads.
        if (text.endsWith(QStringView(traits.unit).first(begun), Qt::CaseInsensitive)
            && !text.chopped(begun).trimmed().isEmpty() && meaning(traits, text.chopped(begun).trimmed()))
            return true;
    }
    return false;
}

// What changes what a text means in the box as the person sees it: a quantity of a line is counted
// in the unit that line's Unit box stands for (as the person left it or is typing it), a distance in
// the business's unit.
Traits WaysInAtRandom::traitsNow(const Box& box)
{
    Traits traits = traitsOf(box);
    if (box.kind != Kind::quantity)
        return traits;
    static const QRegularExpression lineQuantity(u"^QuantityField lineQuantity #([0-9]+)$"_s);
    const QRegularExpressionMatch line = lineQuantity.match(box.key);
    if (!line.hasMatch()) {
        traits.unit = lib().business.distanceUnit.trimmed();
        return traits;
    }
    const int unitBox = indexOf(u"ThemedLineEdit lineUnit #"_s + line.captured(1));
    if (unitBox >= 0) {
        traits.unit = standsFor(m_boxes.at(unitBox)).value_or(QString()).trimmed();
        return traits;
    }
    const std::optional<Document> draft = lib().document(m_record);
    const qsizetype at = line.captured(1).toLongLong();
    if (draft && at < draft->lines.size())
        traits.unit = draft->lines.at(at).unit.trimmed();
    return traits;
}

std::optional<QString> WaysInAtRandom::standsFor(const Box& box)
{
    const Expect& e = expect(box);
    if (!e.pending)
        return e.kept.value(0);
    return meaning(e.traits, *e.pending);
}

bool WaysInAtRandom::refuses(const Box& box)
{
    const Expect& e = expect(box);
    return e.pending && !meaning(e.traits, *e.pending);
}

// Keys a number is still being typed with, which more keys make one of: a group of thousands
// begun («2,» or «2,50» of «2,500»), a decimal point with nothing after it yet, the unit begun.
bool numberBegun(const Traits& traits, const QString& text)
{
    static const QRegularExpression begun(u"([0-9],[0-9]{0,2}|[0-9]\\.)$"_s);
    const bool number = traits.kind == Kind::money || traits.kind == Kind::quantity || traits.kind == Kind::rate;
    return number && (begun.match(text).hasMatch() || unitBegun(traits, text));
}

// Keys still on their way to a value: a date's before the typing ends, a number's still being typed,
// or none yet in a box just emptied. Such text is judged when a press comes or the box is left.
bool WaysInAtRandom::onItsWay(const Box& box)
{
    const Expect& e = expect(box);
    const QString kept = e.pending ? keptText(box.kind, *e.pending) : QString();
    return (box.kind == Kind::day && e.typingDate)
        || (e.pending && (numberBegun(e.traits, kept) || kept.trimmed().isEmpty()));
}

void WaysInAtRandom::putIn(const Box& box, const QString& text)
{
    touched(box.key);
    Expect& e = expect(box);
    e.pending = text;
    e.reason.clear();
}

// A new text begins over the whole of the old: the text it replaces, when the box accepted it, is
// what a refused text after it gives back (the number as it stood when the new edit began).
void WaysInAtRandom::replacing(const Box& box)
{
    touched(box.key);
    Expect& e = expect(box);
    // Keys still being typed into a date stand for no day until they end: a text put in their place
    // gives back the day the field held under them.
    if (e.pending && !(box.kind == Kind::day && e.typingDate)) {
        if (const std::optional<QString> now = meaning(e.traits, *e.pending))
            e.kept = keptFor(box, *now);
    }
}

// The person has left the box (or ended the keys typed into a date), by `way`: a text it accepts is
// kept, and is what the box holds from then on (a date's keys read together, a joiner that waited
// for a letter gone); a refused one gives way to what was kept, and the box says which.
void WaysInAtRandom::left(const Box& box, const QString& way)
{
    Expect& e = expect(box);
    if (e.pending) {
        if (const std::optional<QString> now = meaning(e.traits, *e.pending)) {
            e.kept = keptFor(box, *now);
            if (box.field && box.field->isVisible() && !e.kept.contains(heldBy(box))) {
                fail(box.name + u" holds \u00AB"_s + readable(heldBy(box)) + u"\u00BB, left by "_s + way
                    + u" after \u00AB"_s + readable(*e.pending) + u"\u00BB, which stands for \u00AB"_s + readable(*now)
                    + u"\u00BB"_s);
                e.kept = { heldBy(box) }; // told once: what follows goes on from what it holds
            }
        } else {
            checkKept(box, way, *e.pending);
        }
    } else if (e.kept.size() > 1 && box.field && e.kept.contains(heldBy(box))) {
        // Of the values the box may stand for (a text Escape left as it was, or not), the one it
        // holds as it is left.
        e.kept = { heldBy(box) };
    }
    e.pending.reset();
    e.typingDate = false;
    e.reason.clear();
    e.leftUnfollowed = false;
}

// A text put in a number or date box whole (dropped, pasted with the middle button, pasted into a
// date): one it accepts is its value at once; one it refuses leaves the value, and, unless it was a
// drop (which never lands), the box says which value it kept; a box that shows a text it refuses
// already goes on refusing it.
void WaysInAtRandom::tookWhole(const Box& box, const QString& text, const QString& way, bool refusedWhole)
{
    Expect& e = expect(box);
    const std::optional<QString> now = meaning(e.traits, text);
    // Keys typed into a date stay while a text it refuses is brought: the field holds its day until
    // they end, and its note says the day they make is kept (the field's while they make none).
    const bool keysStay = !now && box.kind == Kind::day && e.typingDate && e.pending;
    if (!keysStay)
        replacing(box);
    // A refusal the box shows already: keys still on their way show none yet, unless a press
    // stopped by them has had the box say why (an emptied number, a date's keys making no day).
    const bool refusingAlready = refuses(box) && (!onItsWay(box) || !e.reason.isEmpty());
    if (now) {
        if (refusedWhole)
            fail(box.name + u" refused \u00AB"_s + readable(text) + u"\u00BB brought in by "_s + way
                + u", which stands for "_s + *now);
        e.kept = keptFor(box, *now);
        e.pending.reset();
        e.typingDate = false;
        e.reason.clear();
        if (heldBy(box) != *now)
            fail(box.name + u" holds "_s + heldBy(box) + u" after \u00AB"_s + readable(text) + u"\u00BB came in by "_s
                + way + u", which stands for "_s + *now);
        else if (m_reader.invalid(heardAt(box)) == true)
            fail(box.name + u" took \u00AB"_s + readable(text) + u"\u00BB by "_s + way
                + u", and a screen reader meets an invalid entry"_s);
        return;
    }
    if (!refusedWhole)
        fail(box.name + u" took \u00AB"_s + readable(text) + u"\u00BB whole by "_s + way + u", a text it refuses"_s);
    if (!e.kept.contains(heldBy(box)))
        fail(box.name + u" holds "_s + heldBy(box) + u" after \u00AB"_s + readable(text) + u"\u00BB was refused by "_s
            + way + u", where it kept "_s + e.kept.value(0));
    if (refusingAlready) {
        checkRefusalHeard(box, way);
        return;
    }
    if (keysStay) {
        if (way == u"a drop"_s)
            return;
        const QStringList held = e.kept;
        if (const std::optional<QString> typed = meaning(e.traits, *e.pending))
            e.kept = keptFor(box, *typed);
        checkKept(box, way, text);
        e.kept = held;
        return;
    }
    if (way != u"a drop"_s)
        checkKept(box, way, text);
    // Keys on their way that the box no longer shows gave way to the value it says it kept.
    if (e.pending && shownIn(box) != keptText(box.kind, *e.pending)) {
        e.pending.reset();
        e.typingDate = false;
    }
}

// A text from the table for the box, with characters no one sees in it now and then where the box
// keeps one line.
QString WaysInAtRandom::pickText(const Box& box, bool unseenToo)
{
    const QList<Meant> texts = offered(traitsNow(box));
    QString text = textFor(texts.at(pick(int(texts.size()))), traitsNow(box));
    if (unseenToo && box.kind != Kind::day)
        text = withUnseen(text, m_rng, box.kind == Kind::lines);
    return text;
}

// While a box shows a text it refuses, a screen reader meets an invalid entry whose description is
// the reason, and the same words stand in a note under the box; a reason that must name something
// (the unit a quantity is counted in) names it.
void WaysInAtRandom::checkRefusalHeard(const Box& box, const QString& way)
{
    if (!refuses(box) || !box.edit || !box.field || !box.field->isVisible())
        return;
    Expect& e = expect(box);
    const QString shown = readable(*e.pending);
    const std::optional<bool> invalid = m_reader.invalid(heardAt(box));
    const QString said = m_reader.description(heardAt(box));
    if (invalid != true)
        fail(box.name + u" holds \u00AB"_s + shown + u"\u00BB after "_s + way
            + u", a text it refuses, and a screen reader does not meet it as an invalid entry"_s);
    if (said.isEmpty() || said == saidAs(box, e.kept.value(0))) {
        fail(box.name + u" holds \u00AB"_s + shown + u"\u00BB after "_s + way
            + u", a text it refuses, and a screen reader hears no reason (\u201C"_s + said + u"\u201D)"_s);
        return;
    }
    const QString note = noteUnder(box);
    if (note != said)
        fail(box.name + u" refuses \u00AB"_s + shown + u"\u00BB after "_s + way + u": a screen reader hears \u201C"_s
            + said + u"\u201D, the note under it says \u201C"_s + note + u"\u201D"_s);
    const QString named = namedIn(e.traits, *e.pending);
    if (!named.isEmpty() && !said.contains(named))
        fail(box.name + u" refuses \u00AB"_s + shown + u"\u00BB with \u201C"_s + said
            + u"\u201D, which does not name "_s + named);
    if (invalid == true)
        e.reason = said;
}

// Left holding a text it refused, the box says which value it kept, in the note under it, and is no
// longer an invalid entry.
void WaysInAtRandom::checkKept(const Box& box, const QString& way, const QString& refused)
{
    if (!box.field || !box.field->isVisible())
        return; // gone with its window: nothing to see
    Expect& e = expect(box);
    // Of the values the box may give back, the one it holds.
    if (e.kept.size() > 1 && e.kept.contains(heldBy(box)))
        e.kept = { heldBy(box) };
    const QString value = saidAs(box, e.kept.value(0));
    const QString note = noteUnder(box);
    const QString text = readable(refused);
    // A box scrolled out of its page's view has its note out of view with it: it is only heard.
    if (inView(box.field)) {
        if (!note.contains(u"Kept "_s + value))
            fail(box.name + u" was left by "_s + way + u" holding \u00AB"_s + text
                + u"\u00BB, a text it refuses, and the note under it says \u201C"_s + note
                + u"\u201D, not that it kept "_s + value);
        else if (!e.reason.isEmpty() && !note.startsWith(e.reason))
            fail(box.name + u" was left by "_s + way + u": its note \u201C"_s + note
                + u"\u201D drops the reason \u201C"_s + e.reason + u"\u201D"_s);
        const QString named = namedIn(e.traits, refused);
        if (!named.isEmpty() && !note.contains(named))
            fail(box.name + u" was left holding \u00AB"_s + text + u"\u00BB, and its note \u201C"_s + note
                + u"\u201D does not name "_s + named);
    }
    if (m_reader.invalid(heardAt(box)) == true)
        fail(box.name + u" was left by "_s + way + u" and a screen reader still meets an invalid entry"_s);
    // And a screen reader hears it, once.
    expectSaid({ u"Kept "_s + value }, Heard::Match::within, false, box.key,
        box.name + u" left by "_s + way + u" holding \u00AB"_s + text + u"\u00BB, which it refuses"_s,
        m_reader.ear().now());
}

// What the person typed, pasted or put is what the box shows while they are in it (a box of one
// line without the characters no one sees, its line breaks spaces).
void WaysInAtRandom::checkShows(const Box& box, const QString& way)
{
    const Expect& e = expect(box);
    if (!e.pending || box.kind == Kind::day || box.kind == Kind::code || !box.edit)
        return;
    const QString wanted = keptText(box.kind, *e.pending);
    // A joiner typed last into a box of text waits there for the next letter while the box has the
    // keyboard; it goes once the box is left.
    const bool waits = (box.kind == Kind::text || box.kind == Kind::lines) && !e.pending->isEmpty()
        && isJoiner(e.pending->back().unicode()) && box.edit->hasFocus() && shownIn(box) == wanted + e.pending->back();
    if (shownIn(box) != wanted && !waits)
        fail(box.name + u" shows \u00AB"_s + readable(shownIn(box)) + u"\u00BB after "_s + way + u" put \u00AB"_s
            + readable(*e.pending) + u"\u00BB there, which it keeps as \u00AB"_s + readable(wanted) + u"\u00BB"_s);
}

// How many of each character no one sees the texts of the books hold: those no box keeps, which
// spares a joiner that spells.
void countUnseen(const QJsonValue& value, QHash<char32_t, int>& found)
{
    if (value.isString()) {
        const QList<char32_t> text = codePoints(value.toString());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isUnseen(text.at(i)) && text.at(i) != u'\n' && !(isJoiner(text.at(i)) && spells(text, i)))
                ++found[text.at(i)];
        }
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            countUnseen(item, found);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            countUnseen(QJsonValue(it.key()), found);
            countUnseen(it.value(), found);
        }
    }
}

QHash<char32_t, int> unseenIn(const QByteArray& file)
{
    QHash<char32_t, int> found;
    countUnseen(QJsonDocument::fromJson(file).object(), found);
    return found;
}

// The books file, written as the program writes it after a change and read back: it holds none of
// the characters no one sees that the sequence brought in (those the books held already aside).
void WaysInAtRandom::checkBooksFile()
{
    advance(1000);
    QFile file(libraryFile());
    if (!file.open(QIODevice::ReadOnly)) {
        fail(u"the books file could not be read back"_s);
        return;
    }
    const QHash<char32_t, int> found = unseenIn(file.readAll());
    QStringList named;
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (it.value() > m_unseenBefore.value(it.key()))
            named.append(readable(fromCodePoints({ it.key() })));
    }
    if (named.isEmpty())
        return;
    named.sort();
    fail(u"the books file holds characters no one sees that the sequence brought in: "_s + named.join(u", "_s));
}

} // namespace WaysIn

} // namespace
