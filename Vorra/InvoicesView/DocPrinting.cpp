/*
 * Prints a PDF by turning each page into a picture and painting it centred on the paper. print()
 * first makes sure the bytes can be read, then has the hook from ask() fill in the shared printer,
 * and hands both to printPages(). The printer lives as long as the application object, so choices
 * made in one dialog are there for the next. printPages() can also be called by itself and repeats
 * the checks it depends on.
 */
#include "DocPrinting.h"

#include "PDFCanvas/PDFPages.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

// Pages are drawn at the printer's resolution up to this many dots per inch: enough for text on
// paper, and a page picture stays well inside the pixel limit.
constexpr double kMaxDotsPerInch = 300;

bool askWithDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec() == QDialog::Accepted;
}

// Owns the shared printer and lets it go with the application.
class PrinterHolder : public QObject {
public:
    explicit PrinterHolder(QObject* parent)
        : QObject(parent)
        , printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
    {
    }
    std::unique_ptr<QPrinter> printer;
};

} // namespace

namespace DocPrinting {

Ask& ask()
{
    // Handed out by reference, so assigning to the result changes how later prints ask.
    static Ask hook = askWithDialog;
    return hook;
}

QPrinter& sharedPrinter()
{
    static PrinterHolder* holder = nullptr;
    if (!holder) {
        holder = new PrinterHolder(qApp);
        // Clears the pointer when the application object takes the holder with it, so a later call
        // builds a new printer instead of using a deleted one.
        QObject::connect(holder, &QObject::destroyed, [] { holder = nullptr; });
    }
    return *holder->printer;
}

bool printPages(const QByteArray& pdf, QPrinter& printer)
{
    if (!PDFPages::looksLikePDF(pdf))
        return false;
    // The document reads through the buffer, and the buffer from these bytes. Declared in this
    // order they are destroyed in reverse, so neither goes before its reader.
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return false;

    QPainter painter;
    // Starts the print job, which is why the PDF is checked before it.
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double dpi = std::min<double>(printer.resolution(), kMaxDotsPerInch);
    for (int page = 0; page < document.pageCount(); ++page) {
        // begin() has already opened the first sheet, so only later pages ask for one.
        if (page > 0)
            printer.newPage();
        const QSizeF points = document.pagePointSize(page);
        if (!(points.width() > 0) || !(points.height() > 0))
            continue;
        // Points are 1/72 inch: a page 595 points wide at 300 dots per inch becomes a picture
        // about 2479 pixels wide.
        const std::optional<QImage> picture = PDFPages::image(document, page, points.width() / 72.0 * dpi);
        if (!picture)
            continue;
        // Turned a quarter when the page and the paper differ in shape.
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        // Only the size of the printable area is used, since the painter's origin already lies at
        // its corner.
        const QRectF paper(0, 0, area.width(), area.height());
        const bool landscapePage = points.width() > points.height();
        const bool landscapePaper = paper.width() > paper.height();
        const bool turn = landscapePage != landscapePaper;
        const QSizeF shape = turn ? QSizeF(picture->height(), picture->width()) : QSizeF(picture->size());
        // The turned shape is fitted, not the picture's own, so scaling uses the sides as they
        // will lie on the paper.
        const QSizeF fitted = shape.scaled(paper.size(), Qt::KeepAspectRatio);
        const QRectF target(paper.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.save();
        // With the origin at the middle of the target, the quarter turn keeps the page centred.
        painter.translate(target.center());
        if (turn)
            painter.rotate(90);
        // Width and height swap back because the painter itself is turned. A page of 842 by 595 on
        // paper of 595 by 842 is fitted as 595 by 842, drawn as 842 by 595, and the rotation lays
        // it upright on the sheet.
        const QSizeF drawn = turn ? fitted.transposed() : fitted;
        painter.drawImage(QRectF(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn), *picture);
        painter.restore();
    }
    return painter.end();
}

void print(const QByteArray& pdf, QWidget* parent)
{
    if (!PDFPages::looksLikePDF(pdf))
        return;
    {
        // A PDF that cannot be read asks nothing.
        QByteArray bytes = pdf;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        if (document.status() != QPdfDocument::Status::Ready)
            return;
    }
    QPrinter& printer = sharedPrinter();
    // An empty hook counts as a refusal.
    if (!ask() || !ask()(printer, parent))
        return;
    printPages(pdf, printer);
}

} // namespace DocPrinting
