#include "RailBadges.h"

#include "AppModel/AppModel.h"
#include "Reports/Reports.h"

namespace RailBadges {

Counts count(const Library& library, const Day& today)
{
    Counts counts;
    for (const Expense& expense : library.expenses) {
        if (expense.amount == 0)
            ++counts.expensesWithoutAmount;
    }
    counts.overdueInvoices = Reports(library, today).overdue().size();
    for (const BankTransaction& line : library.transactions) {
        if (line.isOpen())
            ++counts.openBankLines;
    }
    return counts;
}

std::optional<RailBadge> badge(const Counts& counts, Screen screen)
{
    const auto made = [](qint64 count, bool urgent) -> std::optional<RailBadge> {
        if (count == 0)
            return std::nullopt;
        return RailBadge { QString::number(count), urgent };
    };
    switch (screen) {
    case Screen::expenses:
        return made(counts.expensesWithoutAmount, false);
    case Screen::invoices:
        return made(counts.overdueInvoices, true);
    case Screen::bank:
        return made(counts.openBankLines, false);
    case Screen::vorra:
    case Screen::clients:
    case Screen::reports:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace RailBadges

const RailBadges::Counts& RailBadgeCache::counts(const AppModel& model)
{
    const Day today = Day::today();
    if (!m_counts || m_model != &model || m_revision != model.revision() || m_day != today) {
        m_counts = RailBadges::count(model.lib(), today);
        m_model = &model;
        m_revision = model.revision();
        m_day = today;
        ++m_computations;
    }
    return *m_counts;
}
