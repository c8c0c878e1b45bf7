#include "ScreenStack.h"

#include "BankView/BankView.h"
#include "ClientsView/ClientsView.h"
#include "ExpensesView/ExpensesView.h"
#include "HomeView/HomeView.h"
#include "InvoicesView/InvoicesView.h"
#include "ReportsView/ReportsView.h"

// Every screen of the window, by its case: a screen joins with one line here. A case with no line
// shows a placeholder.
void registerStandardScreens()
{
    static const bool registered = [] {
        ScreenStack::registerFactory(Screen::vorra, [](AppModel& m) { return new HomeView(m); });
        ScreenStack::registerFactory(Screen::expenses, [](AppModel& m) { return new ExpensesView(m); });
        ScreenStack::registerFactory(Screen::invoices, [](AppModel& m) { return new InvoicesView(m); });
        ScreenStack::registerFactory(Screen::clients, [](AppModel& m) { return new ClientsView(m); });
        ScreenStack::registerFactory(Screen::bank, [](AppModel& m) { return new BankView(m); });
        ScreenStack::registerFactory(Screen::reports, [](AppModel& m) { return new ReportsView(m); });
        return true;
    }();
    (void)registered;
}
