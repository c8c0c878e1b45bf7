#pragma once

class QAccessibleInterface;
class QString;

// The events of the desktop's accessibility bus that Qt's bridge does not send from an interface's
// own events (it drops Alert, ActiveDescendantChanged and SelectionWithin, and knows no announcement
// and no invalid-entry state). They go out on the bridge's own connection, from the objects the
// bridge serves, so a screen reader takes them as the program's. Nothing is sent while no assistive
// technology is connected.
namespace BusEvents {

// Asks the screen reader to say a text without moving the focus: politely (after what it is saying)
// or at once.
void announce(QAccessibleInterface* source, const QString& text, bool assertive = false);
// The current item of a list or table that keeps the focus itself changed.
void activeDescendantChanged(QAccessibleInterface* container, QAccessibleInterface* child);
// Which items of a list are selected changed.
void selectionChanged(QAccessibleInterface* container);
// A state Qt's interfaces cannot carry changed ("invalid-entry").
void stateChanged(QAccessibleInterface* object, const QString& state, bool on);

} // namespace BusEvents
