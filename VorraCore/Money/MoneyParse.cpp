#include "CurrencyMarks.h"
#include "MoneyFormat.h"
#include "UnicodeNumeric.h"

#include <QList>

#include <algorithm>
#include <limits>

namespace MoneyFormat {

namespace {

using CodePoints = QList<char32_t>;

constexpr char32_t kMinusSign = 0x2212;
constexpr quint64 kLargestPositive = std::numeric_limits<qint64>::max();
constexpr quint64 kLargestNegative = kLargestPositive + 1;

CodePoints codePoints(QStringView text)
{
    CodePoints result;
    result.reserve(text.size());
    for (const uint code : text.toUcs4())
        result.append(static_cast<char32_t>(code));
    return result;
}

// A decimal number read at the start of a text: its sign and its digits before and after the point.
struct Decimal {
    bool negative = false;
    QList<int> whole;
    QList<int> fraction;

    bool isZero() const { return whole.count(0) == whole.size() && fraction.count(0) == fraction.size(); }
};

// Reads an optional sign (when allowed), decimal digits of any script, and an optional "." with
// more digits, from `at` on; `at` moves past what was read. Anything else ends the number; absent
// when no digit was read.
std::optional<Decimal> readDecimal(const CodePoints& text, bool allowSign, qsizetype& at)
{
    Decimal number;
    qsizetype i = at;
    if (allowSign && i < text.size() && (text[i] == U'-' || text[i] == U'+')) {
        number.negative = text[i] == U'-';
        ++i;
    }
    for (; i < text.size() && UnicodeNumeric::decimalDigit(text[i]) >= 0; ++i)
        number.whole.append(UnicodeNumeric::decimalDigit(text[i]));
    if (i < text.size() && text[i] == U'.') {
        for (++i; i < text.size() && UnicodeNumeric::decimalDigit(text[i]) >= 0; ++i)
            number.fraction.append(UnicodeNumeric::decimalDigit(text[i]));
    }
    if (number.whole.isEmpty() && number.fraction.isEmpty())
        return std::nullopt;
    at = i;
    return number;
}

std::optional<Decimal> readDecimal(const CodePoints& text, bool allowSign)
{
    qsizetype at = 0;
    return readDecimal(text, allowSign, at);
}

// The magnitude of the number times 10^places, rounded to a whole number with halves up; absent
// when it exceeds `limit`.
std::optional<quint64> scaled(const Decimal& number, qint64 places, quint64 limit)
{
    unsigned __int128 value = 0;
    const auto append = [&](int digit) {
        value = value * 10 + static_cast<unsigned>(digit);
        return value <= limit;
    };
    for (const int digit : number.whole) {
        if (!append(digit))
            return std::nullopt;
    }
    for (qint64 i = 0; i < places; ++i) {
        if (!append(i < number.fraction.size() ? number.fraction[i] : 0))
            return std::nullopt;
    }
    // The first digit cut off decides: 5 or more is at least half a unit.
    if (places < number.fraction.size() && number.fraction[places] >= 5)
        ++value;
    if (value > limit)
        return std::nullopt;
    return static_cast<quint64>(value);
}

// The number with its point moved `exponent` places (to the right when positive).
Decimal shifted(const Decimal& number, qint64 exponent)
{
    // A point moved this far past the digits leaves a value that overflows, or rounds to 0, in
    // every scale; farther moves change nothing, so they go no farther.
    constexpr qint64 kFarthestShift = 40;
    QList<int> digits = number.whole;
    digits.append(number.fraction);
    const qint64 point
        = std::clamp<qint64>(number.whole.size() + exponent, -kFarthestShift, digits.size() + kFarthestShift);
    Decimal result;
    result.negative = number.negative;
    for (qint64 i = 0; i < std::max<qint64>(point, 0); ++i)
        result.whole.append(i < digits.size() ? digits[i] : 0);
    for (qint64 i = point; i < 0; ++i)
        result.fraction.append(0);
    for (qint64 i = std::max<qint64>(point, 0); i < digits.size(); ++i)
        result.fraction.append(digits[i]);
    return result;
}

// The exponent of E notation at `at` («E+03», «e-9», «E5»): "E" or "e", an optional sign and
// decimal digits; `at` moves past it. Absent, with `at` unmoved, when no digit follows. Exponents
// beyond any meaningful shift are held at one that is still beyond it.
std::optional<qint64> readExponent(const CodePoints& text, qsizetype& at)
{
    constexpr qint64 kLargest = 1'000'000;
    qsizetype i = at;
    if (i >= text.size() || (text[i] != U'E' && text[i] != U'e'))
        return std::nullopt;
    ++i;
    const bool negative = i < text.size() && text[i] == U'-';
    if (i < text.size() && (text[i] == U'-' || text[i] == U'+'))
        ++i;
    qint64 exponent = 0;
    const qsizetype digits = i;
    for (; i < text.size() && UnicodeNumeric::decimalDigit(text[i]) >= 0; ++i)
        exponent = std::min<qint64>(exponent * 10 + UnicodeNumeric::decimalDigit(text[i]), kLargest);
    if (i == digits)
        return std::nullopt;
    at = i;
    return negative ? -exponent : exponent;
}

// A number in E notation, as spreadsheets export large or small amounts («1.5E+03», «2.5e3»):
// ASCII digits with at most one point, "E" or "e", an optional sign and digits, and nothing else.
// Absent for any other text.
std::optional<Decimal> readENotation(QStringView text)
{
    const CodePoints characters = codePoints(text);
    const auto isASCII = [](char32_t c) {
        return (c >= U'0' && c <= U'9') || c == U'.' || c == U'E' || c == U'e' || c == U'+' || c == U'-';
    };
    if (!std::all_of(characters.cbegin(), characters.cend(), isASCII))
        return std::nullopt;
    qsizetype at = 0;
    const std::optional<Decimal> mantissa = readDecimal(characters, false, at);
    if (!mantissa)
        return std::nullopt;
    const std::optional<qint64> exponent = readExponent(characters, at);
    if (!exponent || at != characters.size())
        return std::nullopt;
    return shifted(*mantissa, *exponent);
}

// The number at the start of a quantity or rate text, with its sign; commas are grouping.
std::optional<Decimal> readLooseNumber(QStringView text)
{
    // Blanks and tabs are trimmed, line breaks are not.
    const auto isBlank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    CodePoints kept = codePoints(text);
    kept.removeAll(U',');
    qsizetype at = 0;
    const std::optional<Decimal> number = readDecimal(kept, true, at);
    if (!number)
        return std::nullopt;
    // E notation right after the digits is part of the number («8.32E+01» is 83.2, not 8.32).
    if (const std::optional<qint64> exponent = readExponent(kept, at))
        return shifted(*number, *exponent);
    return number;
}

// The number in minor units of the currency, with the sign; absent when it does not fit.
std::optional<qint64> amountOf(const Decimal& number, const Currency& currency, bool negative)
{
    const std::optional<quint64> size
        = scaled(number, std::clamp<qint64>(currency.exponent, 0, 18), negative ? kLargestNegative : kLargestPositive);
    if (!size)
        return std::nullopt;
    return static_cast<qint64>(negative ? 0 - *size : *size);
}

// Whether digits parted by separators into groups of these sizes are grouped as people group them:
// Western groups of three, or, where allowed, Indian ones (twos, then a last three), after a first
// of one to three. A single group is any run of digits.
enum class Groups { westernOrIndian, western };

bool groupedInPlace(const QList<qsizetype>& groups, Groups allowed = Groups::westernOrIndian)
{
    if (groups.size() == 1)
        return true;
    const qsizetype first = groups.first();
    const QList<qsizetype> rest = groups.mid(1);
    const bool western = first >= 1 && first <= 3 && rest.count(3) == rest.size();
    bool indian = allowed == Groups::westernOrIndian && first >= 1 && first <= 2 && rest.last() == 3;
    for (qsizetype g = 0; g + 1 < rest.size(); ++g)
        indian = indian && rest[g] == 2;
    return western || indian;
}

// The sizes of the runs of digits between the separators, in characters[from, to).
QList<qsizetype> runs(const CodePoints& characters, qsizetype from, qsizetype to, char32_t separator)
{
    QList<qsizetype> sizes = { 0 };
    for (qsizetype i = from; i < to; ++i) {
        if (characters[i] == separator)
            sizes.append(0);
        else
            ++sizes.last();
    }
    return sizes;
}

// Which decimal separator a number may have: the point alone (quantities, rates), or also the
// comma of European amounts («12,50», «1.234,56»).
enum class Decimals { point, pointOrComma };

// Whether the text is one number, written as people write one: decimal digits, grouped in one way
// or not at all, with at most one decimal separator; nothing else, no blank nor letter among the
// digits. «1,23,456.78», «1,234,567», «.5», «12.», and where a decimal comma is allowed «12,50»,
// «1.234,56» and «1.234.567». Not «12.5.2026», «1.2.3», «3 2,500», «2e3» nor «2,5,0».
bool isOneNumber(QStringView text, Decimals decimals)
{
    const CodePoints characters = codePoints(text);
    qsizetype digits = 0;
    for (const char32_t c : characters) {
        if (UnicodeNumeric::decimalDigit(c) >= 0)
            ++digits;
        else if (c != U'.' && c != U',')
            return false;
    }
    if (digits == 0)
        return false;
    const qsizetype points = characters.count(U'.');
    const qsizetype commas = characters.count(U',');
    const qsizetype size = characters.size();

    // A decimal point, every comma before it grouping the whole part.
    if (points <= 1) {
        const qsizetype point = points == 1 ? characters.indexOf(U'.') : size;
        const QList<qsizetype> whole = runs(characters, 0, point, U',');
        const bool bareFraction = whole.size() == 1 && whole.first() == 0 && point + 1 < size; // «.5»
        if (characters.lastIndexOf(U',') < point && (whole.first() > 0 || bareFraction) && groupedInPlace(whole))
            return true;
    }
    if (decimals == Decimals::point)
        return false;
    // A decimal comma with one or two digits after it, every point before it grouping the whole
    // part in threes.
    if (commas == 1) {
        const qsizetype comma = characters.indexOf(U',');
        const qsizetype after = size - comma - 1;
        const QList<qsizetype> whole = runs(characters, 0, comma, U'.');
        if ((after == 1 || after == 2) && whole.first() > 0 && groupedInPlace(whole, Groups::western))
            return true;
    }
    // Points grouping a whole number in threes («1.234.567»); a single point is always decimal.
    return commas == 0 && points >= 2 && groupedInPlace(runs(characters, 0, size, U'.'), Groups::western);
}

// How many digits follow the decimal point of one number written with a point (isOneNumber).
qsizetype decimalsAfterPoint(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : text.size() - point - 1;
}

// The places a quantity and an exchange rate are kept to: thousandths and millionths.
constexpr qsizetype kQuantityDecimals = 3;
constexpr qsizetype kRateDecimals = 6;

// The text of a number with the currency marks and the signs around it taken off, and whether
// those signs made it negative.
struct Unwrapped {
    QStringView text;
    bool negative = false;
};

Unwrapped unwrap(QStringView input, const Currency& currency)
{
    bool negative = false;
    // Currency marks in front or behind («Rs. 2,500.00», «500 INR») go before anything is read, and
    // again as each sign around them goes («(Rs. 500)», «Rs. 500 Dr»): the point of «Rs.» is none of
    // the number's.
    QStringView text = CurrencyMarks::withoutMarks(input, currency);
    if (text.isEmpty())
        return {};

    // Debit and credit suffixes; a space before them stays and goes with the other non-digits.
    if (text.endsWith(u"DR.", Qt::CaseInsensitive)) {
        text.chop(3);
        negative = true;
    } else if (text.endsWith(u"DR", Qt::CaseInsensitive)) {
        text.chop(2);
        negative = true;
    } else if (text.endsWith(u"CR.", Qt::CaseInsensitive)) {
        text.chop(3);
    } else if (text.endsWith(u"CR", Qt::CaseInsensitive)) {
        text.chop(2);
    }

    text = CurrencyMarks::withoutMarks(text, currency);
    if (text.startsWith(u'(') && text.endsWith(u')')) {
        text = CurrencyMarks::withoutMarks(text.mid(1, text.size() - 2), currency);
        negative = true;
    }
    if (text.startsWith(u'-') || text.startsWith(QChar(kMinusSign))) {
        text = CurrencyMarks::withoutMarks(text.mid(1), currency);
        negative = !negative;
    }
    if (text.endsWith(u'-')) {
        text = CurrencyMarks::withoutMarks(text.first(text.size() - 1), currency);
        negative = !negative;
    }
    return { text, negative };
}

// What becomes of digits past the currency's decimals: rounded away (an amount read from a file), or
// the amount refused (one typed, where «486.0099» is no ₹486.01).
enum class ExtraDecimals { rounded, refused };

// The amount of a number whose currency marks and signs are already taken off.
std::optional<qint64> parseUnwrapped(const Unwrapped& unwrapped, const Currency& currency, ExtraDecimals extra)
{
    const QStringView text = unwrapped.text;
    bool negative = unwrapped.negative;
    if (text.isEmpty())
        return std::nullopt;

    // Digits in E notation are read by their value: their letter and sign are not to be dropped.
    if (const std::optional<Decimal> number = readENotation(text.trimmed()))
        return amountOf(*number, currency, negative);

    const CodePoints characters = codePoints(text);
    // A minus left between a symbol or code and the digits («₹-500», «INR -1,234.00») is a sign too.
    for (const char32_t c : characters) {
        if (UnicodeNumeric::hasNumericValue(c))
            break;
        if (c == U'-' || c == kMinusSign) {
            negative = !negative;
            break;
        }
    }

    CodePoints kept;
    bool anyNumeric = false;
    for (const char32_t c : characters) {
        const bool numeric = UnicodeNumeric::hasNumericValue(c);
        anyNumeric = anyNumeric || numeric;
        if (numeric || c == U'.' || c == U',')
            kept.append(c);
    }
    if (!anyNumeric)
        return std::nullopt;

    // The separators: a last comma after every point, followed by one or two characters, and
    // either the only comma or after a point, is the decimal comma; otherwise commas group.
    const qsizetype lastDot = kept.lastIndexOf(U'.');
    const qsizetype lastComma = kept.lastIndexOf(U',');
    const bool decimalComma = lastComma >= 0 && lastComma > lastDot && (lastDot >= 0 || kept.count(U',') == 1)
        && (kept.size() - lastComma - 1 == 1 || kept.size() - lastComma - 1 == 2);
    if (decimalComma) {
        CodePoints european;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (i == lastComma)
                european.append(U'.');
            else if (kept[i] != U'.')
                european.append(kept[i]);
        }
        kept = european;
    } else {
        kept.removeAll(U',');
    }
    if (kept.count(U'.') > 1)
        kept.removeAll(U'.');

