/*
 * Paints a logo in three layers, each over the last: white ground, green square, centred initials.
 */
#include "SampleLogo.h"

#include "PDFCanvas/CanvasColor.h"
#include "PDFCanvas/PDFCanvas.h"

using namespace Qt::Literals::StringLiterals;

namespace Fixtures {

std::optional<QImage> logoImage()
{
    PDFCanvas canvas(QSizeF(120, 120), 2);
    canvas.fill(QRectF(0, 0, 120, 120), CanvasColor::gray(1, 1));
    canvas.fill(QRectF(10, 10, 100, 100), CanvasColor::hex(u"1F5C4A", 1), 22);
    const PDFCanvas::Style initials { PDFCanvas::font(u"Charter-Bold"_s, 38), CanvasColor::hex(u"F3E7C9", 1),
        PDFCanvas::Align::center };
    // The text box starts at 10 and is 100 wide like the square, so the initials centre on it.
    canvas.text(u"L&L"_s, initials, 10, 36, 100);
    return canvas.image();
}

} // namespace Fixtures
