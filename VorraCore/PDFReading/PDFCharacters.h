#pragma once

#include "Support/HexDigit.h"

#include <QByteArray>
#include <QByteArrayView>

#include <limits>
#include <optional>

// The three classes of character a PDF file's syntax knows: white space, the delimiters that end a
// word and start a value of their own, and the regular characters that make up words and numbers.
namespace PDFCharacters {

constexpr bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}

constexpr bool isDelimiter(char c)
{
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
        return true;
    default:
        return false;
    }
}

constexpr bool isRegular(char c)
{
    return !isWhite(c) && !isDelimiter(c);
}

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether `word` stands in `text` at `at` as a word of its own: no regular character just before it
// or just after it.
inline bool wordAt(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    const qsizetype after = at + word.size();
    return at >= 0 && at < text.size() && text.sliced(at).startsWith(word) && (at == 0 || !isRegular(text[at - 1]))
        && (after >= text.size() || !isRegular(text[after]));
}

// A name as the PDF library reads it, its «#xx» escapes undone (the slash before it left out).
inline QByteArray decodedName(QByteArrayView written)
{
    if (!written.contains('#'))
        return written.toByteArray();
    QByteArray name;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] == '#' && i + 2 < written.size() && hexDigitValue(written[i + 1]) >= 0
            && hexDigitValue(written[i + 2]) >= 0) {
            name += char(hexDigitValue(written[i + 1]) << 4 | hexDigitValue(written[i + 2]));
            i += 2;
        } else {
            name += written[i];
        }
    }
    return name;
}

// The value of a whole number written in digits alone, of twelve at most; absent for anything else.
inline std::optional<qint64> wholeNumber(QByteArrayView word)
{
    if (word.isEmpty() || word.size() > 12)
        return std::nullopt;
    qint64 number = 0;
    for (const char c : word) {
        if (!isDigit(c))
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

// A number as the PDF library takes it where it asks for a whole one: its whole part, toward zero
// and within the range of 64 bits; 0 for a word that is no number.
inline qint64 integerOf(QByteArrayView word)
{
    qsizetype at = 0;
    const bool negative = !word.isEmpty() && word[0] == '-';
    if (!word.isEmpty() && (word[0] == '-' || word[0] == '+'))
        ++at;
    qint64 number = 0;
    bool digits = false;
    for (; at < word.size() && isDigit(word[at]); ++at) {
        digits = true;
        number = number > (std::numeric_limits<qint64>::max() - 9) / 10 ? std::numeric_limits<qint64>::max()
                                                                        : number * 10 + (word[at] - '0');
    }
    if (at < word.size() && word[at] == '.') {
        for (++at; at < word.size() && isDigit(word[at]); ++at)
            digits = true;
    }
    if (!digits || at != word.size())
        return 0;
    return negative ? -number : number;
}

} // namespace PDFCharacters
