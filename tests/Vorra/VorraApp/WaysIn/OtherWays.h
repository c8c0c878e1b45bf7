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

#include "ExpensesView/ExpenseListModel.h"

#include <QAbstractItemView>
#include <QClipboard>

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

// A text as the lists' search compares it: without the characters no one sees (the joiners that
// spell, line breaks and tabs among them), lower-cased and composed.
QString searchedAs(const QString& text)
{
    return withoutUnseen(text, false).toLower().normalized(QString::NormalizationForm_C);
}

// The search text as the expense list looks for it: the blanks at either end (spaces of every kind
// and tabs, not line breaks) trimmed, then compared as every text is.
QString searchKey(const QString& text)
{
    const auto blank = [](QChar c) { return c.category() == QChar::Separator_Space || c == u'\t'; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return searchedAs(text.mid(from, to - from));
}

// An amount written plain, as a search finds it: the whole units without grouping, a point and the
// currency's decimals («1234.50», «-12.00»).
QString plainAmount(qint64 minor, int decimals)
{
    qint64 unit = 1;
    for (int e = 0; e < decimals; ++e)
        unit *= 10;
    const qint64 whole = (minor < 0 ? -minor : minor) / unit;
    const qint64 part = (minor < 0 ? -minor : minor) % unit;
    return (minor < 0 ? u"-"_s : QString()) + QString::number(whole)
        + (decimals > 0 ? u"."_s + QString::number(part).rightJustified(decimals, u'0') : QString());
}

// The texts of an expense the list searches: its vendor, notes, category's name and plain amount.
QStringList searchedTexts(const Expense& expense, const Library& books)
{
    QStringList texts { expense.vendor, expense.notes };
    if (const std::optional<Category> category = books.category(expense.categoryID))
        texts.append(category->name);
    texts.append(plainAmount(expense.amount, int(Currency::of(expense.currency).exponent)));
    return texts;
}

// The expenses the person expects the list to show for the search text: every one when it is blank,
// else those with a searched text that holds it.
QSet<QUuid> foundBy(const Library& books, const QString& text)
{
    const QString key = searchKey(text);
    QSet<QUuid> found;
    for (const Expense& expense : books.expenses) {
        const QStringList texts = searchedTexts(expense, books);
        if (key.isEmpty() || std::any_of(texts.begin(), texts.end(), [&key](const QString& t) {
                return searchedAs(t).contains(key);
            }))
            found.insert(expense.id);
    }
    return found;
}

// The expenses the list shows, as the rows under its months.
QSet<QUuid> listed(QWidget* screen)
{
    QSet<QUuid> ids;
    auto* rows = screen ? screen->findChild<QAbstractItemModel*>(u"expenseListModel"_s) : nullptr;
    for (int item = 0; rows && item < rows->rowCount(); ++item) {
        const QVariant id = rows->index(item, 0).data(ExpenseListModel::IdRole);
        if (id.isValid() && !id.toUuid().isNull())
            ids.insert(id.toUuid());
    }
    return ids;
}

// A piece of an expense's vendor, notes, category or plain amount, as a person looks for it (its
// case changed now and then), or a word no expense holds.
QString searchText(WaysInAtRandom& t, const Library& books)
{
    if (t.chance(12))
        return u"Quokka"_s;
    const Expense& expense = books.expenses.at(t.pick(int(books.expenses.size())));
    const QStringList texts = searchedTexts(expense, books);
    QString text = oneLine(texts.at(t.pick(int(texts.size()))));
    if (text.trimmed().isEmpty())
        text = oneLine(expense.vendor);
    // A word or two of it.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() > 1 && t.chance(70)) {
        const int first = t.pick(int(words.size()));
        text = words.mid(first, 1 + t.pick(2)).join(u' ');
    }
    if (t.chance(30))
        text = t.chance(50) ? text.toUpper() : text.toLower();
    return text;
}

