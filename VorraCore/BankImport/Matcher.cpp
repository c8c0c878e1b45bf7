#include "Matcher.h"

#include "LibraryStore/UnicodeAlphabetic.h"
#include "Money/UnicodeNumeric.h"

#include <QHashFunctions>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isASCIIWordCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

char32_t firstCodePoint(QStringView character)
{
    if (character.size() >= 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character[0].unicode();
}

void keep(QSet<QString>& kept, QStringView run, qsizetype characters)
{
    if (characters < 3)
        return;
    QString word = run.toString();
    if (!Matcher::stopWords().contains(word))
        kept.insert(std::move(word));
}

} // namespace

size_t qHash(const MatchSuggestion::Target& target, size_t seed) noexcept
{
    return qHashMulti(seed, int(target.kind), target.id);
}

size_t qHash(const MatchSuggestion& suggestion, size_t seed) noexcept
{
    return qHashMulti(seed, suggestion.target, suggestion.score, suggestion.reason);
}

namespace Matcher {

const QStringList& stopWords()
{
    static const QStringList words { u"upi"_s, u"neft"_s, u"imps"_s, u"rtgs"_s, u"the"_s, u"pvt"_s, u"ltd"_s,
        u"payment"_s, u"pos"_s, u"ach"_s, u"txn"_s, u"ref"_s, u"and"_s, u"india"_s };
    return words;
}

QSet<QString> words(QStringView text)
{
    const QString lower = text.toString().toLower();
    QSet<QString> kept;
    const bool ascii = std::all_of(lower.begin(), lower.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        qsizetype start = 0;
        for (qsizetype at = 0; at <= lower.size(); ++at) {
            if (at < lower.size() && isASCIIWordCharacter(lower[at]))
                continue;
            keep(kept, QStringView(lower).sliced(start, at - start), at - start);
            start = at + 1;
        }
        return kept;
    }

    // Letters and numbers of every script, judged per user-perceived character by its first code point.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lower);
    qsizetype runStart = 0;
    qsizetype runCharacters = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        const char32_t first = firstCodePoint(QStringView(lower).sliced(start, end - start));
        if (UnicodeAlphabetic::isAlphabetic(first) || UnicodeNumeric::hasNumericValue(first)) {
            if (runCharacters == 0)
                runStart = start;
            ++runCharacters;
        } else {
            keep(kept, QStringView(lower).sliced(runStart, start - runStart), runCharacters);
            runCharacters = 0;
        }
        start = end;
    }
    if (runCharacters > 0)
        keep(kept, QStringView(lower).sliced(runStart, start - runStart), runCharacters);
    return kept;
}

QList<MatchSuggestion> suggestions(const BankTransaction& line, const Library& library, qint64 dayWindow)
{
    return Index(library).suggestions(line, dayWindow);
}

} // namespace Matcher
