#pragma once

#include "Views/DeferredRefresh.h"
#include "support/Patience.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Uses a box as a person does: a click to put the caret in it, one key at a time with the event
// loop turning and every shown view's deferred refresh run between two keys (as the frames between
// two keystrokes would), Tab to leave. A signal emitted by hand, or keys sent with no turn of the
// loop between them, would hide what a refresh does to a half-typed text.
namespace Typist {

// Lets every view catch up with the model: the event loop turns, and each shown view's refresh that
// is still pending runs.
inline void settle()
{
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (DeferredRefresh* refresh : top->findChildren<DeferredRefresh*>()) {
            const auto* view = qobject_cast<QWidget*>(refresh->parent());
            if (view && view->isVisible())
                refresh->flush();
        }
    }
    QApplication::processEvents();
}

// The text a box shows.
inline QString shown(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* area = qobject_cast<QPlainTextEdit*>(box))
        return area->toPlainText();
    return {};
}

// The widget that takes the clicks of a box.
inline QWidget* surface(QWidget* box)
{
    if (auto* area = qobject_cast<QPlainTextEdit*>(box))
        return area->viewport();
    return box;
}

// Clicks into the box near its right end, where the caret lands after the text.
inline void clickInto(QWidget* box)
{
    QWidget* target = surface(box);
    QApplication::setActiveWindow(box->window());
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 3, target->height() / 2));
    settle();
}

inline void key(QWidget* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(box, Qt::Key(key), modifiers);
    settle();
}

inline void type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(box, Qt::Key_Return);
        else if (c.isDigit())
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        settle();
    }
}

inline void selectAll(QWidget* box)
{
    key(box, Qt::Key_A, Qt::ControlModifier);
}

inline void paste(QWidget* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    key(box, Qt::Key_V, Qt::ControlModifier);
}

// Tab to the next control.
inline void leave(QWidget* box)
{
    key(box, Qt::Key_Tab);
}

// Whether a popup is on the screen. The offscreen platform activates every window it shows, a
// popup too, by an event it queues ahead of the window's exposure; a popup closed before that event
// is handled (a menu's own event loop may run a timer first) is made the active window after it has
// gone, and the window it was opened from loses the keyboard for good. Nobody picks from a menu that
// is not drawn yet, so a test acts on a popup only once it is exposed: its activation came first.
inline bool onScreen(QWidget* popup)
{
    const QWindow* window = popup->windowHandle();
    return window && window->isExposed();
}

// Closes every open popup, each once it is on the screen.
inline void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        (void)QTest::qWaitForWindowExposed(popup, kPatientMs);
        popup->close();
    }
}

// Opens a button's menu and chooses an item with the keys, as a person picks it once the menu is on
// the screen; the focus the menu took goes back where it was when it closes.
inline void choose(QAbstractButton* button, const QString& item)
{
    bool chosen = false;
    const auto pick = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !onScreen(menu))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
            }
        }
        return true;
    };
    // The menu may run an event loop of its own: pick from inside it.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (pick())
            poll.stop();
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    // However long a busy machine takes to open the menu and give the keyboard back as it closes.
    (void)QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }, kPatientMs);
    poll.stop();
    settle();
}

} // namespace Typist
