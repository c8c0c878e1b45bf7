// Every kind of control that acts, in the real window over the demo books: a button drawn in a
// list's row, a row's link and menu button, a card, a slip, a month of the year strip, a push button
// and a menu's item. By the pointer: pressed and held, it does nothing yet; dragged off and let go
// elsewhere, nothing at all; pressed and let go over itself, it acts. By the keys, one at a time with
// the window turning between them: Space presses as it comes up, and Shift+F10 opens the context
// menu of whatever has the keyboard, as the Menu key does.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "Vorra/WidgetTesting.h"
#include "support/TestValues.h"

#include "AppModel/AppModel.h"
#include "AppModel/Screen.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Focus/RowFocus.h"
#include "HomeView/HomeView.h"
#include "Presses/RowActions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QThreadPool>

#include <functional>

namespace {

class PointerPressTest : public DemoWindowTest {
public:
    void prepare() override { m_model->screenState().setShowPreview(false); }

    AppModel& model() { return *m_model; }
    const Library& lib() const { return m_model->books().lib(); }

    void show(Screen screen)
    {
        reset();
        m_model->screenState().setScreen(screen);
        finish();
    }

    // Lets what the window works out in the background (the bank's suggestions) come in.
    static void finish()
    {
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            Typist::settle();
        }
    }

    // What a press could change that a person would see: the books, the screen and what it shows,
    // a sheet, a menu.
    QString state() const
    {
        const Library& books = lib();
        qsizetype payments = 0;
        for (const Document& d : books.documents)
            payments += d.payments.size() + d.lines.size();
        const auto count = [&books](auto test) {
            return QString::number(std::count_if(books.transactions.begin(), books.transactions.end(), test));
        };
        const ScreenState& screen = m_model->screenState();
        const auto* home = m_root->findChild<HomeView*>();
        return QStringList { u"expenses "_s + QString::number(books.expenses.size()),
            u"documents "_s + QString::number(books.documents.size()),
            u"payments and lines "_s + QString::number(payments),
            u"bank lines "_s + QString::number(books.transactions.size()),
            u"matched "_s + count([](const BankTransaction& t) { return t.isMatched(); }),
            u"set aside "_s + count([](const BankTransaction& t) { return t.ignored; }),
            u"screen "_s + Screens::rawValue(screen.screen()),
            u"sheet "_s + (screen.sheet() ? screen.sheet()->id() : u"none"_s),
            u"menu "_s + (QApplication::activePopupWidget() ? u"open"_s : u"none"_s),
            u"invoice "_s + m_model->selection().selectedDoc().value_or(QUuid()).toString(),
            u"expense "_s + m_model->selection().selectedExpense().value_or(QUuid()).toString(),
            u"home month "_s + (home ? home->month().formatted(u"MMM yyyy"_s) : QString()) }
            .join(u", "_s);
    }

    // Where a press goes: a widget and a point of it.
    struct Spot {
        QWidget* widget = nullptr;
        QPoint at;
    };

    // The button of a painted list's row whose name starts so, in the first row that has one.
    static Spot rowButton(QAbstractItemView* list, const QString& named)
    {
        const int rows = list && list->model() ? list->model()->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            for (const RowActions::Button& b : RowActions::of(list)->rowButtons(index, list->visualRect(index))) {
                if (b.name.startsWith(named)) {
                    list->scrollTo(index);
                    Typist::settle();
                    return rowButton(list, index, named);
                }
            }
        }
        return {};
    }

    static Spot rowButton(QAbstractItemView* list, const QModelIndex& index, const QString& named)
    {
        for (const RowActions::Button& b : RowActions::of(list)->rowButtons(index, list->visualRect(index))) {
            if (b.name.startsWith(named))
                return { list->viewport(), b.rect.center() };
        }
        return {};
    }

    // The keyboard on the button of a painted list's row whose name starts so, as the arrow keys
    // leave it there.
    static QWidget* keysOnRowButton(QAbstractItemView* list, const QString& named)
    {
        const Spot spot = rowButton(list, named);
        const QModelIndex index = spot.widget ? list->indexAt(spot.at) : QModelIndex();
        const QList<RowActions::Button> buttons = index.isValid()
            ? RowActions::of(list)->rowButtons(index, list->visualRect(index))
            : QList<RowActions::Button>();
        for (int part = 0; part < buttons.size(); ++part) {
            if (buttons.at(part).rect.contains(spot.at)) {
                list->setFocus(Qt::TabFocusReason);
                RowFocus::of(list)->setCurrent(index.row(), part);
                return list;
            }
        }
        return nullptr;
    }

    QWidget* shown(const QString& name) const
    {
        for (QWidget* candidate : m_root->findChildren<QWidget*>(name)) {
            if (candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // The bank's lines, shown through the filter, with their suggestions in.
    QAbstractItemView* bankLines(BankFilter filter)
    {
        m_model->screenState().setBankFilter(filter);
        show(Screen::bank);
        waitForSuggestions();
        return m_root->findChild<QAbstractItemView*>(u"bankLines"_s);
    }

    // «Record Payment» of an unpaid invoice, shown.
    QWidget* recordPayment()
    {
        const QUuid invoice = unpaidInvoice();
        show(Screen::invoices);
        m_model->selection().setSelectedDoc(invoice);
        Typist::settle();
        for (QAbstractButton* b : m_root->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->text() == u"Record Payment"_s)
                return b;
        }
        return nullptr;
    }

    // A point of the window far from every control the cases press: the rail's top.
    QPoint elsewhere(QWidget* widget) const { return widget->mapFrom(m_root.get(), QPoint(40, 20)); }
};

} // namespace

