#include "PDFCanvas.h"

#include "CanvasSupport.h"
#include "PixelLimits.h"

#include "Support/UnseenText.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <numbers>

using namespace CanvasSupport;
using namespace Qt::Literals::StringLiterals;

namespace {

cairo_status_t appendToBuffer(void* closure, const unsigned char* bytes, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(bytes), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// A surface in the error state: cairo ignores everything drawn on it.
cairo_surface_t* unusableSurface()
{
    return cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
}

// The whole number of pixels of a side, or -1 when it is not a usable size.
int pixelSide(double points, double scale)
{
    const double pixels = points * scale;
    if (!usable(pixels) || pixels < 1 || pixels > PixelLimits::maxBitmapSide)
        return -1;
    return int(pixels);
}

cairo_surface_t* bitmapSurface(QSizeF size, double scale)
{
    if (!usable(scale) || scale <= 0)
        return unusableSurface();
    const int width = pixelSide(size.width(), scale);
    const int height = pixelSide(size.height(), scale);
    if (width < 0 || height < 0 || qint64(width) * height > PixelLimits::maxPageBitmapPixels)
        return unusableSurface();
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

cairo_surface_t* pdfSurface(QSizeF size, QByteArray* buffer, const QString& title, const QString& author)
{
    if (!usable(size.width(), size.height()) || size.width() <= 0 || size.height() <= 0)
        return unusableSurface();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendToBuffer, buffer, size.width(), size.height());
    // The document's title and author, as a viewer shows them, without what no one would see there.
    cairo_pdf_surface_set_metadata(
        surface, CAIRO_PDF_METADATA_TITLE, UnseenText::asOneLine(title).toUtf8().constData());
    cairo_pdf_surface_set_metadata(
        surface, CAIRO_PDF_METADATA_AUTHOR, UnseenText::asOneLine(author).toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Vorra");
    return surface;
}

// A copy of the image in cairo's own memory: a PDF surface keeps its sources until the page is
// written, long after the caller's image may be gone.
cairo_surface_t* imageSurface(const QImage& image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, source.width(), source.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < source.height(); ++row)
        std::copy_n(source.constScanLine(row), size_t(source.width()) * 4, pixels + qsizetype(row) * stride);
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

PDFCanvas::Style PDFCanvas::Style::aligned(Align newAlign) const
{
    Style copy = *this;
    copy.align = newAlign;
    return copy;
}

PDFCanvas::Style PDFCanvas::Style::colored(const QColor& newColor) const
{
    Style copy = *this;
    copy.color = newColor;
    return copy;
}

PDFCanvas::PDFCanvas(QSizeF pdfSize, const QString& title, const QString& author)
    : m_size(pdfSize)
    , m_data(QByteArray())
{
    m_surface = pdfSurface(pdfSize, &*m_data, title, author);
    m_cr = cairo_create(m_surface);
    m_pango = createTextContext();
}

PDFCanvas::PDFCanvas(QSizeF bitmapSize, double scale)
    : m_size(bitmapSize)
{
    m_surface = bitmapSurface(bitmapSize, scale);
    m_cr = cairo_create(m_surface);
    if (cairo_status(m_cr) == CAIRO_STATUS_SUCCESS) {
        cairo_scale(m_cr, scale, scale);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_rectangle(m_cr, 0, 0, bitmapSize.width(), bitmapSize.height());
        cairo_fill(m_cr);
    }
    m_pango = createTextContext();
    m_pageOpen = true;
}

PDFCanvas::~PDFCanvas()
{
    g_object_unref(m_pango);
    cairo_destroy(m_cr);
    // Destroying an unfinished PDF surface writes its end into m_data, which is still alive here.
    cairo_surface_destroy(m_surface);
}

void PDFCanvas::beginPage()
{
    if (!m_data)
        return;
    // The PDF surface starts on its first page; every later page follows the end of the open one.
    if (m_pageOpen)
        cairo_show_page(m_cr);
    m_pageOpen = true;
}

QByteArray PDFCanvas::finish()
{
    if (!m_data)
        return {};
    // Ending the page explicitly keeps a page on which nothing was drawn.
    if (m_pageOpen)
        cairo_show_page(m_cr);
    m_pageOpen = false;
    cairo_surface_finish(m_surface);
    return *m_data;
}

std::optional<QImage> PDFCanvas::image() const
{
    if (m_data || cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS
        || cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return std::nullopt;
    cairo_surface_flush(m_surface);
    const int width = cairo_image_surface_get_width(m_surface);
    const int height = cairo_image_surface_get_height(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const unsigned char* pixels = cairo_image_surface_get_data(m_surface);
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull() || !pixels)
        return std::nullopt;
    for (int row = 0; row < height; ++row) {
        const auto* from = reinterpret_cast<const quint32*>(pixels + qsizetype(row) * stride);
        auto* to = reinterpret_cast<quint32*>(picture.scanLine(row));
        // The fourth byte of each pixel is unused by the bitmap; an image expects it opaque.
        for (int column = 0; column < width; ++column)
            to[column] = from[column] | 0xFF000000u;
    }
    return picture;
}

void PDFCanvas::fill(const QRectF& rect, const QColor& color, double radius)
{
    if (!usable(rect.x(), rect.y(), rect.width(), rect.height(), radius))
        return;
    cairo_save(m_cr);
    setSourceColor(m_cr, color);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    addRectPath(rect, radius);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void PDFCanvas::stroke(const QRectF& rect, const QColor& color, double width, double radius)
{
    if (!usable(rect.x(), rect.y(), rect.width(), rect.height(), radius, width))
        return;
    cairo_save(m_cr);
    setSourceColor(m_cr, color);
    cairo_set_line_width(m_cr, std::max(width, 0.0));
    addRectPath(rect, radius);
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void PDFCanvas::line(QPointF from, QPointF to, const QColor& color, double width, const QList<double>& dash)
{
    if (!usable(from.x(), from.y(), to.x(), to.y(), width))
        return;
    cairo_save(m_cr);
    setSourceColor(m_cr, color);
    cairo_set_line_width(m_cr, std::max(width, 0.0));
    // A pattern cairo refuses (a negative length, or nothing but zeros) draws the line solid.
    const bool usableDash = !dash.isEmpty()
        && std::all_of(dash.begin(), dash.end(), [](double length) { return usable(length) && length >= 0; })
        && std::any_of(dash.begin(), dash.end(), [](double length) { return length > 0; });
    if (usableDash)
        cairo_set_dash(m_cr, dash.constData(), int(dash.size()), 0);
    cairo_move_to(m_cr, from.x(), from.y());
    cairo_line_to(m_cr, to.x(), to.y());
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void PDFCanvas::draw(const QImage& image, const QRectF& rect)
{
    if (image.isNull() || !usable(rect.x(), rect.y(), rect.width(), rect.height()) || rect.width() == 0
        || rect.height() == 0)
        return;
    if (qint64(image.width()) * image.height() > PixelLimits::maxImageFilePixels)
        return;
    cairo_surface_t* source = imageSurface(image);
    if (cairo_surface_status(source) == CAIRO_STATUS_SUCCESS) {
        cairo_save(m_cr);
        cairo_translate(m_cr, rect.x(), rect.y());
        cairo_scale(m_cr, rect.width() / image.width(), rect.height() / image.height());
        cairo_set_source_surface(m_cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
        // Edge pixels extend to the rectangle's edge instead of fading out.
        cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
        cairo_rectangle(m_cr, 0, 0, image.width(), image.height());
        cairo_fill(m_cr);
        cairo_restore(m_cr);
    }
    cairo_surface_destroy(source);
}

void PDFCanvas::addRectPath(const QRectF& rect, double radius)
{
    const QRectF box = rect.normalized();
    // A corner can be no rounder than half the shorter side.
    const double r = std::min({ radius, box.width() / 2, box.height() / 2 });
    if (r <= 0) {
        cairo_rectangle(m_cr, box.x(), box.y(), box.width(), box.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, box.right() - r, box.top() + r, r, -quarter, 0);
    cairo_arc(m_cr, box.right() - r, box.bottom() - r, r, 0, quarter);
    cairo_arc(m_cr, box.left() + r, box.bottom() - r, r, quarter, 2 * quarter);
    cairo_arc(m_cr, box.left() + r, box.top() + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(m_cr);
}
