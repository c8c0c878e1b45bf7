#include "CanvasSupport.h"
#include "PDFCanvas.h"

#include "Support/UnseenText.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <vector>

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
// the context when drawing. Characters no one sees are left out: a control would draw as a box, and
// a mark or override of direction could turn the rest of a line round, so that a name printed
// beside an amount reads as another amount.
Layout styledLayout(PangoContext* context, const QString& s, const PDFCanvas::Style& style)
{
    Layout layout(pango_layout_new(context));
    const QByteArray utf8 = UnseenText::printable(s).toUtf8();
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

// How far the main font of a layout reaches above and below the baseline, in Pango units.
struct Reach {
    int ascent = 0;
    int descent = 0;
};

// The font the layout's description resolves to first: the one that draws every character it has.
PangoFont* mainFont(PangoContext* context, PangoLayout* layout)
{
    return pango_context_load_font(context, pango_layout_get_font_description(layout));
}

Reach fontReach(PangoFont* font)
{
    Reach reach;
    if (!font)
        return reach;
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    reach.ascent = pango_font_metrics_get_ascent(metrics);
    reach.descent = pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    return reach;
}

// How far the ink of the glyphs drawn from other faces than `main` reaches around the baseline.
Reach fallbackInk(PangoLayoutLine* line, PangoFont* main)
{
    Reach reach;
    for (GSList* item = line->runs; item; item = item->next) {
        const auto* run = static_cast<PangoLayoutRun*>(item->data);
        if (run->item->analysis.font == main)
            continue;
        PangoRectangle ink {};
        pango_glyph_string_extents(run->glyphs, run->item->analysis.font, &ink, nullptr);
        if (ink.width <= 0 || ink.height <= 0)
            continue;
        reach.ascent = std::max(reach.ascent, -ink.y);
        reach.descent = std::max(reach.descent, ink.y + ink.height);
    }
    return reach;
}

// One laid-out line placed in the box: its left edge and baseline, from the top-left of the box.
struct PlacedLine {
    PangoLayoutLine* line;
    int x;
    int baseline;
};

// The lines of a layout stacked by the main font's metrics. Pango makes each line as tall as the
// tallest face on it, so a line with one character from a fallback face (the rupee sign comes from
// Noto Sans, whose ascent is far larger) would sit lower than its neighbour set without it. Here a
// line always reaches the main font's ascent and descent, and further only where the ink of a
// fallback glyph passes beyond them (a taller script keeps the room it needs) and only as far as
// Pango's own line would reach.
struct StackedLines {
    std::vector<PlacedLine> lines;
    int height = 0;
};

StackedLines stackedLines(PangoContext* context, PangoLayout* layout)
{
    PangoFont* main = mainFont(context, layout);
    const Reach reach = fontReach(main);
    const int spacing = pango_layout_get_spacing(layout);
    StackedLines stacked;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int top = 0;
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical {};
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter);
        const Reach ink = fallbackInk(line, main);
        const int ascent = std::max(reach.ascent, std::min(baseline - logical.y, ink.ascent));
        const int descent = std::max(reach.descent, std::min(logical.y + logical.height - baseline, ink.descent));
        if (!stacked.lines.empty())
            top += spacing;
        stacked.lines.push_back(PlacedLine { line, logical.x, top + ascent });
        top += ascent + descent;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (main)
        g_object_unref(main);
    stacked.height = top;
    return stacked;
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
    return roundedUp(stackedLines(m_pango, layout.get()).height);
}

double PDFCanvas::text(const QString& s, const Style& style, double x, double y, double width)
{
    if (s.isEmpty())
        return 0;
    const Layout layout = boxLayout(m_pango, s, style, width);
    const StackedLines stacked = stackedLines(m_pango, layout.get());
    const double height = roundedUp(stacked.height);
    if (!usable(x, y))
        return height;
    cairo_save(m_cr);
    setSourceColor(m_cr, style.color);
    for (const PlacedLine& placed : stacked.lines) {
        cairo_move_to(m_cr, x + double(placed.x) / PANGO_SCALE, y + double(placed.baseline) / PANGO_SCALE);
        pango_cairo_show_layout_line(m_cr, placed.line);
    }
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
    const StackedLines stacked = stackedLines(m_pango, layout.get());
    const double angle = degrees * std::numbers::pi / 180;
    cairo_save(m_cr);
    cairo_translate(m_cr, center.x(), center.y());
    // y grows downwards here, so a counter-clockwise turn on the page is a negative angle.
    cairo_rotate(m_cr, -angle);
    setSourceColor(m_cr, style.color);
    const double left = -double(box.width) / PANGO_SCALE / 2 - double(box.x) / PANGO_SCALE;
    const double top = -double(stacked.height) / PANGO_SCALE / 2;
    // The outlines of the glyphs, filled as one shape: they look as the glyphs do, and a tilted line
    // in the text layer would be read back letter by letter among the words it crosses.
    cairo_new_path(m_cr);
    for (const PlacedLine& placed : stacked.lines) {
        cairo_move_to(m_cr, left + double(placed.x) / PANGO_SCALE, top + double(placed.baseline) / PANGO_SCALE);
        pango_cairo_layout_line_path(m_cr, placed.line);
    }
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}
