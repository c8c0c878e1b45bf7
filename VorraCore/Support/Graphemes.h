#pragma once

#include <QStringView>

// Counting and cutting texts by user-perceived characters: a letter with its accents, an emoji
// with its modifiers, or a CR LF pair counts once and is never cut apart.
namespace Graphemes {

// The number of user-perceived characters.
qsizetype count(QStringView text);
// The first `count` user-perceived characters (the whole text when it has fewer).
QStringView first(QStringView text, qsizetype count);

// The first code point of a user-perceived character; 0 for an empty text.
inline char32_t firstCodePoint(QStringView character)
{
    if (character.size() >= 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character.isEmpty() ? 0 : character[0].unicode();
}

} // namespace Graphemes
