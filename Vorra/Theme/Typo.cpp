#include "Typo.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Theme {

QString family(Design design)
{
    switch (design) {
    case Design::sans:
        return u"Noto Sans"_s;
    case Design::serif:
        return u"Noto Serif"_s;
    case Design::mono:
        return u"Noto Mono"_s;
    }
    return {};
}

QFont font(qreal pixels, QFont::Weight weight, Design design)
{
    QFont f(family(design));
    f.setStyleHint(design == Design::serif ? QFont::Serif
            : design == Design::mono       ? QFont::Monospace
                                           : QFont::SansSerif);
    f.setWeight(weight);
    // The family also has condensed faces: ask for the normal width.
    f.setStretch(QFont::Unstretched);
    // Qt lays text out at whole pixel sizes (a fraction asked through points is rounded all the
    // same): a half goes to the even neighbour, so 11.5 is 12, 10.5 is 10 and 12.5 is 12.
    f.setPixelSize(std::max(1, int(std::nearbyint(pixels))));
    return f;
}

QFont fitting(const QFont& font, const QString& text, int width)
{
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    QFont fitted = font;
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const int smallest = std::min(size, smallestFigure);
    fitted.setPixelSize(size);
    // Down in proportion to what is missing, then a size at a time where rounding leaves it wide.
    for (int advance = QFontMetrics(fitted).horizontalAdvance(text); advance > width && size > smallest;
         advance = QFontMetrics(fitted).horizontalAdvance(text)) {
        size = std::max(smallest, std::min(size - 1, int(std::floor(qreal(size) * std::max(width, 1) / advance))));
        fitted.setPixelSize(size);
    }
    return fitted;
}

QString fittedText(const QFont& fitted, const QString& text, int width)
{
    const QFontMetrics metrics(fitted);
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

namespace Typo {

const QFont& display()
{
    static const QFont f = font(30, QFont::DemiBold, Design::serif);
    return f;
}
const QFont& title()
{
    static const QFont f = font(22, QFont::DemiBold, Design::serif);
    return f;
}
const QFont& heading()
{
    static const QFont f = font(15, QFont::DemiBold, Design::serif);
    return f;
}
const QFont& body()
{
    static const QFont f = font(13, QFont::Normal);
    return f;
}
const QFont& bodyStrong()
{
    static const QFont f = font(13, QFont::DemiBold);
    return f;
}
const QFont& small()
{
    static const QFont f = font(11.5, QFont::Normal);
    return f;
}
const QFont& smallStrong()
{
    static const QFont f = font(11.5, QFont::DemiBold);
    return f;
}
const QFont& kicker()
{
    static const QFont f = [] {
        QFont k = font(10, QFont::DemiBold);
        k.setStretch(QFont::SemiExpanded);
        return k;
    }();
    return f;
}
const QFont& amount()
{
    static const QFont f = font(13, QFont::Medium);
    return f;
}
const QFont& amountStrong()
{
    static const QFont f = font(13, QFont::DemiBold);
    return f;
}

} // namespace Typo

} // namespace Theme
