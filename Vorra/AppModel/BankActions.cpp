#include "BankActions.h"

#include "BankMatching.h"
#include "DocumentActions.h"
#include "ModelActions.h"
#include "OpenBooks.h"
#include "Toast.h"

#include "BankImport/BankLines.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyFormat.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace BankActions {

namespace {

const QString kSeparator = u" \u00B7 "_s;

// Records the line's payment on the invoice and files the invoice's PDF again; a refusal is told
// in a toast and leaves the books as they were.
void recordOnInvoice(AppModel& model, const QUuid& line, const QUuid& invoice, Remainder remainder)
{
    const std::optional<QString> refusal
        = ModelActions::apply(model, [&](Library& library) { matchToInvoice(library, line, invoice, remainder); });
    if (refusal)
        ModelActions::showError(model, *refusal);
    else
        DocumentActions::archivePDFLater(model, invoice);
}

} // namespace

QFuture<void> matchObvious(AppModel& model)
{
    return BankMatching::of(model).matchObvious();
}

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
    const auto found = std::find_if(OpenBooks::of(model).lib().transactions.begin(),
        OpenBooks::of(model).lib().transactions.end(), [&](const BankTransaction& t) { return t.id == line; });
    const bool tds = found != OpenBooks::of(model).lib().transactions.end()
        && remainderAsTDS(OpenBooks::of(model).lib(), *found, suggestion);
    recordOnInvoice(model, line, suggestion.target.id, tds ? Remainder::asTDS : Remainder::stayDue);
}

void payInvoice(AppModel& model, const QUuid& line, const QUuid& invoice)
{
    recordOnInvoice(model, line, invoice, Remainder::stayDue);
}

void matchExpense(AppModel& model, const QUuid& line, const QUuid& expense)
{
    OpenBooks::of(model).changeLib([&](Library& library) { matchToExpense(library, line, expense); });
}

std::optional<Expense> createExpense(AppModel& model, const QUuid& line)
{
    std::optional<Expense> made;
    OpenBooks::of(model).changeLib([&](Library& library) { made = ::createExpense(library, line); });
    if (made)
        Toast::of(model).show(u"Added "_s + made->vendor, u"plus"_s);
    return made;
}

void setAside(AppModel& model, const QUuid& line)
{
    const RecordList<BankTransaction>& lines = OpenBooks::of(model).lib().transactions;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).id == line) {
            OpenBooks::of(model).changeLib([&](Library& library) { library.transactions[i].ignored = true; });
            return;
        }
    }
}

void unmatch(AppModel& model, const QUuid& line)
{
    OpenBooks::of(model).changeLib([&](Library& library) { ::unmatch(library, line); });
}

void deleteLine(AppModel& model, const QUuid& line)
{
    OpenBooks::of(model).changeLib([&](Library& library) {
        ::unmatch(library, line);
        RecordList<BankTransaction>& lines = library.transactions;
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
        if (expense.bankTxnID || std::abs(line.date.daysUntil(expense.date)) >= 31)
            continue;
        found.push_back({ i, std::abs(homeAmount(library, expense) + line.amount) });
    }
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
