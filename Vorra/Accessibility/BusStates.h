#pragma once

class QObject;

// The states of the desktop's accessibility bus that Qt's interfaces cannot carry. Qt's bridge reads
// an object's state set from QAccessible::State alone, which has no invalid-entry; a screen reader
// that asks a box for its states (on reaching it, or reading it again) would never learn that its
// text is wrong. Once an object has such a state, the bridge's answer to "GetState" is taken on the
// program's own connection and handed on with the state added, for that object only.
namespace BusStates {

// Marks whether the text of the object (a box) is an invalid entry, from now on in its state set.
// The object is the one assistive technology reads (the box that takes the focus).
void setInvalidEntry(QObject* object, bool invalid);
bool isInvalidEntry(const QObject* object);

} // namespace BusStates
