#include "BankTransaction.h"
#include "Support/Graphemes.h"

#include "Money/UnicodeNumeric.h"
#include "Support/ComposedText.h"
#include "Support/UnicodeAlphabetic.h"
#include "Support/XMLEntities.h"

#include <QTextBoundaryFinder>

namespace {

constexpr qsizetype kFingerprintCharacters = 40;

// The first letters and numbers of the lower-cased text, judged per user-perceived character by
// its first code point.
QString lettersAndNumbers(const QString& text, qsizetype limit)
{
    // Text in ASCII, as most statements are, is one character per grapheme (CR LF, the one pair,
    // is neither a letter nor a number): no boundary search needed.
    if (QtPrivate::isAscii(text)) {
        QString kept;
        for (qsizetype i = 0; i < text.size() && kept.size() < limit; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c >= u'A' && c <= u'Z')
                kept += QChar(c - u'A' + u'a');
            else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
                kept += QChar(c);
        }
        return kept;
    }
    const QString lower = text.toLower();
    QString kept;
    qsizetype count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lower);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1 && count < limit; end = finder.toNextBoundary()) {
        const QStringView character = QStringView(lower).mid(start, end - start);
        start = end;
        if (character.isEmpty())
            continue;
        const char32_t first = Graphemes::firstCodePoint(character);
        if (UnicodeAlphabetic::isAlphabetic(first) || UnicodeNumeric::hasNumericValue(first)) {
            kept += character;
            ++count;
        }
    }
    return kept;
}

// A narration as the statement means it, so a line read before its file's character references were
// decoded («REFUND &amp; CASHBACK», «TPAY &amp;lt;DEFTPYMT&amp;gt;») is the line read now («REFUND &
// CASHBACK», «TPAY &lt;DEFTPYMT&gt;»): references are decoded until none is left, as a bank that
// escapes its text twice gives one more level than a reading decodes. And a narration that
// says one text twice on either side of " · " (as a name and its memo were kept when they were the
// same) is the narration that says it once.
QString meantNarration(const QString& text)
{
    QString decoded = text.contains(u'&') ? XMLEntities::fullyDecoded(text) : text;
    static constexpr QStringView separator = u" \u00B7 ";
    const qsizetype half = (decoded.size() - separator.size()) / 2;
    if (half > 0 && decoded.size() == 2 * half + separator.size()) {
        const QStringView whole(decoded);
        if (whole.sliced(half, separator.size()) == separator && whole.first(half) == whole.last(half))
            decoded.truncate(half);
    }
    return decoded;
}

} // namespace

BankTransaction::BankTransaction(ForReading)
    : id()
{
}

// Composed, so that canonically equivalent narrations and references give one fingerprint: a line
// written «Café» with a precomposed é is the line a later statement writes with e and a combining
// accent.
QString BankTransaction::fingerprint() const
{
    return ComposedText::of(date.iso() + u'|' + QString::number(amount) + u'|'
        + lettersAndNumbers(meantNarration(text), kFingerprintCharacters) + u'|'
        + (reference.contains(u'&') ? XMLEntities::fullyDecoded(reference) : reference));
}
