#pragma once

#include <QList>
#include <QString>

#include <optional>

// The main screens of the window, in the order of the rail.
enum class Screen { vorra, expenses, invoices, clients, bank, reports };

// The filters of the expense list.
enum class ExpenseFilter { all, billable, noReceipt, thisMonth };

// The filters of the document list.
enum class DocFilter { all, unpaid, overdue, paid, drafts };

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
