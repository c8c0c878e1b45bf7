#pragma once

#include <QString>
#include <QStringView>
#include <limits>

// Small text and number helpers the statement readers share.
namespace StatementText {

// The text without spaces and tabs at either end; line breaks stay.
QStringView trimSpacesAndTabs(QStringView text);
// The number of user-perceived characters.
qsizetype characterCount(QStringView text);
// The first `count` user-perceived characters (the whole text when it has fewer).
QStringView firstCharacters(QStringView text, qsizetype count);
// The first user-perceived character.
QStringView firstCharacter(QStringView text);

// |value|, with the most negative value held at the largest positive one.
inline qint64 magnitude(qint64 value)
{
    if (value == std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::max();
    return value < 0 ? -value : value;
}

} // namespace StatementText
