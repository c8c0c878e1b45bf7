#include "StatementEncoding.h"

#include "BankImport/ImportError.h"
#include "Support/Windows1252.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace BankImport {

namespace {

// The byte pairs looked at for UTF-16 without a byte-order mark: the first lines of a statement.
constexpr qsizetype kSampledPairs = 4096;

// A statement is mostly ASCII (dates, amounts, separators, line ends), and an ASCII character's
// UTF-16 form has a NUL as its high byte: UTF-16 shows itself by NULs in at least a quarter of the
// pairs on one side and almost none on the other. Valid UTF-8 text holds no NULs at all, and the
// NULs of other binary files fall on both sides alike.
std::optional<TextEncoding> utf16ByItsBytes(QByteArrayView bytes)
{
    const qsizetype pairs = std::min(bytes.size() / 2, kSampledPairs);
    qsizetype firstNul = 0;
    qsizetype secondNul = 0;
    for (qsizetype pair = 0; pair < pairs; ++pair) {
        firstNul += bytes[2 * pair] == '\0';
        secondNul += bytes[2 * pair + 1] == '\0';
    }
    if (secondNul > 0 && secondNul * 4 >= pairs && firstNul * 16 <= secondNul)
        return TextEncoding::utf16LE;
    if (firstNul > 0 && firstNul * 4 >= pairs && secondNul * 16 <= firstNul)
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