TEST_F(PointerPressTest, APressActsOnlyWhenLetGoOverWhereItWentDown)
{
    using T = PointerPressTest;
    const auto report = [](T& t, ReportTab tab, const QString& list) {
        t.model().screenState().setReportTab(tab);
        t.show(Screen::reports);
        return t.m_root->findChild<QAbstractItemView*>(list);
    };
    const struct {
        QString control;
        std::function<Spot(T&)> find;
    } cases[] = {
        { u"a bank line's Match button"_s,
            [](T& t) { return rowButton(t.bankLines(BankFilter::toMatch), u"Match "_s); } },
        { u"a matched bank line's link"_s,
            [](T& t) { return rowButton(t.bankLines(BankFilter::matched), u"Open "_s); } },
        { u"a bank line's actions button"_s,
            [](T& t) { return rowButton(t.bankLines(BankFilter::toMatch), u"Actions"_s); } },
        { u"an open invoice's Remind button"_s,
            [report](T& t) { return rowButton(report(t, ReportTab::owedToYou, u"openInvoices"_s), u"Remind"_s); } },
        { u"a billable card's Add to Invoice"_s,
            [report](T& t) { return rowButton(report(t, ReportTab::billable, u"billableCards"_s), u"Add"_s); } },
        { u"the home's Waiting on card"_s,
            [](T& t) {
                t.show(Screen::vorra);
                QWidget* card = t.shown(u"waitingRow"_s);
                return card ? Spot { card, QPoint(6, card->height() / 2) } : Spot {};
            } },
        { u"the home's latest slip"_s,
            [](T& t) {
                t.show(Screen::vorra);
                QWidget* slip = t.shown(u"slip"_s);
                return slip ? Spot { slip, slip->rect().center() } : Spot {};
            } },
        { u"a month of the year strip"_s,
            [](T& t) {
                t.show(Screen::vorra);
                QWidget* month = t.shown(u"month0"_s);
                return month ? Spot { month, month->rect().center() } : Spot {};
            } },
        { u"a push button, Record Payment"_s,
            [](T& t) {
                QWidget* button = t.recordPayment();
                return button ? Spot { button, button->rect().center() } : Spot {};
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.toStdString());
        Spot spot = c.find(*this);
        if (!spot.widget) {
            ADD_FAILURE() << "not on the screen";
            continue;
        }
        const QString before = state();

        QTest::mousePress(spot.widget, Qt::LeftButton, {}, spot.at);
        Typist::settle();
        EXPECT_EQ(str(state()), str(before)) << "held";
        QTest::mouseMove(spot.widget, elsewhere(spot.widget));
        Typist::settle();
        QTest::mouseRelease(spot.widget, Qt::LeftButton, {}, elsewhere(spot.widget));
        Typist::settle();
        EXPECT_EQ(str(state()), str(before)) << "dragged off";

        QTest::mouseClick(spot.widget, Qt::LeftButton, {}, spot.at);
        finish();
        EXPECT_NE(str(state()), str(before)) << "let go over it";
        reset();
    }
}

// A row's button is drawn pressed while the pointer holds it, and drawn up again as the pointer
// leaves it, before it is let go.
TEST_F(PointerPressTest, ARowsButtonLooksPressedOnlyWhileThePointerHoldsIt)
{
    using T = PointerPressTest;
    const struct {
        QString button;
        std::function<Spot(T&)> find;
    } cases[] = {
        { u"an open invoice's Remind button"_s,
            [](T& t) {
                t.model().screenState().setReportTab(ReportTab::owedToYou);
                t.show(Screen::reports);
                return rowButton(t.m_root->findChild<QAbstractItemView*>(u"openInvoices"_s), u"Remind"_s);
            } },
        { u"a bank line's Match button"_s,
            [](T& t) { return rowButton(t.bankLines(BankFilter::toMatch), u"Match "_s); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        const Spot button = c.find(*this);
        ASSERT_NE(button.widget, nullptr);
        // Inside the button's plate, clear of its words.
        const QPoint plate = button.at + QPoint(0, 9);
        const QColor up = pixelAt(button.widget, plate);
        QTest::mousePress(button.widget, Qt::LeftButton, {}, button.at);
        Typist::settle();
        const QColor down = pixelAt(button.widget, plate);
        EXPECT_FALSE(sameColor(down, up, 6)) << "held: " << qPrintable(down.name());
        QTest::mouseMove(button.widget, elsewhere(button.widget));
        Typist::settle();
        EXPECT_COLOR(pixelAt(button.widget, plate), up);
        QTest::mouseMove(button.widget, button.at);
        Typist::settle();
        EXPECT_COLOR(pixelAt(button.widget, plate), down);
        QTest::mouseRelease(button.widget, Qt::LeftButton, {}, elsewhere(button.widget));
        Typist::settle();
        EXPECT_COLOR(pixelAt(button.widget, plate), up);
    }
}

// A menu's item acts when let go over the item the press went down on: a press on «Set Aside»
// dragged to «Delete Line» does neither.
TEST_F(PointerPressTest, AMenuItemActsOnlyWhenLetGoOverTheItemPressed)
{
    m_model->screenState().setBankFilter(BankFilter::toMatch);
    show(Screen::bank);
    auto* list = m_root->findChild<QAbstractItemView*>(u"bankLines"_s);
    const Spot actions = rowButton(list, u"Actions"_s);
    ASSERT_NE(actions.widget, nullptr);
    const auto openMenu = [&] {
        QTest::mouseClick(actions.widget, Qt::LeftButton, {}, actions.at);
        Typist::settle();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && QTest::qWaitForWindowExposed(menu, kPatientMs) ? menu : nullptr;
    };
    const auto item = [](QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return menu->actionGeometry(action).center();
        }
        return QPoint(-1, -1);
    };
    const auto setAside = [this] {
        return std::count_if(
            lib().transactions.begin(), lib().transactions.end(), [](const BankTransaction& t) { return t.ignored; });
    };
    const qsizetype asideBefore = setAside();
    const QString before = state();
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const QPoint aside = item(menu, u"Set Aside"_s);
    const QPoint remove = item(menu, u"Delete Line"_s);
    ASSERT_TRUE(menu->rect().contains(aside) && menu->rect().contains(remove));
    QTest::mousePress(menu, Qt::LeftButton, {}, aside);
    // Dragged as a hand drags it, in small steps.
    for (int step = 1; step <= 8; ++step) {
        QTest::mouseMove(menu, aside + (remove - aside) * step / 8);
        Typist::settle();
    }
    QTest::mouseRelease(menu, Qt::LeftButton, {}, remove);
    Typist::settle();
    Typist::closePopups();
    Typist::settle();
    EXPECT_EQ(str(state()), str(before)) << "dragged to another item";

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, item(menu, u"Set Aside"_s));
    Typist::settle();
    EXPECT_EQ(setAside(), asideBefore + 1);
}

// A button whose menu drops down as it is pressed is used in one gesture too: «More actions» pressed,
// dragged down to «Credit Note…» and let go there opens the credit note; dragged on off the menu and
// let go, nothing.
TEST_F(PointerPressTest, AButtonsMenuPressedOpenAndLetGoOverAnItemChoosesIt)
{
    for (const bool offTheMenu : { true, false }) {
        SCOPED_TRACE(offTheMenu ? "let go off the menu" : "let go over the item");
        const QUuid invoice = unpaidInvoice();
        show(Screen::invoices);
        model().selection().setSelectedDoc(invoice);
        Typist::settle();
        QWidget* more = shown(u"moreActions"_s);
        ASSERT_NE(more, nullptr);
        const QString before = state();
        EXPECT_TRUE(Typist::dragThroughMenu(more, more->rect().center(), u"Credit Note\u2026"_s, offTheMenu));
        finish();
        const std::optional<Sheet> sheet = model().screenState().sheet();
        if (offTheMenu)
            EXPECT_EQ(str(state()), str(before));
        else
            EXPECT_EQ(sheet, Sheet::creditNote(invoice));
        reset();
    }
}

// Space pressed on a control does nothing yet, and presses it as it comes up: a card of the home
// screen, a slip, a button drawn in a list's row, a push button. Space that went down on one
// control and comes up after the keyboard moved on presses neither.
TEST_F(PointerPressTest, SpacePressesEveryControlAsItComesUp)
{
    using T = PointerPressTest;
    const struct {
        QString control;
        std::function<QWidget*(T&)> keysOn;
    } cases[] = {
        { u"the home's Waiting on card"_s,
            [](T& t) {
                t.show(Screen::vorra);
                return t.shown(u"waitingRow"_s);
            } },
        { u"the home's latest slip"_s,
            [](T& t) {
                t.show(Screen::vorra);
                return t.shown(u"slip"_s);
            } },
        { u"a bank line's Match button"_s,
            [](T& t) { return keysOnRowButton(t.bankLines(BankFilter::toMatch), u"Match "_s); } },
        { u"a push button, Record Payment"_s, [](T& t) { return t.recordPayment(); } },
    };
    for (const auto& c : cases) {
        for (const bool movedOn : { true, false }) {
            SCOPED_TRACE((c.control + (movedOn ? u", the keyboard moved on"_s : QString())).toStdString());
            QWidget* control = c.keysOn(*this);
            if (!control) {
                ADD_FAILURE() << "not on the screen";
                continue;
            }
            QApplication::setActiveWindow(m_root.get());
            if (!control->hasFocus())
                control->setFocus(Qt::TabFocusReason);
            Typist::settle();
            const QString before = state();
            const quint64 at = Typist::keyboardClock() += 600;
            Typist::sendKey(QEvent::KeyPress, Qt::Key_Space, at);
            Typist::settle();
            EXPECT_EQ(str(state()), str(before)) << "held";
            if (movedOn) {
                // To the next stop, where no Space that went down elsewhere presses anything.
                Typist::sendKey(QEvent::KeyPress, Qt::Key_Tab, at + 100);
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_Tab, at + 140);
                Typist::settle();
            }
            Typist::sendKey(QEvent::KeyRelease, Qt::Key_Space, at + 300);
            finish();
            if (movedOn)
                EXPECT_EQ(str(state()), str(before)) << "let go elsewhere";
            else
                EXPECT_NE(str(state()), str(before)) << "let go";
            reset();
        }
    }
}

