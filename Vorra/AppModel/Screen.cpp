/*
 * Lists the choices that the screens offer and turns them into text. The all() functions build
 * their list once and hand out the same one afterwards, in display order. The rawValue() texts are
 * fixed identifiers, kept apart from the titles that people read, so a title can change without
 * touching them. Only screens are also read back from their raw text.
 */
#include "Screen.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Whether the value is a screen declared: a new screen does not build until it has its case here.
// No screen is given a number of its own, so the screens are the values from 0 up to the first
// that is none, in the order they are declared, and the list of every screen holds a new one by
// itself.
constexpr bool declared(Screen screen)
{
    switch (screen) {
    case Screen::vorra:
    case Screen::expenses:
    case Screen::invoices:
    case Screen::clients:
    case Screen::bank:
    case Screen::reports:
        return true;
    }
    // Reached by a number that is no screen; this is what ends the loop in Screens::all().
    return false;
}
} // namespace

namespace Screens {
const QList<Screen>& all()
{
    static const QList<Screen> screens = [] {
        QList<Screen> made;
        // With six screens the values 0 to 5 are taken and 6 stops the loop. The cast is well
        // defined for 6 too, as an enum class has int beneath it unless told otherwise.
        for (int value = 0; declared(Screen(value)); ++value)
            made.append(Screen(value));
        return made;
    }();
    return screens;
}

QString rawValue(Screen screen)
{
    // With no default case, the compiler can warn about a screen that has no text here. Each text
    // must differ from the others, because fromRawValue() returns the first screen that matches.
    switch (screen) {
    case Screen::vorra:
        return u"vorra"_s;
    case Screen::expenses:
        return u"expenses"_s;
    case Screen::invoices:
        return u"invoices"_s;
    case Screen::clients:
        return u"clients"_s;
    case Screen::bank:
        return u"bank"_s;
    case Screen::reports:
        return u"reports"_s;
    }
    return {};
}

// Searches by way of rawValue(), so the two cannot drift apart. The match is exact, case included:
// "bank" gives a screen, while "Bank" or an empty text gives none.
std::optional<Screen> fromRawValue(QStringView raw)
{
    for (Screen screen : all()) {
        if (rawValue(screen) == raw)
            return screen;
    }
    return std::nullopt;
}

QString title(Screen screen)
{
    switch (screen) {
    case Screen::vorra:
        return u"The Vorra"_s;
    case Screen::expenses:
        return u"Expenses"_s;
    case Screen::invoices:
        return u"Invoices"_s;
    case Screen::clients:
        return u"Clients"_s;
    case Screen::bank:
        return u"Bank"_s;
    case Screen::reports:
        return u"Reports"_s;
    }
    return {};
}
} // namespace Screens

namespace ExpenseFilters {
const QList<ExpenseFilter>& all()
{
    // Written out by hand, unlike the list of screens: a filter added to the enum does not appear
    // until it is added here too.
    static const QList<ExpenseFilter> filters { ExpenseFilter::all, ExpenseFilter::billable, ExpenseFilter::noReceipt,
        ExpenseFilter::thisMonth };
    return filters;
}

QString rawValue(ExpenseFilter filter)
{
    switch (filter) {
    case ExpenseFilter::all:
        return u"all"_s;
    case ExpenseFilter::billable:
        return u"billable"_s;
    case ExpenseFilter::noReceipt:
        return u"noReceipt"_s;
    case ExpenseFilter::thisMonth:
        return u"thisMonth"_s;
    }
    return {};
}
} // namespace ExpenseFilters

namespace DocFilters {
const QList<DocFilter>& all()
{
    // Also kept by hand, in the order of the enum; a new filter needs its place here as well as
    // its cases in rawValue() and title().
    static const QList<DocFilter> filters { DocFilter::all, DocFilter::unpaid, DocFilter::overdue, DocFilter::paid,
        DocFilter::drafts };
    return filters;
}

QString rawValue(DocFilter filter)
{
    switch (filter) {
    case DocFilter::all:
        return u"all"_s;
    case DocFilter::unpaid:
        return u"unpaid"_s;
    case DocFilter::overdue:
        return u"overdue"_s;
    case DocFilter::paid:
        return u"paid"_s;
    case DocFilter::drafts:
        return u"drafts"_s;
    }
    return {};
}

QString title(DocFilter filter)
{
    switch (filter) {
    case DocFilter::all:
        return u"All"_s;
    case DocFilter::unpaid:
        return u"Unpaid"_s;
    case DocFilter::overdue:
        return u"Late"_s;
    case DocFilter::paid:
        return u"Paid"_s;
    case DocFilter::drafts:
        return u"Drafts"_s;
    }
    return {};
}
} // namespace DocFilters

namespace ClientsTabs {
const QList<ClientsTab>& all()
{
    // Clients have a title but no raw text, so a tab has to be added in two places: this list and
    // the switch below.
    static const QList<ClientsTab> tabs { ClientsTab::clients, ClientsTab::catalogue };
    return tabs;
}

QString title(ClientsTab tab)
{
    switch (tab) {
    case ClientsTab::clients:
        return u"Clients"_s;
    case ClientsTab::catalogue:
        return u"Catalogue"_s;
    }
    return {};
}
} // namespace ClientsTabs

namespace BankFilters {
const QList<BankFilter>& all()
{
    // The open lines come first here, while the expense and document lists begin with all.
    static const QList<BankFilter> filters { BankFilter::toMatch, BankFilter::matched, BankFilter::all };
    return filters;
}
} // namespace BankFilters
