#pragma once

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Pictures of receipt files for their thumbnails, made off the main thread: the first page of a
// PDF 520 pixels wide, or an image decoded down to at most twice the tile's largest size. At most
// four are made at a time, whatever the number of tiles asking; the rest wait their turn. A file
// that gave no picture (a PDF too complex to draw, a picture too large to decode) is remembered
// while it stays as it was, so that the next tile of it does not spend another long read on it.
namespace ThumbnailLoader {

inline constexpr int kPDFWidth = 520;
// The largest face of a tile, in logical pixels.
inline constexpr QSize kMaxFace { 260, 280 };
inline constexpr int kAtOnce = 4;

// Makes the picture on the loader's pool; none when the file gives no picture, at once when it
// gave none before and has not changed since.
QFuture<std::optional<QImage>> load(const QString& path);
// Whether the file gave no picture, as it is now.
bool failedBefore(const QString& path);
// The picture, made on the calling thread.
std::optional<QImage> make(const QString& path);
// How many pictures are being made right now (never more than kAtOnce).
int running();

} // namespace ThumbnailLoader
