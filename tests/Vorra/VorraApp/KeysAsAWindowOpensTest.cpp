// Keys typed on the heels of what opens a window, in the real program over the demo books: every kind
// of press that opens a window (a menu's item let go or chosen with Return, a shortcut, Return on a
// button or on a row, a click) and every kind of window it opens (a sheet, the settings, a question, the folder and
// file choosers), the desktop passing the keyboard through another window of the program before it
// gives it to the window opened, late. The keys go to the window they were typed for, in the order
// typed: what they make is stored, never the digits left over, and nothing changes behind.

#include "ShellAppTestSupport.h"

#include "Vorra/Typing/DesktopKeys.h"
#include "Vorra/Typing/Typist.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include "AppModel/Toast.h"
#include "Books/DocMath.h"
#include "Fixtures/SampleBooks.h"
#include "Focus/RowFocus.h"
#include "Platform/DesktopHooks.h"
#include "Presses/KeyHold.h"
#include "RootView/CoinSlot.h"
#include "RootView/SheetHost.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <optional>

namespace {

// The desktop the table needs: a window the program shows is given the keyboard only when the test
// says (the offscreen platform gives it at once), and its steps run one at a time from the event
// loop, so that a window with a loop of its own (a question, a chooser) holds none of them up: the
// rest go on from inside that loop, as a person's keys come whatever the program is doing.
class Desktop : public QObject {
public:
    Desktop() { qApp->installEventFilter(this); }
    ~Desktop() override { qApp->removeEventFilter(this); }

    void then(std::function<void()> step) { m_steps.append(std::move(step)); }

    // Runs the steps, and waits until the last has run. A window left open with a loop of its own
    // (a question the keys never answered) is closed once the patience is spent, so that the test
    // fails rather than waits for ever beneath that loop.
    bool run()
    {
        QTimer::singleShot(0, this, [this] { next(); });
        QTimer spent;
        spent.setSingleShot(true);
        QObject::connect(&spent, &QTimer::timeout, [] {
            while (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        spent.start(kPatientMs);
        return QTest::qWaitFor([this] { return m_next == m_steps.size() && !m_running; }, kPatientMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window shown: what the platform queued to give it the keyboard is taken back.
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::ShowToParent && window && window->isWindow() && window->windowType() != Qt::Popup
            && window->windowType() != Qt::ToolTip)
            DesktopKeys::withholdKeyboard(window->windowHandle());
        return false;
    }

private:
    void next()
    {
        if (m_next == m_steps.size())
            return;
        const qsizetype step = m_next++;
        m_running = true;
        watch(step, QThread::currentThread()->loopLevel());
        m_steps.at(step)();
        Typist::settle();
        if (!std::exchange(m_running, false))
            return;
        QTimer::singleShot(0, this, [this] { next(); });
    }

    // Should the step open a window that turns a loop of its own, the rest go on from inside it.
    void watch(qsizetype step, int level)
    {
        QTimer::singleShot(0, this, [this, step, level] {
            if (!m_running || m_next != step + 1)
                return;
            if (QThread::currentThread()->loopLevel() <= level) {
                watch(step, level);
                return;
            }
            m_running = false;
            next();
        });
    }

    QList<std::function<void()>> m_steps;
    qsizetype m_next = 0;
    bool m_running = false;
};

class KeysAsAWindowOpensTest : public DelegateTest {
protected:
    void SetUp() override
    {
        DelegateTest::SetUp();
        // The desktop's own questions and choosers; what a chooser chose is noted, and nothing is
        // done with it.
        m_delegate->installHooks = [this](AppModel& model) {
            installDesktopHooks(model);
            model.pickFolder = [this](const QString& prompt) {
                m_chosen = DesktopHooks::folderPanel(prompt).value_or(QString());
                return std::optional<QString>();
            };
            model.pickFiles = [this](const FileTypes& types) {
                m_chosen = DesktopHooks::openPanel(types).join(u", "_s);
                return QStringList();
            };
            // A reminder handed to the mail app is noted by its subject, and goes nowhere.
            model.mailer = [this](const Reminder::Draft& draft, const std::optional<QString>&) {
                m_mailed = draft.subject;
                return MailOutcome::taken();
            };
        };
        LibraryStore(libraryPath()).save(Fixtures::demoLibrary(Day::today()));
        launchAndWait();
        m_fresh = lib();
        // Another window of the program, which the desktop gives the keyboard on the way.
        m_another.setWindowTitle(u"Another"_s);
        m_another.resize(200, 100);
        m_another.show();
        // What the choosers open on (the documents folder of the test's own home, and the current
        // folder, made that one for the test) holds a folder and a file named as typed.
        const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        documents.mkpath(u"51"_s);
        QFile(documents.filePath(u"52"_s)).open(QIODevice::WriteOnly);
        m_wasCurrent = QDir::currentPath();
        QDir::setCurrent(documents.path());
    }

    void TearDown() override
    {
        QDir::setCurrent(m_wasCurrent);
        DelegateTest::TearDown();
    }

public:
    MainWindow& window() { return *m_delegate->window(); }
    const Library& lib() const { return m_model->books().lib(); }

    // The books as they were read, the window as a person finds it and with the keyboard.
    void afresh()
    {
        Typist::closePopups();
        while (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            Typist::settle();
        }
        m_model->screenState().setSheet(std::nullopt);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == u"settingsWindow"_s)
                top->close();
        }
        m_model->books().changeLib([this](Library& l) { l = m_fresh; });
        Toast::of(*m_model).dismiss();
        m_chosen.clear();
        m_mailed.clear();
        DesktopKeys::giveKeyboard(window().windowHandle());
        Typist::settle();
    }

    // The keyboard on the control, in the window with the keyboard.
    static void keysOn(QWidget* control)
    {
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        Typist::settle();
    }

    static QAbstractButton* button(QWidget* in, const QString& said) { return Typist::shownButton(in, said); }

    // An issued invoice in rupees, nothing paid on it, chosen on the invoices screen.
    void onAnInvoice()
    {
        m_model->screenState().setScreen(Screen::invoices);
        for (const Document& d : lib().documents) {
            if (d.kind == DocKind::invoice && d.state == DocState::issued && d.currency == u"INR"_s) {
                m_invoice = d.id;
                break;
            }
        }
        m_model->books().changeLib([this](Library& l) {
            for (Document& d : l.documents) {
                if (d.id == m_invoice)
                    d.payments.clear();
            }
        });
        m_model->selection().setSelectedDoc(m_invoice);
        Typist::settle();
    }

    // The window opened: the one in front that blocks the others, else the settings.
    static QWidget* opened()
    {
        if (QWidget* modal = QApplication::activeModalWidget())
            return modal;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == u"settingsWindow"_s && top->isVisible())
                return top;
        }
        return nullptr;
    }

