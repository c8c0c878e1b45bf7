#pragma once

// What Qt's widgets tell assistive technology of their own accord, sifted before the desktop's bridge
// sends it. A combo box reports every change of its current row, also the rows a program fills in
// and sets: a fresh editor's pickers would say "selection changed" a score of times on their way in.
// Only a change where the person is (the combo box has the keyboard, or its list is open) is passed
// on; and one made with the list closed (the arrow keys on the box) also says the new value, which
// Qt's own event leaves out. A widget being built tells each name and description it is given, which
// nothing has read yet: those are dropped until it has been on screen. A tab, whose choice is its
// selection, is told selected or not where Qt would tell its check mark, which it does not show. And
// a calendar's focus is told as the day its keys are on, once they have settled on it, and its days
// selected by the days themselves, which tell every change of what they say.
namespace AccessibleUpdates {

// Sifts every update from now on; once, after the application object exists.
void install();

} // namespace AccessibleUpdates
