#include "Money/CurrencyMarks.h"
#include "Money/MoneyFormat.h"
#include "ReceiptParser.h"
#include "ReceiptPatterns.h"

#include <array>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ReceiptParser {

namespace {

struct TotalWord {
    QStringView keyword;
    int priority;
};

// Signs of the receipt's total, strongest first within the table order that breaks ties.
constexpr std::array<TotalWord, 17> kTotalWords = { {
    { u"grand total", 10 },
    { u"total amount", 9 },
    { u"amount payable", 9 },
    { u"net payable", 9 },
    { u"total payable", 9 },
    { u"amount due", 8 },
    { u"balance due", 8 },
    { u"total due", 8 },
    { u"net amount", 7 },
    { u"amount paid", 7 },
    { u"total paid", 7 },
    { u"you paid", 7 },
    { u"bill amount", 7 },
    { u"total inr", 7 },
    { u"total (inr)", 7 },
    { u"total", 5 },
    { u"amount", 2 },
} };

// Lines that mention a total but never hold the receipt's total.
constexpr std::array<QStringView, 13> kNotTotalWords
    = { u"subtotal", u"sub total", u"sub-total", u"total tax", u"tax total", u"total qty", u"total quantity",
          u"total items", u"total item", u"total gst", u"total savings", u"total discount", u"taxable" };

// Lines that state the whole tax.
constexpr std::array<QStringView, 3> kStatedTaxWords = { u"total tax", u"tax total", u"total gst" };
// Lines that mention tax without being a tax line.
constexpr std::array<QStringView, 4> kNotTaxWords = { u"incl", u"gstin", u"taxable", u"invoice" };

template <std::size_t N>
bool containsAny(const QString& lower, const std::array<QStringView, N>& words)
{
    for (const QStringView word : words) {
        if (lower.contains(word))
            return true;
    }
    return false;
}

const TotalWord* firstTotalWord(const QString& lower)
{
    for (const TotalWord& word : kTotalWords) {
        if (lower.contains(word.keyword))
            return &word;
    }
    return nullptr;
}

// The running tax sums. An amount that would take any sum, or the sums together, beyond 64 bits
// is dropped with its line: only absurd recognised digits get there.
struct TaxSums {
    qint64 cgst = 0;
    qint64 sgst = 0;
    qint64 igst = 0;
    qint64 other = 0;

    void add(qint64 TaxSums::*component, qint64 amount)
    {
        TaxSums next = *this;
        const __int128 sum = __int128(this->*component) + amount;
        if (sum < std::numeric_limits<qint64>::min() || sum > std::numeric_limits<qint64>::max())
            return;
        next.*component = qint64(sum);
        const __int128 gst = __int128(next.cgst) + next.sgst + next.igst;
        const __int128 all = gst + next.other;
        constexpr __int128 lowest = std::numeric_limits<qint64>::min();
        constexpr __int128 highest = std::numeric_limits<qint64>::max();
        if (gst < lowest || gst > highest || all < lowest || all > highest)
            return;
        *this = next;
    }
};

} // namespace