// Shift+F10 opens the context menu of what has the keyboard, where its caret is, as the Menu key
// does: a text box's and a number box's menu of Cut, Copy and Paste, which Escape closes with the
// keyboard back in the box; a list, which has no menu of its own, is offered it and nothing else
// happens. The key types nothing.
TEST_F(PointerPressTest, ShiftF10OpensTheContextMenuOfWhatHasTheKeyboard)
{
    show(Screen::expenses);
    ASSERT_FALSE(lib().expenses.isEmpty());
    model().selection().setSelectedExpense(lib().expenses.first().id);
    Typist::settle();
    const auto box = [this](const QString& name) -> QWidget* {
        QWidget* field = shown(name);
        auto* line = field ? qobject_cast<QLineEdit*>(field) : nullptr;
        return line ? line : field ? field->findChild<QLineEdit*>() : nullptr;
    };
    const struct {
        QString what;
        QWidget* keys;
        bool hasMenu;
    } cases[] = {
        { u"the vendor, a text box"_s, box(u"vendorField"_s), true },
        { u"the amount, a number box"_s, box(u"amountField"_s), true },
        { u"the list of expenses"_s, shown(u"expenseRows"_s), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        ASSERT_NE(c.keys, nullptr);
        QApplication::setActiveWindow(m_root.get());
        c.keys->setFocus(Qt::TabFocusReason);
        Typist::settle();
        const QString text = Typist::shown(c.keys);
        // What the box is offered: its own context menu event, from the keys.
        struct Offered : QObject {
            std::optional<QContextMenuEvent::Reason> reason;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::ContextMenu)
                    reason = static_cast<QContextMenuEvent*>(event)->reason();
                return false;
            }
        } offered;
        c.keys->installEventFilter(&offered);
        Typist::press(Qt::Key_F10, 400, Qt::ShiftModifier);
        c.keys->removeEventFilter(&offered);
        EXPECT_EQ(offered.reason, QContextMenuEvent::Keyboard);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (c.hasMenu) {
            ASSERT_NE(menu, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kPatientMs));
            QStringList items;
            for (const QAction* action : menu->actions())
                items.append(action->text().section(u'\t', 0, 0).remove(u'&'));
            EXPECT_TRUE(items.contains(u"Paste"_s)) << str(items.join(u", "_s));
            Typist::press(Qt::Key_Escape, 300);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        } else {
            EXPECT_EQ(menu, nullptr);
        }
        EXPECT_EQ(QApplication::focusWidget(), c.keys);
        EXPECT_EQ(str(Typist::shown(c.keys)), str(text));
        Typist::closePopups();
    }
}
