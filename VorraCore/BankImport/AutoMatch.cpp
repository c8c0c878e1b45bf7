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

// The links found, kept aside until every line has been looked at and then written list by list
// in the order of the records: each block of a list that holds a linked record is then copied (when
// shared with another copy of the books) and written in one pass, instead of the writes going back
// and forth through the lists. Meanwhile the index answers as if they were written.
struct Links {
    struct ToExpense {
        qsizetype line = 0;
        qsizetype expense = 0;
    };
    struct ToInvoice {
        qsizetype line = 0;
        QUuid invoice;
        QUuid payment;
    };
    std::vector<ToExpense> expenses; // in the order made
    std::vector<ToInvoice> invoices;
    std::map<qsizetype, Document> paid; // the invoices with payments, as they now stand, by position

    // The invoice at the position as the links made so far leave it.
    const Document& invoice(const Library& library, qsizetype at) const
    {
        const auto found = paid.find(at);
        return found == paid.end() ? library.documents.at(at) : found->second;
    }

    void write(Library& library)
    {
        // Sorted stably, so that of two links to one record (two records of one id) the later wins
        // as it would have.
        std::stable_sort(expenses.begin(), expenses.end(),
            [](const ToExpense& a, const ToExpense& b) { return a.expense < b.expense; });
        for (const ToExpense& link : expenses)
            library.expenses[link.expense].bankTxnID = library.transactions.at(link.line).id;
        for (const auto& [at, document] : paid)
            library.documents[at].payments = document.payments;

        std::stable_sort(
            expenses.begin(), expenses.end(), [](const ToExpense& a, const ToExpense& b) { return a.line < b.line; });
        std::stable_sort(
            invoices.begin(), invoices.end(), [](const ToInvoice& a, const ToInvoice& b) { return a.line < b.line; });
        for (const ToExpense& link : expenses)
            library.transactions[link.line].expenseID = library.expenses.at(link.expense).id;
        for (const ToInvoice& link : invoices) {
            BankTransaction& line = library.transactions[link.line];
            line.invoiceID = link.invoice;
            line.paymentID = link.payment;
        }
    }
};

} // namespace

qint64 autoMatch(Library& library, const DocumentFigures& figures)
{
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
    Links links;
    qint64 linked = 0;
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
            links.expenses.push_back({ lineAt, expenses.value(target) });
            index.expenseLinked(target);
            ++linked;
            break;
        case MatchSuggestion::Kind::invoice: {
            const qsizetype documentAt = documents.value(target);
            const Document& invoice = links.invoice(library, documentAt);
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
            Document& paid = links.paid.try_emplace(documentAt, invoice).first->second;
            paid.payments.append(*payment);
            links.invoices.push_back({ lineAt, paid.id, payment->id });
            index.documentChanged(documentAt, paid);
            ++linked;
            break;
        }
        }
    }
    links.write(library);
    return linked;
}
