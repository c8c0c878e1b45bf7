// The keys as the one watch of the program judges them, on small windows of their own. After a
// dialog closed by Return, the control that has the keyboard back takes no more of that Return's
// burst: the same key again sooner than a person's deliberate pace, or repeating, is not taken; any
// other key, the same key later, and a key that carries no time are, and so it is with a screen reader
// listening to the keys, whose bridge hands each on again with no time. It is the keys that decide: the
// dialog's button is pressed once whether the keyboard is on the button or in a box of the dialog,
// and whether the dialog closes at once or a turn of the event loop later, as it does on a busy
// machine. A dialog closed by a click holds back no key.

#include "Presses/PressWatch.h"
#include "Pieces/LinkButton.h"
#include "Pieces/SymbolButton.h"
#include "Pieces/VorraButton.h"
#include "Presses/KeyBursts.h"
#include "Theme/Typo.h"

#include "Vorra/Typing/Typist.h"
#include "Vorra/WidgetTesting.h"
#include "support/Patience.h"
#include "support/TestValues.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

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

// A screen reader that listens to the keys, as Qt's bridge to it hears them: it takes each key the
// desktop sends (once offered as a shortcut) and, once the screen reader lets it pass, hands on a
// copy to what had the keyboard as it came, no longer the desktop's own and with no time.
class ListeningScreenReader : public QObject {
public:
    ListeningScreenReader() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !event->spontaneous())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        QTimer::singleShot(0, this,
            [to = QPointer<QObject>(Typist::keysGoTo()),
                copy = std::make_shared<QKeyEvent>(
                    key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count())] {
                if (to)
                    QApplication::sendEvent(to, copy.get());
            });
        return true;
    }
};

} // namespace

TEST(PressWatch, TakesNoMoreOfTheBurstOfTheKeyThatClosedADialog)
{
    // Within the repeat interval (33 ms at the offscreen platform's 30 a second), a beat late, at a
    // quick person's pace, and once the person could mean it again.
    const int soon = 20;
    const int late = KeyBursts::repeatInterval() * 3 / 2;
    const int quick = 300;
    const int later = KeyBursts::kBurstMs + 100;
    ASSERT_GT(KeyBursts::repeatInterval(), soon);
    PressWatch::watch();
    const struct {
        QString after;
        std::function<void(QWidget* done)>
            keys; // what closes the dialog (Return, or a click on its button), and what follows
        QStringList taken;
    } cases[] = {
        { u"Return bouncing twice"_s,
            [soon](QWidget*) {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Return, soon);
                Typist::press(Qt::Key_Return, soon);
            },
            {} },
        { u"Return repeating a beat late"_s,
            [late](QWidget*) {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Return, late);
                Typist::press(Qt::Key_Return, late);
            },
            {} },
        { u"Return pressed again quickly, three times"_s,
            [quick](QWidget*) {
                Typist::press(Qt::Key_Return, 600);
                for (int time = 0; time < 3; ++time)
                    Typist::press(Qt::Key_Return, quick);
            },
            {} },
        { u"Return held until it repeats"_s, [](QWidget*) { Typist::hold(Qt::Key_Return, 600, 900); }, {} },
        { u"Return bouncing, Shift between"_s,
            [soon](QWidget*) {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Shift, soon / 2);
                Typist::press(Qt::Key_Return, soon / 2);
            },
            { u"Shift"_s } },
        { u"Return again a moment later"_s,
            [later](QWidget*) {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Return, later);
            },
            { u"Return"_s } },
        { u"Return bouncing, then a moment later"_s,
            [soon, later](QWidget*) {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_Return, soon);
                Typist::press(Qt::Key_Return, later);
            },
            { u"Return"_s } },
        { u"typing at once"_s,
            [soon](QWidget*) {
                Typist::press(Qt::Key_Return, 600);
                Typist::press(Qt::Key_7, soon / 2);
                Typist::press(Qt::Key_7, soon / 2);
                Typist::press(Qt::Key_Return, soon / 2);
            },
            { u"7"_s, u"7"_s, u"Return"_s } },
        { u"a click closing it, the key before it pressed again"_s,
            [soon](QWidget* done) {
                Typist::press(Qt::Key_A, 600);
                QTest::mouseClick(done, Qt::LeftButton);
                Typist::settle();
                Typist::press(Qt::Key_A, soon);
            },
            { u"A"_s } },
        { u"a Return sent by a program, with no time"_s,
            [](QWidget*) {
                Typist::press(Qt::Key_Return, 600);
                QTest::keyClick(Typist::keysGoTo(), Qt::Key_Return);
            },
            { u"Return"_s } },
        { u"Return held, its repeats not marked as such"_s,
            [](QWidget*) {
                // As a busy machine sends them: a release and a press every 40 ms, neither a repeat.
                const quint64 at = Typist::keyboardClock() += 600;
                Typist::sendKey(QEvent::KeyPress, Qt::Key_Return, at);
                Typist::settle();
                for (quint64 repeat = 500; repeat < 1000; repeat += 40) {
                    Typist::sendKey(QEvent::KeyRelease, Qt::Key_Return, at + repeat);
                    Typist::sendKey(QEvent::KeyPress, Qt::Key_Return, at + repeat);
                    Typist::settle();
                }
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_Return, Typist::keyboardClock() = at + 1000);
                Typist::settle();
            },
            {} },
        { u"Return bouncing as it is let go"_s,
            [soon](QWidget*) {
                const quint64 at = Typist::keyboardClock() += 600;
                Typist::sendKey(QEvent::KeyPress, Qt::Key_Return, at);
                Typist::settle();
                // Held a while, then its contacts chatter as they part.
                Typist::sendKey(QEvent::KeyRelease, Qt::Key_Return, at + 150);
                Typist::settle();
                Typist::keyboardClock() = at + 150;
                Typist::press(Qt::Key_Return, soon / 4);
            },
            {} },
    };
    for (const auto& c : cases) {
        for (const bool inBox : { false, true }) {
            for (const bool closesLate : { false, true }) {
                for (const bool listening : { false, true }) {
                    SCOPED_TRACE(c.after.toStdString()
                        + (inBox ? ", the keyboard in a box" : ", the keyboard on the button")
                        + (closesLate ? ", the dialog closing a turn later" : "")
                        + (listening ? ", a screen reader listening to the keys" : ""));
                    std::optional<ListeningScreenReader> screenReader;
                    if (listening)
                        screenReader.emplace();
                    Typist::WindowManager windowManager;
                    TestWindow window;
                    auto* notes = window.add(new KeyNotes);
                    window.open();
                    notes->setFocus();
                    // A sheet over the window whose default button Return presses, wherever the keyboard
                    // is in it.
                    const QPointer<QDialog> dialog = new QDialog(&window);
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    auto* box = new QLineEdit;
                    auto* done = new QPushButton(u"Done"_s);
                    done->setDefault(true);
                    int pressed = 0;
                    QObject::connect(done, &QPushButton::clicked, dialog, [&pressed, closesLate, d = dialog.data()] {
                        ++pressed;
                        if (closesLate)
                            QTimer::singleShot(0, d, &QDialog::accept);
                        else
                            d->accept();
                    });
                    auto* column = new QVBoxLayout(dialog);
                    column->addWidget(box);
                    column->addWidget(done);
                    dialog->open();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, kPatientMs));
                    QApplication::setActiveWindow(dialog);
                    QWidget* keys = inBox ? static_cast<QWidget*>(box) : done;
                    keys->setFocus();
                    ASSERT_TRUE(keys->hasFocus());
                    c.keys(done);
                    Typist::settle();
                    EXPECT_FALSE(dialog && dialog->isVisible());
                    EXPECT_EQ(pressed, 1);
                    EXPECT_EQ(str(notes->taken.join(u", "_s)), str(c.taken.join(u", "_s)));
                }
            }
        }
    }
}

