#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoContext PangoContext;

// The drawing surface of document PDFs and of generated pictures: either a PDF written into memory
// (one or more pages) or an RGB bitmap. Coordinates are points with the origin at the top-left
// corner of the page and y growing downwards, on both kinds; a bitmap is scaled so that drawing
// stays in points. Text is laid out and measured by the same engine, so the height `text` returns
// is exactly the height `measure` gives. One canvas per drawing and per thread; never shared.
class PDFCanvas {
public:
    enum class Align { left, right, center };

    // A typeface at a size, as `font` and `systemFont` resolve it to an installed family.
    struct Font {
        QString family; // the installed family that draws the text
        int weight = 400; // 400 regular, 600 demi-bold, 700 bold
        double size = 12; // points
        bool operator==(const Font&) const = default;
    };

    struct Style {
        Font font;
        QColor color;
        Align align = Align::left;
        double lineSpacing = 1.5; // points added between the lines of a paragraph
        double tracking = 0; // points added between characters; 0 for none

        Style aligned(Align newAlign) const;
        Style colored(const QColor& newColor) const;
        bool operator==(const Style&) const = default;
    };

    // A PDF canvas of pages of `pdfSize` points whose document information carries the title, the
    // author and the creator "Vorra". No page is open until `beginPage`.
    PDFCanvas(QSizeF pdfSize, const QString& title, const QString& author);
    // A white bitmap of (width × scale) by (height × scale) pixels (each truncated), drawn in points.
    PDFCanvas(QSizeF bitmapSize, double scale);
    ~PDFCanvas();
    PDFCanvas(const PDFCanvas&) = delete;
    PDFCanvas& operator=(const PDFCanvas&) = delete;

    // PDF canvas: ends the open page, if any, and begins the next one.
    void beginPage();
    // PDF canvas: ends the open page, closes the document and returns its bytes. A bitmap canvas
    // gives empty bytes. Nothing is drawn afterwards.
    QByteArray finish();
    // Bitmap canvas: the picture drawn so far; absent for a PDF canvas or a bitmap that could not be made.
    std::optional<QImage> image() const;

    // The cairo context drawn into (top-left origin, points) and the page size in points.
    cairo_t* ctx() const { return m_cr; }
    QSizeF size() const { return m_size; }

    // Draws s wrapped in a box `width` wide whose top-left corner is (x, y); returns the height it
    // took, rounded up to a whole point (0 for empty text). Lines break between words, inside a
    // word longer than the width, and at every line break in s.
    double text(const QString& s, const Style& style, double x, double y, double width);
    // The height `text` would return, without drawing.
    double measure(const QString& s, const Style& style, double width) const;
    // The width of s set as one line, rounded up to a whole point.
    double width(const QString& s, const Style& style) const;
    // Draws s as one line whose box is centred on `center`, turned counter-clockwise by `degrees`.
    // Its letters are drawn as outlines: they add nothing to the page's text layer.
    void rotated(const QString& s, const Style& style, QPointF center, double degrees);

    // Fills the rectangle, with corners rounded by `radius` when it is above 0.
    void fill(const QRectF& rect, const QColor& color, double radius = 0);
    // Strokes the outline of the rectangle, with corners rounded by `radius` when it is above 0.
    void stroke(const QRectF& rect, const QColor& color, double width, double radius = 0);
    // A straight line; dashed by the lengths in `dash` (starting with a dash) when it is not empty.
    void line(QPointF from, QPointF to, const QColor& color, double width, const QList<double>& dash = {});
    // Draws the image scaled to fill the rectangle exactly (callers keep the proportions).
    void draw(const QImage& image, const QRectF& rect);

    // The font of that PostScript name at that size; a name without a face of its own gets the
    // substitute face, so nothing fails.
    static Font font(const QString& name, double size);
    // The interface font at that size, its bold face when `bold`.
    static Font systemFont(double size, bool bold);

private:
    void addRectPath(const QRectF& rect, double radius);

    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    PangoContext* m_pango = nullptr;
    QSizeF m_size;
    std::optional<QByteArray> m_data;
    bool m_pageOpen = false;
};
