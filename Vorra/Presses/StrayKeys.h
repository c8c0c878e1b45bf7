#pragma once

// Keys the desktop addresses to a window of the program that Qt has taken down already. An open menu
// holds the keyboard, so a key typed as its item is let go, or chosen with Return, is addressed to the
// menu's window; Qt takes that window down as the menu closes, before it reads the key, and drops such
// a key unread: the figure typed on the heels of Go › Exchange Rates…, or its first digits, had never
// reached the program. Such a key is handed to Qt as one for the window with the keyboard (Qt's, else
// the active one), where the desktop sends the keys once the menu has let the keyboard go, and goes on
// from there as every key does: kept for a window opening (KeyHold), or taken where the keyboard is.
//
// Only the X11 platform addresses each key to a window; on another, the keys are left as they come.
namespace StrayKeys {

// From now on, for the rest of the program. Once is enough.
void readdress();

} // namespace StrayKeys
