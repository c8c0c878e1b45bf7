#pragma once

// Gestures of the real pointer, through the X server as a mouse makes them (xdotool): a text dragged
// out of a box and called off by Escape before it is let go, and a menu used in one gesture (pressed
// on its title or button, dragged to an item, let go there). A drag runs an event loop of its own
// inside the program; if it never ends, the window takes no click or key again: that is found by a
// watch that runs inside that loop, told, and the drag then ended so that the run goes on.

#include "Keys.h"

#include <QDialog>
#include <QDrag>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QToolButton>

namespace {

namespace WaysIn {

// Long enough for a gesture's event loop to have ended after the pointer was let go, on a busy
// machine: only a loop that never ends takes longer.
constexpr int kGestureEndsMs = 3000;

// The pointer driven by xdotool through the X server: `script` is its commands, run while the event
// loop turns (inside whatever loop the program runs meanwhile). Whether the program's event loop was
// left running a loop of its own afterwards (a drag that never ended), which is then ended.
// Ends a loop of the program's own that nothing ended: a drag is called off, and every box of lines
// is told that the button is up, so that none goes on scrolling (and dragging) as if it were held.
void endLoops()
{
    QDrag::cancel();
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* area = qobject_cast<QPlainTextEdit*>(widget);
            if (!area)
                continue;
            const QPointF at(1, 1);
            QMouseEvent up(QEvent::MouseButtonRelease, at, area->viewport()->mapToGlobal(at), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(area->viewport(), &up);
        }
    });
}

struct RealPointer {
    static bool available() { return !QStandardPaths::findExecutable(u"xdotool"_s).isEmpty(); }

    static QProcess* start(const QStringList& script, QObject* owner)
    {
        auto* process = new QProcess(owner);
        process->setProgram(u"xdotool"_s);
        process->setArguments(script);
        process->start();
        return process;
    }

    // Runs the script and waits for it, and `afterMs` more; true when the program's event loop came
    // back from whatever the gesture began, false when it stayed in a loop of its own (a drag that no
    // release ends, begun meanwhile too), which is then ended.
    static bool run(const QStringList& script, int afterMs = 0)
    {
        const int depth = QThread::currentThread()->loopLevel();
        QObject owner;
        QProcess* process = start(script, &owner);
        bool stuck = false;
        QElapsedTimer nested;
        bool inLoop = false;
        QTimer watch;
        watch.setInterval(100);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (process->state() != QProcess::NotRunning || QThread::currentThread()->loopLevel() <= depth) {
                inLoop = false;
                return;
            }
            if (!inLoop) {
                inLoop = true;
                nested.start();
            }
            if (nested.elapsed() < kGestureEndsMs)
                return;
            // A loop of the program's own that nothing the pointer or the keys did ended: a drag is
            // called off, a menu closed by Escape, and failing that a click far from everything.
            endLoops();
            (void)start(stuck ? QStringList { u"mousemove"_s, u"1590"_s, u"990"_s, u"click"_s, u"1"_s }
                              : QStringList { u"key"_s, u"Escape"_s },
                &owner);
            stuck = true;
            nested.restart();
        });
        watch.start();
        const auto allEnded = [&owner] {
            const QList<QProcess*> running = owner.findChildren<QProcess*>();
            return std::all_of(
                running.begin(), running.end(), [](QProcess* p) { return p->state() == QProcess::NotRunning; });
        };
        (void)QTest::qWaitFor([&] { return process->state() == QProcess::NotRunning; }, 30000);
        if (afterMs > 0)
            QTest::qWait(afterMs);
        (void)QTest::qWaitFor(
            [&] { return QThread::currentThread()->loopLevel() <= depth && allEnded(); }, 4 * kGestureEndsMs);
        watch.stop();
        Typist::settle();
        return !stuck;
    }

    static QStringList at(const QPoint& global)
    {
        return { u"mousemove"_s, QString::number(global.x()), QString::number(global.y()) };
    }
};

