// The keys that come after a dialog closed by Return, to the control that has the keyboard back:
// the same key within the desktop's key-repeat interval (or a beat late), or repeating, is not
// taken; any other key, the same key later, and a key that carries no time are. A dialog closed by a click holds
// back no key.

#include "RootView/KeyBounceGuard.h"

#include "Vorra/Typing/Typist.h"
#include "Vorra/WidgetTesting.h"
#include "support/TestValues.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// A control that notes each key pressed on it, by name.
class KeyNotes : public QWidget {
public:
    KeyNotes() { setFocusPolicy(Qt::StrongFocus); }

    QStringList taken;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        taken.append(QKeySequence(event->key()).toString());
        event->accept();
    }
};

} // namespace

TEST(KeyBounceGuard, TakesNoBounceOrRepeatOfTheKeyThatClosedADialog)
{
    // Within the repeat interval (33 ms at the offscreen platform's 30 a second), a beat late, and
    // well past it.
    const int soon = 20;
    const int late = KeyBounceGuard::repeatInterval() * 3 / 2;
    const int later = 3 * KeyBounceGuard::repeatInterval();
    ASSERT_GT(KeyBounceGuard::repeatInterval(), soon);
    const struct {
        QString after;
        std::function<void()> keys; // what closes the dialog (Return on its button), and what follows
        QStringList taken;
    } cases[] = {
        { u"Return bouncing twice"_s,
            [soon] {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Return, soon);
                Typist::press(Qt::Key_Return, soon);
            },
            {} },
        { u"Return repeating a beat late"_s,
            [late] {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Return, late);
                Typist::press(Qt::Key_Return, late);
            },
            {} },
        { u"Return held until it repeats"_s, [] { Typist::hold(Qt::Key_Return, 600, 900); }, {} },
        { u"Return bouncing, Shift between"_s,
            [soon] {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Shift, soon / 2);
                Typist::press(Qt::Key_Return, soon / 2);
            },
            { u"Shift"_s } },
        { u"Return again a moment later"_s,
            [later] {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Return, later);
            },
            { u"Return"_s } },
        { u"Return bouncing, then a moment later"_s,
            [soon, later] {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Return, soon);
                Typist::press(Qt::Key_Return, later);
            },
            { u"Return"_s } },
        { u"typing at once"_s,
            [soon] {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_7, soon / 2);
                Typist::press(Qt::Key_7, soon / 2);
                Typist::press(Qt::Key_Return, soon / 2);
            },
            { u"7"_s, u"7"_s, u"Return"_s } },
        { u"a click closing it, the key before it pressed again"_s,
            [soon] {
                Typist::press(Qt::Key_A, 600);
                QTest::mouseClick(Typist::keysGoTo(), Qt::LeftButton);
                Typist::settle();
                Typist::press(Qt::Key_A, soon);
            },
            { u"A"_s } },
        { u"a Return sent by a program, with no time"_s,
            [] {
                Typist::press(Qt::Key_Return, 600);
                QTest::keyClick(Typist::keysGoTo(), Qt::Key_Return);
            },
            { u"Return"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        Typist::WindowManager windowManager;
        TestWindow window;
        KeyBounceGuard guard(&window);
        auto* notes = window.add(new KeyNotes);
        window.open();
        notes->setFocus();
        // A sheet over the window whose default button Return presses.
        const QPointer<QDialog> dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* done = new QPushButton(u"Done"_s);
        done->setDefault(true);
        QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
        (new QVBoxLayout(dialog))->addWidget(done);
        dialog->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QApplication::setActiveWindow(dialog);
        done->setFocus();
        ASSERT_TRUE(done->hasFocus());
        c.keys();
        EXPECT_FALSE(dialog && dialog->isVisible());
        EXPECT_EQ(str(notes->taken.join(u", "_s)), str(c.taken.join(u", "_s)));
    }
}
