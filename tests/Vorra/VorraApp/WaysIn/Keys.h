#pragma once

// The ways in by the keyboard: keys typed one at a time at a person's pace (what no key types
// committed as an input method commits it), a key held until the desktop repeats it, a box emptied,
// Return, Tab and Escape, the key that opens a box's menu, and a click beside the box.

#include "Person.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace {

namespace WaysIn {

// The key that types the character on a keyboard; one no key types (made by a compose key or an
// input method) comes with no key of its own.
int keyFor(QChar c)
{
    if (c.isDigit() && c.unicode() < 128)
        return Qt::Key_0 + c.digitValue();
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
        return c.toUpper().unicode(); // Qt's keys for the printable ASCII are their upper-case codes
    return Qt::Key_unknown;
}

// Sends the key with its text where the keyboard is, stamped by the keyboard's clock, as the window
// system sends it: tried as a shortcut first.
void sendTyped(QEvent::Type type, int key, const QString& text, quint64 at, bool repeat = false)
{
    QWidget* target = Typist::keysGoTo();
    if (!target)
        return;
    if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(target, at, key, Qt::NoModifier, text, repeat))
        return;
    QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
    event.setTimestamp(at);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

// A person's own press after a pause, by the keyboard's clock: the same key pressed again that much
// later, or after another key, is a press of its own, never one of a burst (whose presses come at a
// person's quickest pace, 85 to 300 ms apart, or faster as a key bounces).
constexpr int kFreshMs = 1200;

// How long a person who reads a sheet before answering it takes to.
constexpr int kReadsMs = 600;

// Keys as the window system delivers them: each stamped by the keyboard's clock and sent as much
// later than the first by the program's clock as its stamp says, to wherever the keyboard is as it
// comes, from inside whatever loop the program runs by then (a folder chooser's, opened by the
// first). A key that comes while no window of the program has the keyboard (one closed by the key
// before hands it on) waits for one, as keys on a busy machine reach the program only then.
class KeyRun {
public:
    // The keys go out `pace` times as fast by the program's clock as their stamps say (a long hold's
    // repeats come closer together), their stamps as the keyboard's clock has them.
    explicit KeyRun(int pace = 1)
        : m_pace(pace)
    {
    }

    void add(
        QEvent::Type type, int key, quint64 at, bool repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_keys.append({ type, key, at, repeat, modifiers });
    }

    // A press and its release, `after` ms after the key before by the keyboard's clock.
    void press(int key, int after, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const quint64 at = Typist::keyboardClock() += quint64(after);
        add(QEvent::KeyPress, key, at, false, modifiers);
        add(QEvent::KeyRelease, key, at + quint64(std::min(8, after / 2)), false, modifiers);
    }

    // Whether keys are being sent now: the person is still pressing.
    static bool playing() { return playingNow(); }

    // Sends them all, and returns once every one has gone and the loop has turned after it. Each is
    // sent from a timer of its own, the next one's set going first: a key that opens a window with
    // a loop of its own (the folder chooser) does not keep the keys after it from coming into it.
    void play()
    {
        if (m_keys.isEmpty())
            return;
        playingNow() = true;
        QObject context;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer waiting;
        qsizetype next = 0;
        std::function<void()> step;
        const auto due
            = [&](qsizetype i) { return int(qint64(m_keys.at(i).at - m_keys.first().at) / m_pace - clock.elapsed()); };
        step = [&] {
            const bool keyboardThere = QApplication::focusWidget() || QApplication::activePopupWidget();
            if (!keyboardThere && (!waiting.isValid() || waiting.elapsed() < 2000)) {
                if (!waiting.isValid())
                    waiting.start();
                QTimer::singleShot(2, &context, step);
                return;
            }
            waiting.invalidate();
            const Key k = m_keys.at(next++);
            if (next < m_keys.size())
                QTimer::singleShot(std::max(0, due(next)), &context, step);
            else
                playingNow() = false; // the last may open a window that waits for the person
            Typist::sendKey(k.type, k.key, k.at, k.repeat, k.modifiers);
        };
        QTimer::singleShot(0, &context, step);
        (void)QTest::qWaitFor([&] { return next >= m_keys.size(); }, kPatientMs);
        playingNow() = false;
        Typist::keyboardClock() = std::max(Typist::keyboardClock(), m_keys.last().at);
        Typist::settle();
    }

private:
    static bool& playingNow()
    {
        static bool now = false;
        return now;
    }