// Watches, the whole run long, for a loop of the program's own that nothing ends (a drag that no
// release ends, a menu or a dialog left open), in which the window takes no click or key: after
// kHangMs in it, which only such a loop lasts, it is told and ended, so that the run goes on.
class LoopWatch : public QObject {
public:
    static constexpr int kHangMs = 15000;

    explicit LoopWatch(std::function<void(const QString&)> tell)
        : m_tell(std::move(tell))
        , m_depth(QThread::currentThread()->loopLevel())
    {
        m_timer.setInterval(500);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
        m_timer.start();
    }

private:
    void check()
    {
        if (QThread::currentThread()->loopLevel() <= m_depth) {
            m_since.invalidate();
            return;
        }
        if (!m_since.isValid())
            m_since.start();
        if (m_since.elapsed() < kHangMs)
            return;
        m_tell(u"the program ran a loop of its own for "_s + QString::number(kHangMs / 1000)
            + u" s that nothing ended (a drag, a menu or a dialog): the window took no click or key"_s);
        endLoops();
        Typist::closePopups();
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
        (void)RealPointer::start({ u"key"_s, u"Escape"_s }, this);
        m_since.restart();
    }

    std::function<void(const QString&)> m_tell;
    int m_depth;
    QTimer m_timer;
    QElapsedTimer m_since;
};

// A point of the box on the last character of its text, all of which is selected.
QPoint onTheText(QWidget* edit)
{
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return edit->mapToGlobal(caret.center() - QPoint(4, 0));
}

// The real pointer pressed on the text at `start`, dragged quickly to `end` (straight out of the box,
// or a little way first), Escape pressed there before the button is let go; then, as the person goes
// on, a click into the box it was dragged over.
QStringList dragScript(const QPoint& start, const QPoint& end, bool straight)
{
    const auto pause = [](const char* seconds) { return QStringList { u"sleep"_s, QString::fromLatin1(seconds) }; };
    QStringList script
        = RealPointer::at(start) + pause("0.05") + QStringList { u"mousedown"_s, u"1"_s } + pause("0.08");
    if (!straight)
        script += RealPointer::at(start + QPoint(-14, 3)) + pause("0.03") + RealPointer::at((start + end) / 2)
            + pause("0.03");
    script += RealPointer::at(end) + pause("0.15") + QStringList { u"key"_s, u"Escape"_s } + pause("0.1");
    script += QStringList { u"mouseup"_s, u"1"_s } + pause("0.3") + QStringList { u"click"_s, u"1"_s } + pause("0.1");
    return script + RealPointer::at(QPoint(1590, 990));
}

