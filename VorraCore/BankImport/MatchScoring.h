#pragma once

#include "BankImport/Matcher.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

// The scoring rules of one candidate, shared by the plain pass over the books and the index.
namespace MatchScoring {

// The day's number on a continuous count, for days the calendar has; none for other days, which
// are no distance from anything (as Day::daysUntil counts them).
std::optional<qint64> dayNumber(const Day& day);
qint64 daysBetween(const std::optional<qint64>& a, const std::optional<qint64>& b);

// How far an expense may be from a debit of this size: 1 % above 99.99, else a flat 1.00.
inline qint64 expenseTolerance(qint64 amount)
{
    return amount > 9999 ? amount / 100 : 100;
}

// Converts amounts of records into the home currency, looking each currency up once.
class HomeCurrency {
public:
    explicit HomeCurrency(const Library& library);
    qint64 convert(qint64 amount, const QString& code, qint64 rateMicros);

private:
    Currency m_home;
    QHash<QString, Currency> m_currencies;
};

// The narration of a line of money in, as the invoice rules read it.
struct Narration {
    QString capitals;
    QString compactCapitals; // without spaces
    QSet<QString> words;

    explicit Narration(const BankTransaction& line);
};

// An expense `days` from a debit of `amount` (without its sign), costing `home` in the home
// currency; none when the amounts are too far apart.
std::optional<MatchSuggestion> scoreExpense(
    const Expense& expense, qint64 home, qint64 days, qint64 amount, const QSet<QString>& lineWords);

// What the invoice rules read of one issued invoice, apart from the line.
struct InvoiceFacts {
    qint64 due = 0; // left to pay, in the home currency
    qint64 total = 0; // in the home currency
    std::optional<QString> number; // in capitals
    QString compactNumber; // in capitals, without spaces
    QString client;

    InvoiceFacts(const Document& document, qint64 dueAtHome, qint64 totalAtHome, QString clientName);
};

// What the narration says of one invoice.
struct InvoiceClues {
    bool number = false; // its number stands in the narration in capitals
    bool compactNumber = false; // the same with every space removed from both
    bool client = false; // the narration shares a significant word with the client's name
};

// How an invoice scores for a line of money in: the rule that let it in and the score, at most 100.
struct InvoiceScore {
    enum class Base { balance, part, close, total };
    Base base = Base::balance;
    qint64 score = 0;
};

// The rule that lets an invoice in, with its points, from the amounts and whether the narration
// holds the invoice's number; none when no rule does.
std::optional<InvoiceScore> invoiceBase(const InvoiceFacts& facts, bool numberWritten, qint64 amount);

// The score alone, for callers that need no reason; none when the invoice does not qualify.
std::optional<InvoiceScore> invoiceScore(
    const Document& document, const InvoiceFacts& facts, const InvoiceClues& clues, const BankTransaction& line);

// The invoice for a line of money in, with its reason; none when it does not qualify.
std::optional<MatchSuggestion> scoreInvoice(
    const Document& document, const InvoiceFacts& facts, const InvoiceClues& clues, const BankTransaction& line);

// The client an invoice names: its bill-to snapshot, else the first client with its client id.
QString clientName(const Library& library, const Document& document);

} // namespace MatchScoring
