#pragma once

#include <QList>
#include <QString>

#include <optional>

// The main screens of the window, in the order of the rail (Screens::all() lists them as declared).
enum class Screen { vorra, expenses, invoices, clients, bank, reports };

// The filters of the expense list.
enum class ExpenseFilter { all, billable, noReceipt, thisMonth };

// The filters of the document list.
enum class DocFilter { all, unpaid, overdue, paid, drafts };

// The tabs of the reports screen, in the order of its segments.
enum class ReportTab { profitAndLoss, spending, tax, owedToYou, billable };

// The tabs of the clients screen: the clients, and the catalogue of items.
enum class ClientsTab { clients, catalogue };

// The tabs of the bank screen: the open lines, the lines linked or set aside, every line.
enum class BankFilter { toMatch, matched, all };

namespace Screens {
const QList<Screen>& all();
QString rawValue(Screen screen);
std::optional<Screen> fromRawValue(QStringView raw);
// The screen's name in the rail and the Go menu: "The Vorra", "Expenses", …
QString title(Screen screen);
} // namespace Screens

namespace ExpenseFilters {
const QList<ExpenseFilter>& all();
QString rawValue(ExpenseFilter filter);
} // namespace ExpenseFilters

namespace DocFilters {
const QList<DocFilter>& all();
QString rawValue(DocFilter filter);
// The title of the filter's tab: "Late" for overdue documents.
QString title(DocFilter filter);
} // namespace DocFilters

namespace ClientsTabs {
// In the order of the screen's segments.
const QList<ClientsTab>& all();
// The title of the tab's segment: "Clients", "Catalogue".
QString title(ClientsTab tab);
} // namespace ClientsTabs

namespace BankFilters {
// In the order of the screen's segments.
const QList<BankFilter>& all();
} // namespace BankFilters
