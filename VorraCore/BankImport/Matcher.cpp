/*
 * Turns one bank line into ranked suggestions by filtering the books cheaply first and scoring
 * only what survives. The sign of the line's amount picks the side: zero or more is tried against
 * issued invoices, less than zero against expenses. Both sides compare amounts in the home
 * currency and use the same word splitter to find names shared with the narration. The scoring
 * functions may still turn a survivor down, and the rest are sorted by score. The books are only
 * read, so nothing here records a link.
 */
#include "Matcher.h"
#include "MatchScoring.h"
#include "Support/Graphemes.h"

#include "BankImport/StatementText.h"
#include "Books/DocMath.h"

#include "Money/UnicodeNumeric.h"
#include "Support/UnicodeAlphabetic.h"

#include <QHashFunctions>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace {

// Capitals are not tested, so the text must be lower-cased first, as words() does.
bool isASCIIWordCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The length comes from the caller because a run can hold more UTF-16 units than characters: two
// letters each with a combining mark are four units but count as 2 and are dropped. Empty runs
// between adjacent separators end here too.
void keep(QSet<QString>& kept, QStringView run, qsizetype characters)
{
    if (characters < 3)
        return;
    QString word = run.toString();
    if (!Matcher::stopWords().contains(word))
        kept.insert(std::move(word));
}

} // namespace

size_t qHash(const MatchSuggestion::Target& target, size_t seed) noexcept
{
    return qHashMulti(seed, int(target.kind), target.id);
}

// Covers the same three fields as operator==, so equal suggestions hash alike; the target goes
// through the overload above.
size_t qHash(const MatchSuggestion& suggestion, size_t seed) noexcept
{
    return qHashMulti(seed, suggestion.target, suggestion.score, suggestion.reason);
}

namespace Matcher {

// Built once and shared by reference. Entries must be lower-case, since they are compared with
// lower-cased runs.
const QStringList& stopWords()
{
    static const QStringList words { u"upi"_s, u"neft"_s, u"imps"_s, u"rtgs"_s, u"the"_s, u"pvt"_s, u"ltd"_s,
        u"payment"_s, u"pos"_s, u"ach"_s, u"txn"_s, u"ref"_s, u"and"_s, u"india"_s };
    return words;
}

QSet<QString> words(QStringView text)
{
    const QString lower = text.toString().toLower();
    QSet<QString> kept;
    // Tested after lower-casing, which can itself turn a character into ASCII: the Kelvin sign
    // becomes a plain k.
    const bool ascii = std::all_of(lower.begin(), lower.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        qsizetype start = 0;
        // The extra step at the end of the text acts as a separator and flushes the last run. From
        // "UPI bright 42", "upi" is a stop word, "bright" is kept and "42" is too short.
        for (qsizetype at = 0; at <= lower.size(); ++at) {
            if (at < lower.size() && isASCIIWordCharacter(lower[at]))
                continue;
            keep(kept, QStringView(lower).sliced(start, at - start), at - start);
            start = at + 1;
        }
        return kept;
    }

    // Letters and numbers of every script, judged per user-perceived character by its first code point.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lower);
    qsizetype runStart = 0;
    qsizetype runCharacters = 0;
    qsizetype start = 0;
    // The finder returns -1 past the last boundary, which ends the loop.
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        const char32_t first = Graphemes::firstCodePoint(QStringView(lower).sliced(start, end - start));
        if (UnicodeAlphabetic::isAlphabetic(first) || UnicodeNumeric::hasNumericValue(first)) {
            if (runCharacters == 0)
                runStart = start;
            ++runCharacters;
        } else {
            keep(kept, QStringView(lower).sliced(runStart, start - runStart), runCharacters);
            runCharacters = 0;
        }
        start = end;
    }
    if (runCharacters > 0)
        keep(kept, QStringView(lower).sliced(runStart, start - runStart), runCharacters);
    return kept;
}