// A key held where it types or moves repeats as the desktop repeats it; one held where it acts (a
// shortcut, Delete on a list, Return anywhere but in a box of several lines) acts once, and so does
// one that bounces, and a shortcut pressed again sooner than a person means it again.
TEST(PressWatch, AKeyThatTypesRepeatsAndOneThatActsActsOnce)
{
    PressWatch::watch();
    // The key pressed at 0 ms and held for a second, the desktop repeating it from 500 ms every 40:
    // the press and 13 repeats.
    const auto held = [](int key, Qt::KeyboardModifiers modifiers) {
        const quint64 at = Typist::keyboardClock() += 600;
        Typist::sendKey(QEvent::KeyPress, key, at, false, modifiers);
        Typist::settle();
        for (quint64 repeat = 500; repeat < 1000; repeat += 40) {
            Typist::sendKey(QEvent::KeyRelease, key, at + repeat, true, modifiers);
            Typist::sendKey(QEvent::KeyPress, key, at + repeat, true, modifiers);
            Typist::settle();
        }
        Typist::sendKey(QEvent::KeyRelease, key, Typist::keyboardClock() = at + 1000, false, modifiers);
        Typist::settle();
    };
    const auto bouncing = [](int key, Qt::KeyboardModifiers modifiers) {
        for (const int after : { 600, 20, 20 })
            Typist::press(key, after, modifiers);
    };
    enum class In { box, lines, notes };
    const struct {
        QString key;
        In in;
        std::function<void()> keys;
        QString result; // what the box holds, or the keys the notes took, and how often Ctrl+N acted
    } cases[] = {
        { u"a letter held in a box"_s, In::box, [held] { held(Qt::Key_A, Qt::NoModifier); }, u"aaaaaaaaaaaaaa, 0"_s },
        { u"Space held in a box"_s, In::box, [held] { held(Qt::Key_Space, Qt::NoModifier); }, u"              , 0"_s },
        { u"Return held in a box of several lines"_s, In::lines, [held] { held(Qt::Key_Return, Qt::NoModifier); },
            QString(14, u'\n') + u", 0"_s },
        { u"an arrow held on a control"_s, In::notes, [held] { held(Qt::Key_Down, Qt::NoModifier); },
            QStringList(14, u"Down"_s).join(u" "_s) + u", 0"_s },
        { u"Delete held on a control"_s, In::notes, [held] { held(Qt::Key_Delete, Qt::NoModifier); }, u"Del, 0"_s },
        { u"Return held in a box of one line"_s, In::box, [held] { held(Qt::Key_Return, Qt::NoModifier); }, u", 0"_s },
        { u"Ctrl+N held"_s, In::box, [held] { held(Qt::Key_N, Qt::ControlModifier); }, u", 1"_s },
        { u"Ctrl+N bouncing"_s, In::box, [bouncing] { bouncing(Qt::Key_N, Qt::ControlModifier); }, u", 1"_s },
        { u"Ctrl+N three times, 150 ms apart"_s, In::box,
            [] {
                Typist::press(Qt::Key_N, 600, Qt::ControlModifier);
                Typist::press(Qt::Key_N, 150, Qt::ControlModifier);
                Typist::press(Qt::Key_N, 150, Qt::ControlModifier);
            },
            u", 1"_s },
        { u"Ctrl+N twice, at a person's pace"_s, In::box,
            [] {
                Typist::press(Qt::Key_N, 600, Qt::ControlModifier);
                Typist::press(Qt::Key_N, KeyBursts::kBurstMs + 100, Qt::ControlModifier);
            },
            u", 2"_s },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        TestWindow window;
        auto* box = window.add(new QLineEdit);
        auto* lines = window.add(new QPlainTextEdit);
        auto* notes = window.add(new KeyNotes);
        int made = 0;
        auto* make = new QAction(&window);
        make->setShortcut(QKeySequence(u"Ctrl+N"_s));
        QObject::connect(make, &QAction::triggered, [&made] { ++made; });
        window.addAction(make);
        window.open();
        QWidget* keys = c.in == In::box ? static_cast<QWidget*>(box)
            : c.in == In::lines         ? static_cast<QWidget*>(lines)
                                        : notes;
        keys->setFocus();
        c.keys();
        const QString got = c.in == In::box ? box->text()
            : c.in == In::lines             ? lines->toPlainText()
                                            : notes->taken.join(u" "_s);
        EXPECT_EQ(str(got + u", "_s + QString::number(made)), str(c.result));
    }
}