    const std::optional<Decimal> number = readDecimal(kept, false);
    if (!number)
        return std::nullopt;
    if (extra == ExtraDecimals::refused && number->fraction.size() > std::max<qint64>(currency.exponent, 0))
        return std::nullopt;
    return amountOf(*number, currency, negative);
}

} // namespace

std::optional<qint64> parse(QStringView input, const Currency& currency)
{
    return parseUnwrapped(unwrap(input, currency), currency, ExtraDecimals::rounded);
}

std::optional<qint64> parseTyped(QStringView text, const Currency& currency)
{
    const Unwrapped unwrapped = unwrap(text, currency);
    if (!isOneNumber(unwrapped.text, Decimals::pointOrComma))
        return std::nullopt;
    return parseUnwrapped(unwrapped, currency, ExtraDecimals::refused);
}

std::optional<qint64> parseQuantity(QStringView text)
{
    const std::optional<Decimal> number = readLooseNumber(text);
    if (!number || (number->negative && !number->isZero()))
        return std::nullopt;
    const std::optional<quint64> size = scaled(*number, 3, kLargestPositive);
    if (!size)
        return std::nullopt;
    return static_cast<qint64>(*size);
}

std::optional<qint64> parseFXRate(QStringView text)
{
    const std::optional<Decimal> number = readLooseNumber(text);
    if (!number || number->negative || number->isZero())
        return std::nullopt;
    // A rate that rounds to no millionths at all is no rate.
    const std::optional<quint64> size = scaled(*number, 6, kLargestPositive);
    if (!size || *size == 0)
        return std::nullopt;
    return static_cast<qint64>(*size);
}