namespace {

using namespace MatchScoring;

QList<MatchSuggestion> invoiceSuggestions(const BankTransaction& line, const Library& library)
{
    const StatusIndex status(library);
    HomeCurrency home(library);
    std::optional<Narration> narration; // read when the first invoice is scored
    // Keeps the answer for each name, so a client's words are split and compared once per bank
    // line.
    QHash<QString, bool> clientNamed; // by client name: many invoices share a client
    QList<MatchSuggestion> result;
    for (const Document& document : library.documents) {
        if (document.kind != DocKind::invoice || document.state != DocState::issued)
            continue;
        // What is left to pay, not the total, decides whether an invoice can still take money.
        const qint64 due = home.convert(status.balance(document), document.currency, document.rateMicros);
        if (due <= 0)
            continue;
        const qint64 total = home.convert(DocMath::total(document), document.currency, document.rateMicros);
        if (!narration)
            narration.emplace(line);
        // The amounts and the number first: they rule out nearly every invoice.
        InvoiceFacts facts(document, due, total, QString());
        InvoiceClues clues;
        clues.number = facts.number && narration->capitals.contains(*facts.number);
        if (!invoiceBase(facts, clues.number, line.amount))
            continue;
        // Looked up only once the base check has passed; until then the facts carry an empty
        // client name.
        facts.client = clientName(library, document);
        clues.compactNumber = facts.number && narration->compactCapitals.contains(facts.compactNumber);
        auto named = clientNamed.constFind(facts.client);
        if (named == clientNamed.constEnd())
            named = clientNamed.insert(facts.client, Matcher::words(facts.client).intersects(narration->words));
        clues.client = *named;
        if (std::optional<MatchSuggestion> suggestion = scoreInvoice(document, facts, clues, line))
            result.append(std::move(*suggestion));
    }
    return result;
}

QList<MatchSuggestion> expenseSuggestions(const BankTransaction& line, const Library& library, qint64 dayWindow)
{
    if (dayWindow < 0)
        return {};
    // Money out is negative on the line, so its size is what the expense amounts are compared
    // with.
    const qint64 amount = StatementText::magnitude(line.amount);
    const qint64 tolerance = expenseTolerance(amount);
    const std::optional<qint64> lineDay = dayNumber(line.date);
    HomeCurrency home(library);

    // The amount first: it rules out nearly every expense at the cost of a subtraction.
    struct Candidate {
        qsizetype position;
        qint64 home;
        qint64 days;
    };
    std::vector<Candidate> candidates;
    for (qsizetype i = 0; i < library.expenses.size(); ++i) {
        const Expense& expense = library.expenses.at(i);
        if (expense.bankTxnID)
            continue;
        const qint64 inHome = home.convert(expense.amount, expense.currency, expense.rateMicros);
        // The difference of two 64-bit amounts may not fit in 64 bits. Both limits are inclusive:
        // with an amount of 50000 and a tolerance of 100, 49900 stays and 49899 goes.
        const __int128 difference = __int128(inHome) - amount;
        if (difference > tolerance || difference < -tolerance)
            continue;
        const qint64 days = daysBetween(dayNumber(expense.date), lineDay);
        if (days > dayWindow)
            continue;
        candidates.push_back({ i, inHome, days });
    }
    if (candidates.empty())
        return {};

    // Expenses some line names, among the candidates.
    QSet<QUuid> ids;
    for (const Candidate& candidate : candidates)
        ids.insert(library.expenses.at(candidate.position).id);
    // A link can be recorded on the bank line as well as on the expense, so the expense's own
    // field is not enough. This pass over all transactions runs only when candidates exist.
    QSet<QUuid> linked;
    for (const BankTransaction& other : library.transactions) {
        if (other.expenseID && ids.contains(*other.expenseID))
            linked.insert(*other.expenseID);
    }

    const QSet<QString> lineWords = words(line.text);
    QList<MatchSuggestion> result;
    for (const Candidate& candidate : candidates) {
        const Expense& expense = library.expenses.at(candidate.position);
        if (linked.contains(expense.id))
            continue;
        if (std::optional<MatchSuggestion> suggestion
            = scoreExpense(expense, candidate.home, candidate.days, amount, lineWords))
            result.append(std::move(*suggestion));
    }
    return result;
}

} // namespace

QList<MatchSuggestion> suggestions(const BankTransaction& line, const Library& library, qint64 dayWindow)
{
    QList<MatchSuggestion> result
        = line.amount >= 0 ? invoiceSuggestions(line, library) : expenseSuggestions(line, library, dayWindow);
    // A stable sort keeps equal scores in the order of the books.
    std::stable_sort(result.begin(), result.end(),
        [](const MatchSuggestion& a, const MatchSuggestion& b) { return a.score > b.score; });
    return result;
}

} // namespace Matcher
