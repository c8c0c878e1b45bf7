#pragma once

#include <QStringView>

// Counting and cutting texts by user-perceived characters: a letter with its accents, an emoji
// with its modifiers, or a CR LF pair counts once and is never cut apart.
namespace Graphemes {

// The number of user-perceived characters.
qsizetype count(QStringView text);
// The first `count` user-perceived characters (the whole text when it has fewer).
QStringView first(QStringView text, qsizetype count);

} // namespace Graphemes
