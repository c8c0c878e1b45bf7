// A figure typed on the heels of what opens a sheet, on the real window over the demo books, while
// the sheet takes its time to show and the desktop longer still to give it the keyboard: the keys go
// to the window that had the keyboard as the desktop sends them, and reach the sheet all the same, in
// the order typed, so the figure typed is recorded and nothing else.

#include "DemoWindowTest.h"
#include "DesktopKeys.h"
#include "Typist.h"
#include "support/TestValues.h"

#include "AppModel/AppModel.h"
#include "AppModel/Screen.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "AppModel/Toast.h"
#include "Books/DocMath.h"
#include "Presses/KeyHold.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTimer>

#include <functional>

namespace {

class KeysAsASheetOpensTest : public DemoWindowTest {
public:
    void prepare() override { m_fresh = m_model->books().lib(); }

    const Library& lib() const { return m_model->books().lib(); }

    // The shown button, in the window or a window over it, that says the text or has the name.
    static QAbstractButton* button(QWidget* in, const QString& said)
    {
        for (QAbstractButton* candidate : in->findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && (candidate->text() == said || candidate->objectName() == said))
                return candidate;
        }
        return nullptr;
    }

    // The demo books as they were read, an unpaid invoice picked on the invoices screen, and the
    // keyboard on the button given.
    QAbstractButton* onTheInvoice(const QString& name)
    {
        reset();
        m_model->books().changeLib([this](Library& l) { l = m_fresh; });
        m_model->screenState().setScreen(Screen::invoices);
        m_invoice = unpaidInvoice();
        m_model->selection().setSelectedDoc(m_invoice);
        Typist::settle();
        return keysOn(button(m_root.get(), name));
    }

    // The keyboard on «Exchange Rates» in the settings window, the demo books as they were read.
    QAbstractButton* onExchangeRates()
    {
        reset();
        m_model->books().changeLib([this](Library& l) { l = m_fresh; });
        QAbstractButton* opener = nullptr;
        for (int page = 0; !opener && page < (m_settings ? m_settings->count() : 1); ++page)
            opener = button(openSettings(page), u"exchangeRates"_s);
        return keysOn(opener);
    }

    // The desktop gives the button's window the keyboard, and the keyboard is put on the button.
    static QAbstractButton* keysOn(QAbstractButton* opener)
    {
        if (!opener)
            return nullptr;
        DesktopKeys::giveKeyboard(opener->window()->windowHandle());
        opener->setFocus(Qt::TabFocusReason);
        Typist::settle();
        return opener;
    }

    // Opens the button's menu and picks the item with a click, once the menu is on the screen.
    static void clickInMenu(QAbstractButton* button, const QString& item)
    {
        bool clicked = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (clicked || !menu || !Typist::onScreen(menu))
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() == item) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    clicked = true;
                }
            }
        });
        poll.start();
        QTest::mouseClick(button, Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return clicked && !QApplication::activePopupWidget(); }, kPatientMs);
        Typist::settle();
    }

    qsizetype paymentsOf(qint64 amount) const
    {
        const QList<Payment>& payments = lib().document(m_invoice)->payments;
        return payments.size() == 1 && payments.first().amount == amount ? 1 : 0;
    }

    qsizetype creditNotesOf(qint64 amount) const
    {
        qsizetype notes = 0;
        for (const Document& d : lib().documents)
            notes += d.kind == DocKind::creditNote && d.linkedID == m_invoice ? 1 : 0;
        return notes == 1 && creditNotesOn(amount) == 1 ? 1 : 0;
    }

    qsizetype creditNotesOn(qint64 amount) const
    {
        return std::count_if(lib().documents.begin(), lib().documents.end(), [&](const Document& d) {
            return d.kind == DocKind::creditNote && d.linkedID == m_invoice && DocMath::total(d) == amount;
        });
    }

    qsizetype ratesOf(qint64 rate) const
    {
        return std::count_if(lib().rates.begin(), lib().rates.end(),
            [rate](const FXRate& r) { return r.rateMicros == rate * 1'000'000; });
    }

    Library m_fresh;
    QUuid m_invoice;
};

} // namespace

