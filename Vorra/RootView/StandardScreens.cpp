#include "ScreenStack.h"

#include "ExpensesView/ExpensesView.h"
#include "InvoicesView/InvoicesView.h"

// Every screen of the window, by its case: a screen joins with one line here. A case with no line
// shows a placeholder.
void registerStandardScreens()
{
    static const bool registered = [] {
        ScreenStack::registerFactory(Screen::expenses, [](AppModel& m) { return new ExpensesView(m); });
        ScreenStack::registerFactory(Screen::invoices, [](AppModel& m) { return new InvoicesView(m); });
        return true;
    }();
    (void)registered;
}
