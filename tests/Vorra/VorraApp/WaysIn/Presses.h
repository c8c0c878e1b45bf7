#pragma once

// The presses on a place's record button (a sheet's primary button, a draft's Issue button) and on
// the sheet's link: a click; Return in a box; Return, Enter or Space again and again (bouncing, or
// at a person's quickest pace) or held until the desktop repeats it, each one burst; Return soon
// after the sheet came on the screen; a press held before it is let go; a press dragged off before
// it is let go. Each is judged against what the boxes stand for: with a box showing a text it
// refuses nothing is recorded and the box takes the keyboard and says why; with every box accepted,
// the record due is made once, of what they stand for; a press let go elsewhere does nothing, and so
// do the presses of a burst after its first.

#include "Brought.h"

#include "Pieces/LinkButton.h"

namespace {

namespace WaysIn {

QAbstractButton* WaysInAtRandom::recordButton() const
{
    if (auto* sheet = qobject_cast<SheetDialog*>(m_scope.data()))
        return sheet->isVisible() ? sheet->primaryButton() : nullptr;
    if (m_where.records != Records::issue || !m_scope)
        return nullptr;
    for (QAbstractButton* button : m_scope->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().remove(u'&').startsWith(u"Issue "_s))
            return button;
    }
    return nullptr;
}

// Lets what a press started finish: the work begun in the background, and a bundle being written.
void finishWork(AppModel& model)
{
    (void)QTest::qWaitFor([&model] { return !model.exports().running(); }, kPatientMs);
    KeyCensus::finish();
}

// What a screen reader knew of the place before a press: the box with the keyboard, the record
// button and what holds them, up to the window, by their paths on the bus.
QStringList knownPaths(const QList<Box>& boxes, QAbstractButton* button, int in)
{
    QStringList paths;
    QList<QWidget*> known { button };
    if (in >= 0 && in < boxes.size())
        known << boxes.at(in).edit.data() << boxes.at(in).field.data();
    for (QWidget* widget : known) {
        for (QWidget* up = widget; up; up = up->parentWidget()) {
            const QString path = ScreenReader::pathOf(up);
            if (!path.isEmpty() && !paths.contains(path))
                paths.append(path);
        }
    }
    return paths;
}

qint64 WaysInAtRandom::heardUntilNow()
{
    // Words sent a moment ago are still on their way over the bus.
    if (m_noReader.isEmpty())
        m_reader.sync();
    return m_reader.ear().now();
}

void WaysInAtRandom::press(const QString& how, const std::function<void()>& act, int presses, qint64 since)
{
    QAbstractButton* button = recordButton();
    if (!button)
        return;
    // A box the keyboard left on its way to the button (Tab landing in it, then the keyboard put on
    // the button) was left before the press.
    leftMeanwhile();
    int refusing = -1;
    for (int i = 0; i < m_boxes.size() && refusing < 0; ++i) {
        if (m_boxes.at(i).edit && refuses(m_boxes.at(i)))
            refusing = i;
    }
    const QHash<QString, QString> meant = meantNow();
    const Due due = refusing >= 0 ? Due { Due::What::refused, m_boxes.at(refusing).name + u" refuses its text"_s }
                                  : dueOf(meant, lib());
    const Library before = lib();
    m_mailsBefore = m_mails.size();
    m_foldersBefore = m_folders.size();
    const QPointer<QWidget> scope = m_scope;
    const int in = m_in;
    int sheetsOpened = 0;
    const QMetaObject::Connection opened
        = QObject::connect(&model().screenState(), &ScreenState::sheetChanged, [this, &sheetsOpened] {
              if (model().screenState().sheet())
                  ++sheetsOpened;
          });
    const QStringList known = knownPaths(m_boxes, button, in);
    const QString place
        = ScreenReader::pathOf(m_boxes.isEmpty() ? m_scope.data() : Census::editorOf(m_boxes.first().edit));
    // What was said before the press is heard before it.
    const qint64 pressedAt = since >= 0 ? since : heardUntilNow();
    act();
    finishWork(model());
    QObject::disconnect(opened);
    const Census::Change change = Census::changeOf(before, lib());
    const bool recordedNow = recordedSince(before);
    // A screen reader reads again what it knew, however the press changed it (always where it
    // recorded, now and then elsewhere), and now and then the place.
    if (recordedNow || chance(30))
        m_reader.readAgain(known, place, m_where.records == Records::issue && chance(30) ? 120 : 0);
    if (sheetsOpened > 0)
        fail(how + u" opened a sheet again"_s);
    if (refusing >= 0) {
        const Box& box = m_boxes.at(refusing);
        if (recordedNow)
            fail(how + u" while "_s + box.name + u" holds \u00AB"_s + readable(*expect(box).pending)
                + u"\u00BB, a text it refuses, recorded: "_s + change.said());
        // A sheet whose button acts on nothing its boxes hold (it only closes, or they edit in place)
        // may close as Escape closes it, each box keeping what it kept.
        if ((!scope || !scope->isVisible())
            && (m_where.records == Records::inPlace || m_where.records == Records::closes)) {
            m_over = true;
            return;
        }
        if (!scope || !scope->isVisible()) {
            fail(how + u" while "_s + box.name + u" holds a text it refuses closed the place"_s);
            m_over = true;
            return;
        }
        // The keyboard goes to a box that refuses its text, or stays in the box it was in (a text a
        // screen reader set stands where the keyboard never was). The box it goes to says why; the
        // one it leaves, refusing its text too, gives way to what it kept, as leaving it always does.
        const int now = focusedBox();
        if ((now < 0 || !refuses(m_boxes.at(now))) && (now < 0 || now != in))
            fail(how + u" while "_s + box.name + u" holds a text it refuses left the keyboard elsewhere"_s);
        if (in >= 0 && in < m_boxes.size() && in != now)
            left(m_boxes.at(in), how);
        checkRefusalHeard(now >= 0 && refuses(m_boxes.at(now)) ? m_boxes.at(now) : box, how);
        // Why is said once, at once, for the press: the reason of a box that refuses its text.
        QStringList reasons;
        for (const Box& b : std::as_const(m_boxes)) {
            if (b.edit && refuses(b) && !expect(b).reason.isEmpty())
                reasons.append(expect(b).reason);
        }
        if (!reasons.isEmpty()) {
            expectSaid(reasons, Heard::Match::whole, true, QString(), how + u", stopped for "_s + box.name, pressedAt,
                presses);
            if (!m_heard.isEmpty() && now >= 0)
                m_heard.last().keyboardIn = m_boxes.at(now).key;
        }
        // And the person listens a while now and then, as the reason said again once the keys pause
        // would come then.
        if (chance(15))
            QTest::qWait(1000);
        m_in = focusedBox();
        return;
    }
    // Every box accepted: the press took what the box the keyboard was in holds.
    if (in >= 0 && in < m_boxes.size())
        left(m_boxes.at(in), how);
    checkRecorded(meant, due, before, how);
    if (m_recorded && recordedNow)
        fail(how + u" recorded a second time"_s);
    m_recorded = m_recorded || recordedNow;
    if (!scope || !scope->isVisible() || (m_where.records == Records::issue && recordedNow))
        m_over = true;
    m_in = focusedBox();
}

// Whether a press made what the place records, since the books were `before`: a draft issued; else
// any change of the books but the edits the place makes in place, or a mail or a folder handed to
// the desktop. (Leaving a box of a draft edits it, as leaving it any other way does.)
bool WaysInAtRandom::recordedSince(const Library& before)
{
    const bool handed = m_mails.size() > m_mailsBefore || m_folders.size() > m_foldersBefore;
    if (m_where.records == Records::issue) {
        const std::optional<Document> was = before.document(m_record);
        const std::optional<Document> is = lib().document(m_record);
        return handed || (was && (!is || is->state != was->state));
    }
    if (m_where.edits && m_where.edits(before, lib()))
        return handed;
    return handed || Census::changeOf(before, lib()).any();
}

void WaysInAtRandom::clickRecord()
{
    QAbstractButton* button = recordButton();
    if (!button)
        return;
    const QString name = button->text().remove(u'&');
    step(u"a click on \u00AB"_s + name + u"\u00BB"_s);
    press(u"A click on \u00AB"_s + name + u"\u00BB"_s, [this] {
        QAbstractButton* record = recordButton();
        QApplication::setActiveWindow(record->window());
        QTest::mouseClick(record, Qt::LeftButton);
    });
}

// The pointer pressed on the widget at `at`, held `heldMs`, dragged to `off` and let go there, as the
// window system delivers it: to the window, which gives the whole press to the widget pressed.
void dragOff(QWidget* widget, const QPoint& at, const QPoint& off, int heldMs)
{
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPoint start = widget->mapTo(top, at);
    const QPoint end = widget->mapTo(top, off);
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    Typist::settle();
    if (heldMs > 0)
        QTest::qWait(heldMs);
    QTest::mouseMove(window, (start + end) / 2);
    QTest::mouseMove(window, end);
    Typist::settle();
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    Typist::settle();
}

// A point of the widget's window away from the widget: beside it, or under it.
QPoint awayFrom(QWidget* widget)
{
    const QRect inWindow(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    const QRect window = widget->window()->rect();
    QPoint away(inWindow.left() - 40, inWindow.center().y());
    if (away.x() < 4)
        away = QPoint(inWindow.center().x(), inWindow.top() - 30);
    if (away.y() < 4)
        away = QPoint(inWindow.center().x(), std::min(window.bottom() - 4, inWindow.bottom() + 30));
    return widget->mapFrom(widget->window(), away);
}

// The person leaves the box they are in by Tab, so that a press with the pointer finds every box as
// it was left.
void leaveByTab(WaysInAtRandom& t)
{
    if ((t.m_in = t.focusedBox()) < 0)
        return;
    const Box box = t.m_boxes.at(t.m_in);
    t.step(u"Tab out of "_s + box.name);
    Typist::key(QApplication::focusWidget(), Qt::Key_Tab);
    t.left(box, u"Tab"_s);
    t.m_in = t.focusedBox();
}

// A press on the record button dragged off it before it is let go: nothing at all.
void WaysInAtRandom::recordPressedDraggedOff()
{
    leaveByTab(*this);
    QAbstractButton* button = recordButton();
    if (!button || !button->isEnabled())
        return;
    const QString name = button->text().remove(u'&');
    const int held = chance(30) ? 200 + pick(1000) : 0;
    step(u"a press on \u00AB"_s + name + u"\u00BB"_s
        + (held ? u" held "_s + QString::number(held) + u" ms,"_s : QString()) + u" dragged off it and let go"_s);
    const Library before = lib();
    const qsizetype mails = m_mails.size();
    const qsizetype folders = m_folders.size();
    const QPointer<QWidget> scope = m_scope;
    dragOff(button, button->rect().center(), awayFrom(button), held);
    finishWork(model());
    if (!(lib() == before) || m_mails.size() > mails || m_folders.size() > folders)
        fail(
            u"a press on \u00AB"_s + name + u"\u00BB let go off it acted: "_s + Census::changeOf(before, lib()).said());
    if (!scope || !scope->isVisible()) {
        fail(u"a press on \u00AB"_s + name + u"\u00BB let go off it closed the place"_s);
        m_over = true;
    }
    m_in = focusedBox();
}

// A press on the record button held a while before it is let go over it: nothing while it is held,
// the press once it is let go.
void WaysInAtRandom::recordPressedHeld()
{
    leaveByTab(*this);
    QAbstractButton* button = recordButton();
    if (!button || !button->isEnabled())
        return;
    const QString name = button->text().remove(u'&');
    const int held = 300 + pick(1200);
    step(u"a press on \u00AB"_s + name + u"\u00BB held "_s + QString::number(held) + u" ms, then let go"_s);
    const Library before = lib();
    const qsizetype mails = m_mails.size();
    QWindow* window = button->window()->windowHandle();
    const QPoint at = button->mapTo(button->window(), button->rect().center());
    QTest::mouseMove(window, at);
    // A press stopped for a box says why as it goes down.
    const qint64 pressedAt = heardUntilNow();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QTest::qWait(held);
    Typist::settle();
    if (!(lib() == before) || m_mails.size() > mails)
        fail(u"a press on \u00AB"_s + name + u"\u00BB acted while it was still held: "_s
            + Census::changeOf(before, lib()).said());
    press(
        u"A press on \u00AB"_s + name + u"\u00BB let go after "_s + QString::number(held) + u" ms"_s,
        [window, at] { QTest::mouseRelease(window, Qt::LeftButton, {}, at); }, 1, pressedAt);
}

// The payment sheet's «Full balance»: a press dragged off it changes nothing; a click puts the
// balance less the TDS in Received (nothing, never less, where the TDS is more than the balance, as
// `overBalance` types it), unless a box refuses its text, which stops it.
void WaysInAtRandom::fullBalanceLink(bool overBalance)
{
    if (m_where.records != Records::payment || !m_scope)
        return;
    auto* link = m_scope->findChild<LinkButton*>(u"fullBalance"_s);
    const int received = indexOf(u"MoneyField received #0"_s);
    const std::optional<Sheet> sheet = model().screenState().sheet();
    if (!link || !link->isVisible() || received < 0 || !sheet)
        return;
    const Box box = m_boxes.at(received);
    const QString heldBefore = heldBy(box);
    if (!overBalance && chance(60)) {
        step(u"a press on \u00ABFull balance\u00BB dragged off it and let go"_s);
        const int in = m_in;
        dragOff(link, link->rect().center(), awayFrom(link), chance(30) ? 400 : 0);
        if (heldBy(box) != heldBefore)
            fail(u"a press on \u00ABFull balance\u00BB let go off it put "_s + heldBy(box) + u" in "_s + box.name);
        // A press anywhere ends the keys typed into a date that make a day, as leaving it does.
        if (in >= 0) {
            const Box& typed = m_boxes.at(in);
            const Expect& e = expect(typed);
            if (typed.kind == Kind::day && e.typingDate && e.pending && meaning(e.traits, *e.pending))
                left(typed, u"a press on \u00ABFull balance\u00BB"_s);
        }
        m_in = focusedBox();
        return;
    }
    // Now and then the TDS withheld is more than the balance, as on an invoice mostly paid.
    const int tds = indexOf(u"MoneyField tds #0"_s);
    if (const std::optional<Document> owed = lib().document(sheet->record);
        owed && tds >= 0 && (overBalance || chance(25)))
        typeInto(tds, QString::number(balance(lib(), *owed) / 100 + 486));
    step(u"a click on \u00ABFull balance\u00BB"_s);
    bool refusing = false;
    for (const Box& b : std::as_const(m_boxes))
        refusing = refusing || refuses(b);
    const qint64 tdsMeant = tds >= 0 ? standsFor(m_boxes.at(tds)).value_or(u"0"_s).toLongLong() : 0;
    const std::optional<Document> invoice = lib().document(sheet->record);
    const qint64 due = invoice ? std::max<qint64>(0, balance(lib(), *invoice) - tdsMeant) : 0;
    const int in = focusedBox();
    QApplication::setActiveWindow(link->window());
    QTest::mouseClick(link, Qt::LeftButton);
    Typist::settle();
    if (refusing) {
        if (heldBy(box) != heldBefore && !expect(box).pending)
            fail(u"a click on \u00ABFull balance\u00BB while a box refuses its text put "_s + heldBy(box) + u" in "_s
                + box.name);
        m_in = focusedBox();
        return;
    }
    if (in >= 0 && in != focusedBox())
        left(m_boxes.at(in), u"a click on \u00ABFull balance\u00BB"_s);
    Expect& e = expect(box);
    e.kept = { QString::number(due) };
    e.pending.reset();
    if (heldBy(box) != QString::number(due))
        fail(u"a click on \u00ABFull balance\u00BB put "_s + heldBy(box) + u" in "_s + box.name
            + u", where the balance less the TDS is "_s + QString::number(due));
    m_in = focusedBox();
}

} // namespace WaysIn

} // namespace
