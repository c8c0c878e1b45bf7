#pragma once

#include <QEvent>
#include <QString>

class QObject;
class QWidget;

// The fields that show text they refuse (an amount's «(2500)», a date's «31 Jun»), each holding on
// to the value it had before. While a field of a window shows such text, no press in that window
// acts on that old value: a click, Space or Return on a button, a screen reader's press, a shortcut
// or a menu's item is stopped before it reaches what it would do, the field takes the keyboard back
// and says why it refuses the text (the field's stoppedEventType()). What acts on nothing a field
// holds passes all the same: the field's own controls and menu, and what is let pass (a sheet's
// Cancel, Edit › Copy, Quit).
namespace Refusals {

// Notes that the field shows text it refuses, and why; an empty reason when it no longer does.
void set(QWidget* field, const QString& reason);
// The field of the window that shows text it refuses, if any.
QWidget* in(const QWidget* window);
// Whether the box is, or is inside, a field that shows text it refuses. A click gives a button the
// keyboard before anyone hears of the press: such a box that lost the keyboard to a click goes on
// being edited until the click was judged, so that a press stopped for it finds it as it was.
bool refuses(const QWidget* box);

// A control or action whose press acts on nothing a field holds.
void letPass(QObject* control);

// Whether a press on the control (a button, an action, a shortcut) in the window is stopped, as
// said above. The field it is stopped for gets the stoppedEventType() event.
bool stopsPress(QObject* control, const QWidget* window);

// The event a field showing refused text gets when a press was stopped for it.
QEvent::Type stoppedEventType();

// The event the widget with the keyboard gets as the pointer goes down anywhere in the program,
// before the press is judged and so before the click acts, which is only as it is let go (Press):
// a field holding keys typed may end the typing there, or refuse the keys when they make no value
// and the click would act (PressComing::acts: the press lies on a button or on a spot of a control
// drawn by hand that acts).
class PressComing : public QEvent {
public:
    explicit PressComing(bool acts);
    static QEvent::Type eventType();
    bool acts() const { return m_acts; }

private:
    bool m_acts;
};

// Watches the presses of the whole program from now on (Press::watch). A field that refuses text, or
// that holds keys typed, asks for it; once is enough.
void watchPresses();

// Whether the event, offered to `watched`, is a press stopped as said above (the pointer going down
// or let go, a press key going down, a shortcut), as Press's watch asks of each.
bool stopsEvent(QObject* watched, QEvent* event);

} // namespace Refusals
