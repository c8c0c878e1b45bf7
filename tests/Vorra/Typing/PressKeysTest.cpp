// The keys that press, on the real window over the demo books, one at a time with the window turning
// between them: Space presses every kind of control as it comes up, as Qt's buttons take it, and
// Shift+F10 opens the context menu of whatever has the keyboard, as the Menu key does.

#include "DemoWindowTest.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "AppModel/AppModel.h"
#include "AppModel/Screen.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Theme/RowActions.h"
#include "Theme/RowFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QThreadPool>

#include <functional>

namespace {

class PressKeysTest : public DemoWindowTest {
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

    QWidget* shown(const QString& name) const
    {
        for (QWidget* candidate : m_root->findChildren<QWidget*>(name)) {
            if (candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // What a press could change that a person would see: the books, the screen, the record chosen,
    // a sheet.
    QString state() const
    {
        const Library& books = lib();
        const ScreenState& screen = m_model->screenState();
        const auto matched = std::count_if(books.transactions.begin(), books.transactions.end(),
            [](const BankTransaction& t) { return t.isMatched(); });
        return QStringList { u"matched "_s + QString::number(matched),
            u"screen "_s + Screens::rawValue(screen.screen()),
            u"sheet "_s + (screen.sheet() ? screen.sheet()->id() : u"none"_s),
            u"expense "_s + m_model->selection().selectedExpense().value_or(QUuid()).toString() }
            .join(u", "_s);
    }

    // The keyboard on a bank line's Match button, as the arrow keys leave it there.
    QWidget* onAMatchButton()
    {
        m_model->screenState().setBankFilter(BankFilter::toMatch);
        show(Screen::bank);
        auto* list = m_root->findChild<QAbstractItemView*>(u"bankLines"_s);
        RowFocus* focus = list ? RowFocus::of(list) : nullptr;
        for (int row = 0; focus && row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QList<RowActions::Button> buttons = RowActions::of(list)->rowButtons(index, list->visualRect(index));
            for (int part = 0; part < buttons.size(); ++part) {
                if (buttons.at(part).name.startsWith(u"Match "_s)) {
                    list->setFocus(Qt::TabFocusReason);
                    focus->setCurrent(row, part);
                    return list;
                }
            }
        }
        return nullptr;
    }
};

} // namespace

// Space pressed on a control does nothing yet, and presses it as it comes up: a card of the home
// screen, a slip, a button drawn in a list's row, a push button. Space that went down on one
// control and comes up after the keyboard moved on presses neither.
TEST_F(PressKeysTest, SpacePressesEveryControlAsItComesUp)
{
    using T = PressKeysTest;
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
        { u"a bank line's Match button"_s, [](T& t) { return t.onAMatchButton(); } },
        { u"a push button, Record Payment"_s,
            [](T& t) {
                const QUuid invoice = t.unpaidInvoice();
                t.show(Screen::invoices);
                t.model().selection().setSelectedDoc(invoice);
                Typist::settle();
                for (QAbstractButton* b : t.m_root->findChildren<QAbstractButton*>()) {
                    if (b->isVisible() && b->text() == u"Record Payment"_s)
                        return static_cast<QWidget*>(b);
                }
                return static_cast<QWidget*>(nullptr);
            } },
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
TEST_F(PressKeysTest, ShiftF10OpensTheContextMenuOfWhatHasTheKeyboard)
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