// Text dragged quickly out of Notes or a box of one line (`fromLines`: a box of several lines) onto
// another box, Escape pressed before the button is let go: nothing is dropped, both boxes keep what
// they held, and the window goes on taking clicks and keys.
void WaysInAtRandom::dragCalledOff(int index, bool fromLines)
{
    const Box target = m_boxes.at(index);
    // Notes and the other boxes of lines most often (or only): a box of one line lets a text be
    // dragged out of it only where the program allows it.
    QList<int> sources;
    for (int i = 0; i < m_boxes.size(); ++i) {
        const Box& b = m_boxes.at(i);
        if (i != index && b.edit && (b.kind == Kind::lines || (b.kind == Kind::text && !fromLines))
            && b.edit->window() == target.edit->window())
            for (int times = b.kind == Kind::lines ? 4 : 1; times > 0; --times)
                sources.append(i);
    }
    if (!target.edit || sources.isEmpty() || !RealPointer::available())
        return;
    const int from = sources.at(pick(int(sources.size())));
    const Box source = m_boxes.at(from);
    // A text the target would take, were it dropped there.
    QString text = pickText(target, false);
    for (int tries = 0; tries < 12 && !meaning(traitsNow(target), text); ++tries)
        text = pickText(target, false);
    step(u"puts \u00AB"_s + readable(text) + u"\u00BB in "_s + source.name + u", drags it quickly onto "_s + target.name
        + u", Escape, lets go"_s);
    putSelected(from, text);
    giveTheKeyboardTo(source.edit->window());
    const QString sourceShows = shownIn(source);
    const QString targetShows = shownIn(target);
    const QString targetHolds = heldBy(target);
    const QPoint start = onTheText(source.edit);
    const QPoint end = target.edit->mapToGlobal(target.edit->rect().center());
    const QStringList script = dragScript(start, end, chance(60));
    // Whether a drag began: its loop ran inside the program's.
    bool dragged = false;
    const int depth = QThread::currentThread()->loopLevel();
    QTimer seen;
    seen.setInterval(10);
    QObject::connect(
        &seen, &QTimer::timeout, [&] { dragged = dragged || QThread::currentThread()->loopLevel() > depth; });
    seen.start();
    // A moment more, in which what the box does after the drag (scrolling while the button seems
    // held) has happened.
    const bool ended = RealPointer::run(script, 300);
    seen.stop();
    if (!dragged) {
        // The press missed the text, and Escape did what it does in the box: nothing to judge.
        m_steps.last() += u" (no drag began)"_s;
        if (!m_scope || !m_scope->isVisible()) {
            // Closed by Escape: a place whose boxes edit the books in place keeps what they hold.
            if (m_where.records == Records::inPlace)
                left(source, u"Escape"_s);
            m_over = true;
        } else if (focusedBox() != from)
            left(source, u"a click into "_s + target.name);
        m_in = focusedBox();
        return;
    }
    const QString what = u"a drag of \u00AB"_s + readable(text) + u"\u00BB from "_s + source.name + u" onto "_s
        + target.name + u" called off by Escape"_s;
    if (!ended)
        fail(what + u" never ended: the window took no click or key after it was let go (a drag began again)"_s);
    if (shownIn(target) != targetShows || heldBy(target) != targetHolds)
        fail(what + u" dropped it all the same: "_s + target.name + u" went from \u00AB"_s + readable(targetShows)
            + u"\u00BB to \u00AB"_s + readable(shownIn(target)) + u"\u00BB"_s);
    if (shownIn(source) != sourceShows)
        fail(what + u" changed "_s + source.name + u" from \u00AB"_s + readable(sourceShows) + u"\u00BB to \u00AB"_s
            + readable(shownIn(source)) + u"\u00BB"_s);
    if (focusedBox() != from) {
        left(source, u"the drag"_s);
        m_in = focusedBox();
    }
}

// The menu's item, as the person reads it.
QString plainText(const QAction* action)
{
    return action->text().remove(u'&');
}

// What the person presses to open a menu: the menu bar's «Go» on the home screen, or the «More
// actions» of the first document; none when it does not show. `items` are the items they may choose,
// those whose command does nothing beyond the books and the window (no file chooser, no other
// program).
QWidget* WaysInAtRandom::menuToPress(bool bar, QPoint& at, QStringList& items)
{
    if (bar) {
        goTo(Screen::vorra);
        QMenuBar* menuBar = window()->findChild<QMenuBar*>();
        auto* go = window()->findChild<QMenu*>(u"goMenu"_s);
        if (!menuBar || !go || !menuBar->isVisible())
            return nullptr;
        at = menuBar->actionGeometry(go->menuAction()).center();
        for (const Screen screen : Screens::all()) {
            if (screen != Screen::vorra)
                items.append(Screens::title(screen));
        }
        return menuBar;
    }
    model().screenState().setDocKind(DocKind::invoice);
    model().screenState().setDocFilter(DocFilter::all);
    model().selection().setSelectedDoc(lib().documents.first().id);
    goTo(Screen::invoices);
    auto* more = window()->findChild<QToolButton*>(u"moreActions"_s);
    if (!more || !more->isVisible())
        return nullptr;
    at = more->rect().center();
    items = { u"Duplicate"_s, u"Mark Accepted"_s, u"Mark Declined"_s, u"Delete Draft"_s, u"Void\u2026"_s };
    return more;
}

