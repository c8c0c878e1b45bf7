/*
 * Scores how well a bank line fits the expenses or invoices of a library, and can link the clear
 * cases. suggestions picks the candidates by the sign of the line's amount, has each one scored by
 * expenseSuggestion or invoiceSuggestion, and sorts the results. autoMatch asks suggestions again
 * for each open line against the library as changed so far, so a link made for one line can alter
 * what a later line is offered.
 */
#pragma once

#include "BankImport/BankLines.h"
#include "BankImport/Matcher.h"
#include "Books/BooksError.h"
#include "Books/DocMath.h"
#include "Books/DocumentStatus.h"
#include "Money/MoneyMath.h"

#include <QSet>
#include <algorithm>

// The matching rules written the plain way: one pass over every expense or document per line, and
// automatic matching through the single operations by id. The indexed matcher must agree with it.
namespace MatchOracle {

using namespace Qt::Literals::StringLiterals;

// Rates are in millionths: at 83000000, 1000 cents become 83000 in the home currency's hundredths.
inline qint64 toHomeAmount(const Library& library, qint64 amount, const QString& currency, qint64 rateMicros)
{
    return MoneyMath::convert(amount, Currency::of(currency), Currency::of(library.business.homeCurrency), rateMicros);
}

// The name written on the document wins over the client record. With neither the name is empty and
// earns no points.
inline QString clientName(const Library& library, const Document& document)
{
    if (document.billTo)
        return document.billTo->name;
    if (const std::optional<Client> client = library.client(document.clientID))
        return client->name;
    return {};
}

inline std::optional<MatchSuggestion> invoiceSuggestion(
    const BankTransaction& line, const Library& library, const Document& document, const QSet<QString>& lineWords)
{
    if (document.kind != DocKind::invoice || document.state != DocState::issued)
        return std::nullopt;
    // B is what is still due and T the full total, both in home currency. They are held in 128
    // bits so that differences such as B - A can't overflow.
    const __int128 B = toHomeAmount(library, balance(library, document), document.currency, document.rateMicros);
    const __int128 T = toHomeAmount(library, DocMath::totals(document).total, document.currency, document.rateMicros);
    // An invoice with nothing due is never offered, even when the line equals its total.
    if (B <= 0)
        return std::nullopt;
    const __int128 A = line.amount;
    const QString narration = line.text.toUpper();
    QStringList reasons;
    qint64 score = 0;
    // The order of these cases matters. A line of 1062000 against a balance of 1180000 is also
    // within the tolerance below, but if it names the invoice it must count as a part payment, 35
    // and not 30.
    if (A == B) {
        score = 55;
        reasons << u"pays the balance"_s;
    } else if (A < B && document.number && narration.contains(document.number->toUpper())) {
        score = 35;
        reasons << u"part payment"_s;
    } else if (A < B && B - A <= B / 10 + 100) {
        // The tolerance is a tenth of the balance plus 1.00: with 100000 due, 89900 passes and
        // 89800 does not.
        score = 30;
        reasons << u"close to the balance (TDS?)"_s;
    } else if (A == T) {
        score = 45;
        reasons << u"same as invoice total"_s;
    } else {
        return std::nullopt;
    }
    if (document.number) {
        // Spaces are dropped on both sides, so "INV 7" in the narration finds the number INV7. The
        // part payment case above compares with spaces kept.
        QString compactNarration = narration;
        QString compactNumber = document.number->toUpper();
        compactNarration.remove(u' ');
        compactNumber.remove(u' ');
        if (compactNarration.contains(compactNumber)) {
            score += 35;
            reasons << u"mentions "_s + *document.number;
        }
    }
    const QString client = clientName(library, document);
    if (Matcher::words(client).intersects(lineWords)) {
        score += 20;
        reasons << u"from "_s + client;
    }
    // A line dated before the invoice needs more than its amount: 55 - 30 = 25 falls under the
    // floor of 26, while a mention of the number lifts it to 60.
    if (line.date < document.issueDate)
        score -= 30;
    if (score < 26)
        return std::nullopt;
    // The parts can add up to 55 + 35 + 20 = 110, hence the cap.
    return MatchSuggestion { { MatchSuggestion::Kind::invoice, document.id }, std::min<qint64>(score, 100),
        reasons.join(u", "_s) };
}

inline std::optional<MatchSuggestion> expenseSuggestion(const BankTransaction& line, const Library& library,
    const Expense& expense, const QSet<QString>& lineWords, qint64 dayWindow)
{
    // Widened before the minus, because the lowest qint64 has no positive counterpart in 64 bits.
    const __int128 A = line.amount < 0 ? -__int128(line.amount) : __int128(line.amount);
    const qint64 d = std::abs(expense.date.daysUntil(line.date));
    if (d > dayWindow)
        return std::nullopt;
    const __int128 H = toHomeAmount(library, expense.amount, expense.currency, expense.rateMicros);
    const __int128 D = H > A ? H - A : A - H;
    QStringList reasons;
    qint64 score = 0;
    if (D == 0) {
        score = 60;
        reasons << u"same amount"_s;
    } else if (D <= (A > 9999 ? A / 100 : 100)) {
        // One per cent of the line above 99.99, otherwise a flat 1.00. A line of 5100 accepts an
        // expense of 5000, and 5101 does not.
        score = 40;
        reasons << u"amount within 1%"_s;
    } else {
        return std::nullopt;
    }
    // Each day apart costs 3 of the 20 points: 2 days leave 14, and 7 or more leave none. Limiting
    // d to 100 first keeps the product from overflowing under a huge window.
    score += std::max<qint64>(0, 20 - 3 * std::min<qint64>(d, 100));
    reasons << (d == 0 ? u"same day"_s : QString::number(d) + u" day"_s + (d == 1 ? u""_s : u"s"_s) + u" apart"_s);
    const QSet<QString> vendorWords = Matcher::words(expense.vendor);
    QStringList shared;
    for (const QString& word : vendorWords) {
        if (lineWords.contains(word))
            shared << word;
    }
    if (!shared.isEmpty()) {
        // A QSet has no fixed order, so the words are sorted to make the one named in the reason
        // repeatable. Several shared words still earn 20 points once.
        std::sort(shared.begin(), shared.end());
        score += 20;
        reasons << u"mentions "_s + shared.first();
    }
    return MatchSuggestion { { MatchSuggestion::Kind::expense, expense.id }, score, reasons.join(u", "_s) };
}

inline QList<MatchSuggestion> suggestions(const BankTransaction& line, const Library& library, qint64 dayWindow)
{
    const QSet<QString> lineWords = Matcher::words(line.text);
    // A link may be recorded on either side, so expenses named by a line are left out as well as
    // those with their own bankTxnID.
    QSet<QUuid> linked;
    for (const BankTransaction& other : library.transactions) {
        if (other.expenseID)
            linked.insert(*other.expenseID);
    }
    QList<MatchSuggestion> result;
    if (line.amount >= 0) {
        for (const Document& document : library.documents) {
            if (auto suggestion = invoiceSuggestion(line, library, document, lineWords))
                result << *suggestion;
        }
    } else {
        for (const Expense& expense : library.expenses) {
            if (expense.bankTxnID || linked.contains(expense.id))
                continue;
            if (auto suggestion = expenseSuggestion(line, library, expense, lineWords, dayWindow))
                result << *suggestion;
        }
    }
    // Stable, so that equal scores keep the order of the books.
    std::stable_sort(result.begin(), result.end(),
        [](const MatchSuggestion& a, const MatchSuggestion& b) { return a.score > b.score; });
    return result;
}

inline qint64 autoMatch(Library& library)
{
    // A copy, because matching changes library.transactions while the loop runs.
    const QList<BankTransaction> lines = library.transactions.toList();
    qint64 count = 0;
    for (const BankTransaction& start : lines) {
        if (!start.isOpen())
            continue;
        const QList<MatchSuggestion> found = suggestions(start, library, 7);
        if (found.isEmpty() || found.first().score < 80)
            continue;
        // The best must lead by more than 15: 95 against 79 is linked, 95 against 80 is left for
        // the user.
        if (found.size() > 1 && !(found.at(1).score < found.first().score - 15))
            continue;
        const MatchSuggestion& best = found.first();
        switch (best.target.kind) {
        case MatchSuggestion::Kind::expense:
            matchToExpense(library, start.id, best.target.id);
            ++count;
            break;
        case MatchSuggestion::Kind::invoice:
            try {
                matchToInvoice(library, start.id, best.target.id, Remainder::stayDue);
                // A line of no money in records nothing and links nothing.
                for (const BankTransaction& now : library.transactions) {
                    if (now.id == start.id) {
                        if (now.paymentID && now.invoiceID == best.target.id)
                            ++count;
                        break;
                    }
                }
            } catch (const BooksError&) {
            }
            break;
        }
    }
    return count;
}

} // namespace MatchOracle
