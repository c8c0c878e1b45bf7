#include "ScreenStack.h"

#include "BankView/BankView.h"
#include "ClientsView/ClientsView.h"
#include "ExpensesView/ExpensesView.h"
#include "InvoicesView/InvoicesView.h"

// Every screen of the window, by its case: a screen joins with one line here. A case with no line
// shows a placeholder.
void registerStandardScreens()
{
    static const bool registered = [] {
        ScreenStack::registerFactory(Screen::expenses, [](AppModel& m) { return new ExpensesView(m); });
        ScreenStack::registerFactory(Screen::invoices, [](AppModel& m) { return new InvoicesView(m); });
        ScreenStack::registerFactory(Screen::clients, [](AppModel& m) { return new ClientsView(m); });
        ScreenStack::registerFactory(Screen::bank, [](AppModel& m) { return new BankView(m); });
        return true;
    }();
    (void)registered;
}
