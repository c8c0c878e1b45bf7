#include "ReceiptReader.h"

#include "PDFCanvas/ImageFile.h"
#include "PDFCanvas/PixelLimits.h"
#include "PDFReading/BoundedPDF.h"
#include "Support/FileError.h"
#include "Support/TextTrim.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ReceiptReader {

namespace {

// Only the first pages of a PDF are read: a receipt is short, and a long document would otherwise
// keep recognition busy for minutes.
constexpr int kPagesRead = 3;
// A page whose text layer holds more characters than this is taken as text; fewer means a scan.
constexpr qsizetype kTextLayerThreshold = 20;
// Pages are drawn at 2.5 pixels a point, 180 per inch: enough for recognition of small print.
constexpr double kRenderScale = 2.5;
// A receipt typed or exported as text is small; a file past this is not one, and reading it whole
// would only take memory.
constexpr qint64 kMaxTextFileBytes = 16 * 1024 * 1024;

// Line breaks of every kind: LF, VT, FF, CR, NEL and the line and paragraph separators.
bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// The pieces between line breaks, the empty ones included (CR LF gives an empty piece between).
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isNewline(text[i])) {
            pieces.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    pieces.append(text.sliced(start));
    return pieces;
}

// The number of user-perceived characters, counted only as far as `limit` + 1.
qsizetype characterCount(QStringView text, qsizetype limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype count = 0;
    while (count <= limit && finder.toNextBoundary() >= 0 && finder.position() > 0)
        ++count;
    return count;
}

// The reading's outcome as the reader's error, when it gave no reading.
void throwUnlessRead(const BoundedPDF::Reading& reading)
{
    switch (reading.outcome) {
    case BoundedPDF::Outcome::read:
        return;
    case BoundedPDF::Outcome::unreadable:
        throw ReadError(ReadError::Kind::unreadable);
    case BoundedPDF::Outcome::tooComplex:
        throw ReadError(ReadError::Kind::tooComplex);
    case BoundedPDF::Outcome::noReader:
        throw ReadError(ReadError::Kind::noReader);
    case BoundedPDF::Outcome::dropped:
        // No reading of a receipt is given up on; one that were would have read nothing.
        throw ReadError(ReadError::Kind::unreadable);
    }
}

QStringList pdfLines(const QString& path, const BoundedPDF::Limits& limits)
{
    // Read within bounds of time and memory, whatever the file holds; only a regular file that
    // declares itself a PDF reaches the PDF reader.
    const BoundedPDF::Reading text = BoundedPDF::readFile(path, kPagesRead, {}, limits);
    throwUnlessRead(text);

    QStringList collected;
    for (qsizetype page = 0; page < text.pages.size(); ++page) {
        const QString& layer = text.pages[page].text;
        const QStringView content = trimmedWhere(layer, [](QChar c) { return isHorizontalBlank(c) || isNewline(c); });
        if (characterCount(content, kTextLayerThreshold) > kTextLayerThreshold) {
            for (const QStringView piece : splitLines(layer))
                collected.append(piece.toString());
            continue;
        }
        // A scanned page: its picture is read instead. Each picture is drawn only when the one
        // before it has been read, so that one at a time is held.
        const std::optional<double> width = renderWidth(text.pages[page].size);
        if (!width)
            continue;
        const BoundedPDF::Reading pictured = BoundedPDF::readFile(path, 0, { { int(page), *width } }, limits);
        throwUnlessRead(pictured);
        if (const std::optional<QImage> picture = pictured.pictures.value(0))
            collected.append(ocr(*picture));
    }

    QStringList result;
    for (const QString& line : std::as_const(collected)) {
        const QStringView kept = trimmedHorizontally(line);
        if (!kept.isEmpty())
            result.append(kept.toString());
    }
    return result;
}

QStringList textLines(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // A pipe or a device named like a text file would be read without end.
    if (!QFileInfo(path).isFile())
        throw FileError(u"The file “%1” couldn’t be opened because it isn’t a regular file."_s.arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(u"The file “%1” couldn’t be opened: %2"_s.arg(name, file.errorString()));
    if (file.size() > kMaxTextFileBytes)
        throw FileError(u"The file “%1” is too large to be read as a receipt."_s.arg(name));
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileError(u"The file “%1” couldn’t be read: %2"_s.arg(name, file.errorString()));
    if (bytes.size() > kMaxTextFileBytes)
        throw FileError(u"The file “%1” is too large to be read as a receipt."_s.arg(name));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        throw FileError(u"The file “%1” couldn’t be opened because it isn’t UTF-8 text."_s.arg(name));

    QStringList result;
    for (const QStringView piece : splitLines(text)) {
        if (!trimmedHorizontally(piece).isEmpty())
            result.append(piece.toString());
    }
    return result;
}

QStringList imageLines(const QString& path)
{
    // Upright as the photo records it: phones store most pictures sideways with a turn to apply.
    const std::optional<QImage> picture = ImageFile::loadWithin(path, PixelLimits::maxPageBitmapPixels);
    if (!picture)
        throw ReadError(ImageFile::pastPixelLimit(path) ? ReadError::Kind::tooLarge : ReadError::Kind::unreadable);
    return ocr(*picture);
}

} // namespace

ReadError::ReadError(Kind kind)
    : m_kind(kind)
    , m_utf8(errorDescription().toUtf8())
{
}

QString ReadError::errorDescription() const
{
    switch (m_kind) {
    case Kind::unreadable:
        return u"Vorra couldn’t open that file as an image or PDF."_s;
    case Kind::empty:
        return u"No text was found on that receipt."_s;
    case Kind::tooComplex:
        return u"That PDF is too complex for Vorra to read."_s;
    case Kind::notAnEmail:
        return u"That file isn’t an e-mail Vorra can read."_s;
    case Kind::tooLarge:
        return u"That picture is too large for Vorra to read."_s;
    case Kind::noReader:
        return u"Vorra couldn’t start its PDF reader, so that PDF wasn’t read."_s;
    }
    return QString();
}

size_t qHash(const ReadError& error, size_t seed) noexcept
{
    return ::qHash(int(error.kind()), seed);
}

QStringList lines(const QString& path, const BoundedPDF::Limits& limits)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"pdf"_s)
        return pdfLines(path, limits);
    if (extension == u"txt"_s || extension == u"text"_s)
        return textLines(path);
    return imageLines(path);
}

QStringList ocr(const QImage& image)
{
    return joinRows(TextRecognizer::recognise(image));
}

std::optional<double> renderWidth(const QSizeF& box)
{
    if (!(box.width() > 0) || !(box.height() > 0) || !std::isfinite(box.width() * box.height()))
        return std::nullopt;
    // A huge page is drawn smaller rather than not at all, within the size of one page bitmap.
    const double fit = std::sqrt(double(PixelLimits::maxPageBitmapPixels) / (box.width() * box.height())) * 0.999;
    const double side = PixelLimits::maxBitmapSide / std::max(box.width(), box.height());
    const double scale = std::min({ kRenderScale, fit, side });
    return box.width() * scale;
}

} // namespace ReceiptReader
