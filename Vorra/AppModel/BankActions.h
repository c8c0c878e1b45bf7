#pragma once

#include "BankImport/Matcher.h"
#include "Books/DocumentFigures.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class AppModel;

// What the bank screen does to the books: each act one write of the model's books (which schedules
// the save), told to the user the way the screen tells it: a refusal in a toast, a new expense by
// its vendor, the automatic matching by its count.
namespace BankActions {

// Links every clear-cut open line and says how many: "Matched N", or "Nothing clear-cut to match".
// The links are looked for on a worker and written in one change when they land (BankMatching); the
// future finishes then.
QFuture<void> matchObvious(AppModel& model);

// Links the line to a suggestion: an expense both ways, or a payment on the invoice of the line's
// amount (the rest of the balance booked as TDS when the suggestion says TDS under an Indian
// regime), after which the invoice's PDF is filed again.
void matchSuggestion(AppModel& model, const QUuid& line, const MatchSuggestion& suggestion);
// Whether a Match on the suggestion books the shortfall as TDS.
bool remainderAsTDS(const Library& library, const BankTransaction& line, const MatchSuggestion& suggestion);

// Records the line as a bank payment on the invoice (never TDS) and files its PDF again; a refusal
// is told in a toast and leaves the books as they were.
void payInvoice(AppModel& model, const QUuid& line, const QUuid& invoice);
void matchExpense(AppModel& model, const QUuid& line, const QUuid& expense);
// Makes an expense of money out and says so ("Added <vendor>"); the expense made, if any.
std::optional<Expense> createExpense(AppModel& model, const QUuid& line);
void setAside(AppModel& model, const QUuid& line);
void unmatch(AppModel& model, const QUuid& line);
// Undoes the line's links (taking its payment off the invoice) and removes it.
void deleteLine(AppModel& model, const QUuid& line);

struct Choice {
    QUuid id;
    QString title;

    bool operator==(const Choice&) const = default;
};

// The issued invoices with something still due, in the books' order: "number · client · balance".
// Figures of the books' documents, when given, spare working out the balances.
QList<Choice> openInvoices(const Library& library, const DocumentFigures& known = {});
// The expenses no line is linked to, dated within 30 days of the line, nearest in home amount
// first (ties in the books' order), at most 8: "d MMM · vendor · amount".
QList<Choice> expenseCandidates(const Library& library, const BankTransaction& line);

} // namespace BankActions
