/*
 * Cleans, checks, takes apart and builds GSTINs. Readers of typed text first pass it through the
 * same cleaning, so separators and letter case never change a result. Validation then goes from
 * length to shape, state code and check character, and reports the first failure; building shares
 * its check character calculation.
 */
#include "GSTIN.h"

#include "IndianState.h"

#include "Support/UnseenText.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace GSTIN {

namespace {

// A character's index here is its value in the checksum: «A» is 10, «Z» is 35.
constexpr QStringView kAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

qsizetype characterCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

bool isKnownState(QStringView code)
{
    for (const IndianState& state : IndianState::all()) {
        if (state.code == code)
            return true;
    }
    return false;
}

} // namespace

QString clean(QStringView text)
{
    const QString upper = text.toString().toUpper();
    QString result;
    result.reserve(upper.size());
    for (qsizetype i = 0; i < upper.size(); ++i) {
        // Joins a surrogate pair into one code point, so that a letter beyond U+FFFF is judged and
        // kept whole.
        const char32_t codePoint = QChar::isHighSurrogate(upper[i].unicode()) && i + 1 < upper.size()
                && QChar::isLowSurrogate(upper[i + 1].unicode())
            ? QChar::surrogateToUcs4(upper[i], upper[i + 1])
            : upper[i].unicode();
        const qsizetype width = codePoint > 0xFFFF ? 2 : 1;
        // Being a letter isn't enough: Unicode counts the unseen Hangul fillers as letters.
        // Visible letters of other scripts stay and fail the shape later.
        if (QChar::isLetterOrNumber(codePoint) && !UnseenText::isUnseen(codePoint))
            result += upper.mid(i, width);
        i += width - 1;
    }
    return result;
}

std::optional<Problem> validate(QStringView text)
{
    static const QRegularExpression shape(u"^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][1-9A-Z]Z[0-9A-Z]$"_s);
    const QString cleaned = clean(text);
    // Counts characters as a person sees them, not UTF-16 units. The shape then guarantees fifteen
    // ASCII characters, which the slices below rely on.
    if (characterCount(cleaned) != 15)
        return Problem::length;
    if (!shape.match(cleaned).hasMatch())
        return Problem::format;
    if (!isKnownState(QStringView(cleaned).first(2)))
        return Problem::stateCode;
    const auto check = checkCharacter(QStringView(cleaned).first(14));
    if (!check || *check != cleaned[14])
        return Problem::checksum;
    return std::nullopt;
}

bool isValid(QStringView text)
{
    return !validate(text).has_value();
}

std::optional<QString> of(QStringView text)
{
    if (!isValid(text))
        return std::nullopt;
    return clean(text);
}

QString problemText(Problem problem)
{
    switch (problem) {
    case Problem::length:
        return u"A GSTIN has 15 characters."_s;
    case Problem::format:
        return u"That doesn\u2019t look like a GSTIN (2 digits, PAN, entity number, Z, check)."_s;
    case Problem::stateCode:
        return u"The first two digits aren\u2019t a GST state code."_s;
    case Problem::checksum:
        return u"The last character doesn\u2019t match. Check for a typo."_s;
    }
    return {};
}

std::optional<QChar> checkCharacter(QStringView first14)
{
    if (first14.size() != 14)
        return std::nullopt;
    int sum = 0;
    for (qsizetype i = 0; i < 14; ++i) {
        const qsizetype value = kAlphabet.indexOf(first14[i]);
        if (value < 0)
            return std::nullopt;
        const int product = int(value) * (i % 2 == 0 ? 1 : 2); // odd positions (from 1) weigh 1
        // Adds the two base-36 digits of the product: «Z» in the fourteenth place gives 70, so 1 +
        // 34 = 35.
        sum += product / 36 + product % 36;
    }
    // «27AAPFU0939F1Z» sums to 221, remainder 5, so index 31, «V». The outer remainder turns 36
    // into 0 when the sum divides evenly.
    return kAlphabet[(36 - sum % 36) % 36];
}

std::optional<QString> stateCode(QStringView text)
{
    const QString cleaned = clean(text);
    if (cleaned.size() < 2)
        return std::nullopt;
    const QString code = cleaned.first(2);
    if (!isKnownState(code))
        return std::nullopt;
    return code;
}

std::optional<QString> pan(QStringView text)
{
    const QString cleaned = clean(text);
    if (cleaned.size() != 15)
        return std::nullopt;
    // Checks nothing but the length: «27AAPFU0939F1ZV» gives «AAPFU0939F».
    return cleaned.mid(2, 10);
}

QString make(QStringView state, QStringView panText, QChar entity)
{
    // The parts are joined uncleaned, so they must be upper-case and make 14 characters with the
    // «Z» for a check character to be computed.
    const QString body = state.toString() + panText.toString() + entity + u'Z';
    return body + checkCharacter(body).value_or(u'0');
}

} // namespace GSTIN
