#pragma once

#include <QColor>
#include <QPalette>
#include <QSize>
#include <QStringView>

class QWidget;

// The one palette of the application's look: twenty-two named colours, each with a light and a
// dark value, and the layout constants every screen shares. A colour is a pure function of its
// name and the appearance; a widget takes the appearance of the window it is drawn in.
namespace Theme {

enum class Appearance { light, dark };

enum ColorName {
    paper, // background of the window, screens and sheets
    panel, // cards, fields and list rows; fill of secondary and danger buttons
    panelSunk, // recessed cards and backdrops
    slip, // receipt slips
    slipEdge, // outline of receipt slips and thumbnails
    ink, // main text
    ink2, // secondary text
    ink3, // faint text and placeholder symbols
    rule, // hairlines and card outlines
    ruleStrong, // outlines of fields and secondary buttons; dotted leaders
    wash, // faint fills (tags, segmented pickers, pressed buttons)
    tin, // the cool accent
    tinBody, // the rail; primary buttons
    tinDeep, // darker parts of the rail; the toast; pressed primary buttons
    tinRim, // light rim line on tin surfaces
    onTin, // text and symbols on tin surfaces
    onTin2, // secondary text on tin surfaces
    tinTint, // tinted background in the tin hue
    coin, // the warm accent
    coinTint, // tinted background in the coin hue
    brick, // danger and errors
    brickTint, // tinted background in the brick hue
};
inline constexpr int colorCount = brickTint + 1;

QColor color(ColorName name, Appearance appearance);
// The colour as the window of the widget shows it (see appearance(const QWidget*)).
QColor color(ColorName name, const QWidget* widget);
// The colour of 0xRRGGBB light or dark values with their opacities, for one appearance.
QColor dynamic(quint32 light, quint32 dark, qreal lightAlpha, qreal darkAlpha, Appearance appearance);
// A colour stored as hex text ("1E4A66", "#1e4a66"): number signs and spaces at either end are
// ignored; anything that is not a 32-bit hex number gives 7D7466. The top byte is dropped.
QColor fromHex(QStringView text);

// The appearance a widget is drawn in: dark when its window's background is dark. Windows take the
// application's palette (which follows the desktop) unless forceAppearance gave them their own.
Appearance appearance(const QWidget* widget);
// The Qt palette of an appearance, so that Qt's own controls (text boxes, menus, pop-ups) match.
QPalette qtPalette(Appearance appearance);
// Draws a window and everything in it in one appearance, whatever the desktop's (the screenshot
// mode's light and dark pictures); nullopt follows the desktop again. Dialogs opened over it follow
// when they set Qt::WA_WindowPropagation.
void forceAppearance(QWidget* window, std::optional<Appearance> appearance);

namespace Space {
inline constexpr int l = 16;
// The least room a text keeps before an amount drawn after it on the same line of a row: a word
// space and a little more.
inline constexpr int beforeAmount = 4;
} // namespace Space
namespace Radius {
inline constexpr qreal card = 12;
inline constexpr qreal control = 7;
} // namespace Radius
inline constexpr QSize minWindow { 1020, 660 };
inline constexpr int railWidth = 196;

} // namespace Theme
