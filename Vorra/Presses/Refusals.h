#pragma once

#include <QEvent>
#include <QString>

class QAction;
class QMenu;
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

// What the program's watch of the presses (PressWatch) asks, once for each press, of the presses it
// judges as said above; a field that refuses text or holds keys typed starts the watch
// (PressWatch::watch).
//
// Whether a press of the pointer that would act on `acting` when let go (Press::actingAt; null when
// it would act on nothing) is stopped.
bool stopsPointerPress(QWidget* acting);
// Whether the release of a button on `watched` is stopped: that of a press stopped, or one that chooses
// `item` of `choosing`, the menu it is let go over when it chooses an item of it.
bool stopsRelease(QObject* watched, QMenu* choosing, QAction* item);
// Whether a press key going down afresh on `watched` is stopped: on a button that has the keyboard, or
// in a menu, for the item it would choose.
bool stopsKey(QObject* watched);
// Whether a shortcut, delivered to `watched` (a shortcut's owner or an action), is stopped.
bool stopsShortcut(QObject* watched);

} // namespace Refusals