// The expenses' search, as a person uses it, three to five times, on books of which two expenses
// carry names in scripts of India, each written with the joiners that spell it: such a name, written
// with its joiners or without them, or a piece of an expense's texts, typed (now and then with a
// joiner last, which waits in the box for the next letter, or characters no one sees among the
// keys), pasted or set through the bus. After each, the list shows the expenses whose searched texts
// hold the text, read as the person reads it: without what no one sees, in any case and either
// spelling of an accent.
void WaysInAtRandom::runSearch()
{
    m_where = Where { { u"the expenses' search typed, pasted or set through the bus"_s, {} } };
    restore();
    // Names typed into expenses before: a Malayalam and a Marathi one, each joiner that spells kept.
    const QStringList names { u"\u0D2E\u0D4B\u0D39\u0D28\u0D4D\u200D\u0D32\u0D3E\u0D32\u0D4D\u200D"_s,
        u"\u0935\u093E\u0930\u094D\u200D\u092F\u093E Traders"_s };
    model().books().changeLib([&](Library& l) {
        for (qsizetype i = 0; i < names.size() && i < l.expenses.size(); ++i)
            l.expenses[i * 3 % l.expenses.size()].vendor = names.at(i);
    });
    step(u"the books hold expenses of \u00AB"_s + names.join(u"\u00BB and \u00AB"_s) + u"\u00BB"_s);
    giveTheKeyboardTo(window());
    goTo(Screen::expenses);
    SearchField* search = nullptr;
    for (SearchField* field : screenShown()->findChildren<SearchField*>()) {
        if (field->isVisible())
            search = field;
    }
    if (!search || lib().expenses.isEmpty())
        return;
    for (int times = 3 + pick(3); times > 0; --times) {
        const bool named = chance(35);
        QString text = named ? names.at(pick(int(names.size()))).section(u' ', 0, 0) : searchText(*this, lib());
        if (named && chance(60))
            text.remove(QChar(kJoiner));
        const int way = !named && chance(60) ? 0 : pick(3);
        if (way == 0) {
            if (!named && chance(75))
                text += QChar(chance(50) ? kJoiner : kNonJoiner);
            else if (chance(45))
                text = withUnseen(text, m_rng, false);
            step(u"keys \u00AB"_s + readable(text) + u"\u00BB into the expenses' search"_s);
            QApplication::setActiveWindow(window());
            QTest::mouseClick(search->lineEdit(), Qt::LeftButton);
            Typist::selectAll(search->lineEdit());
            Typist::key(search->lineEdit(), Qt::Key_Backspace);
            typeKeys(text);
        } else if (way == 1) {
            if (chance(45))
                text = withUnseen(text, m_rng, false);
            step(u"Ctrl+V of \u00AB"_s + readable(text) + u"\u00BB over the expenses' search"_s);
            QApplication::setActiveWindow(window());
            QTest::mouseClick(search->lineEdit(), Qt::LeftButton);
            Typist::selectAll(search->lineEdit());
            QGuiApplication::clipboard()->setText(text);
            Typist::key(search->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        } else {
            step(u"a screen reader sets the text of the expenses' search to \u00AB"_s + readable(text) + u"\u00BB"_s);
            if (m_reader.setText(search->lineEdit(), text) != true)
                fail(u"SetTextContents of \u00AB"_s + readable(text)
                    + u"\u00BB on the expenses' search answered that it refused it"_s);
        }
        finish();
        const QSet<QUuid> shown = listed(screenShown());
        const QSet<QUuid> due = foundBy(lib(), text);
        if (shown == due)
            continue;
        QStringList missing;
        QStringList extra;
        for (const Expense& e : lib().expenses) {
            if (due.contains(e.id) && !shown.contains(e.id))
                missing.append(readable(e.vendor));
            else if (!due.contains(e.id) && shown.contains(e.id))
                extra.append(readable(e.vendor));
        }
        fail(u"the expenses' search for \u00AB"_s + readable(text) + u"\u00BB lists "_s + QString::number(shown.size())
            + u" expenses where "_s + QString::number(due.size()) + u" hold it"_s
            + (missing.isEmpty() ? QString()
                                 : u"; leaves out \u00AB"_s + missing.mid(0, 3).join(u"\u00BB, \u00AB"_s) + u"\u00BB"_s)
            + (extra.isEmpty() ? QString()
                               : u"; lists \u00AB"_s + extra.mid(0, 3).join(u"\u00BB, \u00AB"_s) + u"\u00BB"_s));
        return;
    }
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
