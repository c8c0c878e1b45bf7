#pragma once

#include "PDFReading/BoundedPDF.h"

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// Pictures of receipt files for their thumbnails, made off the main thread: the first page of a
// PDF 520 pixels wide, or an image decoded down to at most twice the tile's largest size. Images
// are made four at a time, whatever the number of tiles asking; PDFs one at a time, in the order
// asked, each in its turn with every other reading of a PDF in the program (BoundedPDF), and one no
// longer wanted (its tile gone) is dropped: not read when its turn comes, or its reading stopped. A
// file that gave no picture (a PDF too complex to draw, a picture too large to decode) is
// remembered while it stays as it was, so that the next tile of it does not spend another long read
// on it, until a refusal of the books' is forgotten (a PDF read again and read after all); a PDF
// refused as too complex by what it holds is remembered by its content with the books' other
// refusals, also after the program has quit.
namespace ThumbnailLoader {

inline constexpr int kPDFWidth = 520;
// The largest face of a tile, in logical pixels.
inline constexpr QSize kMaxFace { 260, 280 };
inline constexpr int kAtOnce = 4;

// Makes the picture on the loader's pools; none when the file gives no picture or the reading was
// dropped first, at once when it gave none before and has not changed since (nor `refused`
// forgotten a refusal). A PDF is read with `interest` and remembers refusals in `refused`.
QFuture<std::optional<QImage>> load(
    const QString& path, const BoundedPDF::Interest& interest = {}, std::shared_ptr<RefusedPDFs> refused = {});
// Whether the file gave no picture, as it is now, and with the refusals in `refused` as they are now.
bool failedBefore(const QString& path, const RefusedPDFs* refused = nullptr);
// The picture, made on the calling thread (which a PDF's reading may keep waiting for its turn).
std::optional<QImage> make(const QString& path, const BoundedPDF::Limits& limits = {});
// How many pictures are being made right now (never more than kAtOnce images and one PDF).
int running();
// The limits a PDF's thumbnail is read with, but for its interest and refusals; tests put a helper
// of their own here.
BoundedPDF::Limits& limits();

} // namespace ThumbnailLoader