QList<qint64> amountsIn(QStringView line)
{
    // A currency marker directly before a digit (the rupee's marks that every amount reader knows,
    // other currencies', and the letters R, Z and X, as text recognition reads the rupee sign) goes
    // with at most one following space; the character before it stays.
    static const QRegularExpression markers = ReceiptPatterns::compile(
        uR"((^|[\s:(])()"_s + CurrencyMarks::rupeePattern() + uR"(|USD|EUR|GBP|AED|R|Z|X|\$|€|£)\s?(?=\d))"_s);
    // Recognition sometimes leaves a space before a comma group: «12 ,390.00» is 12,390.00.
    static const QRegularExpression looseGroups = ReceiptPatterns::compile(uR"((?<=\d) (?=,\d{2,3}(?!\d)))");
    // Tax rates and discounts in percent. A match never starts inside a run of digits: the same
    // match from the start of the run would come first, so the look-behind changes no result and
    // keeps a long run of digits from being rescanned from each of its positions.
    static const QRegularExpression percentages = ReceiptPatterns::compile(uR"((?<!\d)\d+(\.\d+)?\s*%)");
    // GSTINs and other identifiers of capitals and digits.
    static const QRegularExpression codes = ReceiptPatterns::compile(uR"([0-9A-Z]{15})");
    // Phone, bill and reference numbers: seven digits or more not joined to a "," or ".".
    static const QRegularExpression longNumbers = ReceiptPatterns::compile(uR"((?<![\d,.])\d{7,}(?![\d,.]))");
    static const QRegularExpression dates = ReceiptPatterns::compile(uR"(\d{1,4}[/\-]\d{1,2}[/\-]\d{2,4})");
    // A number grouped with commas (Western or Indian), or a plain number; at most two decimals.
    // A comma group followed by a digit can neither be the last group nor precede another, so each
    // group is checked on its own and the groups are never revisited: the same tokens as
    //     (?<![\w.])-?\d{1,3}(?:,\d{2,3})+(?:\.\d{1,2})?(?![\d])|(?<![\w.,])-?\d+(?:\.\d{1,2})?(?![\d,])
    // without a backtracking record per group, which on a chain of thousands of groups outgrows
    // the engine's stack and ends the search early.
    static const QRegularExpression tokens = ReceiptPatterns::compile(
        uR"((?<![\w.])-?\d{1,3}(?:,\d{2,3}(?!\d))++(?:\.\d{1,2})?(?![\d])|(?<![\w.,])-?\d+(?:\.\d{1,2})?(?![\d,]))");

    QString text = line.toString();
    text.replace(markers, u"\\1 "_s);
    text.replace(looseGroups, QString());
    text.replace(percentages, u" "_s);
    text.replace(codes, u" "_s);
    text.replace(longNumbers, u" "_s);
    text.replace(dates, u" "_s);

    QList<qint64> result;
    QRegularExpressionMatchIterator it = tokens.globalMatch(text);
    while (it.hasNext()) {
        if (const std::optional<qint64> amount = MoneyFormat::parse(it.next().capturedView(0), Currency::inr()))
            result.append(*amount);
    }
    return result;
}

ReceiptAmounts amounts(const QStringList& lines)
{
    static const QRegularExpression otherTax = ReceiptPatterns::compile(uR"(\b(vat|gst|sales tax|tax)\b)");

    std::optional<qint64> best;
    int bestPriority = 0;
    std::optional<qint64> largest;
    std::optional<qint64> stated;
    TaxSums sums;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString lower = lines[i].toLower();
        QList<qint64> values = amountsIn(lines[i]);
        // «Total» alone on its line, with the amount on the next.
        if (values.isEmpty() && i + 1 < lines.size() && firstTotalWord(lower))
            values = amountsIn(lines[i + 1]);
        for (const qint64 value : values)
            largest = largest ? std::max(*largest, value) : value;
        if (values.isEmpty())
            continue;
        const qint64 last = values.last();

        if (!containsAny(lower, kNotTotalWords)) {
            if (const TotalWord* word = firstTotalWord(lower)) {
                if (!best || word->priority > bestPriority || (word->priority == bestPriority && last > *best)) {
                    best = last;
                    bestPriority = word->priority;
                }
            }
        }

        if (containsAny(lower, kStatedTaxWords))
            stated = last;
        else if (lower.contains(u"cgst"_s))
            sums.add(&TaxSums::cgst, last);
        else if (lower.contains(u"sgst"_s) || lower.contains(u"utgst"_s))
            sums.add(&TaxSums::sgst, last);
        else if (lower.contains(u"igst"_s))
            sums.add(&TaxSums::igst, last);
        else if (otherTax.match(lower).hasMatch() && !containsAny(lower, kNotTaxWords))
            sums.add(&TaxSums::other, last);
    }

    ReceiptAmounts result;
    result.total = best ? best : largest;
    const qint64 gst = sums.cgst + sums.sgst + sums.igst;
    // GST components win over generic tax lines.
    if (gst > 0)
        sums.other = 0;
    const qint64 sum = gst + sums.other;
    if (stated) {
        result.tax = stated;
        result.split
            = sum == 0 ? TaxSplit { 0, 0, 0, *stated } : TaxSplit { sums.cgst, sums.sgst, sums.igst, sums.other };
    } else {
        if (sum > 0)
            result.tax = sum;
        result.split = TaxSplit { sums.cgst, sums.sgst, sums.igst, sums.other };
    }
    return result;
}

} // namespace ReceiptParser
