/*
 * Recognises HEIF data from its first bytes and decodes the primary image of a file into an RGBA
 * QImage through libheif. Both functions have C linkage and default visibility, so they are
 * exported under their plain names. Loading checks sizes twice, on the handle before decoding and
 * on the decoded picture, and HeifPtr frees the libheif objects on every early return.
 */
#include "HeifDecoder.h"

#include <QFile>

#include <libheif/heif.h>

#include <memory>

namespace {

struct HeifDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
template <typename T>
using HeifPtr = std::unique_ptr<T, HeifDeleter>;

// Also bounds each side before anything is decoded.
constexpr int kMaxSide = 32767;

} // namespace

extern "C" __attribute__((visibility("default"))) bool vorraIsHeif(const QByteArray& head)
{
    // Everything but a definite no counts, so a head too short to decide and a HEIF brand libheif
    // cannot decode also give true.
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), int(head.size()))
        != heif_filetype_no;
}

extern "C" __attribute__((visibility("default"))) bool vorraLoadHeif(
    const QString& path, qint64 maxPixels, QImage& decoded)
{
    HeifPtr<heif_context> context(heif_context_alloc());
    if (!context)
        return false;
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    const QByteArray file = QFile::encodeName(path);
    if (heif_context_read_from_file(context.get(), file.constData(), nullptr).code != heif_error_Ok)
        return false;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return false;
    HeifPtr<heif_image_handle> handle(rawHandle);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    // The product is taken in 64 bits, and a picture over the limit is refused before the cost of
    // decoding it.
    if (width <= 0 || height <= 0 || qint64(width) * height > maxPixels)
        return false;

    HeifPtr<heif_decoding_options> options(heif_decoding_options_alloc());
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, options.get())
            .code
        != heif_error_Ok)
        return false;
    HeifPtr<heif_image> image(rawImage);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // The decoded size includes the container's rotation, so it is read from the picture itself.
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    // Each row copy below reads decodedWidth * 4 bytes, so a shorter stride would run past the
    // plane.
    if (!pixels || decodedWidth <= 0 || decodedHeight <= 0 || qint64(decodedWidth) * decodedHeight > maxPixels
        || stride < decodedWidth * 4)
        return false;
    QImage picture(decodedWidth, decodedHeight, QImage::Format_RGBA8888);
    if (picture.isNull())
        return false;
    // Rows are copied one by one because libheif may pad them: stride can exceed the bytes of
    // pixels in a row.
    for (int row = 0; row < decodedHeight; ++row)
        std::copy_n(pixels + qsizetype(row) * stride, size_t(decodedWidth) * 4, picture.scanLine(row));
    // Set only on success; a failed load leaves the caller's image untouched.
    decoded = picture;
    return true;
}
