/*
 * Turns colour names, hex text and a widget's palette into QColor values. A lookup by name settles
 * the appearance first, from the widget if one is given, then reads one palette row and keeps its
 * light or dark half. No state changes between calls.
 */
#include "Theme.h"

#include "PDFCanvas/CanvasColor.h"

#include <QWidget>

#include <array>
#include <optional>

namespace Theme {

namespace {

struct Entry {
    quint32 light;
    quint32 dark;
    qreal lightAlpha;
    qreal darkAlpha;
};

// In the order of ColorName.
constexpr std::array<Entry, colorCount> kPalette { {
    { 0xF4EFE5, 0x15130F, 1, 1 }, // paper
    { 0xFCFAF5, 0x1F1C17, 1, 1 }, // panel
    { 0xECE5D8, 0x100E0B, 1, 1 }, // panelSunk
    { 0xFFFDF8, 0x27231C, 1, 1 }, // slip
    { 0x2A241B, 0x000000, 0.10, 0.45 }, // slipEdge
    { 0x1F1B15, 0xF2EBDF, 1, 1 }, // ink
    { 0x1F1B15, 0xF2EBDF, 0.64, 0.66 }, // ink2
    { 0x1F1B15, 0xF2EBDF, 0.44, 0.44 }, // ink3
    { 0x1F1B15, 0xF2EBDF, 0.10, 0.10 }, // rule
    { 0x1F1B15, 0xF2EBDF, 0.20, 0.20 }, // ruleStrong
    { 0x1F1B15, 0xF2EBDF, 0.045, 0.06 }, // wash
    { 0x245E82, 0x7DB2D6, 1, 1 }, // tin
    { 0x1E4A66, 0x182F40, 1, 1 }, // tinBody
    { 0x14334A, 0x0E1E2A, 1, 1 }, // tinDeep
    { 0xF3E7C9, 0xD8C9A6, 0.22, 0.16 }, // tinRim
    { 0xF6EDD6, 0xEDE2C8, 1, 1 }, // onTin
    { 0xF6EDD6, 0xEDE2C8, 0.66, 0.60 }, // onTin2
    { 0x245E82, 0x7DB2D6, 0.10, 0.16 }, // tinTint
    { 0xC2861A, 0xE8B04A, 1, 1 }, // coin
    { 0xC2861A, 0xE8B04A, 0.14, 0.18 }, // coinTint
    { 0xA6402C, 0xE47E64, 1, 1 }, // brick
    { 0xA6402C, 0xE47E64, 0.11, 0.16 }, // brickTint
} };

constexpr quint32 kNeutral = 0x7D7466;

QColor rgb(quint32 value, qreal alpha)
{
    // Each channel is masked to one byte, so bits above the lower 24 have no effect: 0x245E82
    // gives red 36, green 94 and blue 130.
    QColor c((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

QColor dynamic(quint32 light, quint32 dark, qreal lightAlpha, qreal darkAlpha, Appearance appearance)
{
    return appearance == Appearance::dark ? rgb(dark, darkAlpha) : rgb(light, lightAlpha);
}

QColor color(ColorName name, Appearance appearance)
{
    // The name is the array index, so a colour added to ColorName needs its row at the same
    // position in kPalette.
    const Entry& e = kPalette[size_t(name)];
    return dynamic(e.light, e.dark, e.lightAlpha, e.darkAlpha, appearance);
}

QColor color(ColorName name, const QWidget* widget)
{
    return color(name, appearance(widget));
}

QColor fromHex(QStringView text)
{
    return rgb(CanvasColor::hexNumber(text).value_or(kNeutral) & 0xFFFFFF, 1);
}

Appearance appearance(const QWidget* widget)
{
    if (!widget)
        return Appearance::light;
    // Lightness is the mean of the largest and smallest channel: a window of 0x15130F gives (21 +
    // 15) / 2 = 18 and is dark, one of 0xF4EFE5 gives 236 and is light.
    return widget->palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

} // namespace Theme
