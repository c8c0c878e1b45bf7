#pragma once

// The ways in beyond a place's boxes: removals by the keys or a button taken back with Ctrl+Z,
// files coming in between (Arrivals.h); a screen's shortcut after the keyboard was on a row's button; a button drawn in
// a list's row pressed with the pointer, held, and let go over it or dragged off; a card or link of the home screen
// pressed and dragged off before it is let go.

#include "Arrivals.h"
#include "Presses.h"

#include "Accessibility/Pressable.h"
#include "Focus/RowFocus.h"
#include "Pieces/ClickArea.h"
#include "Presses/RowActions.h"

#include <QAbstractItemView>

namespace {

namespace WaysIn {

void WaysInAtRandom::runRemovals()
{
    m_where = Where { { u"removals on the expenses screen"_s, {} } };
    restore();
    giveTheKeyboardTo(window());
    goTo(Screen::expenses);
    const Library before = lib();
    model().confirm = [](const Question&) { return true; };
    int removals = 0;
    model().selection().setSelectedExpense(lib().expenses.first().id);
    goTo(Screen::expenses);
    if (chance(50)) {
        removals = 1 + pick(2);
        step(u"Delete pressed "_s + QString::number(removals) + u" times on the list of expenses"_s);
        for (int i = 0; i < removals; ++i) {
            Typist::key(keysGoTo(), Qt::Key_Delete);
            finish();
        }
    } else {
        QAbstractButton* remove = nullptr;
        for (QAbstractButton* b : window()->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->text().remove(u'&') == u"Delete Expense"_s)
                remove = b;
        }
        if (!remove)
            return;
        removals = 1;
        step(u"a click on \u00ABDelete Expense\u00BB of the open expense"_s);
        QTest::mouseClick(remove, Qt::LeftButton);
        finish();
    }
    model().confirm = [](const Question&) { return false; };
    const qsizetype removed = before.expenses.size() - lib().expenses.size();
    if (removed != removals)
        fail(QString::number(removals) + u" removals removed "_s + QString::number(removed) + u" expenses"_s);
    // Files come in meanwhile, and the message of what came shows over the removal's: its Undo
    // stays on offer all the same.
    if (chance(50) && !bringFiles(chance(65) ? Bring::handedOver : Bring::dropped, -1))
        return;
    step(u"Ctrl+Z pressed "_s + QString::number(removals) + u" times where the keyboard is"_s);
    for (int i = 0; i < removals; ++i) {
        QApplication::setActiveWindow(window());
        Typist::key(keysGoTo(), Qt::Key_Z, Qt::ControlModifier);
        finish();
    }
    const Library after = withoutArrived(lib());
    if (!(after == before))
        fail(u"Ctrl+Z as many times as there were removals left the books with "_s
            + QString::number(after.expenses.size()) + u" expenses (those that came in aside) where there were "_s
            + QString::number(before.expenses.size()) + u" ("_s + Census::changeOf(before, after).said() + u")"_s);
}

void WaysInAtRandom::runShortcutOntoARow()
{
    m_where = Where { { u"a screen's shortcut after a row's button"_s, {} } };
    restore();
    giveTheKeyboardTo(window());
    const Screen screen = Screen::bank;
    goTo(screen);
    QAbstractItemView* list = nullptr;
    for (QAbstractItemView* view : screenShown()->findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && RowFocus::of(view))
            list = view;
    }
    if (!list)
        return;
    list->setFocus(Qt::TabFocusReason);
    Typist::settle();
    // Down from row to row and Right along each, to a row's "Match …" button, else the last button
    // reached.
    const bool match = chance(75);
    bool found = false;
    for (int row = 0; row < 12 && !found; ++row) {
        if (row > 0)
            Typist::key(list, Qt::Key_Down);
        for (int left = 0; left < 4 && RowFocus::of(list)->part() >= 0; ++left)
            Typist::key(list, Qt::Key_Left);
        for (int right = 0; right < 4 && !found; ++right) {
            Typist::key(list, Qt::Key_Right);
            found = RowFocus::of(list)->part() >= 0 && (!match || Census::spoken(list).contains(u"'Match "_s));
        }
        if (!found && !match && RowFocus::of(list)->part() >= 0)
            found = true;
    }
    if (!found || RowFocus::of(list)->part() < 0)
        return;
    const QString button = Census::spoken(list);
    const int position = int(Screens::all().indexOf(screen));
    const QString shortcut = u"Ctrl+"_s + QString::number(position + 1);
    step(u"the keyboard on "_s + button + u" of the bank's list"_s);
    const Library before = lib();
    step(u"Ctrl+2"_s);
    model().selection().setSelectedExpense(lib().expenses.first().id);
    goTo(Screen::expenses);
    if (chance(70)) {
        DayPicker* day = nullptr;
        for (DayPicker* d : window()->findChildren<DayPicker*>()) {
            if (d->isVisible())
                day = d;
        }
        if (day) {
            step(u"a click into "_s + Census::spoken(day));
            QTest::mouseClick(day->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(8, day->height() / 2));
            Typist::settle();
        }
    }
    step(shortcut);
    goTo(screen);
    const Qt::Key key = chance(50) ? Qt::Key_Space : Qt::Key_Return;
    const QString keyName = key == Qt::Key_Space ? u"Space"_s : u"Return"_s;
    step(keyName + u" where the keyboard is, "_s + Census::spoken(QApplication::focusWidget()));
    Typist::key(keysGoTo(), key);
    finish();
    closeAll();
    if (!(lib() == before))
        fail(shortcut + u" then "_s + keyName + u" changed the books: "_s + Census::changeOf(before, lib()).said());
}

