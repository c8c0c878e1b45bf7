/*
 * Turns the books into three counts and a count into the text of a badge. RailBadges::count works
 * straight from a library, while RailBadgeCache asks the model's book figures and keeps the answer
 * for the same model, revision and day.
 */
#include "RailBadges.h"

#include "AppModel/AppModel.h"
#include "AppModel/BookFigures.h"
#include "AppModel/OpenBooks.h"
#include "Books/DocumentFigures.h"

namespace RailBadges {

Counts count(const Library& library, const Day& today)
{
    return { BookFigures::expensesWithoutAmount(library.expenses),
        BookFigures::overdueInvoices(DocumentFigures(library), today),
        BookFigures::openBankLines(library.transactions) };
}

std::optional<RailBadge> badge(const Counts& counts, Screen screen)
{
    const auto made = [](qint64 count, bool urgent) -> std::optional<RailBadge> {
        if (count == 0)
            return std::nullopt;
        return RailBadge { QString::number(count), urgent };
    };
    // There is no default, so a compiler can warn about a Screen value without a case.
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
    // The day matters as well as the revision: an invoice can fall overdue overnight without an
    // edit to the books.
    if (m_valid && m_model == &model && m_revision == OpenBooks::of(model).revision() && m_day == today)
        return m_counts;
    BookFigures& figures = model.bookFigures();
    m_counts = { figures.expensesWithoutAmount(), figures.overdueInvoices(today), figures.openBankLines() };
    m_valid = true;
    m_model = &model;
    m_revision = OpenBooks::of(model).revision();
    m_day = today;
    ++m_computations;
    return m_counts;
}
