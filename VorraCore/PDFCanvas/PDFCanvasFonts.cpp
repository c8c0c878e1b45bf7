#include "CanvasSupport.h"
#include "PDFCanvas.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Every face the documents and generated pictures ask for by PostScript name, and the free face that
// draws it. The families come with the project's font packages (URW base 35, DejaVu and Noto), so a
// document looks the same on every machine; nothing is left to the machine's own font choice. The
// monospaced faces of generated till receipts are DejaVu Sans Mono, the design they descend from,
// whose figures and letters text recognition tells apart (Nimbus Mono's thin "Z" reads as "2").
namespace {

struct Face {
    QStringView postScriptName;
    QStringView family;
    int weight;
};

constexpr int kRegular = 400;
constexpr int kDemiBold = 600;
constexpr int kBold = 700;

constexpr Face kFaces[] = {
    { u"AvenirNext-Regular", u"URW Gothic", kRegular },
    { u"AvenirNext-Medium", u"URW Gothic", kRegular },
    { u"AvenirNext-DemiBold", u"URW Gothic", kDemiBold },
    { u"Charter-Bold", u"C059", kBold },
    { u"Helvetica", u"Nimbus Sans", kRegular },
    { u"Helvetica-Bold", u"Nimbus Sans", kBold },
    { u"Menlo-Regular", u"DejaVu Sans Mono", kRegular },
    { u"Menlo-Bold", u"DejaVu Sans Mono", kBold },
};

// The interface font, and the face for a name without one of its own.
constexpr QStringView kSystemFamily = u"Nimbus Sans";
constexpr QStringView kSubstitute = u"Nimbus Sans";

// Faces for characters the chosen face lacks: the rupee sign and other symbols, then the Indian scripts.
constexpr QStringView kFallbackFamilies[] = {
    u"Noto Sans",
    u"Noto Sans Devanagari",
    u"Noto Sans Bengali",
    u"Noto Sans Gujarati",
    u"Noto Sans Gurmukhi",
    u"Noto Sans Oriya",
    u"Noto Sans Tamil",
    u"Noto Sans Telugu",
    u"Noto Sans Kannada",
    u"Noto Sans Malayalam",
    u"Noto Sans Sinhala",
};

double pointSize(double size)
{
    // Pango keeps sizes as whole 1/1024 points in an int.
    return CanvasSupport::usable(size) && size > 0 ? std::clamp(size, 0.1, 10000.0) : 0.1;
}

} // namespace

PDFCanvas::Font PDFCanvas::font(const QString& name, double size)
{
    for (const Face& face : kFaces) {
        if (face.postScriptName == name)
            return Font { face.family.toString(), face.weight, size };
    }
    return Font { kSubstitute.toString(), kRegular, size };
}

PDFCanvas::Font PDFCanvas::systemFont(double size, bool bold)
{
    return Font { kSystemFamily.toString(), bold ? kBold : kRegular, size };
}

namespace CanvasSupport {

PangoFontDescription* fontDescription(const QString& family, int weight, double size)
{
    QString families = family.isEmpty() ? kSubstitute.toString() : family;
    for (QStringView fallback : kFallbackFamilies)
        (families += u',') += fallback;
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.toUtf8().constData());
    pango_font_description_set_weight(description, PangoWeight(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(description, PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, pointSize(size) * PANGO_SCALE);
    return description;
}

} // namespace CanvasSupport