// The accessible of the list's button whose name begins with `name`, as a screen reader finds it
// among the rows' children.
QAccessibleInterface* rowButtonNamed(QAccessibleInterface* list, const QString& name)
{
    if (!list)
        return nullptr;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        if (!child)
            continue;
        if (child->role() == QAccessible::Button && child->text(QAccessible::Name).startsWith(name)
            && child->actionInterface())
            return child;
        if (QAccessibleInterface* found = rowButtonNamed(child, name))
            return found;
    }
    return nullptr;
}

// A bank line's «Match …» pressed through the accessibility bus, as a screen reader's user presses
// it: one match, and the screen reader hears what happened.
void WaysInAtRandom::matchThroughTheBus(QAbstractItemView* list)
{
    QAccessibleInterface* match = rowButtonNamed(QAccessible::queryAccessibleInterface(list), u"Match "_s);
    if (!match)
        return;
    const QString name = match->text(QAccessible::Name);
    step(u"\u00AB"_s + name + u"\u00BB pressed through the accessibility bus"_s);
    const Library before = lib();
    const qint64 from = m_reader.ear().now();
    if (!m_reader.act(match))
        fail(u"\u00AB"_s + name + u"\u00BB pressed through the bus had no answer"_s);
    finish();
    const Census::Change change = Census::changeOf(before, lib());
    if (!change.acted.contains(u"bank line matched"_s) || !change.rewritten.isEmpty())
        fail(u"\u00AB"_s + name + u"\u00BB pressed through the bus made \u201C"_s
            + (change.any() ? change.said() : u"nothing"_s) + u"\u201D where one match was due"_s);
    expectMatched(name, u"\u00AB"_s + name + u"\u00BB pressed through the bus, which matched the line,"_s, from);
}

// A screen reader hears what a line's «Match …» did: the line matched to what the button names.
void WaysInAtRandom::expectMatched(const QString& button, const QString& what, qint64 from)
{
    const QString title = button.mid(u"Match "_s.size());
    expectSaid({ u"Matched to "_s + title }, Heard::Match::within, false, QString(), what, from);
    listen(true);
}

