/*
 * Walks the library's documents and expenses to count what one financial year holds and to list
 * the years on offer. The functions keep no state: each works its result out afresh from the
 * library or business passed in.
 */
#include "ExportContents.h"

#include "Reports/Period.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ExportContents {

Counts count(const Library& lib, const FinancialYear& year)
{
    const Period period = Period::fy(year);
    const auto inYear = [&period](const Day& day) { return period.contains(day); };
    Counts counts;
    for (const Document& document : lib.documents) {
        if (document.kind != DocKind::estimate && document.state != DocState::draft && inYear(document.issueDate))
            ++counts.documentPDFs;
    }
    for (const Expense& expense : lib.expenses) {
        if (!inYear(expense.date))
            continue;
        ++counts.expenseRows;
        // An expense with three attachments adds one row and three files; one without still adds
        // its row.
        counts.receiptFiles += expense.attachments.size();
    }
    return counts;
}

QList<FinancialYear> years(const Library& lib, const Day& today)
{
    // Start years are enough to tell the years apart: every one has the books' start month.
    QSet<qint64> starts;
    const auto add = [&lib, &starts](const Day& day) { starts.insert(lib.fy(day).startYear); };
    // Drafts and estimates add their year too, though count() skips them, so a listed year can
    // have no PDFs.
    for (const Document& document : lib.documents)
        add(document.issueDate);
    for (const Expense& expense : lib.expenses)
        add(expense.date);
    add(today);
    QList<qint64> sorted(starts.begin(), starts.end());
    // A QSet has no order of its own, so the sort is what puts the newest year first.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    QList<FinancialYear> list;
    list.reserve(sorted.size());
    for (qint64 start : sorted)
        list.append(FinancialYear { start, lib.business.fyStartMonth });
    return list;
}

QString summaries(const Business& business)
{
    return business.isIndia() ? u"P&L, GST (3B and GSTR-1 style)"_s : u"P&L, "_s + business.taxName;
}

} // namespace ExportContents