    struct Key {
        QEvent::Type type;
        int key;
        quint64 at;
        bool repeat;
        Qt::KeyboardModifiers modifiers;
    };
    QList<Key> m_keys;
    int m_pace = 1;
};

// How the desktop repeats a held key: as the X server sends each repeat (a release and a press at
// one time, which Qt marks as a repeat), as a keyboard that tells its repeats sends them (a press
// alone, marked), or as a busy machine hands the X server's pair on, apart, so that Qt cannot tell
// it from a press of its own (unmarked).
enum class Repeats { marked, pressesMarked, unmarked };

// A key held down `heldMs` where the keyboard is, pressed afresh, as the desktop repeats it: a
// repeat every 33 ms from 500 ms on (by the keyboard's clock; they reach the program three times as
// fast, as they do once a busy machine catches up).
void holdKey(int key, int heldMs, Repeats repeats)
{
    KeyRun run(3);
    const quint64 at = Typist::keyboardClock() += kFreshMs;
    run.add(QEvent::KeyPress, key, at);
    const bool marked = repeats != Repeats::unmarked;
    for (int repeat = 500; repeat < heldMs; repeat += 33) {
        if (repeats != Repeats::pressesMarked)
            run.add(QEvent::KeyRelease, key, at + quint64(repeat), marked);
        run.add(QEvent::KeyPress, key, at + quint64(repeat), marked);
    }
    run.add(QEvent::KeyRelease, key, at + quint64(heldMs));
    run.play();
}

// The key pressed afresh and again, `gaps` ms apart after the first, as a burst: bouncing (20 ms
// apart), or pressed again and again by someone not sure it took.
void pressBurst(int key, const QList<int>& gaps, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    KeyRun run;
    run.press(key, kFreshMs, modifiers);
    for (const int gap : gaps)
        run.press(key, gap, modifiers);
    run.play();
}

// The person clicks into the box, leaving the one they were in.
void WaysInAtRandom::comeInto(int index, bool onTheDay)
{
    const Box box = m_boxes.at(index);
    const int was = m_in;
    clickIntoBox(box, onTheDay);
    if (was >= 0 && was != index)
        left(m_boxes.at(was), u"a click into "_s + box.name);
}

void WaysInAtRandom::clickIntoBox(const Box& box, bool onTheDay)
{
    QApplication::setActiveWindow(box.edit->window());
    Typist::settle();
    QWidget* surface = Typist::surface(box.edit);
    const QPoint at = onTheDay ? QPoint(4, surface->height() / 2) : QPoint(surface->width() - 3, surface->height() / 2);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    Typist::settle();
}

// Keys one at a time, each 40 to 700 ms after the one before by the keyboard's clock, the event loop
// turning between them; now and then a real pause, in which the program's timers run as they do
// between a person's keys.
void WaysInAtRandom::typeKeys(const QString& text)
{
    for (const char32_t c : codePoints(text)) {
        const QString typed = fromCodePoints({ c });
        const quint64 at = Typist::keyboardClock() += quint64(40 + pick(660));
        int key = c < 0x80 ? keyFor(QChar(c)) : Qt::Key_unknown;
        // A key of its own brings a character no one sees now and then, as a Persian keyboard's
        // Shift+Space brings a non-joiner: the key is the character itself.
        if (key == Qt::Key_unknown && c >= 0x80 && isUnseen(c) && chance(50))
            key = int(c);
        if (key == Qt::Key_unknown) {
            // What no key types, an input method (or a compose key) commits into the box.
            QInputMethodEvent commit;
            commit.setCommitString(typed);
            if (QWidget* to = Typist::keysGoTo())
                QApplication::sendEvent(to, &commit);
        } else {
            sendTyped(QEvent::KeyPress, key, typed, at);
            Typist::settle();
            sendTyped(QEvent::KeyRelease, key, typed, at + 8);
        }
        if (chance(8))
            QTest::qWait(20 + pick(150));
        Typist::settle();
    }
}

// Keys over the whole text, perhaps with another program's window taking the keyboard between two of
// them, or a file handed to the program by a second start of it; now and then a character no one sees
// among them, as a compose key or an input method types it.
void WaysInAtRandom::typeInto(int index, QString text, bool arrive)
{
    const Box box = m_boxes.at(index);
    if (!box.edit)
        return;
    if (text.isEmpty())
        text = pickText(box, chance(10));
    // Among the keys of a date, now and then one that brings nothing anyone sees.
    if (box.kind == Kind::day && chance(15))
        text = withUnseen(text, m_rng, true);
    const QList<char32_t> points = codePoints(text);
    arrive = arrive && points.size() > 1;
    const bool away = !arrive && points.size() > 1 && chance(20);
    const int split = away || arrive ? 1 + pick(int(points.size()) - 1) : int(points.size());
    const QString first = fromCodePoints(points.first(split));
    const QString rest = fromCodePoints(points.mid(split));
    QString said = u"keys \u00AB"_s + readable(first) + u"\u00BB"_s;
    if (away)
        said += u", another window takes the keyboard and gives it back, keys \u00AB"_s + readable(rest) + u"\u00BB"_s;
    if (arrive)
        said += u", a file handed over (below), keys \u00AB"_s + readable(rest) + u"\u00BB"_s;
    step(said + u" into "_s + box.name);
    if (box.kind == Kind::day && expect(box).typingDate) {
        // Keys typed into a date are one date: a new one begins once the last has been left.
        Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
        left(box, u"Tab"_s);
        m_in = focusedBox();
    }
    comeInto(index, box.kind == Kind::day);
    if (box.kind != Kind::day) {
        replacing(box);
        Typist::selectAll(box.edit);
    }
    m_in = index;
    putIn(box, text);
    expect(box).typingDate = box.kind == Kind::day;
    typeKeys(first);
    if (away) {
        otherWindowTakesTheKeyboard();
        if (focusedBox() != index)
            fail(box.name + u" lost the keyboard to another window for good"_s);
        typeKeys(rest);
    }
    if (arrive) {
        filesArrive(index);
        if (m_over)
            return;
        typeKeys(rest);
    }
    checkShows(box, u"the keys"_s);
    if (!onItsWay(box))
        checkRefusalHeard(box, u"the keys"_s);
}

// A key held in a box until the desktop repeats it, 33 ms apart from 500 ms on: a digit after a first
// one in a number box, a letter in a box of text. Each repeat types the key once more.
void WaysInAtRandom::holdKeyIn(int index)
{
    const Box box = m_boxes.at(index);
    if (!box.edit || box.kind == Kind::day || box.kind == Kind::lines)
        return;
    const bool number = box.kind == Kind::money || box.kind == Kind::quantity || box.kind == Kind::rate;
    const QChar first = number ? QChar(u'1' + pick(9)) : QChar(u'K');
    const QChar held = number ? QChar(u'0') : QChar(u'a');
    const int repeats = 1 + pick(4);
    step(u"key \u00AB"_s + first + u"\u00BB, then \u00AB"_s + held + u"\u00BB held until it repeats "_s
        + QString::number(repeats) + u" times, into "_s + box.name);
    comeInto(index);
    replacing(box);
    Typist::selectAll(box.edit);
    m_in = index;
    const QString text = QString(first) + QString(repeats + 1, held);
    putIn(box, text);
    typeKeys(QString(first));
    const int key = keyFor(held);
    const quint64 at = Typist::keyboardClock() += 300;
    sendTyped(QEvent::KeyPress, key, QString(held), at);
    Typist::settle();
    for (int r = 0; r < repeats; ++r) {
        const quint64 when = at + 500 + quint64(r) * 33;
        sendTyped(QEvent::KeyRelease, key, QString(held), when, true);
        sendTyped(QEvent::KeyPress, key, QString(held), when, true);
        Typist::settle();
    }
    Typist::keyboardClock() = at + 500 + quint64(repeats) * 33 + 20;
    sendTyped(QEvent::KeyRelease, key, QString(held), Typist::keyboardClock());
    Typist::settle();
    checkShows(box, u"the held key"_s);
    checkRefusalHeard(box, u"the held key"_s);
}

// All of the box's text selected and deleted, as a person empties a box: judged when a press comes
// or the box is left, as the person may go on to type a new number.
void WaysInAtRandom::emptyBox(int index)
{
    const Box box = m_boxes.at(index);
    if (!box.edit || box.kind == Kind::day)
        return;
    const bool backspace = chance(50);
    step(u"Ctrl+A and "_s + (backspace ? u"BackSpace"_s : u"Delete"_s) + u" in "_s + box.name);
    comeInto(index);
    replacing(box);
    m_in = index;
    Typist::selectAll(box.edit);
    Typist::key(QApplication::focusWidget(), backspace ? Qt::Key_Backspace : Qt::Key_Delete);
    putIn(box, QString());
    checkShows(box, u"emptying it"_s);
}

bool keyboardIn(WaysInAtRandom& t)
{
    return (t.m_in = t.focusedBox()) >= 0;
}

void WaysInAtRandom::pressReturn()
{
    if (!keyboardIn(*this) || m_boxes.at(m_in).kind == Kind::lines)
        return;
    const Box box = m_boxes.at(m_in);
    if (recordButton() && sheetOpen()) {
        step(u"Return in "_s + box.name);
        press(u"Return in "_s + box.name, [] { Typist::press(Qt::Key_Return, kFreshMs); });
        return;
    }
    step(u"Return in "_s + box.name);
    if (box.kind == Kind::day)
        expect(box).typingDate = false; // Return ends the keys typed into a date
    const bool refused = refuses(box);
    Typist::press(Qt::Key_Return, kFreshMs);
    if (refused)
        checkRefusalHeard(box, u"Return"_s);
    else
        left(box, u"Return"_s);
    if (focusedBox() != m_in && !refused)
        m_in = focusedBox();
}

void WaysInAtRandom::pressTab()
{
    if (!keyboardIn(*this))
        return;
    const Box box = m_boxes.at(m_in);
    step(u"Tab in "_s + box.name);
    Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
    left(box, u"Tab"_s);
    m_in = focusedBox();
}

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
        expectSaid({ saidAs(box, e.onEntering.value(0)) }, Heard::Match::within, false, box.key,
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
    if (from >= 0 && from != to && now && now->window() == old->window())
        m_expect[m_boxes.at(from).key].editing = false;
    if (to >= 0 && to != from)
        enteredBox(m_boxes.at(to));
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

// The key that opens the menu of the box the keyboard is in, Shift+F10 (as the Menu key does): the
// box's menu opens, and Escape closes it, the box as it was.
void WaysInAtRandom::contextMenuKey(int index)
{
    const Box box = m_boxes.at(index);
    if (!box.edit || box.kind == Kind::day)
        return;
    step(u"Shift+F10 in "_s + box.name + u", then Escape"_s);
    comeInto(index);
    m_in = index;
    const QString shownBefore = shownIn(box);
    bool opened = false;
    // The menu may run an event loop of its own: it is seen, and closed by Escape, from inside.
    QTimer inMenu;
    inMenu.setInterval(10);
    QObject::connect(&inMenu, &QTimer::timeout, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!qobject_cast<QMenu*>(popup) || !Typist::onScreen(popup))
            return;
        opened = true;
        inMenu.stop();
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    inMenu.start();
    Typist::press(Qt::Key_F10, 200, Qt::ShiftModifier);
    (void)QTest::qWaitFor([&] { return opened && !QApplication::activePopupWidget(); }, 800);
    inMenu.stop();
    Typist::closePopups();
    Typist::settle();
    if (!opened)
        fail(u"Shift+F10 in "_s + box.name + u" opened no menu"_s);
    if (shownIn(box) != shownBefore)
        fail(u"Shift+F10 and Escape in "_s + box.name + u" changed \u00AB"_s + readable(shownBefore)
            + u"\u00BB to \u00AB"_s + readable(shownIn(box)) + u"\u00BB"_s);
    if (focusedBox() != index) {
        fail(u"the menu of "_s + box.name
            + u", opened by Shift+F10 and closed by Escape, left the keyboard elsewhere"_s);
        left(box, u"its menu"_s);
        m_in = focusedBox();
    }
}

// A click on a spot of the place that takes no keyboard, such as a label: the keyboard stays where
// it is, and keys typed into a date end.
void WaysInAtRandom::clickElsewhere()
{
    QWidget* spot = nullptr;
    for (QLabel* label : m_scope->findChildren<QLabel*>()) {
        if (label->isVisible() && label->focusPolicy() == Qt::NoFocus && !label->text().contains(u"<a"_s)
            && label->width() > 20 && !label->openExternalLinks() && label->objectName() != u"refusalNote"_s
            && !(label->textInteractionFlags() & Qt::LinksAccessibleByMouse)) {
            spot = label;
            break;
        }
    }
    if (!spot)
        return;
    step(u"a click on \u00AB"_s + qobject_cast<QLabel*>(spot)->text().left(30) + u"\u00BB"_s);
    QApplication::setActiveWindow(spot->window());
    QTest::mouseClick(spot, Qt::LeftButton, {}, QPoint(4, spot->height() / 2));
    Typist::settle();
    const int now = focusedBox();
    if (m_in >= 0 && m_in < m_boxes.size()) {
        const Box box = m_boxes.at(m_in);
        if (box.kind == Kind::day || now != m_in)
            left(box, u"a click beside it"_s);
        else if (!onItsWay(box))
            checkRefusalHeard(box, u"a click beside the box"_s);
    }
    m_in = now;
}

} // namespace WaysIn

} // namespace