// A bank line's «Match …» button, drawn in its row, pressed with the pointer and held: nothing while
// it is held; let go off it, nothing; let go over it, one match. Or pressed through the bus.
void WaysInAtRandom::runRowButtonPressed()
{
    m_where = Where { { u"a button of a bank line pressed with the pointer"_s, {} } };
    restore();
    giveTheKeyboardTo(window());
    goTo(Screen::bank);
    finish();
    auto* list = window()->findChild<QAbstractItemView*>(u"bankLines"_s);
    if (!list || !list->isVisible() || !list->model()) {
        fail(u"the bank's list of lines does not show"_s);
        return;
    }
    if (chance(30)) {
        matchThroughTheBus(list);
        return;
    }
    RowActions* actions = RowActions::of(list);
    QPoint at;
    QString name;
    for (int row = 0; row < list->model()->rowCount() && name.isEmpty(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        Typist::settle();
        for (const RowActions::Button& button : actions->rowButtons(index, list->visualRect(index))) {
            if (name.isEmpty() && button.name.startsWith(u"Match "_s)) {
                name = button.name;
                at = button.rect.center();
            }
        }
    }
    if (name.isEmpty())
        return;
    const bool dragged = chance(65);
    const int held = chance(60) ? 300 + pick(1200) : 0;
    step(u"a press on \u00AB"_s + name + u"\u00BB"_s
        + (held ? u", held "_s + QString::number(held) + u" ms"_s : QString())
        + (dragged ? u", dragged off it and let go"_s : u", let go over it"_s));
    const Library before = lib();
    QWidget* viewport = list->viewport();
    QWindow* handle = window()->windowHandle();
    const QPoint start = viewport->mapTo(window(), at);
    QTest::mouseMove(handle, start);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    Typist::settle();
    if (held > 0)
        QTest::qWait(held);
    finish();
    if (!(lib() == before))
        fail(u"a press on \u00AB"_s + name + u"\u00BB acted before it was let go: "_s
            + Census::changeOf(before, lib()).said());
    QPoint end = start;
    if (dragged) {
        end = viewport->mapTo(window(), QPoint(at.x() - 160 > 4 ? at.x() - 160 : at.x() + 160, at.y() + 4));
        QTest::mouseMove(handle, (start + end) / 2);
        QTest::mouseMove(handle, end);
    }
    const Library pressed = lib();
    const qint64 letGo = heardUntilNow();
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    finish();
    closeAll();
    qsizetype matched = 0;
    for (const BankTransaction& line : lib().transactions) {
        const std::optional<BankTransaction> was = [&] {
            for (const BankTransaction& b : pressed.transactions) {
                if (b.id == line.id)
                    return std::optional<BankTransaction>(b);
            }
            return std::optional<BankTransaction>();
        }();
        if (was && !was->isMatched() && line.isMatched())
            ++matched;
    }
    if (dragged && !(lib() == pressed))
        fail(u"a press on \u00AB"_s + name + u"\u00BB let go off it acted: "_s
            + Census::changeOf(pressed, lib()).said());
    if (!dragged && matched != 1)
        fail(u"a press on \u00AB"_s + name + u"\u00BB let go over it matched "_s + QString::number(matched)
            + u" lines where one was due"_s);
    if (!dragged && matched == 1)
        expectMatched(name, u"a press on \u00AB"_s + name + u"\u00BB let go over it, which matched the line,"_s, letGo);
}

// Text set in the expenses' search through the bus, as a screen reader or a dictation program sets
// it: the list is searched for it, as for the same text typed.
void WaysInAtRandom::runSearchThroughTheBus()
{
    m_where = Where { { u"the expenses' search set through the bus"_s, {} } };
    restore();
    giveTheKeyboardTo(window());
    goTo(Screen::expenses);
    SearchField* search = nullptr;
    for (SearchField* field : screenShown()->findChildren<SearchField*>()) {
        if (field->isVisible())
            search = field;
    }
    if (!search || lib().expenses.isEmpty())
        return;
    const QString word = lib().expenses.at(pick(int(lib().expenses.size()))).vendor.section(u' ', 0, 0);
    step(u"a screen reader sets the text of the expenses' search to \u00AB"_s + word + u"\u00BB"_s);
    const std::optional<bool> answer = m_reader.setText(search->lineEdit(), word);
    finish();
    if (answer != true)
        fail(u"SetTextContents of \u00AB"_s + word + u"\u00BB on the expenses' search answered that it refused it"_s);
    if (model().screenState().expenseSearch().trimmed() != word.trimmed())
        fail(u"the expenses' search set through the bus to \u00AB"_s + word + u"\u00BB shows \u00AB"_s + search->text()
            + u"\u00BB and searches for \u00AB"_s + model().screenState().expenseSearch() + u"\u00BB"_s);
}

// A card, slip or link of the home screen pressed and dragged off before it is let go: the screen,
// what is chosen and the books stay as they were.
void WaysInAtRandom::runCardPressedDraggedOff()
{
    m_where = Where { { u"a card of the home screen pressed and dragged off"_s, {} } };
    restore();
    giveTheKeyboardTo(window());
    goTo(Screen::vorra);
    finish();
    QList<QWidget*> pressable;
    for (QWidget* widget : screenShown()->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->width() > 8 && widget->height() > 8
            && (dynamic_cast<Pressable*>(widget) || qobject_cast<LinkButton*>(widget)))
            pressable.append(widget);
    }
    if (pressable.isEmpty())
        return;
    QWidget* card = pressable.at(pick(int(pressable.size())));
    const int held = chance(40) ? 300 + pick(900) : 0;
    step(u"a press on "_s + Census::spoken(card) + (held ? u", held "_s + QString::number(held) + u" ms,"_s : QString())
        + u" dragged off it and let go"_s);
    const Library before = lib();
    const Screen screen = model().screenState().screen();
    const std::optional<QUuid> doc = model().selection().selectedDoc();
    const std::optional<QUuid> expense = model().selection().selectedExpense();
    const std::optional<QUuid> client = model().selection().selectedClient();
    dragOff(card, QPoint(card->width() / 2, card->height() / 2), awayFrom(card), held);
    finish();
    if (model().screenState().screen() != screen || model().selection().selectedDoc() != doc
        || model().selection().selectedExpense() != expense || model().selection().selectedClient() != client
        || model().screenState().sheet() || !(lib() == before))
        fail(u"a press on "_s + Census::spoken(card) + u" let go off it acted: the window went to "_s
            + Screens::title(model().screenState().screen())
            + (model().screenState().sheet() ? u", a sheet opened"_s : QString()));
    closeAll();
}

} // namespace WaysIn

} // namespace
