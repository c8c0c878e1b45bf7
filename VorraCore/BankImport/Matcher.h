#pragma once

#include "Books/DocumentFigures.h"
#include "Books/DocumentStatus.h"
#include "Models/Library.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// One record a bank line could belong to, with how well it fits and why.
struct MatchSuggestion {
    enum class Kind { expense, invoice };

    // What the line would be linked to: an expense, or an invoice to record a payment on.
    struct Target {
        Kind kind = Kind::expense;
        QUuid id;

        bool operator==(const Target&) const = default;
    };

    Target target;
    qint64 score = 0; // higher is better, at most 100
    QString reason; // such as "same amount, 2 days apart, mentions bright"

    bool operator==(const MatchSuggestion&) const = default;
};

size_t qHash(const MatchSuggestion::Target& target, size_t seed = 0) noexcept;
size_t qHash(const MatchSuggestion& suggestion, size_t seed = 0) noexcept;

// Scoring bank lines against the books: money out against the expenses no line is linked to yet,
// money in against the issued invoices with something left to pay.
namespace Matcher {

// Words that never count as shared between a narration and a name.
const QStringList& stopWords();
// The significant words of a text: lower-cased runs of letters and numbers of three characters or
// more that are not stop words.
QSet<QString> words(QStringView text);

// The candidates of one state of the books, indexed by amount, day and invoice number, so that
// asking for one line costs only the few records that could fit it. It holds its own copy of the
// books (a cheap, shared one) and answers for them as they were when it was made or last updated.
// Each side is indexed the first time a line of its kind is asked about. The figures of the books'
// documents, when the caller has them, spare working out every invoice's total and balance.
class Index {
public:
    explicit Index(const Library& library, const DocumentFigures& figures = {});
    ~Index();
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    // Whether the index still answers for these books: they hold the very lists it was made from,
    // and no link was reported to it since. Until it is updated it keeps the old lists alive.
    bool isCurrent(const Library& library) const;
    // Brings the index to newer books (and their document figures, when given), looking again only
    // at the records that changed since: it then answers as an index made from them would.
    void update(const Library& library, const DocumentFigures& figures = {});

    // Indexes both sides now, ahead of the first line asked about (on a worker, say).
    void prepare() const;

    // The suggestions for the line, best first: what Matcher::suggestions gives for these books.
    QList<MatchSuggestion> suggestions(const BankTransaction& line, qint64 dayWindow) const;

    // A suggestion with the position of its record in the books' list.
    struct Ranked {
        MatchSuggestion suggestion;
        qsizetype position = -1;
    };
    // Without `reasons` every reason is left empty, which spares writing them when only the
    // scores and targets matter (the automatic matching).
    QList<Ranked> ranked(const BankTransaction& line, qint64 dayWindow, bool reasons = true) const;

    // Keeping the index true while links are made one by one (the automatic matching): an expense
    // now linked to a line, and a document whose payments changed, as it now stands.
    void expenseLinked(const QUuid& expenseID);
    void documentChanged(qsizetype position, const Document& document);
    // The credits of the invoice at the position of the books it answers for, from the figures of
    // their documents: what credits() gives, without a look at every document.
    qint64 credits(qsizetype position) const;

private:
    struct ExpenseSide;
    struct InvoiceSide;

    const ExpenseSide& expenseSide() const;
    InvoiceSide& invoiceSide() const;
    QList<Ranked> expenseSuggestions(const BankTransaction& line, qint64 dayWindow) const;
    QList<Ranked> invoiceSuggestions(const BankTransaction& line, bool reasons) const;

    Library m_library;
    mutable DocumentFigures m_figures; // of m_library's documents, once the invoice side is made
    QSet<QUuid> m_linkedLater;
    bool m_documentsChanged = false;
    mutable std::unique_ptr<ExpenseSide> m_expenses;
    mutable std::unique_ptr<InvoiceSide> m_invoices;
};

// Every record that could be the line's, best first, equal scores in the books' order; empty when
// nothing qualifies. dayWindow is the most days an expense may lie from the line. One pass over the
// expenses or the documents; many lines against the same books are quicker through Matcher::Index.
QList<MatchSuggestion> suggestions(const BankTransaction& line, const Library& library, qint64 dayWindow);

} // namespace Matcher

// Links every open line whose best suggestion (within a week) scores 80 or more and leads the next
// by more than 15 points; lines are taken in the books' order, each seeing the links made before it.
// Returns how many lines it linked. The figures of the books' documents, when the caller has them,
// spare working them out.
qint64 autoMatch(Library& library, const DocumentFigures& figures = {});

// The links autoMatch makes, found in one state of the books and written later, into those books or
// into newer ones: the matching can then run on a worker while the books go on changing.
class ObviousLinks {
public:
    // The links autoMatch would make in the books, found without changing them.
    static ObviousLinks find(const Library& library, const DocumentFigures& figures = {});

    qint64 count() const { return qint64(m_expenses.size() + m_invoices.size()); }

    // Whether the books written into are those the links were found in, or may have changed since.
    enum class Books { asFound, changedSince };
    // Writes the links into the books and says how many it wrote. Into books changed since, a link is
    // written only while its line, its expense or invoice stand as they were found (found again by
    // id when they moved): an expense or line changed, removed or linked meanwhile leaves the line
    // open, and so does an invoice changed meanwhile for every line paying it.
    qint64 writeInto(Library& library, Books books = Books::changedSince) const;

private:
    struct ExpenseLink {
        qsizetype line = 0;
        qsizetype expense = 0;
    };
    struct InvoiceLink {
        qsizetype line = 0;
        qsizetype invoice = 0;
        Payment payment;
    };

    Library m_found; // the books the links were found in; the positions are theirs
    std::vector<ExpenseLink> m_expenses; // in the order found
    std::vector<InvoiceLink> m_invoices;
};
