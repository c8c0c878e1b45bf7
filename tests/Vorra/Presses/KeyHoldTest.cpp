// Keys the desktop sends while a window opens over another, before the desktop has given it the
// keyboard: kept where Qt takes them from the platform, and handed to the window in the order typed
// once it has the keyboard; or, when they cannot reach it, said to have done nothing.

#include "Presses/KeyHold.h"

#include "Vorra/Typing/DesktopKeys.h"
#include "Vorra/WidgetTesting.h"
#include "support/TestValues.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window whose button opens a dialog over it, as a sheet opens: the dialog's box opens holding a
// figure, all selected, and its default button records what the box holds. Its showing waits until
// the test shows it, and the desktop gives it the keyboard when the test says.
class Opening {
public:
    Opening()
    {
        auto* opener = m_window.add(new QPushButton(u"Open"_s));
        opener->setAutoDefault(true);
        QObject::connect(opener, &QPushButton::clicked, [this] { make(); });
        m_window.open();
        DesktopKeys::giveKeyboard(m_window.windowHandle());
        opener->setFocus();
    }

    // Return on the button. A while after the keys of the case before, whose Return closed its dialog
    // and was let go where no window had the keyboard: a key not seen let go is held for a second.
    void pressReturn() { DesktopKeys::press(Qt::Key_Return, 1500); }

    void show()
    {
        m_dialog->open();
        DesktopKeys::withholdKeyboard(m_dialog->windowHandle());
        Typist::settle();
    }
    void giveKeyboard() { DesktopKeys::giveKeyboard(m_dialog->windowHandle()); }

    TestWindow m_window;
    QPointer<QDialog> m_dialog;
    QStringList m_recorded;
    QStringList m_said;

private:
    void make()
    {
        m_dialog = new QDialog(&m_window);
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
        m_dialog->setWindowModality(Qt::WindowModal);
        auto* box = new QLineEdit(u"1,31,125.00"_s);
        auto* record = new QPushButton(u"Record"_s);
        record->setDefault(true);
        QObject::connect(record, &QPushButton::clicked, m_dialog, [this, box] {
            m_recorded.append(box->text());
            m_dialog->accept();
        });
        auto* column = new QVBoxLayout(m_dialog);
        column->addWidget(box);
        column->addWidget(record);
        box->setFocus();
        box->selectAll();
        KeyHold::until(m_dialog, [this](const QString& typed) { m_said.append(typed); });
    }
};

} // namespace

// Qt hands the desktop's keys to the program's keeper before it decides where they go, or nothing
// typed as a sheet opens reaches it, and a later Qt may no longer: here the test says so.
TEST(KeyHold, QtHandsTheDesktopsKeysToTheKeeperFirst)
{
    EXPECT_EQ(str(KeyHold::notKeeping()), "") << "the keys typed as a sheet opens are not kept for it";
}

// Return on the button that opens the dialog, then «5», «0» and Return as a person types them, the
// dialog showing, and the desktop giving it the keyboard, before, between or after them: «50» is
// recorded, once, whenever the window had the keyboard. Without the keeper the keys typed before the
// dialog showed went to the button below it, and those typed once it showed were dropped, for the
// window below was blocked: a figure nobody typed was recorded, or nothing.
TEST(KeyHold, KeysTypedAsAWindowOpensReachItInTheirOrder)
{
    const struct {
        QString when;
        int shows; // after how many of the keys the dialog shows
        int hasKeyboard; // after how many it has the keyboard
    } cases[] = {
        { u"all typed before it shows"_s, 3, 3 },
        { u"all typed once it shows, before it has the keyboard"_s, 0, 3 },
        { u"«5» before it shows, «0» before it has the keyboard, Return after"_s, 1, 2 },
        { u"the figure before it has the keyboard, Return after"_s, 0, 2 },
        { u"all once it has the keyboard"_s, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.when));
        Opening opening;
        opening.pressReturn();
        ASSERT_NE(opening.m_dialog, nullptr);
        const int keys[] = { Qt::Key_5, Qt::Key_0, Qt::Key_Return };
        const int after[] = { 150, 150, 500 };
        for (int typed = 0; typed <= 3; ++typed) {
            if (typed == c.shows)
                opening.show();
            if (typed == c.hasKeyboard)
                opening.giveKeyboard();
            if (typed < 3)
                DesktopKeys::press(keys[typed], after[typed]);
        }
        EXPECT_EQ(str(opening.m_recorded.join(u", "_s)), "50");
        EXPECT_EQ(str(opening.m_said.join(u", "_s)), "");
        EXPECT_FALSE(opening.m_dialog && opening.m_dialog->isVisible()) << "the dialog stayed open";
    }
}

// «5», «0» and Return typed once the dialog showed, which never gets the keyboard: it closes, another
// window takes the keyboard, or the keys go on two seconds without it. Nothing is recorded, what was
// typed is said to have done nothing, and a key after goes where the keyboard is; or, for the dialog
// still to get the keyboard, is said to have done nothing too, until it has it and the keys pause: so
// the dialog, given it at last, holds what it opened on, and no Return of that typing records that.
TEST(KeyHold, KeysThatCannotReachTheWindowAreSaid)
{
    const struct {
        QString what;
        int returnAfter;
        std::function<void(Opening&, TestWindow& other)> then; // after Return
        bool stillToHaveIt = false;
    } cases[] = {
        { u"it closes"_s, 500, [](Opening& o, TestWindow&) { o.m_dialog->reject(); } },
        { u"another window takes the keyboard"_s, 500,
            [](Opening&, TestWindow& other) { DesktopKeys::giveKeyboard(other.windowHandle()); } },
        { u"the keys go on without it"_s, KeyHold::kGiveUpMs, [](Opening&, TestWindow&) {}, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(str(c.what));
        Opening opening;
        TestWindow other;
        auto* box = other.add(new QLineEdit);
        other.show();
        DesktopKeys::withholdKeyboard(other.windowHandle());
        box->setFocus();
        opening.pressReturn();
        ASSERT_NE(opening.m_dialog, nullptr);
        opening.show();
        DesktopKeys::press(Qt::Key_5, 150);
        DesktopKeys::press(Qt::Key_0, 150);
        DesktopKeys::press(Qt::Key_Return, c.returnAfter);
        c.then(opening, other);
        Typist::settle();
        EXPECT_EQ(str(opening.m_recorded.join(u", "_s)), "");
        EXPECT_EQ(str(opening.m_said.join(u" / "_s)), "«50», Return");
        DesktopKeys::press(Qt::Key_7, 150);
        if (!c.stillToHaveIt) {
            if (QGuiApplication::focusWindow() == other.windowHandle()) {
                EXPECT_EQ(str(box->text()), "7") << "the key after did not reach the window with the keyboard";
            }
            continue;
        }
        EXPECT_EQ(str(opening.m_said.join(u" / "_s)), "«50», Return / «50», Return, «7»");
        opening.giveKeyboard();
        DesktopKeys::press(Qt::Key_Return, 150);
        auto* figure = opening.m_dialog->findChild<QLineEdit*>();
        EXPECT_EQ(str(opening.m_recorded.join(u", "_s)), "");
        EXPECT_EQ(str(figure->text()), "1,31,125.00");
        // Once the person has looked at it, their keys reach it.
        DesktopKeys::press(Qt::Key_8, KeyHold::kLookMs + 100);
        EXPECT_EQ(str(figure->text()), "8");
    }
}
