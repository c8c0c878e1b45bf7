#pragma once

#include <QMouseEvent>
#include <QObject>

#include <optional>
#include <utility>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// What a press is, for every control that acts: a button, a button drawn in a list's row, a card,
// a link, a slip, a menu's item. This is the one place that says it.
//
// By the pointer, a control acts when the left button is let go over it, where the press began.
// Holding the press does nothing yet; a press dragged off and let go elsewhere does nothing at all;
// the second press of a double-click is no press. By the keys, Space, Return or Enter presses the
// control that has the keyboard once, as the key goes down; the key's repeats while it is held
// press nothing, and neither do the bounces of a key that has acted (KeyBounceGuard keeps those
// from whatever holds the keyboard next).
namespace Press {

// Space, Return, Enter or Select: the keys that press what has the keyboard.
bool isPressKey(const QKeyEvent* event);
// Whether the key presses the control that has the keyboard: a press key going down afresh, not
// a repeat, with no modifier but the keypad's.
bool byKey(const QKeyEvent* event);
// Whether the key, pressed where `focus` has the keyboard, does something there rather than type
// or move: a press key, Escape, Delete or Backspace, unless the widget takes it as text (Space in a
// box, Return in a box of several lines, Delete and Backspace wherever text is typed).
bool acts(const QKeyEvent* event, const QWidget* focus);

// Whether the mouse event begins a press: the left button going down, but for the second press of
// a double-click.
bool begins(const QMouseEvent* event);

// A menu's item acts only when let go over the item the press went down on in that menu: the
// left button went down on `item` in `menu` (none: outside any item, or outside every menu).
void menuPressed(const QMenu* menu, const QAction* item);
// Whether letting go over `item` of `menu` chooses it, as the press before says.
bool choosesItem(const QMenu* menu, const QAction* item);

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
