#pragma once

#include <QFont>
#include <QString>

// The type of the application: one family (Noto Sans, whose figures are all of one width, so
// columns of amounts line up) with its serif and monospaced companions, installed with the
// project's packages. Sizes are logical pixels.
namespace Theme {

enum class Design { sans, serif, mono };

QString family(Design design);
// A font of the family at a size in logical pixels and a weight. Sizes are whole pixels: a half
// rounds to the even neighbour (11.5 → 12, 10.5 → 10, 12.5 → 12).
QFont font(qreal pixels, QFont::Weight weight, Design design = Design::sans);
// The smallest size a figure is drawn in, in logical pixels: that of the smallest type (the
// kicker's), below which digits are no longer read at a glance. A box is made wide enough for the
// figures it takes at this size.
inline constexpr int smallestFigure = 10;
// The font at the largest whole pixel size, its own at most and smallestFigure at least (its own,
// where that is smaller), at which the text fits the width: a figure is drawn whole in smaller type
// rather than cut, down to a size that still reads.
QFont fitting(const QFont& font, const QString& text, int width);
// The text as a figure in the font fitting gave is drawn in the width: whole where it fits, else
// (a width too narrow for it even at the smallest size) its start and an ellipsis, so that what is
// missing shows.
QString fittedText(const QFont& fitted, const QString& text, int width);

namespace Typo {
const QFont& display(); // 30, semibold, serif
const QFont& title(); // 22, semibold, serif
const QFont& heading(); // 15, semibold, serif
const QFont& body(); // 13
const QFont& bodyStrong(); // 13, semibold
const QFont& small(); // 11.5 (12)
const QFont& smallStrong(); // 11.5 (12), semibold
const QFont& kicker(); // 10, semibold, wider
const QFont& amount(); // 13, medium, figures of one width
const QFont& amountStrong(); // 13, semibold, figures of one width
} // namespace Typo

} // namespace Theme
