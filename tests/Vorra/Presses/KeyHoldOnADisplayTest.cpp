// Keys a person types through the X server, on the platform the program runs on, while a sheet opens
// over a window: on the Qt the program was built with the keeper has Qt's hook, and the keys reach the
// sheet in the order typed, however the desktop addressed them. Each hand on the keys is sent whole
// while the program reads none of it, so that the X server has addressed every key before the program
// takes the first: the keys typed on the heels of the press that opens the sheet. Run on a display of
// its own (tests/CMakeLists.txt); offscreen there is no X server.
//
// Keys typed as a menu's item is let go are addressed to the menu's window, which holds the keyboard;
// on a busy machine the program may read them only once it has taken that window down, which the X
// server's own keys cannot be timed to show. Those are sent as the X server hands them over then.

#include "Presses/KeyHold.h"

#include "Presses/PressWatch.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include <xcb/xcb.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// xdotool's words for a hand on the keys and the pointer, sent through the X server at once, before
// the program reads any of them.
bool hand(const QStringList& words)
{
    return QProcess::execute(u"xdotool"_s, words) == 0;
}

// The key code of the key that types the X keysym (0x35 types «5»), as the X server maps the keys.
xcb_keycode_t keycodeOf(xcb_connection_t* x, xcb_keysym_t symbol)
{
    const xcb_setup_t* setup = xcb_get_setup(x);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping
        = xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, setup->min_keycode, count), nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t code = 0;
    for (int at = 0; at < count && !code; ++at) {
        if (symbols[at * mapping->keysyms_per_keycode] == symbol)
            code = xcb_keycode_t(setup->min_keycode + at);
    }
    free(mapping);
    return code;
}

// Keys pressed and let go as the X server hands them to the program when it addressed them to the
// window `gone`, which the program has taken down since: delivered to the window, each for `gone`.
void keysFor(xcb_window_t gone, const QWindow* window, std::initializer_list<xcb_keysym_t> symbols)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* x = x11->connection();
    for (const xcb_keysym_t symbol : symbols) {
        for (const uint8_t type : { uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE) }) {
            xcb_key_press_event_t key {};
            key.response_type = type;
            key.detail = keycodeOf(x, symbol);
            key.root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
            key.event = gone;
            key.same_screen = 1;
            xcb_send_event(
                x, 0, xcb_window_t(window->winId()), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
        }
    }
    xcb_flush(x);
}

QStringList pointerTo(const QWidget* widget, QPoint at)
{
    const QPoint there = widget->mapToGlobal(at);
    return { u"mousemove"_s, QString::number(there.x()), QString::number(there.y()) };
}

// A window whose button opens a sheet, by Return or a click, and whose other button's menu opens it
// too: the sheet's box holds a figure, all selected, and its default button records what the
// box holds.
class OpeningOnTheDisplay {
public:
    explicit OpeningOnTheDisplay(QPoint at)
        : m_button(m_window.add(new QPushButton(u"Open"_s)))
        , m_menuButton(m_window.add(new QPushButton(u"More"_s)))
    {
        PressWatch::watch();
        KeyHold::sayUndelivered(&m_window, [this](const QString& typed, const QString&) { m_said.append(typed); });
        m_button->setAutoDefault(true);
        QObject::connect(m_button, &QPushButton::clicked, [this] { make(); });
        m_menu = new QMenu(m_menuButton);
        m_item = m_menu->addAction(u"Open…"_s, [this] { make(); });
        QObject::connect(m_menuButton, &QPushButton::clicked,
            [this] { m_menu->popup(m_menuButton->mapToGlobal(m_menuButton->rect().bottomLeft())); });
        m_window.move(at);
        m_window.show();
        m_window.activateWindow();
        (void)QTest::qWaitForWindowActive(&m_window, kPatientMs);
        m_button->setFocus();
    }

    // The button's menu, open and on the screen.
    QMenu* openMenu()
    {
        if (!hand(pointerTo(m_menuButton, m_menuButton->rect().center()) + QStringList { u"click"_s, u"1"_s }))
            return nullptr;
        (void)QTest::qWaitFor(
            [this] { return m_menu->isVisible() && m_menu->windowHandle()->isExposed(); }, kPatientMs);
        return m_menu->isVisible() ? m_menu : nullptr;
    }

