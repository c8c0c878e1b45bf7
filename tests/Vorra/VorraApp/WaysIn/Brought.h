#pragma once

// The ways a text comes into a box whole: a paste (Ctrl+V or Shift+Insert) of plain text, of a
// clipboard that holds only HTML, of a date; the primary selection pasted with the middle button; a
// text dragged from another box and dropped; text set, inserted or deleted through the
// accessibility bus, as a screen reader or a dictation program does.

#include "Calendar.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QMimeData>

namespace {

namespace WaysIn {

// Whether `after` is `before` with `inserted` put in at one place.
bool insertedInto(const QString& before, const QString& inserted, const QString& after)
{
    if (after.size() != before.size() + inserted.size())
        return false;
    for (qsizetype at = 0; at <= before.size(); ++at) {
        if (after.mid(at, inserted.size()) == inserted && after.left(at) == before.left(at)
            && after.mid(at + inserted.size()) == before.mid(at))
            return true;
    }
    return false;
}

// Whether the box shows `before` with `inserted` put in at one place: for a code, perhaps in the
// clean form some of the boxes of a tax number write it in.
bool insertedInto(Kind kind, const QString& before, const QString& inserted, const QString& after)
{
    return insertedInto(before, inserted, after)
        || (kind == Kind::code && insertedInto(cleaned(before), cleaned(inserted), cleaned(after)));
}

// A paste by Ctrl+V or Shift+Insert over the whole of the box's text: of plain text, of a clipboard
// holding only HTML, or of characters no one sees alone (the last two change nothing); now and then
// into a box just emptied, and taken back with Ctrl+Z, which puts back what the paste replaced.
// `alone`: characters no one sees alone, whatever the chance.
void WaysInAtRandom::pasteInto(int index, bool alone)
{
    const Box box = m_boxes.at(index);
    if (!box.edit)
        return;
    alone = alone || chance(15);
    QString text = alone ? unseenAlone(m_rng) : pickText(box, chance(25));
    if (!alone && (box.kind == Kind::text || box.kind == Kind::money) && chance(20))
        text += u"\n"_s; // copied with the line break after it, as a cell of a spreadsheet is
    const bool htmlOnly = !alone && chance(15);
    const bool shiftInsert = chance(35);
    const bool emptiedFirst = box.kind != Kind::day && chance(20);
    const QString keys = shiftInsert ? u"Shift+Insert"_s : u"Ctrl+V"_s;
    step((emptiedFirst ? u"Ctrl+A and BackSpace, then "_s : QString()) + keys + u" of \u00AB"_s + readable(text)
        + u"\u00BB"_s + (htmlOnly ? u", a clipboard of HTML alone,"_s : QString()) + u" over "_s + box.name);
    comeInto(index, box.kind == Kind::day);
    replacing(box);
    m_in = index;
    if (emptiedFirst) {
        Typist::selectAll(box.edit);
        Typist::key(QApplication::focusWidget(), Qt::Key_Backspace);
        putIn(box, QString());
        // The paste begins over the box emptied: what emptying leaves (an amount of nothing) is what
        // a text it refuses gives back.
        replacing(box);
    }
    const QString shownBefore = shownIn(box);
    const QString heldBefore = heldBy(box);
    const std::optional<QString> pendingBefore = expect(box).pending;
    Typist::selectAll(box.edit);
    auto* mime = new QMimeData;
    if (htmlOnly)
        mime->setHtml(u"<p><b>"_s + text.toHtmlEscaped() + u"</b></p>"_s);
    else
        mime->setText(text);
    QGuiApplication::clipboard()->setMimeData(mime);
    if (shiftInsert)
        Typist::key(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
    else
        Typist::key(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    if (htmlOnly || alone) {
        // A paste that brings nothing anyone can see changes nothing.
        if (shownIn(box) != shownBefore || heldBy(box) != heldBefore)
            fail(keys
                + (htmlOnly
                        ? u" of a clipboard holding only HTML over "_s
                        : u" of \u00AB"_s + readable(text) + u"\u00BB, which brings nothing anyone can see, over "_s)
                + box.name + u" changed \u00AB"_s + readable(shownBefore) + u"\u00BB ("_s + heldBefore
                + u") to \u00AB"_s + readable(shownIn(box)) + u"\u00BB ("_s + heldBy(box) + u")"_s);
        return;
    }
    if (box.kind == Kind::day) {
        // A date pasted is read whole, as a drop is.
        tookWhole(box, text, keys, !meaning(traitsNow(box), text));
        return;
    }
    putIn(box, text);
    checkShows(box, keys);
    checkRefusalHeard(box, keys);
    // Ctrl+Z takes the paste back, as one step, to what it replaced (a code, which some boxes of a
    // tax number write in its clean form, is left out).
    if (box.kind != Kind::code && chance(emptiedFirst ? 70 : 30)) {
        step(u"Ctrl+Z in "_s + box.name);
        Typist::key(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        expect(box).pending = pendingBefore;
        expect(box).reason.clear(); // the reason heard was the paste's
        if (shownIn(box) != shownBefore) {
            fail(box.name + u" shows \u00AB"_s + readable(shownIn(box))
                + u"\u00BB after Ctrl+Z, where the paste replaced \u00AB"_s + readable(shownBefore) + u"\u00BB"_s);
            // Told once: what follows goes on from the value the box holds now.
            expect(box).pending.reset();
            expect(box).kept = { heldBy(box) };
        } else if (!pendingBefore) {
            expect(box).pending.reset();
        }
    }
}

// The primary selection pasted with the middle button: into a box of text where the click put the
// caret, into a number or a date whole or not at all.
void WaysInAtRandom::middleClickInto(int index)
{
    const Box box = m_boxes.at(index);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!box.edit || !clipboard->supportsSelection())
        return; // only a display with a selection has a middle-button paste
    const QString text = chance(12) ? unseenAlone(m_rng) : pickText(box, chance(25));
    step(u"the middle button pastes the selection \u00AB"_s + readable(text) + u"\u00BB into "_s + box.name);
    const int was = m_in;
    const QString shownBefore = shownIn(box);
    const QString heldBefore = heldBy(box);
    const std::optional<QString> pendingBefore = expect(box).pending;
    clipboard->setText(text, QClipboard::Selection);
    QApplication::setActiveWindow(box.edit->window());
    QWidget* surface = Typist::surface(box.edit);
    QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(surface->width() - 3, surface->height() / 2));
    Typist::settle();
    m_in = focusedBox();
    if (was >= 0 && was != index && m_in != was)
        left(m_boxes.at(was), u"the middle button in "_s + box.name);
    if (bringsNothing(text) && box.kind != Kind::text && box.kind != Kind::code && box.kind != Kind::lines) {
        if (shownIn(box) != shownBefore || heldBy(box) != heldBefore)
            fail(u"the middle button pasted \u00AB"_s + readable(text)
                + u"\u00BB, which brings nothing anyone can see, into "_s + box.name + u", which went from \u00AB"_s
                + readable(shownBefore) + u"\u00BB ("_s + heldBefore + u") to \u00AB"_s + readable(shownIn(box))
                + u"\u00BB ("_s + heldBy(box) + u")"_s);
        return;
    }
    if (box.kind == Kind::text || box.kind == Kind::code || box.kind == Kind::lines) {
        const QString before = pendingBefore ? keptText(box.kind, *pendingBefore) : shownBefore;
        const QString now = shownIn(box);
        if (!insertedInto(box.kind, before, keptText(box.kind, text), now))
            fail(u"the middle button pasted \u00AB"_s + readable(text) + u"\u00BB into "_s + box.name
                + u" holding \u00AB"_s + readable(before) + u"\u00BB, and it holds \u00AB"_s + readable(now)
                + u"\u00BB"_s);
        putIn(box, now);
        if (m_in != index)
            left(box, u"the middle button"_s);
        return;
    }
    // Whether the box took the text is read from the value it holds, never from what it shows (keys
    // typed into a date may show the day the text makes already): a text it takes is its value at once.
    const std::optional<QString> meant = meaning(traitsNow(box), text);
    tookWhole(box, text, u"the middle button"_s, !meant || heldBy(box) != *meant);
}

// What a drop did: whether the box took it, and whether as a move.
struct Dropped {
    bool taken = false;
    bool moved = false;
};

// The text dragged over the box at its right end and dropped there, as the window system hands it
// over: text/plain offered to be moved or copied, a move proposed (as a plain drag between two boxes
// does).
Dropped drop(QWidget* into, const QString& text)
{
    QMimeData mime;
    mime.setText(text);
    const QPointF at(into->width() - 3, into->height() / 2.0);
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(at.toPoint(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(into, &enter);
    Dropped dropped;
    if (enter.isAccepted()) {
        QDragMoveEvent move(at.toPoint(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
        move.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(into, &move);
        if (move.isAccepted()) {
            QDropEvent event(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
            event.setDropAction(Qt::MoveAction);
            QApplication::sendEvent(into, &event);
            dropped.taken = event.isAccepted();
            dropped.moved = dropped.taken && event.dropAction() == Qt::MoveAction;
        }
    }
    if (!dropped.taken) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(into, &leave);
    }
    return dropped;
}

// The text pasted into the box over all it held, and then selected whole, as a person readies a text
// to drag out of it.
void WaysInAtRandom::putSelected(int index, const QString& text)
{
    const Box box = m_boxes.at(index);
    comeInto(index);
    replacing(box);
    Typist::selectAll(box.edit);
    QGuiApplication::clipboard()->setText(text);
    Typist::key(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    m_in = index;
    putIn(box, text);
    Typist::selectAll(box.edit);
}

// A box's selected text dragged onto another box and dropped there. The box it came from keeps its
// text whatever happens, and removes it only when the drop took it as a move, as the toolkit's drag
// does.
void WaysInAtRandom::dropOnto(int index)
{
    const Box target = m_boxes.at(index);
    if (target.edit && chance(8)) {
        // Characters no one sees alone, dragged from another program: refused, and nothing changes.
        const QString text = unseenAlone(m_rng);
        step(u"\u00AB"_s + readable(text) + u"\u00BB dragged from another program and dropped on "_s + target.name);
        const QString shownBefore = shownIn(target);
        const QString heldBefore = heldBy(target);
        const Dropped dropped = drop(Typist::surface(target.edit), text);
        Typist::settle();
        if (dropped.taken || shownIn(target) != shownBefore || heldBy(target) != heldBefore)
            fail(target.name + (dropped.taken ? u" took"_s : u" refused"_s) + u" \u00AB"_s + readable(text)
                + u"\u00BB dropped on it, which brings nothing anyone can see, and went from \u00AB"_s
                + readable(shownBefore) + u"\u00BB to \u00AB"_s + readable(shownIn(target)) + u"\u00BB"_s);
        if (m_in >= 0 && focusedBox() != m_in)
            left(m_boxes.at(m_in), u"a drop on "_s + target.name);
        m_in = focusedBox();
        return;
    }
    QList<int> sources;
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (i != index && (m_boxes.at(i).kind == Kind::text || m_boxes.at(i).kind == Kind::lines))
            sources.append(i);
    }
    if (!target.edit || sources.isEmpty())
        return;
    const int from = sources.at(pick(int(sources.size())));
    const Box source = m_boxes.at(from);
    if (!source.edit)
        return;
    // The text suits both boxes: a separator, which a box of one line reads alike as a break or as
    // nothing, would be a line break in a box of several lines.
    QString text = pickText(target, chance(20));
    if (source.kind == Kind::lines)
        text.remove(QChar(0x2028)).remove(QChar(0x2029));
    step(u"puts \u00AB"_s + readable(text) + u"\u00BB in "_s + source.name + u", selects it and drags it onto "_s
        + target.name);

    putSelected(from, text);
    const QString sourceShows = keptText(source.kind, text);

    const QString targetBefore
        = expect(target).pending ? keptText(target.kind, *expect(target).pending) : shownIn(target);
    const Dropped dropped = drop(Typist::surface(target.edit), text);
    if (dropped.moved) {
        if (auto* line = qobject_cast<QLineEdit*>(source.edit.data()); line && line->hasSelectedText())
            line->del();
        else if (auto* area = qobject_cast<QPlainTextEdit*>(source.edit.data()))
            area->textCursor().removeSelectedText();
    }
    Typist::settle();
    const bool taken = dropped.taken;
    const bool moved = dropped.moved;
    // The source keeps the text the person put there: a drop copies.
    if (shownIn(source) != sourceShows)
        fail(source.name + u" shows \u00AB"_s + readable(shownIn(source)) + u"\u00BB after its text was dropped on "_s
            + target.name + (moved ? u" and taken as a move"_s : QString()) + u", where \u00AB"_s
            + readable(sourceShows) + u"\u00BB was put"_s);
    // A drop that gave the keyboard to the box it landed on left the box it came from.
    if (focusedBox() != from) {
        left(source, u"a drop on "_s + target.name);
        m_in = focusedBox();
    }
    if (target.kind == Kind::text || target.kind == Kind::code || target.kind == Kind::lines) {
        // A box of text takes the text where it was dropped.
        const QString now = shownIn(target);
        if (taken && !insertedInto(target.kind, targetBefore, keptText(target.kind, text), now))
            fail(target.name + u" shows \u00AB"_s + readable(now) + u"\u00BB after \u00AB"_s + readable(text)
                + u"\u00BB was dropped on \u00AB"_s + readable(targetBefore) + u"\u00BB"_s);
        if (!taken)
            fail(target.name + u" refused \u00AB"_s + readable(text) + u"\u00BB dropped on it"_s);
        putIn(target, now);
        if (m_in != index)
            left(target, u"the drop"_s);
        return;
    }
    tookWhole(target, text, u"a drop"_s, !taken);
}

} // namespace WaysIn

} // namespace
