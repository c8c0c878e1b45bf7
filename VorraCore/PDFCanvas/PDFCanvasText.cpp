#include "CanvasSupport.h"
#include "PDFCanvas.h"

#include <algorithm>
#include <memory>
#include <numbers>

using namespace CanvasSupport;

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Pango measures in whole 1/1024 points held in an int: widths beyond this draw unwrapped.
constexpr double kMaxWidth = 1'000'000;

PangoAlignment pangoAlignment(PDFCanvas::Align align)
{
    switch (align) {
    case PDFCanvas::Align::left:
        return PANGO_ALIGN_LEFT;
    case PDFCanvas::Align::right:
        return PANGO_ALIGN_RIGHT;
    case PDFCanvas::Align::center:
        return PANGO_ALIGN_CENTER;
    }
    return PANGO_ALIGN_LEFT;
}

int pangoUnits(double points)
{
    return int(std::lround(std::clamp(points, -kMaxWidth, kMaxWidth) * PANGO_SCALE));
}

// The laid-out text of a style: its font, alignment, line spacing and tracking. The colour is set on
// the context when drawing.
Layout styledLayout(PangoContext* context, const QString& s, const PDFCanvas::Style& style)
{
    Layout layout(pango_layout_new(context));
    const QByteArray utf8 = s.toUtf8();
    pango_layout_set_text(layout.get(), utf8.constData(), int(utf8.size()));
    PangoFontDescription* description = fontDescription(style.font.family, style.font.weight, style.font.size);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    pango_layout_set_alignment(layout.get(), pangoAlignment(style.align));
    if (usable(style.lineSpacing))
        pango_layout_set_spacing(layout.get(), pangoUnits(style.lineSpacing));
    if (style.tracking != 0 && usable(style.tracking)) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(pangoUnits(style.tracking)));
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
    }
    return layout;
}

// A paragraph box `width` points wide: wraps between words, inside a word wider than the box, and
// at every line break.
Layout boxLayout(PangoContext* context, const QString& s, const PDFCanvas::Style& style, double width)
{
    Layout layout = styledLayout(context, s, style);
    const double boxWidth = std::isnan(width) ? 0.0 : std::max(width, 0.0);
    if (boxWidth < kMaxWidth) {
        pango_layout_set_width(layout.get(), pangoUnits(boxWidth));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    return layout;
}

// The text as one line: no wrapping, line breaks shown as they are.
Layout lineLayout(PangoContext* context, const QString& s, const PDFCanvas::Style& style)
{
    Layout layout = styledLayout(context, s, style);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    return layout;
}

PangoRectangle logicalExtents(PangoLayout* layout)
{
    PangoRectangle logical {};
    pango_layout_get_extents(layout, nullptr, &logical);
    return logical;
}

double roundedUp(int pangoLength)
{
    return std::ceil(double(pangoLength) / PANGO_SCALE);
}

} // namespace

namespace CanvasSupport {

PangoContext* createTextContext()
{
    // The context keeps the identity matrix whatever the canvas's scale: with hinting off, cairo draws
    // the outlines at any scale, and the layout stays the same on every kind of canvas.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(context, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return context;
}

} // namespace CanvasSupport

double PDFCanvas::measure(const QString& s, const Style& style, double width) const
{
    if (s.isEmpty())
        return 0;
    const Layout layout = boxLayout(m_pango, s, style, width);
    return roundedUp(logicalExtents(layout.get()).height);
}

double PDFCanvas::text(const QString& s, const Style& style, double x, double y, double width)
{
    if (s.isEmpty())
        return 0;
    const Layout layout = boxLayout(m_pango, s, style, width);
    const double height = roundedUp(logicalExtents(layout.get()).height);
    if (!usable(x, y))
        return height;
    cairo_save(m_cr);
    setSourceColor(m_cr, style.color);
    cairo_move_to(m_cr, x, y);
    pango_cairo_show_layout(m_cr, layout.get());
    cairo_restore(m_cr);
    return height;
}

double PDFCanvas::width(const QString& s, const Style& style) const
{
    if (s.isEmpty())
        return 0;
    const Layout layout = lineLayout(m_pango, s, style);
    return roundedUp(logicalExtents(layout.get()).width);
}

void PDFCanvas::rotated(const QString& s, const Style& style, QPointF center, double degrees)
{
    if (s.isEmpty() || !usable(center.x(), center.y(), degrees))
        return;
    const Layout layout = lineLayout(m_pango, s, style);
    const PangoRectangle box = logicalExtents(layout.get());
    const double angle = degrees * std::numbers::pi / 180;
    cairo_save(m_cr);
    cairo_translate(m_cr, center.x(), center.y());
    // y grows downwards here, so a counter-clockwise turn on the page is a negative angle.
    cairo_rotate(m_cr, -angle);
    setSourceColor(m_cr, style.color);
    cairo_move_to(m_cr, -double(box.width) / PANGO_SCALE / 2 - double(box.x) / PANGO_SCALE,
        -double(box.height) / PANGO_SCALE / 2 - double(box.y) / PANGO_SCALE);
    pango_cairo_show_layout(m_cr, layout.get());
    cairo_restore(m_cr);
}