    std::optional<Document> invoice() const { return lib().document(m_invoice); }
    AppModel& model() { return *m_model; }

    Library m_fresh;
    QUuid m_invoice;
    QString m_chosen;
    QString m_mailed;
    QWidget m_another;
    QString m_wasCurrent;
};

using T = KeysAsAWindowOpensTest;

// How a press opens a window: the steps before its last event (a menu opened, which may turn a loop of
// its own, then the pointer pressed on its item), and its last, which the first key typed may come in
// the same batch with.
struct Opener {
    QList<std::function<void(T&)>> before;
    std::function<void(T&, quint64 at)> last;
};

// A shortcut, or a key on the control that has the keyboard.
Opener byKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return { {}, [key, modifiers](T&, quint64 at) {
                DesktopKeys::send(QEvent::KeyPress, key, at, modifiers);
                DesktopKeys::send(QEvent::KeyRelease, key, at, modifiers);
            } };
}

// The pointer let go on the widget the finder gives, pressed on it a moment before.
Opener byClick(std::function<QWidget*(T&)> on)
{
    return { { [on](T& t) {
                QWidget* widget = on(t);
                ASSERT_NE(widget, nullptr);
                DesktopKeys::pointer(QEvent::MouseButtonPress, widget->window()->windowHandle(),
                    widget->mapTo(widget->window(), widget->rect().center()));
            } },
        [on](T& t, quint64) {
            QWidget* widget = on(t);
            DesktopKeys::pointer(QEvent::MouseButtonRelease, widget->window()->windowHandle(),
                widget->mapTo(widget->window(), widget->rect().center()));
        } };
}

// Where a click opens a menu: the widget, and the point in it.
using MenuOpener = std::function<std::pair<QWidget*, QPoint>(T&)>;

// The menu a click opened, once it is on the screen.
QMenu* shownMenu()
{
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor(
        [&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && Typist::onScreen(menu);
        },
        kPatientMs);
    return menu;
}

QAction* itemOf(QMenu* menu, const QString& text)
{
    for (QAction* item : menu ? menu->actions() : QList<QAction*>()) {
        if (item->text() == text)
            return item;
    }
    return nullptr;
}

