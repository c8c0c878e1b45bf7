#include "LibraryStore.h"

#include "Support/UnicodeAlphabetic.h"
#include "Support/UnseenText.h"

#include <QStringList>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kSlugCharacters = 40;
// A Linux file name holds 255 bytes; a slug leaves room for the day, a counter and the extension.
constexpr qsizetype kSlugBytes = 120;

char32_t firstCodePoint(QStringView text)
{
    if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(text.at(0), text.at(1));
    return text.at(0).unicode();
}

// Letters and digits of every script stay; anything else (space, punctuation, symbol, emoji) is a
// separator. A user-perceived character is judged by its first code point.
bool staysInSlug(QStringView character)
{
    const char32_t first = firstCodePoint(character);
    return UnicodeAlphabetic::isAlphabetic(first) || QChar::isNumber(first);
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
