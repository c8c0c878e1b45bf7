#include "LineHeight.h"

#include <QFontMetrics>
#include <QString>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace LineHeight {

int of(const QString& text, const QFont& font)
{
    const int own = QFontMetrics(font).lineSpacing();
    // Every font draws the seen ASCII characters itself, and most texts are made of nothing else.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; }))
        return own;
    // Laid out, a line is as tall as the tallest of the fonts its signs are drawn in.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    layout.endLayout();
    return std::max(own, qCeil(line.height()));
}

} // namespace LineHeight
