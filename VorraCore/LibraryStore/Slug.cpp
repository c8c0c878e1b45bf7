#include "LibraryStore.h"

#include "Support/Graphemes.h"
#include "Support/UnicodeAlphabetic.h"
#include "Support/UnseenText.h"

#include <QStringList>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kSlugCharacters = 40;
// A Linux file name holds 255 bytes; a slug leaves room for the day, a counter and the extension.
constexpr qsizetype kSlugBytes = 120;

// The code point a user-perceived character is drawn on: its first, past the signs that stand
// before it. Of what a name keeps, only Unicode's prepended concatenation marks do (the Arabic number
// sign «؀», the end of an ayah «۝»), format characters drawn over the digits after them, which make
// one character with them: «؀1» is the digit 1 under its sign.
char32_t baseOf(QStringView character)
{
    qsizetype at = 0;
    while (at < character.size()) {
        const char32_t c = Graphemes::firstCodePoint(character.sliced(at));
        if (QChar::category(c) != QChar::Other_Format)
            return c;
        at += QChar::requiresSurrogates(c) ? 2 : 1;
    }
    return Graphemes::firstCodePoint(character);
}

// Letters and digits of every script stay, with the signs drawn with them; anything else (space,
// punctuation, symbol, emoji) is a separator. A user-perceived character is judged by the code
// point it is drawn on.
bool staysInSlug(QStringView character)
{
    const char32_t base = baseOf(character);
    return UnicodeAlphabetic::isAlphabetic(base) || QChar::isNumber(base);
}

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

} // namespace

QString LibraryStore::slug(const QString& text)
{
    // Line breaks and tabs part words as spaces do; the other characters no one sees go first, as a
    // joiner of no width would otherwise ride along in the character it follows.
    const QString lower = UnseenText::asOneLine(text, UnseenText::Kind::code).toLower();
    // The user-perceived characters of the slug: kept characters, and one "-" for each run of
    // others, none at the start.
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lower);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView character = QStringView(lower).mid(start, end - start);
        start = end;
        if (character.isEmpty())
            continue;
        if (staysInSlug(character))
            characters.append(character.toString());
        else if (!characters.isEmpty() && characters.constLast() != u"-"_s)
            characters.append(u"-"_s);
    }
    if (!characters.isEmpty() && characters.constLast() == u"-"_s)
        characters.removeLast();
    if (characters.isEmpty())
        return u"receipt"_s;

    if (characters.size() > kSlugCharacters)
        characters.resize(kSlugCharacters);
    qsizetype bytes = 0;
    for (const QString& character : std::as_const(characters))
        bytes += utf8Size(character);
    while (bytes > kSlugBytes && characters.size() > 1) {
        bytes -= utf8Size(characters.constLast());
        characters.removeLast();
    }
    QString result = characters.join(QString());
    if (bytes > kSlugBytes) {
        // One character longer than the whole allowance (a letter under many marks): cut it
        // between code points.
        while (utf8Size(result) > kSlugBytes)
            result.chop(result.size() >= 2 && result.back().isLowSurrogate() ? 2 : 1);
    }
    return result;
}
