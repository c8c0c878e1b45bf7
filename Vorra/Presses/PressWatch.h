#pragma once

// The one place that decides, for every control of the program, which press acts: one filter of the
// whole program, which sees each key and pointer event where it lands, before the control does. It
// judges a key once, where it is first offered, by its burst (KeyBursts, HeardKeys for a screen
// reader's copies), and the widgets above that one take the same verdict; it asks what a key presses
// on a button, in a menu or in a dialog (ButtonKeys), holds a menu's press to the item it went down on
// (MenuPress), notes where each press came from (LastPressed), stops a press that would act on a value
// a field refuses (Refusals), and tells the keeper of keys of each window that shows, which the keys
// typed meanwhile are kept for (KeyHold). A press goes one way: the watch asks each of these, and none
// calls back.
namespace PressWatch {

// Watches the keys, the pointer and the windows of the whole program from now on. Once is enough; the window asks
// for it as it is made, and so does what needs it without one (a field that refuses text).
void watch();

} // namespace PressWatch
