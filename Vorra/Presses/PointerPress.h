#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QObject>

#include <optional>
#include <utility>

class QWidget;

// What a press by the pointer is, for every control that acts: a button, a button drawn in a list's
// row, a card, a link, a slip, a menu's item. This is the one place that says it.
//
// A control acts when the left button is let go over it, where the press began. Holding the press
// does nothing yet; a press dragged off and let go elsewhere does nothing at all; the second press of
// a double-click is no press. A menu's item acts when let go over the item the press went down on, or
// over any item of a menu that opened while the press that opened it is held (on a title of the menu
// bar, on a button whose menu drops down as it is pressed): a menu is used in one gesture, as on every
// desktop (MenuPress).
//
// The program's one filter (PressWatch) decides this for Qt's own controls; a control drawn by hand
// keeps its press with Pointer and offers its spots with a Target.
namespace Press {

// Whether the mouse event begins a press: the left button going down, but for the second press of
// a double-click.
bool begins(const QMouseEvent* event);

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

// What a press on the widget at the point (in its coordinates) would act on when let go there: a
// button (not in a menu), or the widget where a spot of a control drawn by hand acts (a row's button,
// a card); null on nothing that acts.
QWidget* actingAt(QWidget* widget, QPoint at);

// The event the widget with the keyboard gets as the pointer goes down anywhere in the program,
// before the press is judged and so before the click acts, which is only as it is let go: a field
// holding keys typed may end the typing there, or refuse the keys when they make no value and the
// click would act (acts(): the press lies on what actingAt() finds).
class PressComing : public QEvent {
public:
    explicit PressComing(bool acts);
    static QEvent::Type eventType();
    bool acts() const { return m_acts; }

private:
    bool m_acts;
};

} // namespace Press
