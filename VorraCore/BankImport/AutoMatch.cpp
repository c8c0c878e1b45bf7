#include "BankLines.h"
#include "Books/BooksError.h"
#include "Matcher.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr qint64 kDayWindow = 7;
constexpr qint64 kLeastScore = 80;
constexpr qint64 kLeastLead = 15;

// The first position of each id in a list: where a link by id lands. Gathered at the first link,
// since most runs link few lines or none.
template <typename List>
class FirstPositions {
public:
    explicit FirstPositions(const List& records)
        : m_records(records)
    {
    }
    qsizetype value(const QUuid& id)
    {
        if (!m_positions) {
            m_positions.emplace();
            m_positions->reserve(m_records.size());
            for (qsizetype i = m_records.size() - 1; i >= 0; --i)
                m_positions->insert(m_records.at(i).id, i);
        }
        return m_positions->value(id);
    }

private:
    const List& m_records;
    std::optional<QHash<QUuid, qsizetype>> m_positions;
};

// The suggestion to link, when the best is strong and clearly ahead of the next.
const Matcher::Index::Ranked* obvious(const QList<Matcher::Index::Ranked>& ranked)
{
    if (ranked.isEmpty() || ranked.first().suggestion.score < kLeastScore)
        return nullptr;
    if (ranked.size() > 1 && ranked.at(1).suggestion.score >= ranked.first().suggestion.score - kLeastLead)
        return nullptr;
    return &ranked.first();
}

// A record of the books a link was found on: where it stands in the books written into, found at
// the position it had when the links were found or else by its id, and only while it stands as it
// was found.
template <typename List>
std::optional<qsizetype> unchanged(
    const List& found, const List& now, qsizetype at, FirstPositions<List>& positions, bool sameBooks)
{
    if (sameBooks)
        return at;
    const auto& record = found.at(at);
    qsizetype nowAt = at < now.size() && now.at(at).id == record.id ? at : positions.value(record.id);
    if (nowAt < 0 || nowAt >= now.size() || !(now.at(nowAt) == record))
        return std::nullopt;
    return nowAt;
}

} // namespace

ObviousLinks ObviousLinks::find(const Library& library, const DocumentFigures& figures)
{
    ObviousLinks links;
    links.m_found = library;
    // Lines, expenses and documents are found by id as the single operations find them, through
    // positions taken once: lines are never added or removed here, nor expenses or documents.
    FirstPositions lines(library.transactions);
    FirstPositions expenses(library.expenses);
    FirstPositions documents(library.documents);

    std::vector<qsizetype> open;
    for (qsizetype i = 0; i < library.transactions.size(); ++i) {
        if (library.transactions.at(i).isOpen())
            open.push_back(i);
    }

    Matcher::Index index(library, figures);
    // The invoices with payments, as the links so far leave them, by position.
    std::map<qsizetype, Document> paid;
    for (const qsizetype at : open) {
        const BankTransaction& line = library.transactions.at(at);
        const QList<Matcher::Index::Ranked> ranked = index.ranked(line, kDayWindow, false);
        const Matcher::Index::Ranked* best = obvious(ranked);
        if (!best)
            continue;
        const QUuid& target = best->suggestion.target.id;
        const qsizetype lineAt = lines.value(line.id);
        switch (best->suggestion.target.kind) {
        case MatchSuggestion::Kind::expense:
            links.m_expenses.push_back({ lineAt, expenses.value(target) });
            index.expenseLinked(target);
            break;
        case MatchSuggestion::Kind::invoice: {
            const qsizetype documentAt = documents.value(target);
            const auto known = paid.find(documentAt);
            const Document& invoice = known == paid.end() ? library.documents.at(documentAt) : known->second;
            std::optional<Payment> payment;
            try {
                // Credit notes are never made here: the index's figures hold the invoice's credits.
                payment = BankLines::invoicePayment(
                    library, library.transactions.at(lineAt), invoice, index.credits(documentAt), Remainder::stayDue);
            } catch (const BooksError&) {
                break; // the line stays open
            }
            if (!payment)
                break;
            Document& now = paid.try_emplace(documentAt, invoice).first->second;
            now.payments.append(*payment);
            links.m_invoices.push_back({ lineAt, documentAt, *payment });
            index.documentChanged(documentAt, now);
            break;
        }
        }
    }
    return links;
}

