#include "XMLEntities.h"

#include "HexDigit.h"

#include <optional>

namespace XMLEntities {

namespace {

// A reference longer than this is not one: «&#x0000000026;» is as long as any real one gets.
constexpr qsizetype kLongestReference = 16;

std::optional<char32_t> namedCharacter(QStringView name)
{
    if (name == u"amp")
        return U'&';
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    return std::nullopt;
}

std::optional<char32_t> numberedCharacter(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    char32_t value = 0;
    for (QChar c : digits) {
        const int digit = hexDigitValue(c.unicode());
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * char32_t(base) + char32_t(digit);
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    if (value == 0 || QChar::isSurrogate(value))
        return std::nullopt;
    return value;
}

// The character of the reference between "&" and ";".
std::optional<char32_t> referencedCharacter(QStringView reference)
{
    if (reference.startsWith(u"#x") || reference.startsWith(u"#X"))
        return numberedCharacter(reference.sliced(2), 16);
    if (reference.startsWith(u'#'))
        return numberedCharacter(reference.sliced(1), 10);
    return namedCharacter(reference);
}

} // namespace

QString decoded(QStringView text)
{
    qsizetype at = text.indexOf(u'&');
    if (at < 0)
        return text.toString();
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    while (at >= 0) {
        // Where the reference's ";" stands after the "&", looked for only as far as a reference goes.
        const qsizetype end = text.sliced(at + 1, std::min(kLongestReference, text.size() - at - 1)).indexOf(u';');
        if (end >= 0) {
            if (const std::optional<char32_t> c = referencedCharacter(text.sliced(at + 1, end))) {
                result.append(text.sliced(copied, at - copied));
                result.append(QStringView(QChar::fromUcs4(*c)));
                copied = at + 1 + end + 1;
                at = text.indexOf(u'&', copied);
                continue;
            }
        }
        at = text.indexOf(u'&', at + 1);
    }
    result.append(text.sliced(copied));
    return result;
}

QString fullyDecoded(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    // Characters still to be appended, the last of them first: what a reference decoded to, then
    // the rest of the text.
    QString pending;
    qsizetype next = 0;
    const auto take = [&]() -> QChar {
        if (!pending.isEmpty()) {
            const QChar c = pending.back();
            pending.chop(1);
            return c;
        }
        return text[next++];
    };
    while (!pending.isEmpty() || next < text.size()) {
        const QChar c = take();
        result.append(c);
        if (c != u';')
            continue;
        // The reference this ";" ends: the last "&" before it, no further back than a reference goes.
        const qsizetype semicolon = result.size() - 1;
        const qsizetype from = std::max<qsizetype>(0, semicolon - kLongestReference);
        const qsizetype at = QStringView(result).sliced(from, semicolon - from).lastIndexOf(u'&');
        if (at < 0)
            continue;
        const std::optional<char32_t> character
            = referencedCharacter(QStringView(result).sliced(from + at + 1, semicolon - from - at - 1));
        if (!character)
            continue;
        result.truncate(from + at);
        // Appended again like any other character, so that a ";" it gives ends a reference too.
        const auto units = QChar::fromUcs4(*character);
        const QStringView decoded(units);
        for (qsizetype i = decoded.size() - 1; i >= 0; --i)
            pending.append(decoded[i]);
    }
    return result;
}

} // namespace XMLEntities
