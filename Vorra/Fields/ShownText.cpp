/*
 * Chooses the font and the wording that fit a text on a line of given width. The two work as a
 * pair: text measures with the font it is handed, so a figure needs the result of font first.
 */
#include "ShownText.h"

#include "Theme/Typo.h"

#include <QFontMetrics>

#include <algorithm>

namespace ShownText {

QFont font(const QFont& font, const QString& text, int width, Kind kind)
{
    if (kind != Kind::figure || text.isEmpty())
        return font;
    // A very narrow box can give a width below zero, as its margins are taken off; the fitting
    // gets at least 1.
    return Theme::fitting(font, text, std::max(1, width));
}

QString text(const QFont& font, const QString& text, int width, Kind kind)
{
    if (text.isEmpty())
        return text;
    if (kind == Kind::figure)
        return Theme::fittedText(font, text, std::max(0, width));
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, width));
}

} // namespace ShownText