qint64 ObviousLinks::writeInto(Library& library, Books books) const
{
    const bool same = books == Books::asFound;
    FirstPositions lines(library.transactions);
    FirstPositions expenses(library.expenses);
    FirstPositions documents(library.documents);

    // The links that still hold, by the positions of the books written into. They are written list
    // by list in the order of the records: each block of a list that holds a linked record is then
    // copied (when shared with another copy of the books) and written in one pass, instead of the
    // writes going back and forth through the lists.
    // An expense's link by the positions of the books written into.
    using ToExpense = ExpenseLink;
    struct ToInvoice {
        qsizetype line = 0;
        qsizetype invoice = 0;
        const Payment* payment = nullptr;
    };
    std::vector<ToExpense> toExpenses;
    std::vector<ToInvoice> toInvoices;
    toExpenses.reserve(m_expenses.size());
    toInvoices.reserve(m_invoices.size());
    for (const ExpenseLink& link : m_expenses) {
        const std::optional<qsizetype> line
            = unchanged(m_found.transactions, library.transactions, link.line, lines, same);
        const std::optional<qsizetype> expense
            = line ? unchanged(m_found.expenses, library.expenses, link.expense, expenses, same) : std::nullopt;
        if (expense)
            toExpenses.push_back({ *line, *expense });
    }
    // An invoice takes the payments of its links only while it stands as it was found.
    std::map<qsizetype, std::optional<qsizetype>> invoiceNowAt;
    for (const InvoiceLink& link : m_invoices) {
        auto known = invoiceNowAt.find(link.invoice);
        if (known == invoiceNowAt.end())
            known = invoiceNowAt
                        .emplace(link.invoice,
                            unchanged(m_found.documents, library.documents, link.invoice, documents, same))
                        .first;
        const std::optional<qsizetype>& invoice = known->second;
        const std::optional<qsizetype> line
            = invoice ? unchanged(m_found.transactions, library.transactions, link.line, lines, same) : std::nullopt;
        if (line)
            toInvoices.push_back({ *line, *invoice, &link.payment });
    }

    // Sorted stably, so that of two links to one record (two records of one id) the later wins as it
    // would have.
    std::stable_sort(toExpenses.begin(), toExpenses.end(),
        [](const ToExpense& a, const ToExpense& b) { return a.expense < b.expense; });
    for (const ToExpense& link : toExpenses)
        library.expenses[link.expense].bankTxnID = library.transactions.at(link.line).id;
    std::stable_sort(toInvoices.begin(), toInvoices.end(),
        [](const ToInvoice& a, const ToInvoice& b) { return a.invoice < b.invoice; });
    for (const ToInvoice& link : toInvoices)
        library.documents[link.invoice].payments.append(*link.payment);

    std::stable_sort(
        toExpenses.begin(), toExpenses.end(), [](const ToExpense& a, const ToExpense& b) { return a.line < b.line; });
    std::stable_sort(
        toInvoices.begin(), toInvoices.end(), [](const ToInvoice& a, const ToInvoice& b) { return a.line < b.line; });
    for (const ToExpense& link : toExpenses)
        library.transactions[link.line].expenseID = library.expenses.at(link.expense).id;
    for (const ToInvoice& link : toInvoices) {
        BankTransaction& line = library.transactions[link.line];
        line.invoiceID = library.documents.at(link.invoice).id;
        line.paymentID = link.payment->id;
    }
    return qint64(toExpenses.size() + toInvoices.size());
}

qint64 autoMatch(Library& library, const DocumentFigures& figures)
{
    return ObviousLinks::find(library, figures).writeInto(library, ObviousLinks::Books::asFound);
}