// An item of the menu a click opens: let go on, pressed on it a moment before, or chosen with Return.
Opener byItem(MenuOpener opener, const QString& text, bool letGo)
{
    const auto menu = std::make_shared<QPointer<QMenu>>();
    return { { [opener](T& t) {
                  const auto [widget, at] = opener(t);
                  ASSERT_NE(widget, nullptr);
                  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
              },
                 [=](T&) {
                     *menu = shownMenu();
                     QAction* item = itemOf(*menu, text);
                     ASSERT_NE(item, nullptr) << "no menu with the item";
                     if (!letGo) {
                         (*menu)->setActiveAction(item);
                         return;
                     }
                     const QPoint on = (*menu)->actionGeometry(item).center();
                     QTest::mouseMove((*menu)->windowHandle(), on);
                     Typist::settle();
                     DesktopKeys::pointer(QEvent::MouseButtonPress, (*menu)->windowHandle(), on);
                 } },
        [=](T&, quint64 at) {
            if (!letGo) {
                DesktopKeys::send(QEvent::KeyPress, Qt::Key_Return, at);
                DesktopKeys::send(QEvent::KeyRelease, Qt::Key_Return, at);
                return;
            }
            if (QMenu* shown = *menu) {
                DesktopKeys::pointer(QEvent::MouseButtonRelease, shown->windowHandle(),
                    shown->actionGeometry(itemOf(shown, text)).center());
            }
        } };
}

// The button of the name, clicked in its middle.
MenuOpener buttonNamed(const QString& name)
{
    return [name](T& t) {
        QWidget* button = T::button(&t.window(), name);
        return std::pair(button, button ? button->rect().center() : QPoint());
    };
}

// The menu bar's title of the menu of the name.
MenuOpener titleOf(const QString& name)
{
    return [name](T& t) {
        QMenuBar* bar = t.window().menuBar();
        auto* menu = bar->findChild<QMenu*>(name);
        return std::pair(
            static_cast<QWidget*>(bar), menu ? bar->actionGeometry(menu->menuAction()).center() : QPoint());
    };
}

} // namespace

