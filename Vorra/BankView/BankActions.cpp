/*
 * Carries out what a person does with a bank line: linking it to an invoice or expense, making an
 * expense of it, setting it aside or deleting it. Where the outcome has to be told, the change is
 * made on a copy of the books, which is stored with setLib before the toast shows; the other
 * actions go through changeLib. Payments on invoices pass through recordOnInvoice, and only a
 * recorded one has the invoice's PDF archived. The two functions at the end change nothing: they
 * build the labelled choices for matching a line by hand.
 */
#include "BankActions.h"

#include "AppModel/AppModel.h"
#include "BankImport/BankLines.h"
#include "Books/BooksError.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace BankActions {

namespace {

const QString kSeparator = u" \u00B7 "_s;

void refused(AppModel& model, const BooksError& error)
{
    model.toast().show(error.errorDescription(), u"exclamationmark.triangle"_s);
}

// Records the payment on a copy of the books and stores the copy whatever happened; true when
// the payment was recorded.
bool recordOnInvoice(AppModel& model, const QUuid& line, const QUuid& invoice, Remainder remainder)
{
    Library library = model.lib();
    bool recorded = false;
    std::optional<BooksError> error;
    try {
        matchToInvoice(library, line, invoice, remainder);
        recorded = true;
    } catch (const BooksError& e) {
        // Held until the books are stored, so that the message comes after setLib.
        error = e;
    }
    model.setLib(std::move(library));
    if (error) {
        refused(model, *error);
        return false;
    }
    return recorded;
}

} // namespace

qint64 matchObvious(AppModel& model)
{
    Library library = model.lib();
    const qint64 linked = autoMatch(library);
    model.setLib(std::move(library));
    model.toast().show(
        linked > 0 ? u"Matched "_s + QString::number(linked) : u"Nothing clear-cut to match"_s, u"link"_s);
    return linked;
}

// True for a payment short of the balance, in Indian books, whose suggestion gives TDS as its
// reason. With 10000 due, a line of 9000 can qualify and one of 10000 cannot. A document that is
// not found counts as 0 due, so money received is never short of it.
bool remainderAsTDS(const Library& library, const BankTransaction& line, const MatchSuggestion& suggestion)
{
    const std::optional<Document> document = library.document(suggestion.target.id);
    const qint64 due = document ? balance(library, *document) : 0;
    return line.amount < due && library.business.isIndia() && suggestion.reason.contains(u"TDS"_s);
}

void matchSuggestion(AppModel& model, const QUuid& line, const MatchSuggestion& suggestion)
{
    if (suggestion.target.kind == MatchSuggestion::Kind::expense) {
        matchExpense(model, line, suggestion.target.id);
        return;
    }
    const auto found = std::find_if(model.lib().transactions.begin(), model.lib().transactions.end(),
        [&](const BankTransaction& t) { return t.id == line; });
    // A line no longer in the books leaves the remainder due; recordOnInvoice is still called and
    // tells of a BooksError if one is thrown.
    const bool tds = found != model.lib().transactions.end() && remainderAsTDS(model.lib(), *found, suggestion);
    if (recordOnInvoice(model, line, suggestion.target.id, tds ? Remainder::asTDS : Remainder::stayDue))
        model.archivePDF(suggestion.target.id);
}

void payInvoice(AppModel& model, const QUuid& line, const QUuid& invoice)
{
    if (recordOnInvoice(model, line, invoice, Remainder::stayDue))
        model.archivePDF(invoice);
}

void matchExpense(AppModel& model, const QUuid& line, const QUuid& expense)
{
    model.changeLib([&](Library& library) { matchToExpense(library, line, expense); });
}

void createExpense(AppModel& model, const QUuid& line)
{
    Library library = model.lib();
    // The leading :: picks the function that works on the books, not this one of the same name.
    const std::optional<Expense> made = ::createExpense(library, line);
    model.setLib(std::move(library));
    if (made)
        model.toast().show(u"Added "_s + made->vendor, u"plus"_s);
}

void setAside(AppModel& model, const QUuid& line)
{
    const RecordList<BankTransaction>& lines = model.lib().transactions;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id == line) {
            // The position found in the model's books is used again in the books being changed, so
            // nothing may alter the lines in between. Return straight after: the loop's reference
            // is to the books as they were before the change.
            model.changeLib([&](Library& library) { library.transactions[i].ignored = true; });
            return;
        }
    }
}

void unmatch(AppModel& model, const QUuid& line)
{
    model.changeLib([&](Library& library) { ::unmatch(library, line); });
}

void deleteLine(AppModel& model, const QUuid& line)
{
    // Unmatched while the line still exists, since unmatch finds it by its id.
    model.changeLib([&](Library& library) { ::unmatch(library, line); });
    model.changeLib([&](Library& library) {
        RecordList<BankTransaction>& lines = library.transactions;
        // Backwards, so that a removal does not shift the positions still to be visited.
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines.at(i).id == line)
                lines.removeAt(i);
        }
    });
}

QList<Choice> openInvoices(const Library& library, const DocumentFigures& known)
{
    QList<Choice> choices;
    const DocumentFigures figures = known.updatedTo(library);
    for (qsizetype i = 0; i < library.documents.size(); ++i) {
        const Document& document = library.documents.at(i);
        if (document.kind != DocKind::invoice || document.state != DocState::issued)
            continue;
        // Figures are read by the document's position, so they must first be brought up to date
        // with this same library.
        const qint64 due = figures.at(i).balance;
        if (due <= 0)
            continue;
        choices.append({ document.id,
            document.displayNumber() + kSeparator + (document.billTo ? document.billTo->name : QString()) + kSeparator
                + MoneyFormat::string(due, Currency::of(document.currency)) });
    }
    return choices;
}

QList<Choice> expenseCandidates(const Library& library, const BankTransaction& line)
{
    struct Candidate {
        qsizetype position;
        qint64 distance;
    };
    std::vector<Candidate> found;
    for (qsizetype i = 0; i < library.expenses.size(); ++i) {
        const Expense& expense = library.expenses.at(i);
        // Up to 30 days either side passes: for a line of 1 March, 31 March is in and 1 April is
        // out.
        if (expense.bankTxnID || std::abs(line.date.daysUntil(expense.date)) >= 31)
            continue;
        // Money out is negative on the line, so the sum is the gap between the two: an expense of
        // 5000 against -4800 gives 200, an exact match 0.
        found.push_back({ i, std::abs(homeAmount(library, expense) + line.amount) });
    }
    // Stable, so expenses equally far off keep their order in the books.
    std::stable_sort(
        found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    QList<Choice> choices;
    for (const Candidate& candidate : found) {
        if (choices.size() == 8)
            break;
        const Expense& expense = library.expenses.at(candidate.position);
        choices.append({ expense.id,
            expense.date.formatted(u"d MMM") + kSeparator + expense.vendor + kSeparator
                + MoneyFormat::string(expense.amount, Currency::of(expense.currency)) });
    }
    return choices;
}

} // namespace BankActions