    TestWindow m_window;
    QPushButton* m_button;
    QPushButton* m_menuButton;
    QMenu* m_menu;
    QAction* m_item;
    QStringList m_recorded;
    QStringList m_said;

private:
    void make()
    {
        auto* sheet = new QDialog(&m_window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        auto* box = new QLineEdit(u"1,31,125.00"_s);
        auto* record = new QPushButton(u"Record"_s);
        record->setDefault(true);
        QObject::connect(record, &QPushButton::clicked, sheet, [this, sheet, box] {
            m_recorded.append(box->text());
            sheet->accept();
        });
        auto* column = new QVBoxLayout(sheet);
        column->addWidget(box);
        column->addWidget(record);
        box->setFocus();
        box->selectAll();
        sheet->open();
    }
};

} // namespace

// The sheet opened by Return on its button, by a click on it, and by its item in the button's menu,
// let go or chosen with Return: «5», «0» and Return typed at once after the press record «50», once,
// and nothing is said. So do «5» and «0» addressed to the menu's window, which the program took down
// as the menu closed before it read them, and Return after: they had been dropped unread.
TEST(KeyHoldOnADisplay, KeysTypedAsASheetOpensReachIt)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        GTEST_SKIP() << "only on an X server";
    PressWatch::watch();
    ASSERT_EQ(str(KeyHold::notKeeping()), "");
    const QStringList typed = { u"key"_s, u"--delay"_s, u"40"_s, u"5"_s, u"0"_s, u"Return"_s };
    const auto letGo = [](OpeningOnTheDisplay& o) {
        QMenu* menu = o.openMenu();
        if (!menu)
            return QStringList();
        return pointerTo(menu, menu->actionGeometry(o.m_item).center())
            + QStringList { u"mousedown"_s, u"1"_s, u"mouseup"_s, u"1"_s };
    };
    const struct {
        QString how;
        std::function<QStringList(OpeningOnTheDisplay&)> press; // the hand that opens the sheet, or none
        bool readLate = false; // «5» and «0» read once the menu's window has gone
    } cases[] = {
        { u"Return on the button"_s,
            [](OpeningOnTheDisplay&) {
                return QStringList { u"key"_s, u"Return"_s };
            } },
        { u"a click on the button"_s,
            [](OpeningOnTheDisplay& o) {
                return pointerTo(o.m_button, o.m_button->rect().center()) + QStringList { u"click"_s, u"1"_s };
            } },
        { u"the menu's item let go"_s, letGo },
        { u"the menu's item chosen with Return"_s,
            [](OpeningOnTheDisplay& o) {
                QMenu* menu = o.openMenu();
                if (!menu)
                    return QStringList();
                menu->setActiveAction(o.m_item);
                return QStringList { u"key"_s, u"Return"_s };
            } },
        { u"the menu's item let go, the keys read once its window has gone"_s, letGo, true },
    };
    int place = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.how));
        // Each case's window stands elsewhere, so that no click is the second of a double-click.
        ++place;
        OpeningOnTheDisplay opening(QPoint(60 * place, 40 * place));
        const QStringList press = c.press(opening);
        ASSERT_FALSE(press.isEmpty()) << "the menu did not open";
        if (!c.readLate) {
            ASSERT_TRUE(hand(press + typed)) << "xdotool did not send the keys";
        } else {
            const auto gone = xcb_window_t(opening.m_menu->winId());
            ASSERT_TRUE(hand(press));
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, kPatientMs));
            ASSERT_FALSE(opening.m_menu->windowHandle()->handle()) << "the menu's window is still there";
            keysFor(gone, opening.m_window.windowHandle(), { 0x35, 0x30 });
            // The desktop gives the sheet the keyboard, then the person presses Return.
            const QString sheet = QString::number(QApplication::activeModalWidget()->winId());
            ASSERT_TRUE(hand({ u"windowfocus"_s, sheet, u"key"_s, u"Return"_s }));
        }
        ASSERT_TRUE(QTest::qWaitFor([&opening] { return !opening.m_recorded.isEmpty(); }, kPatientMs))
            << "nothing was recorded";
        QApplication::processEvents();
        EXPECT_EQ(str(opening.m_recorded.join(u", "_s)), "50");
        EXPECT_EQ(str(opening.m_said.join(u", "_s)), "");
    }
}