// Every kind of press that opens every kind of window, then the keys that fill it in: the first in the
// same batch as the press's last event, 10, 50 or 150 ms after it, the rest 150 ms apart and Return
// half a second after the last. The desktop makes another window of the program active first, and
// gives the window opened the keyboard 700 ms after the press: keys land while the window behind it
// has the keyboard, while another does, and once it has it. What they make is stored, once, nothing is
// said to have done nothing, and the books change nowhere else.
TEST_F(KeysAsAWindowOpensTest, KeysTypedAsAWindowOpensReachIt)
{
    ASSERT_EQ(str(KeyHold::notKeeping()), "");
    const auto recordPayment = [](T& t) { return static_cast<QWidget*>(T::button(&t.window(), u"Record Payment"_s)); };
    const auto paid = [](const T& t) {
        const std::optional<Document> d = t.invoice();
        return d && d->payments.size() == 1 && d->payments.first().amount == 5000;
    };
    const auto usd = [](const T& t) {
        for (const FXRate& rate : t.lib().rates) {
            if (rate.currency == u"USD"_s)
                return rate.rateMicros;
        }
        return qint64(0);
    };
    const auto vendorAtItsEnd = [](T& t) {
        t.model().screenState().setScreen(Screen::expenses);
        t.model().selection().setSelectedExpense(t.lib().expenses.first().id);
        Typist::settle();
        QLineEdit* vendor = nullptr;
        for (QLineEdit* field : t.window().findChildren<QLineEdit*>(u"vendorField"_s))
            vendor = field->isVisible() ? field : vendor;
        T::keysOn(vendor);
        vendor->end(false);
    };
    const auto settingsTyped = [](const T& t) {
        return t.lib().business.name == u"xy"_s && t.lib().expenses.first().vendor == t.m_fresh.expenses.first().vendor;
    };
    const auto asked = [](T& t) {
        t.model().screenState().setScreen(Screen::clients);
        t.model().selection().setSelectedClient(t.lib().clients.last().id);
        Typist::settle();
        T::keysOn(T::button(&t.window(), u"deleteClient"_s));
    };
    const struct {
        QString how;
        std::function<void(T&)> ready; // where the keyboard is before the press
        Opener open;
        QList<int> keys; // typed into the window opened, Return after them
        std::function<bool(const T&)> stored;
        bool closes = true; // Return closes the window (not the settings)
    } cases[] = {
        { u"the payment, by Ctrl+Shift+P"_s, [](T& t) { t.onAnInvoice(); },
            byKey(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier), { Qt::Key_5, Qt::Key_0 }, paid },
        { u"the payment, by Return on Record Payment"_s,
            [recordPayment](T& t) {
                t.onAnInvoice();
                T::keysOn(recordPayment(t));
            },
            byKey(Qt::Key_Return), { Qt::Key_5, Qt::Key_0 }, paid },
        { u"the payment, by a click on Record Payment"_s, [](T& t) { t.onAnInvoice(); }, byClick(recordPayment),
            { Qt::Key_5, Qt::Key_0 }, paid },
        { u"the credit note, by its item let go"_s, [](T& t) { t.onAnInvoice(); },
            byItem(buttonNamed(u"moreActions"_s), u"Credit Note\u2026"_s, true), { Qt::Key_Tab, Qt::Key_5, Qt::Key_9 },
            [](const T& t) {
                return std::count_if(t.lib().documents.begin(), t.lib().documents.end(), [&t](const Document& d) {
                    return d.kind == DocKind::creditNote && d.linkedID == t.m_invoice && DocMath::total(d) == 5900;
                }) == 1;
            } },
        { u"the exchange rates, by Go › Exchange Rates… let go"_s, [](T&) {},
            byItem(titleOf(u"goMenu"_s), u"Exchange Rates\u2026"_s, true), { Qt::Key_5, Qt::Key_1 },
            [usd](const T& t) { return usd(t) == 51'000'000; } },
        { u"the exchange rates, by Go › Exchange Rates… chosen with Return"_s, [](T&) {},
            byItem(titleOf(u"goMenu"_s), u"Exchange Rates\u2026"_s, false), { Qt::Key_5, Qt::Key_1 },
            [usd](const T& t) { return usd(t) == 51'000'000; } },
        { u"the settings, by Ctrl+, in an expense's vendor"_s, vendorAtItsEnd,
            byKey(Qt::Key_Comma, Qt::ControlModifier), { Qt::Key_Tab, Qt::Key_X, Qt::Key_Y }, settingsTyped, false },
        { u"the settings, by Edit › Settings… let go"_s, vendorAtItsEnd,
            byItem(titleOf(u"editMenu"_s), u"Settings\u2026"_s, true), { Qt::Key_Tab, Qt::Key_X, Qt::Key_Y },
            settingsTyped, false },
        { u"the reminder, by Return on an owed invoice's row, on its Remind"_s,
            [](T& t) {
                t.model().screenState().setReportTab(ReportTab::owedToYou);
                t.model().screenState().setScreen(Screen::reports);
                Typist::settle();
                auto* list = t.window().findChild<QAbstractItemView*>(u"openInvoices"_s);
                ASSERT_TRUE(list && list->model()->rowCount() > 0) << "no invoice is owed";
                list->setFocus(Qt::TabFocusReason);
                RowFocus::of(list)->setCurrent(0, 0);
                Typist::settle();
            },
            byKey(Qt::Key_Return), { Qt::Key_X, Qt::Key_Y },
            [](const T& t) { return t.m_mailed.endsWith(u"xy"_s) && t.m_mailed.count(u"xy"_s) == 1; } },
        { u"a question, by Return on Delete Client"_s, asked, byKey(Qt::Key_Return), { Qt::Key_Tab },
            [](const T& t) {
                const std::optional<Client> client = t.lib().client(t.m_fresh.clients.last().id);
                return !client || client->archived;
            } },
        { u"a question, by More actions › Void… chosen with Return"_s, [](T& t) { t.onAnInvoice(); },
            byItem(buttonNamed(u"moreActions"_s), u"Void\u2026"_s, false), { Qt::Key_Tab },
            [](const T& t) { return t.invoice() && t.invoice()->state == DocState::void_; } },
        { u"the folder chooser, by a click on the bundle's Export"_s,
            [](T& t) {
                t.model().screenState().setSheet(Sheet::exportYear());
                Typist::settle();
                DesktopKeys::giveKeyboard(T::opened()->windowHandle());
            },
            byClick([](T&) { return static_cast<QWidget*>(T::button(T::opened(), u"primary"_s)); }),
            { Qt::Key_5, Qt::Key_1 }, [](const T& t) { return t.m_chosen.endsWith(u"/51"_s); } },
        { u"the file chooser, by Ctrl+I"_s, [](T&) {}, byKey(Qt::Key_I, Qt::ControlModifier), { Qt::Key_5, Qt::Key_2 },
            [](const T& t) { return t.m_chosen.endsWith(u"/52"_s); } },
        { u"the file chooser, by a click on the rail's slot"_s, [](T&) {},
            byClick([](T& t) { return child<QWidget>(&t.window(), u"rail.slot"_s); }), { Qt::Key_5, Qt::Key_2 },
            [](const T& t) { return t.m_chosen.endsWith(u"/52"_s); } },
    };
    constexpr int kHasKeyboard = 700;
    for (const auto& c : cases) {
        for (const int first : { 0, 10, 50, 150 }) {
            SCOPED_TRACE(str(c.how + u", the first key "_s + QString::number(first) + u" ms after"_s));
            afresh();
            c.ready(*this);
            const quint64 pressed = Typist::keyboardClock() += 1500;
            struct Typed {
                int key;
                quint64 at;
            };
            QList<Typed> typed;
            for (const int key : c.keys)
                typed.append({ key, typed.isEmpty() ? pressed + quint64(first) : typed.last().at + 150 });
            typed.append({ Qt::Key_Return, typed.last().at + 500 });
            Desktop desktop;
            for (const auto& step : c.open.before)
                desktop.then([this, step] { step(*this); });
            desktop.then([&] {
                c.open.last(*this, pressed);
                // The desktop makes another window of the program active on the way, as the press is
                // taken, before the window opened has the keyboard (the settings ask for it at once).
                QWindowSystemInterface::handleWindowActivated(m_another.windowHandle(), Qt::ActiveWindowFocusReason);
                // Typed before the press was taken: in the same batch.
                if (first == 0) {
                    DesktopKeys::send(QEvent::KeyPress, typed.first().key, typed.first().at);
                    DesktopKeys::send(QEvent::KeyRelease, typed.first().key, typed.first().at + 40);
                }
            });
            const auto giveKeyboard = [] {
                if (QWidget* window = opened())
                    DesktopKeys::giveKeyboard(window->windowHandle());
            };
            bool hasKeyboard = false;
            for (qsizetype k = first == 0 ? 1 : 0; k < typed.size(); ++k) {
                const Typed key = typed.at(k);
                if (!hasKeyboard && key.at >= pressed + kHasKeyboard) {
                    hasKeyboard = true;
                    desktop.then(giveKeyboard);
                }
                desktop.then([key] {
                    Typist::keyboardClock() = key.at;
                    DesktopKeys::send(QEvent::KeyPress, key.key, key.at);
                    DesktopKeys::send(QEvent::KeyRelease, key.key, key.at + 40);
                });
            }
            if (!hasKeyboard)
                desktop.then(giveKeyboard);
            ASSERT_TRUE(desktop.run()) << "the desktop's steps never all ran";
            // The keys kept come a turn of the event loop apart, as a person's do.
            EXPECT_TRUE(QTest::qWaitFor([this, &c] { return c.stored(*this); }, kPatientMs))
                << "what was typed was not stored";
            Typist::settle();
            EXPECT_EQ(opened() == nullptr, c.closes) << "the window stayed open, or closed";
            const std::optional<Toast::Message>& message = Toast::of(*m_model).current();
            EXPECT_FALSE(message && message->text.contains(u"did nothing"_s)) << str(message->text);
        }
    }
}

// Keys typed for a sheet that closes before it ever has the keyboard reach nothing behind it, and the
// window's message says them, with the sheet they were typed for.
TEST_F(KeysAsAWindowOpensTest, KeysTheWindowNeverHadAreSaid)
{
    afresh();
    onAnInvoice();
    keysOn(button(&window(), u"Record Payment"_s));
    Desktop desktop;
    desktop.then([] { DesktopKeys::press(Qt::Key_Return, 600); });
    for (const int key : { Qt::Key_5, Qt::Key_0, Qt::Key_Return })
        desktop.then([key] { DesktopKeys::press(key, 150); });
    ASSERT_TRUE(desktop.run()) << "the desktop's steps never all ran";
    ASSERT_NE(opened(), nullptr) << "the sheet did not open";
    m_model->screenState().setSheet(std::nullopt);
    Typist::settle();
    ASSERT_TRUE(invoice());
    EXPECT_TRUE(invoice()->payments.isEmpty());
    const std::optional<Toast::Message>& message = Toast::of(*m_model).current();
    ASSERT_TRUE(message);
    EXPECT_EQ(
        str(message->text), "«50», Return typed as Record a payment opened did nothing: it never had the keyboard.");
}