std::optional<qint64> parseTypedQuantity(QStringView text, QStringView unit)
{
    text = text.trimmed();
    unit = unit.trimmed();
    // The unit after the number, in any case («12.5 km», «2HRS»), and never the end of a longer
    // word: «5 hrs» does not end in the unit «s».
    if (!unit.isEmpty() && text.size() > unit.size() && text.endsWith(unit, Qt::CaseInsensitive)) {
        const QStringView before = text.first(text.size() - unit.size());
        if (!before.back().isLetter())
            text = before.trimmed();
    }
    if (!isOneNumber(text, Decimals::point) || decimalsAfterPoint(text) > kQuantityDecimals)
        return std::nullopt;
    return parseQuantity(text);
}

std::optional<qint64> parseTypedFXRate(QStringView text, const Currency& home)
{
    text = text.trimmed();
    // The home currency's code after the rate («83.5 INR»), apart from any letters before it.
    const QStringView code = home.code;
    if (!code.isEmpty() && text.endsWith(code, Qt::CaseInsensitive)) {
        const QStringView before = text.first(text.size() - code.size());
        if (before.isEmpty() || !before.back().isLetter())
            text = before.trimmed();
    }
    if (!isOneNumber(text, Decimals::point) || decimalsAfterPoint(text) > kRateDecimals)
        return std::nullopt;
    return parseFXRate(text);
}

} // namespace MoneyFormat
