#include "StatementEncoding.h"

#include "BankImport/ImportError.h"
#include "Support/Windows1252.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

// The byte pairs looked at for UTF-16 without a byte-order mark: the first lines of a statement.
constexpr qsizetype kSampledPairs = 4096;
// The fewest NULs on one side of those pairs, in all and as a share, that UTF-16 text shows.
constexpr qsizetype kFewestNuls = 8;
constexpr qsizetype kPairsPerNul = 64;

// Every statement has some ASCII (the digits of dates and amounts, separators, line ends), and an
// ASCII character's UTF-16 form has a NUL as its high byte, whatever script the rest is written in:
// UTF-16 shows itself by NULs concentrated on one side of the pairs. Devanagari or other text beside
// the ASCII has no NUL on either side, so it is the side the NULs fall on that tells, not how many
// of the pairs have one. Plain text in UTF-8 or Windows-1252 holds no NULs; a few stray ones are
// not enough (at least 8, and one pair in 64), and the NULs of other binary files fall on both
// sides alike.
std::optional<TextEncoding> utf16ByItsBytes(QByteArrayView bytes)
{
    const qsizetype pairs = std::min(bytes.size() / 2, kSampledPairs);
    qsizetype firstNul = 0;
    qsizetype secondNul = 0;
    for (qsizetype pair = 0; pair < pairs; ++pair) {
        firstNul += bytes[2 * pair] == '\0';
        secondNul += bytes[2 * pair + 1] == '\0';
    }
    const auto concentrated = [pairs](qsizetype side, qsizetype other) {
        return side >= kFewestNuls && side * kPairsPerNul >= pairs && other * 16 <= side;
    };
    if (concentrated(secondNul, firstNul))
        return TextEncoding::utf16LE;
    if (concentrated(firstNul, secondNul))
        return TextEncoding::utf16BE;
    return std::nullopt;
}

// UTF-16 text with every code unit that is not part of a whole character as U+FFFD.
QString fromUTF16(QByteArrayView bytes, TextEncoding encoding)
{
    QStringDecoder decoder(encoding == TextEncoding::utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
        QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

DecodedStatement decodeStatement(const QByteArray& bytes)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE\0\0"_ba) || view.startsWith("\0\0\xFE\xFF"_ba))
        throw ImportError::encoding(u"UTF-32"_s);
    if (view.startsWith("\xFF\xFE"))
        return { fromUTF16(view.sliced(2), TextEncoding::utf16LE), TextEncoding::utf16LE };
    if (view.startsWith("\xFE\xFF"))
        return { fromUTF16(view.sliced(2), TextEncoding::utf16BE), TextEncoding::utf16BE };
    if (const std::optional<TextEncoding> utf16 = utf16ByItsBytes(view))
        return { fromUTF16(view, *utf16), *utf16 };

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return { std::move(text), TextEncoding::utf8 };
    return { fromWindows1252(bytes), TextEncoding::windows1252 };
}

} // namespace BankImport
