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

// An issued invoice with `due` left to pay of `total`, both in the home currency, for a line of
// money in; none when it does not qualify.
std::optional<MatchSuggestion> scoreInvoice(const Document& document, qint64 due, qint64 total, const QString& client,
    const BankTransaction& line, const Narration& narration);

// The client an invoice names: its bill-to snapshot, else the first client with its client id.
QString clientName(const Library& library, const Document& document);

} // namespace MatchScoring
