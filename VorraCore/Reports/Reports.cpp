// Issued documents, the expenses of a period, income on either basis, spending and the months of
// a financial year.
#include "Reports.h"

#include "HomeMoney.h"

#include "Books/DocMath.h"

namespace {

QList<Document> issuedOf(const Library& library, DocKind kind)
{
    QList<Document> result;
    result.reserve(std::count_if(library.documents.cbegin(), library.documents.cend(),
        [kind](const Document& document) { return isIssuedOf(document, kind); }));
    for (const Document& document : library.documents) {
        if (isIssuedOf(document, kind))
            result.append(document);
    }
    return result;
}

// Adds each amount of income to the sum that `sumFor` gives for the day it counts on (none: it
// counts nowhere). One pass over the documents serves one period as well as twelve months.
// The taxable value and total of the document at the position, read from the figures when known.
DocumentMoney sumsOf(const Document& document, qsizetype position, const DocumentFigures* known)
{
    if (known)
        return known->at(position);
    const DocTotals totals = DocMath::totals(document);
    return DocumentMoney { .taxable = totals.taxable, .total = totals.total };
}

template <typename SumFor>
void gatherIncome(const Library& library, const DocumentFigures* known, IncomeBasis basis, SumFor sumFor)
{
    const HomeMoney home(library);
    qsizetype position = -1;
    switch (basis) {
    case IncomeBasis::accrual:
        // Invoices add their taxable value on their issue date; credit notes take theirs off on
        // their own issue date, wherever the invoice they credit lies.
        for (const Document& document : library.documents) {
            ++position;
            if (document.state != DocState::issued || document.kind == DocKind::estimate)
                continue;
            WideSum* sum = sumFor(document.issueDate);
            if (!sum)
                continue;
            const qint64 taxable = home.of(document, sumsOf(document, position, known).taxable);
            if (document.kind == DocKind::invoice)
                sum->add(taxable);
            else
                sum->subtract(taxable);
        }
        return;
    case IncomeBasis::cash:
        // Each payment counts the part of it that pays for taxable value, its TDS included; the
        // share is rounded before it is converted.
        for (const Document& document : library.documents) {
            ++position;
            if (!isIssuedOf(document, DocKind::invoice))
                continue;
            const bool anyCounts = std::any_of(document.payments.cbegin(), document.payments.cend(),
                [&](const Payment& payment) { return sumFor(payment.date) != nullptr; });
            if (!anyCounts)
                continue;
            const DocumentMoney totals = sumsOf(document, position, known);
            if (totals.total <= 0)
                continue;
            for (const Payment& payment : document.payments) {
                if (WideSum* sum = sumFor(payment.date)) {
                    const qint64 share = MoneyMath::mulDiv(payment.settles(), totals.taxable, totals.total);
                    sum->add(home.of(document, share));
                }
            }
        }
        return;
    }
}

template <typename SumFor>
void gatherSpending(const Library& library, SumFor sumFor)
{
    const HomeMoney home(library);
    for (const Expense& expense : library.expenses) {
        if (WideSum* sum = sumFor(expense.date))
            sum->add(home.of(expense, expense.cost()));
    }
}

} // namespace

QList<Document> Reports::issuedInvoices() const
{
    return issuedOf(lib, DocKind::invoice);
}

QList<Document> Reports::issuedCredits() const
{
    return issuedOf(lib, DocKind::creditNote);
}

RecordList<Expense> Reports::expenses(const Period& period) const
{
    return lib.expenses.filtered([&period](const Expense& expense) { return period.contains(expense.date); });
}

qint64 Reports::income(const Period& period, IncomeBasis basis) const
{
    WideSum sum;
    gatherIncome(lib, knownFigures(), basis, [&](const Day& day) { return period.contains(day) ? &sum : nullptr; });
    return sum.result();
}

qint64 Reports::spending(const Period& period) const
{
    WideSum sum;
    gatherSpending(lib, [&](const Day& day) { return period.contains(day) ? &sum : nullptr; });
    return sum.result();
}

QList<MonthRow> Reports::months(const FinancialYear& year, IncomeBasis basis) const
{
    // Each row covers the whole calendar month of one of the year's first days, so a day belongs
    // to the row of its own month when that month is one of the twelve.
    const QList<Day> firsts = year.months();
    const qint64 firstIndex = firsts.first().y * 12 + firsts.first().m - 1;
    auto slotOf = [&](const Day& day) -> qint64 {
        const qint64 index = day.y * 12 + day.m - 1 - firstIndex;
        return index >= 0 && index < firsts.size() && day.d >= 1 && day.d <= Day::daysIn(day.y, day.m) ? index : -1;
    };
    QList<WideSum> income(firsts.size());
    QList<WideSum> spent(firsts.size());
    gatherIncome(lib, knownFigures(), basis, [&](const Day& day) {
        const qint64 slot = slotOf(day);
        return slot < 0 ? nullptr : &income[slot];
    });
    gatherSpending(lib, [&](const Day& day) {
        const qint64 slot = slotOf(day);
        return slot < 0 ? nullptr : &spent[slot];
    });
    QList<MonthRow> rows;
    rows.reserve(firsts.size());
    for (qsizetype i = 0; i < firsts.size(); ++i)
        rows.append(MonthRow { firsts.at(i), income.at(i).result(), spent.at(i).result() });
    return rows;
}
