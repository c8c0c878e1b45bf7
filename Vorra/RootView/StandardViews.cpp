/*
 * Turns a screen case or a sheet kind into a newly made widget or dialog for the window to show.
 * Screens get the model alone and no parent, so the caller has to take them into its own layout;
 * dialogs also get the sheet's value and a parent. Neither switch has a default, which lets the
 * compiler warn of an enum case that has no line here.
 */
#include "StandardViews.h"

#include "BankView/BankView.h"
#include "ClientsView/ClientsView.h"
#include "ExpensesView/ExpensesView.h"
#include "HomeView/HomeView.h"
#include "InvoicesView/InvoicesView.h"
#include "ReportsView/ReportsView.h"
#include "Sheets/CreditNoteSheet.h"
#include "Sheets/ExportSheet.h"
#include "Sheets/OnboardingSheet.h"
#include "Sheets/PaymentSheet.h"
#include "Sheets/RatesSheet.h"
#include "Sheets/RebillSheet.h"
#include "Sheets/RecurringSheet.h"
#include "Sheets/ReminderSheet.h"

QWidget* StandardViews::screen(Screen screen, AppModel& model) const
{
    switch (screen) {
    case Screen::vorra:
        return new HomeView(model);
    case Screen::expenses:
        return new ExpensesView(model);
    case Screen::invoices:
        return new InvoicesView(model);
    case Screen::clients:
        return new ClientsView(model);
    case Screen::bank:
        return new BankView(model);
    case Screen::reports:
        return new ReportsView(model);
    }
    // Reached when no case matches. ScreenStack uses the result at once, so a screen that can be
    // shown needs its case above.
    return nullptr;
}

QDialog* StandardViews::sheet(const Sheet& sheet, AppModel& model, QWidget* parent) const
{
    switch (sheet.kind) {
    case Sheet::Kind::payment:
        return new PaymentSheet(model, sheet, parent);
    case Sheet::Kind::creditNote:
        return new CreditNoteSheet(model, sheet, parent);
    case Sheet::Kind::reminder:
        return new ReminderSheet(model, sheet, parent);
    case Sheet::Kind::rebill:
        return new RebillSheet(model, sheet, parent);
    case Sheet::Kind::recurring:
        return new RecurringSheet(model, sheet, parent);
    case Sheet::Kind::exportYear:
        return new ExportSheet(model, sheet, parent);
    case Sheet::Kind::onboarding:
        return new OnboardingSheet(model, sheet, parent);
    case Sheet::Kind::rates:
        return new RatesSheet(model, sheet, parent);
    }
    // SheetHost opens nothing when it gets null.
    return nullptr;
}