// A focused button of the window is pressed by Space, Return and Enter alike, once for a key held
// down; in a dialog (a sheet), Return and Enter are the default button's wherever the keyboard is, so
// a focused secondary button lets them pass.
TEST(PressWatch, ReturnAndEnterPressAFocusedButtonOutsideDialogs)
{
    PressWatch::watch();
    const QList<std::pair<QString, std::function<QAbstractButton*()>>> buttons {
        { u"link"_s, [] { return new LinkButton(u"Use that state"_s, Theme::Typo::small(), Theme::tin); } },
        { u"text"_s,
            [] {
                // As every button of a sheet but its primary one.
                auto* button = new VorraButton(VorraButton::Kind::secondary, u"New Invoice"_s);
                button->setAutoDefault(false);
                return button;
            } },
        { u"symbol"_s, [] { return new SymbolButton(u"trash"_s, 13, Theme::ink3); } },
    };
    const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys { { Qt::Key_Space, Qt::NoModifier },
        { Qt::Key_Return, Qt::NoModifier }, { Qt::Key_Enter, Qt::KeypadModifier } };
    for (const auto& [kind, make] : buttons) {
        for (const auto& [key, modifiers] : keys) {
            for (const bool inSheet : { false, true }) {
                SCOPED_TRACE(qPrintable(kind + u" "_s + QString::number(key) + (inSheet ? u" sheet"_s : u""_s)));
                std::unique_ptr<QWidget> window;
                if (inSheet)
                    window = std::make_unique<QDialog>();
                else
                    window = std::make_unique<QWidget>();
                auto* column = new QVBoxLayout(window.get());
                QAbstractButton* button = make();
                column->addWidget(button);
                QSignalSpy clicks(button, &QAbstractButton::clicked);
                window->show();
                QApplication::setActiveWindow(window.get());
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kPatientMs));
                button->setFocus(Qt::TabFocusReason);
                // The key held down: one press, the presses it repeats, one release.
                const QString text = key == Qt::Key_Space ? u" "_s : u"\r"_s;
                for (int repeat = 0; repeat < 4; ++repeat) {
                    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, repeat > 0);
                    QApplication::sendEvent(QApplication::focusWidget(), &press);
                }
                QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
                QApplication::sendEvent(QApplication::focusWidget(), &release);
                QApplication::processEvents();
                EXPECT_EQ(clicks.count(), key == Qt::Key_Space || !inSheet ? 1 : 0);
            }
        }
    }
}
