#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QObject>

#include <optional>
#include <utility>

class QAbstractButton;
class QKeyEvent;
class QMenu;
class QWidget;

// What a press is, for every control that acts: a button, a button drawn in a list's row, a card,
// a link, a slip, a menu's item. This is the one place that says it.
//
// By the pointer, a control acts when the left button is let go over it, where the press began.
// Holding the press does nothing yet; a press dragged off and let go elsewhere does nothing at all;
// the second press of a double-click is no press. A menu's item acts when let go over the item the
// press went down on, or over any item of a menu that opened while the press that opened it is
// held (on a title of the menu bar, on a button whose menu drops down as it is pressed): a menu is
// used in one gesture, as on every desktop.
//
// By the keys, a press key presses the control that has the keyboard once: Return, Enter and
// Select as they go down, Space as it comes up after going down on that control, as Qt's own
// buttons take it; in an open menu each chooses the item as it goes down, as menus do. Return and
// Enter also press a dialog's default button from wherever the keyboard is in it (a sheet's
// primary button). A key acts once for the burst it belongs to (KeyBursts): its repeats while it is
// held, and the same key pressed again before a person would mean it again, press nothing, wherever
// they land: not the button the keyboard goes back to as a sheet closes, nor the sheet, question or
// chooser that the first press opened. Where a refused press key lands hears of it (Refused), the
// widget it went to or the nearest above it in its window that accepts the event, so that it can say
// so.
//
// The one place that decides all this for every control is PressWatch: one filter of the whole
// program, which each control's own handling of its keys and pointer relies on (byKey, Pointer). This
// is what it and the controls ask of an event; it asks nothing of them.
namespace Press {

// Whether the key is a press key: Space, Return, Enter or Select, whatever the modifiers.
bool isPressKey(int key);
// Whether the key event, going down or coming up, is a press key's with no modifier but the
// keypad's: one that a control that presses takes for itself, so that nothing else does.
bool isPlainPressKey(const QKeyEvent* event);
// Whether the key is Return or Enter, the keys that end what is typed in a box and press a
// window's default button.
bool isReturnKey(int key);
// Return or Enter with no modifier but the keypad's: a press of the window's default button.
bool isDefaultKey(const QKeyEvent* event);
// Whether the key event is the moment a press key presses `control`, which has the keyboard (not a
// widget inside it that let the key pass): Return, Enter or Select going down afresh, or Space let
// go, not a repeat, after it went down afresh on the same control. A control that takes the press
// keys asks it of each of their events, down and up.
bool byKey(const QKeyEvent* event, const QObject* control);
// Whether the key, pressed where `focus` has the keyboard, does something there rather than type
// or move: a press key, Escape, Delete or Backspace, unless the widget takes it as text (Space in a
// box, Return in a box of several lines, Delete and Backspace wherever text is typed).
bool acts(const QKeyEvent* event, const QWidget* focus);

// The button a press on the widget presses: the widget or the button it is part of, when that
// button acts. A checkable button chooses a value, as a field does, and acts on nothing. A button
// that cannot act now (disabled, as a sheet's is while its amount is 0) counts too: the person
// pressing it learns why nothing happens.
QAbstractButton* buttonOf(QWidget* widget);

// The control a menu was opened from, what its items act in: the button whose menu it is (for a menu
// opened from another, the button of the first, found in the menu's window or the active one), else
// the nearest widget above it that is no menu (the list whose row it is about, the menu bar).
QWidget* openerOf(const QMenu* menu);

// Whether the mouse event begins a press: the left button going down, but for the second press of
// a double-click.
bool begins(const QMouseEvent* event);

// Whether the widget is in a dialog (a sheet, a question, a chooser): a window whose default button
// Return and Enter press, and which Escape closes, from wherever the keyboard is in it.
bool isDialog(const QWidget* widget);

// What the widget a press key or a shortcut's key landed on, or the nearest above it in its window that
// accepts the event, hears when the key pressed nothing there, as the rest of a burst whose first press
// acted: `key` with its modifiers, whether the burst began in another window, before this one was shown,
// or in this one, and why the press was taken as the burst's. Not for the repeats of a key held.
class Refused : public QEvent {
public:
    enum class Why {
        soonAfter, // pressed again sooner than a person means a key again
        whileHeld, // pressed again at a person's pace, but before the press before was seen let go
    };
    Refused(QKeyCombination key, bool beganBefore, Why why);
    static QEvent::Type eventType();
    QKeyCombination key() const { return m_key; }
    bool beganBefore() const { return m_beganBefore; }
    Why why() const { return m_why; }

private:
    QKeyCombination m_key;
    bool m_beganBefore;
    Why m_why;
};

// A press of the pointer on one of a control's spots (the whole control, or one button drawn in a
// row): held from the left button going down over a spot until that button is let go, it acts only
// when let go over the spot it began on.
template <typename Spot>
class Pointer {
public:
    // A press or double-click event over `at` (nothing when the pointer is over no spot). Whether
    // the event lies on a spot, and so belongs to the control.
    bool press(const QMouseEvent* event, const std::optional<Spot>& at)
    {
        if (event->button() != Qt::LeftButton)
            return at.has_value();
        m_held = begins(event) ? at : std::nullopt;
        m_over = m_held.has_value();
        return at.has_value();
    }

    // The pointer moved to `at` while the button is held: whether the pressed look of the spot
    // changes (it shows only while the pointer is over the spot pressed).
    bool move(const std::optional<Spot>& at)
    {
        const bool over = m_held && at == m_held;
        return std::exchange(m_over, over) != over;
    }

    // A release over `at`: the spot it presses, when it lets go the button that began the press
    // over the spot the press began on. A release of another button leaves the press held.
    std::optional<Spot> release(const QMouseEvent* event, const std::optional<Spot>& at)
    {
        if (event->button() != Qt::LeftButton)
            return std::nullopt;
        m_over = false;
        const std::optional<Spot> held = std::exchange(m_held, std::nullopt);
        return held && at == held ? held : std::nullopt;
    }

    bool isHeld() const { return m_held.has_value(); }
    // Whether the spot is drawn pressed: held, with the pointer over it.
    bool isDown(const Spot& spot) const { return m_over && m_held == spot; }

private:
    std::optional<Spot> m_held;
    bool m_over = false;
};

// What takes the presses of a widget's painted spots (its whole face, the buttons of its rows),
// made as a child of the widget. Asked whether a press at a point would act, so that a press that
// would act on a value a box refuses can be stopped before it does (Refusals).
class Target : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether a press at `at`, in the coordinates of the widget the target belongs to, lies on a spot
    // that acts.
    virtual bool actsAt(QPoint at) const = 0;
};

// Whether a press on the widget at the point (in its coordinates) would act through the Target of
// the widget or of one of the widgets it lies in, within its window.
bool actsAt(const QWidget* widget, QPoint at);

} // namespace Press
