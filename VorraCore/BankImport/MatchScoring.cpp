/*
 * Scores how well one bank line fits one recorded expense or invoice, giving points and a readable
 * reason. An expense is scored in a single step from amount, day and shared words. An invoice
 * first needs a base rule from its amounts, then gains or loses points for clues and date, and
 * only then is its reason built. Apart from the currency cache, which grows as amounts are
 * converted, the functions work only on what they are handed.
 */
#include "MatchScoring.h"

#include "Money/MoneyMath.h"

#include <QDate>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace MatchScoring {

std::optional<qint64> dayNumber(const Day& day)
{
    // Checked before the casts to int, so that narrowing cannot turn a huge value into a plausible
    // date. A day such as 30 February passes here and is refused by isValid.
    if (day.y < -100000 || day.y > 100000 || day.m < 1 || day.m > 12 || day.d < 1 || day.d > 31)
        return std::nullopt;
    const QDate date(int(day.y), int(day.m), int(day.d));
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

qint64 daysBetween(const std::optional<qint64>& a, const std::optional<qint64>& b)
{
    // A missing day counts as no distance, so the result alone cannot tell it from the same day.
    if (!a || !b)
        return 0;
    return *a > *b ? *a - *b : *b - *a;
}

HomeCurrency::HomeCurrency(const Library& library)
    : m_home(Currency::of(library.business.homeCurrency))
{
}

qint64 HomeCurrency::convert(qint64 amount, const QString& code, qint64 rateMicros)
{
    // Home amounts come back untouched, whatever rate they carry.
    if (code == m_home.code)
        return amount;
    auto known = m_currencies.constFind(code);
    if (known == m_currencies.constEnd())
        known = m_currencies.insert(code, Currency::of(code));
    return MoneyMath::convert(amount, *known, m_home, rateMicros);
}

Narration::Narration(const BankTransaction& line)
    : capitals(line.text.toUpper())
    , compactCapitals(QString(capitals).remove(u' '))
    , words(Matcher::words(line.text))
{
}

namespace {

QString firstSharedWord(const QSet<QString>& a, const QSet<QString>& b)
{
    // A set has no fixed order, so the smallest shared word is taken to keep the reason the same
    // from run to run.
    std::optional<QString> first;
    for (const QString& word : a) {
        if (b.contains(word) && (!first || word < *first))
            first = word;
    }
    return first.value_or(QString());
}

} // namespace

std::optional<MatchSuggestion> scoreExpense(
    const Expense& expense, qint64 home, qint64 days, qint64 amount, const QSet<QString>& lineWords)
{
    QStringList reasons;
    qint64 score = 0;
    // Widened to 128 bits so that the subtraction cannot overflow.
    __int128 difference = __int128(home) - amount;
    if (difference < 0)
        difference = -difference;
    if (difference == 0) {
        score = 60;
        reasons.append(u"same amount"_s);
    } else {
        if (difference > expenseTolerance(amount))
            return std::nullopt;
        score = 40;
        reasons.append(u"amount within 1%"_s);
    }
    // Nearness gives 20 points on the day, 11 at three days, 2 at six and none from seven on.
    // Capping the days first also keeps the product small.
    score += std::max<qint64>(0, 20 - 3 * std::min<qint64>(days, 7));
    reasons.append(
        days == 0 ? u"same day"_s : QString::number(days) + (days == 1 ? u" day"_s : u" days"_s) + u" apart"_s);
    const QSet<QString> vendorWords = Matcher::words(expense.vendor);
    if (vendorWords.intersects(lineWords)) {
        score += 20;
        reasons.append(u"mentions "_s + firstSharedWord(vendorWords, lineWords));
    }
    return MatchSuggestion { { MatchSuggestion::Kind::expense, expense.id }, score, reasons.join(u", "_s) };
}

InvoiceFacts::InvoiceFacts(const Document& document, qint64 dueAtHome, qint64 totalAtHome, QString clientName)
    : due(dueAtHome)
    , total(totalAtHome)
    , client(std::move(clientName))
{
    if (document.number) {
        number = document.number->toUpper();
        compactNumber = QString(*number).remove(u' ');
    }
}

// The order of the rules decides the result. With 10000 due, 9000 scores 35 as a part payment if
// the number is written, else 30 as close, since the gap of 1000 is within 1000 + 100. The total
// rule mostly serves invoices already partly paid, where total and due differ.
std::optional<InvoiceScore> invoiceBase(const InvoiceFacts& facts, bool numberWritten, qint64 amount)
{
    using Base = InvoiceScore::Base;
    const qint64 due = facts.due;
    if (due <= 0)
        return std::nullopt;
    if (amount == due)
        return InvoiceScore { Base::balance, 55 };
    if (amount < due && numberWritten)
        return InvoiceScore { Base::part, 35 };
    if (amount < due && __int128(due) - amount <= __int128(due / 10) + 100)
        return InvoiceScore { Base::close, 30 };
    if (amount == facts.total)
        return InvoiceScore { Base::total, 45 };
    return std::nullopt;
}

std::optional<InvoiceScore> invoiceScore(
    const Document& document, const InvoiceFacts& facts, const InvoiceClues& clues, const BankTransaction& line)
{
    std::optional<InvoiceScore> base = invoiceBase(facts, clues.number, line.amount);
    if (!base)
        return std::nullopt;
    InvoiceScore result = *base;
    if (clues.compactNumber)
        result.score += 35;
    if (clues.client)
        result.score += 20;
    // Money that came before the issue date needs more evidence: an exact balance falls from 55 to
    // 25 and is dropped below, but a client match lifts it to 45.
    if (line.date < document.issueDate)
        result.score -= 30;
    if (result.score < 26)
        return std::nullopt;
    // Capped last, so a penalty comes off the full sum: 55 + 35 + 20 - 30 stays 80.
    result.score = std::min<qint64>(result.score, 100);
    return result;
}

std::optional<MatchSuggestion> scoreInvoice(
    const Document& document, const InvoiceFacts& facts, const InvoiceClues& clues, const BankTransaction& line)
{
    const std::optional<InvoiceScore> scored = invoiceScore(document, facts, clues, line);
    if (!scored)
        return std::nullopt;
    QStringList reasons;
    switch (scored->base) {
    case InvoiceScore::Base::balance:
        reasons.append(u"pays the balance"_s);
        break;
    case InvoiceScore::Base::part:
        reasons.append(u"part payment"_s);
        break;
    case InvoiceScore::Base::close:
        reasons.append(u"close to the balance (TDS?)"_s);
        break;
    case InvoiceScore::Base::total:
        reasons.append(u"same as invoice total"_s);
        break;
    }
    // The clue may be set only for a document that has a number, as it is dereferenced here.
    if (clues.compactNumber)
        reasons.append(u"mentions "_s + *document.number);
    if (clues.client)
        reasons.append(u"from "_s + facts.client);
    return MatchSuggestion { { MatchSuggestion::Kind::invoice, document.id }, scored->score, reasons.join(u", "_s) };
}

QString clientName(const Library& library, const Document& document)
{
    // A bill-to wins even when its name is empty; the client list is then not searched.
    if (document.billTo)
        return document.billTo->name;
    if (document.clientID) {
        for (const Client& client : library.clients) {
            if (client.id == *document.clientID)
                return client.name;
        }
    }
    return {};
}

} // namespace MatchScoring
