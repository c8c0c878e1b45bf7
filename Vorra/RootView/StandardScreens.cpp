#include "ScreenStack.h"

// Every screen of the window, by its case: a screen joins with one line here. A case with no line
// shows a placeholder.
void registerStandardScreens()
{
    static const bool registered = [] { return true; }();
    (void)registered;
}
