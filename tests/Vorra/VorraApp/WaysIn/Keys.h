#pragma once

// The ways in by the keyboard: keys typed one at a time at a person's pace (what no key types
// committed as an input method commits it, or brought by a key of its own; among a date's keys, now
// and then one that brings no text, or a character composed and committed by an input method), a
// key held until the
// desktop repeats it, a box emptied, Return and Tab, the key that opens a box's menu, and a click
// beside the box. (Escape is in Escape.h, keys several in a row as one burst in KeyRuns.h.)

#include "KeyRuns.h"
#include "Person.h"

#include <QInputMethodEvent>
#include <QMenu>
#include <QTextCharFormat>
#include <QTimer>

#include <iterator>
#include <utility>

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
    // A click anywhere ends what keys or a screen reader put into a date, a click into the field
    // itself too: the text is left as leaving the field leaves it.
    if (box.kind == Kind::day && (expect(box).pending || expect(box).typingDate))
        left(box, u"a click into it"_s);
}

// What an input method sends where the keyboard's focus object is (in a date field, its box): the
// text, committed; `composed` first, a character at a time, as it is composed (as an input method's
// entry of a character by its code point composes «u35» for «5»), then an empty event.
void commitByInputMethod(const QString& text, const QString& composed = {})
{
    const auto send = [](QInputMethodEvent& event) {
        if (QObject* to = QGuiApplication::focusObject())
            QApplication::sendEvent(to, &event);
    };
    for (qsizetype length = 1; length <= composed.size(); ++length) {
        QInputMethodEvent composing(composed.left(length),
            { { QInputMethodEvent::TextFormat, 0, int(length), QTextCharFormat() },
                { QInputMethodEvent::Cursor, int(length), 1, QVariant() } });
        send(composing);
        Typist::settle();
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    send(commit);
    if (!composed.isEmpty()) {
        QInputMethodEvent done;
        send(done);
    }
}

// The keys that bring no text and neither move nor commit, as the desktop hands them on: none
// changes what a box holds, and none ends a date's typing.
struct NoTextKey {
    int key;
    const char16_t* name;
};
constexpr NoTextKey kNoTextKeys[] = {
    { Qt::Key_VolumeUp, u"Volume Up" },
    { Qt::Key_VolumeMute, u"Mute" },
    { Qt::Key_Katakana, u"Katakana" },
    { Qt::Key_Insert, u"Insert" },
    { Qt::Key_Pause, u"Pause" },
    { Qt::Key_ScrollLock, u"Scroll Lock" },
};

// Keys one at a time, each 40 to 700 ms after the one before by the keyboard's clock, the event loop
// turning between them; now and then a real pause, in which the program's timers run as they do
// between a person's keys. A character no one sees that no key types comes by a key of its own
// `ownKey` times in a hundred, else as an input method commits it. Each key after the first comes an
// odd way `odd` times in a hundred, said with the step: after a key that brings no text, or, a
// character of plain ASCII, composed by its code point and committed by an input method.
void WaysInAtRandom::typeKeys(const QString& text, int ownKey, int odd)
{
    bool first = true;
    for (const char32_t c : codePoints(text)) {
        const QString typed = fromCodePoints({ c });
        const bool oddly = !std::exchange(first, false) && chance(odd);
        const bool composed = oddly && c >= 0x20 && c < 0x7F && chance(50);
        if (oddly && !composed) {
            const NoTextKey& noText = kNoTextKeys[pick(int(std::size(kNoTextKeys)))];
            alsoSaid(u", "_s + QString::fromUtf16(noText.name) + u" before \u00AB"_s + readable(typed) + u"\u00BB"_s);
            const quint64 at = Typist::keyboardClock() += quint64(40 + pick(660));
            sendTyped(QEvent::KeyPress, noText.key, QString(), at);
            Typist::settle();
            sendTyped(QEvent::KeyRelease, noText.key, QString(), at + 8);
        }
        const quint64 at = Typist::keyboardClock() += quint64(40 + pick(660));
        int key = c < 0x80 ? keyFor(QChar(c)) : Qt::Key_unknown;
        // A key of its own brings a character no one sees now and then, as a Persian keyboard's
        // Shift+Space brings a non-joiner: the key is the character itself.
        if (key == Qt::Key_unknown && c >= 0x80 && isUnseen(c) && chance(ownKey))
            key = int(c);
        if (composed) {
            alsoSaid(u", \u00AB"_s + typed + u"\u00BB composed and committed by an input method"_s);
            commitByInputMethod(typed, u"u"_s + QString::number(uint(c), 16));
        } else if (key == Qt::Key_unknown) {
            // What no key types, an input method (or a compose key) commits into the box.
            commitByInputMethod(typed);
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
    // Among the keys of a date, often one that brings nothing anyone sees, which ends nothing.
    if (box.kind == Kind::day && chance(40))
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
    // A date's keys that bring nothing anyone sees come mostly as keys of their own, which the field
    // hears as keys; and among a date's keys, now and then one that brings no text, or a character an
    // input method commits, neither of which ends its typing.
    const int ownKey = box.kind == Kind::day ? 85 : 50;
    const int odd = box.kind == Kind::day ? 12 : 0;
    typeKeys(first, ownKey, odd);
    if (away) {
        otherWindowTakesTheKeyboard();
        if (focusedBox() != index)
            fail(box.name + u" lost the keyboard to another window for good"_s);
        typeKeys(rest, ownKey, odd);
    }
    if (arrive) {
        filesArrive(index);
        if (m_over)
            return;
        typeKeys(rest, ownKey, odd);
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

// Keys of a text ending in a joiner, which waits in the box for a letter that does not come, then
// Return: Return commits what the box shows, as leaving it does, and the joiner goes.
void WaysInAtRandom::joinerThenReturn(int index)
{
    QList<Meant> plain;
    for (const Meant& meant : offered(traitsNow(m_boxes.at(index)))) {
        if (std::all_of(meant.text.begin(), meant.text.end(), [](QChar c) { return c.unicode() < 0x80; }))
            plain.append(meant);
    }
    if (plain.isEmpty())
        return;
    typeInto(index, plain.at(pick(int(plain.size()))).text + QChar(chance(50) ? kJoiner : kNonJoiner));
    if (!m_over && focusedBox() == index)
        pressReturn();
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