// A menu used in one gesture: the left button pressed on the menu bar's «Go» or on a document's
// «More actions», held while the menu opens, dragged to an item and let go there: that item is
// chosen, once, and the menu closes.
void WaysInAtRandom::runMenuInOneGesture()
{
    m_where = Where { { u"a menu used in one gesture"_s, {} } };
    restore();
    giveTheKeyboardTo(window());
    if (!RealPointer::available())
        return;
    const bool bar = chance(50);
    QPoint at;
    QStringList items;
    QWidget* pressed = menuToPress(bar, at, items);
    if (!pressed)
        return;
    const QString title = bar ? u"\u00ABGo\u00BB of the menu bar"_s : u"\u00ABMore actions\u00BB"_s;
    QString chosen;
    QString triggered;
    int times = 0;
    QPointer<QMenu> menu;
    QObject owner;
    // Once the menu is on the screen (from inside whatever loop it runs), the pointer goes on to an
    // item and is let go there.
    QTimer onceOpen;
    onceOpen.setInterval(20);
    QObject::connect(&onceOpen, &QTimer::timeout, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open || !Typist::onScreen(open))
            return;
        onceOpen.stop();
        menu = open;
        QList<QAction*> offered;
        for (QAction* action : open->actions()) {
            if (action->isEnabled() && action->isVisible() && !action->menu() && items.contains(plainText(action)))
                offered.append(action);
        }
        if (offered.isEmpty()) {
            (void)RealPointer::start({ u"mouseup"_s, u"1"_s }, &owner);
            return;
        }
        QAction* item = offered.at(pick(int(offered.size())));
        chosen = plainText(item);
        QObject::connect(open, &QMenu::triggered, &owner, [&](QAction* action) {
            triggered = plainText(action);
            ++times;
        });
        const QPoint over = open->mapToGlobal(open->actionGeometry(item).center());
        (void)RealPointer::start(RealPointer::at((open->mapToGlobal(open->rect().topLeft()) + over) / 2)
                + QStringList { u"sleep"_s, u"0.08"_s } + RealPointer::at(over)
                + QStringList { u"sleep"_s, u"0.15"_s, u"mouseup"_s, u"1"_s },
            &owner);
    });
    onceOpen.start();
    const QPoint global = pressed->mapToGlobal(at);
    step(u"the left button pressed on "_s + title + u", held while its menu opens, dragged to an item, let go there"_s);
    const bool ended = RealPointer::run(
        RealPointer::at(global) + QStringList { u"sleep"_s, u"0.1"_s, u"mousedown"_s, u"1"_s, u"sleep"_s, u"0.9"_s });
    (void)QTest::qWaitFor([&] { return !chosen.isEmpty() && (times > 0 || !QApplication::activePopupWidget()); }, 3000);
    onceOpen.stop();
    finish();
    if (!chosen.isEmpty())
        m_steps.last() += u": \u00AB"_s + chosen + u"\u00BB"_s;
    const bool stillOpen = !ended || (menu && menu->isVisible());
    (void)QTest::qWaitFor(
        [&owner] {
            const QList<QProcess*> running = owner.findChildren<QProcess*>();
            return std::all_of(
                running.begin(), running.end(), [](QProcess* p) { return p->state() == QProcess::NotRunning; });
        },
        10000);
    (void)RealPointer::run(RealPointer::at(QPoint(1590, 990)) + QStringList { u"mouseup"_s, u"1"_s });
    closeAll();
    if (chosen.isEmpty() && !menu)
        fail(u"the left button held on "_s + title + u" opened no menu"_s);
    else if (!chosen.isEmpty() && (times != 1 || triggered != chosen))
        fail(u"letting go over \u00AB"_s + chosen + u"\u00BB of the menu "_s + title + u" opened chose "_s
            + (times == 0 ? u"nothing"_s
                          : u"\u00AB"_s + triggered + u"\u00BB "_s + QString::number(times) + u" times"_s)
            + (stillOpen ? u", and the menu stayed open"_s : QString()));
}

} // namespace WaysIn

} // namespace