// Every way a sheet with a figure is opened (its shortcut, Return on its button or item, a click),
// then «5», then «0» 150 ms later, then Return half a second after: the first key 0, 50, 150 or 300
// ms after the press that opened the sheet. The sheet shows 100 ms after that press and has the
// keyboard 700 ms after it, as a busy desktop gives it: keys land before the sheet shows, while it
// blocks the window below without the keyboard, and once it has it. «50» is recorded, once.
TEST_F(KeysAsASheetOpensTest, AFigureTypedAsTheSheetOpensIsRecorded)
{
    ASSERT_EQ(str(KeyHold::notKeeping()), "");
    using T = KeysAsASheetOpensTest;
    const auto keys = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [key, modifiers](T&, QAbstractButton*) { DesktopKeys::press(key, 600, modifiers); };
    };
    const auto click = [](T&, QAbstractButton* opener) { QTest::mouseClick(opener, Qt::LeftButton); };
    const struct {
        QString how;
        std::function<QAbstractButton*(T&)> keysOn;
        std::function<void(T&, QAbstractButton*)> open;
        std::function<qsizetype(const T&)> recorded; // how often the figure typed was
        QString figure = u"50"_s;
        QList<int> toTheFigure = {}; // the keys from where the sheet puts the keyboard to its figure's box
    } cases[] = {
        { u"the payment, by Ctrl+Shift+P"_s, [](T& t) { return t.onTheInvoice(u"Record Payment"_s); },
            keys(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier), [](const T& t) { return t.paymentsOf(5000); } },
        { u"the payment, by Return on Record Payment"_s, [](T& t) { return t.onTheInvoice(u"Record Payment"_s); },
            keys(Qt::Key_Return), [](const T& t) { return t.paymentsOf(5000); } },
        { u"the payment, by a click on Record Payment"_s, [](T& t) { return t.onTheInvoice(u"Record Payment"_s); },
            click, [](const T& t) { return t.paymentsOf(5000); } },
        { u"the credit note, by Return on its item"_s, [](T& t) { return t.onTheInvoice(u"moreActions"_s); },
            [](T&, QAbstractButton* opener) { Typist::choose(opener, u"Credit Note\u2026"_s); },
            [](const T& t) { return t.creditNotesOf(5900); }, u"59"_s, { Qt::Key_Tab } },
        { u"the credit note, by a click on its item"_s, [](T& t) { return t.onTheInvoice(u"moreActions"_s); },
            [](T&, QAbstractButton* opener) { clickInMenu(opener, u"Credit Note\u2026"_s); },
            [](const T& t) { return t.creditNotesOf(5900); }, u"59"_s, { Qt::Key_Tab } },
        { u"the exchange rates, by Return on Exchange Rates"_s, [](T& t) { return t.onExchangeRates(); },
            keys(Qt::Key_Return), [](const T& t) { return t.ratesOf(50); } },
        { u"the exchange rates, by a click on Exchange Rates"_s, [](T& t) { return t.onExchangeRates(); }, click,
            [](const T& t) { return t.ratesOf(50); } },
    };
    constexpr int kShows = 100;
    constexpr int kHasKeyboard = 700;
    SheetHost* host = child<SheetHost>(m_root.get(), u"sheetHost"_s);
    std::function<void()> showing;
    host->setShowing([&showing](std::function<void()> show) { showing = std::move(show); });
    for (const auto& c : cases) {
        for (const int first : { 0, 50, 150, 300 }) {
            SCOPED_TRACE(str(c.how + u", the first key "_s + QString::number(first) + u" ms after"_s));
            QAbstractButton* opener = c.keysOn(*this);
            ASSERT_NE(opener, nullptr);
            showing = {};
            c.open(*this, opener);
            const QPointer<QDialog> sheet = host->dialog();
            ASSERT_NE(sheet, nullptr) << "no sheet opened";
            ASSERT_TRUE(showing) << "the sheet showed at once";
            // The keys by the keyboard's clock from the press that opened the sheet, the sheet showing
            // and taking the keyboard between them as their times say.
            const quint64 opened = Typist::keyboardClock();
            struct Typed {
                int key;
                int at;
            };
            QList<Typed> typed;
            QList<int> figure = c.toTheFigure;
            for (const QChar digit : c.figure)
                figure.append(Qt::Key_0 + digit.digitValue());
            for (const int key : figure)
                typed.append({ key, typed.isEmpty() ? first : typed.last().at + 150 });
            typed.append({ Qt::Key_Return, typed.last().at + 500 });
            bool shown = false;
            bool hasKeyboard = false;
            for (const auto& key : typed) {
                if (!shown && key.at >= kShows) {
                    showing();
                    DesktopKeys::withholdKeyboard(sheet->windowHandle());
                    shown = true;
                }
                if (!hasKeyboard && key.at >= kHasKeyboard) {
                    DesktopKeys::giveKeyboard(sheet->windowHandle());
                    hasKeyboard = true;
                }
                DesktopKeys::press(key.key, int(opened + quint64(key.at) - Typist::keyboardClock()));
            }
            if (!shown)
                showing();
            if (!hasKeyboard && sheet)
                DesktopKeys::giveKeyboard(sheet->windowHandle());
            Typist::settle();
            EXPECT_EQ(c.recorded(*this), 1) << "the figure was not recorded, once";
            EXPECT_EQ(host->dialog(), nullptr) << "the sheet stayed open";
            const std::optional<Toast::Message>& message = Toast::of(*m_model).current();
            EXPECT_FALSE(message && message->text.contains(u"did nothing"_s)) << str(message->text);
            Toast::of(*m_model).dismiss();
        }
    }
}

// The payment sheet opened by Return and «50» and Return typed while it shows without the keyboard,
// then it closes without ever having had it: nothing is recorded, and the window's message says what
// was typed and that it did nothing.
TEST_F(KeysAsASheetOpensTest, KeysTheSheetNeverHadAreSaid)
{
    SheetHost* host = child<SheetHost>(m_root.get(), u"sheetHost"_s);
    host->setShowing([host](std::function<void()> show) {
        show();
        DesktopKeys::withholdKeyboard(host->dialog()->windowHandle());
    });
    ASSERT_NE(onTheInvoice(u"Record Payment"_s), nullptr);
    DesktopKeys::press(Qt::Key_Return, 600);
    ASSERT_NE(host->dialog(), nullptr);
    for (const int key : { Qt::Key_5, Qt::Key_0, Qt::Key_Return })
        DesktopKeys::press(key, 150);
    m_model->screenState().setSheet(std::nullopt);
    Typist::settle();
    EXPECT_TRUE(lib().document(m_invoice)->payments.isEmpty());
    const std::optional<Toast::Message>& message = Toast::of(*m_model).current();
    ASSERT_TRUE(message);
    EXPECT_EQ(str(message->text),
        "«50», Return typed as Record Payment opened did nothing: the sheet never had the "
        "keyboard.");
}
