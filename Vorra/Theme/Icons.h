#pragma once

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QStringView>

class QIcon;
class QPainter;

// The symbol images of the application, by the names the screens and the library file use
// ("trash", "doc.text.fill", "building.columns"). Each is a bundled SVG drawn in one colour at paint
// time. A name the table does not know draws nothing, as a symbol missing from the platform would.
namespace Icons {

bool has(QStringView name);
// Every symbol name the table knows.
QStringList names();
// The resource path of a symbol's SVG; empty for an unknown name.
QString resourcePath(QStringView name);
// The symbol in a square of `size` logical pixels in one colour, cached; null for an unknown name.
QPixmap pixmap(QStringView name, qreal size, const QColor& color, qreal devicePixelRatio);
// Draws the symbol centred in the largest square inside `square`; nothing for an unknown name.
void paint(QPainter& painter, QStringView name, const QRectF& square, const QColor& color);
// The symbol for Qt's buttons and menus, in one colour, drawn at the size asked for when first shown.
QIcon icon(QStringView name, const QColor& color);
// The side of the square a symbol takes beside text of a given pixel size.
qreal sizeFor(qreal fontPixels);

} // namespace Icons
