#include "RailBadges.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "Books/DocumentFigures.h"
#include "Reports/Reports.h"

#include <algorithm>

namespace RailBadges {

qint64 expensesWithoutAmount(const RecordList<Expense>& expenses)
{
    return std::count_if(expenses.begin(), expenses.end(), [](const Expense& expense) { return expense.amount == 0; });
}

qint64 openBankLines(const RecordList<BankTransaction>& lines)
{
    return std::count_if(lines.begin(), lines.end(), [](const BankTransaction& line) { return line.isOpen(); });
}

Counts count(const Library& library, const Day& today)
{
    return { expensesWithoutAmount(library.expenses), Reports(library, today).overdue().size(),
        openBankLines(library.transactions) };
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
    if (m_valid && m_model == &model && m_revision == OpenBooks::of(model).revision() && m_day == today)
        return m_counts;
    const Library& lib = OpenBooks::of(model).lib();
    const bool sameModel = m_valid && m_model == &model;
    if (!sameModel || !lib.expenses.isSharedWith(m_expenses)) {
        m_counts.expensesWithoutAmount = RailBadges::expensesWithoutAmount(lib.expenses);
        m_expenses = lib.expenses;
    }
    if (!sameModel || !lib.transactions.isSharedWith(m_transactions)) {
        m_counts.openBankLines = RailBadges::openBankLines(lib.transactions);
        m_transactions = lib.transactions;
    }
    // Credits and payments live on the documents, so any change of a document counts them again.
    if (!sameModel || m_day != today || !lib.documents.isSharedWith(m_documents)) {
        m_counts.overdueInvoices = overdueInvoices(model.documentFigures(), today);
        m_documents = lib.documents;
    }
    m_valid = true;
    m_model = &model;
    m_revision = OpenBooks::of(model).revision();
    m_day = today;
    ++m_computations;
    return m_counts;
}

qint64 RailBadgeCache::overdueInvoices(const DocumentFigures& figures, const Day& today)
{
    // An issued invoice past its due date is overdue while money is owed on it: the status rule.
    qint64 count = 0;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const Document& document = figures.documents().at(i);
        if (document.kind == DocKind::invoice && document.state == DocState::issued && document.dueDate < today
            && figures.at(i).balance > 0)
            ++count;
    }
    return count;
}
