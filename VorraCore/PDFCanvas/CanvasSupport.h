#pragma once

// Helpers shared by the canvas's drawing files; not part of its interface.

#include <QColor>
#include <QString>
#include <cairo.h>
#include <cmath>
#include <pango/pangocairo.h>

namespace CanvasSupport {

// Cairo stops drawing for good after an invalid matrix or dash, so every number from a caller is
// checked before it reaches the context: finite, and within ten million points of the origin.
inline bool usable(double a)
{
    return std::isfinite(a) && std::abs(a) <= 1e7;
}
template <typename... Rest>
bool usable(double a, Rest... rest)
{
    return usable(a) && usable(rest...);
}

inline void setSourceColor(cairo_t* cr, const QColor& color)
{
    cairo_set_source_rgba(cr, color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

// The text context of a canvas: points as Pango units at 72 dots per inch, no hinting and
// unrounded glyph positions, so that a text measures the same on PDF and bitmap canvases at any scale.
PangoContext* createTextContext();

// The Pango description of a font: its family, then the fallback families for characters it
// lacks (the rupee sign, Indian scripts), in a fixed order.
PangoFontDescription* fontDescription(const QString& family, int weight, double size);

} // namespace CanvasSupport
