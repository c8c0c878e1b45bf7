/*
 * Checks that ImageFile writes PNG and JPEG, loads those and HEIC, and turns photos upright, with
 * each test working in its own temporary folder. Most pictures come from one two-coloured
 * generator, so a few sampled pixels show whether content and direction survived. Other inputs are
 * built byte by byte to reach cases the writers do not produce. Unreadable input is expected to
 * load as nullopt, while a failed write is expected to throw FileError.
 */
#include "PDFCanvas/ImageFile.h"
#include "Support/FileError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libheif/heif.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A picture whose left half is red and right half blue, so that a turn shows.
QImage halves(int width, int height)
{
    // RGB32 keeps alpha opaque, so a loaded PNG converted to this format can be compared with the
    // original for equality.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    return image;
}

bool isRed(QRgb pixel)
{
    // The wide thresholds allow for the colour shifts of lossy JPEG and HEVC coding.
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}

bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60;
}

// ASSERT_TRUE needs a void function and leaves only this helper, not the calling test. The file is
// closed on return, so a load that follows sees all the bytes.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, so the caller's check on the content fails
// instead.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The JPEG with an Exif segment right after its start marker, holding only the orientation tag.
QByteArray withOrientation(const QByteArray& jpeg, quint8 orientation)
{
    // The length 0x22 is 34 and leaves out the two marker bytes: 2 for itself, 6 for the Exif
    // name, 8 for the big-endian TIFF header, 2 for the entry count, 12 for the entry and 4 for
    // the next-directory offset. The literal is split before "Exif" because E is a hex digit and
    // would otherwise join the \x22 escape.
    QByteArray exif = QByteArrayLiteral("\xFF\xE1\x00\x22"
                                        "Exif\x00\x00"
                                        "MM\x00\x2A\x00\x00\x00\x08"
                                        "\x00\x01"
                                        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x00\x00\x00"
                                        "\x00\x00\x00\x00");
    // Byte 29 is the low byte of the big-endian orientation value: the entry starts at 20 and its
    // value at 28.
    exif[6 + 14 + 9] = char(orientation);
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// A PNG header announcing a picture of the given size, with no picture data after it.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // The length 0x0D is 13: two 4-byte sizes plus the five bytes appended after them.
    QByteArray bytes = QByteArrayLiteral("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR");
    // PNG stores numbers with the high byte first: 100000 is written as 00 01 86 A0.
    for (quint32 value : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xFF));
    // Eight bits per channel, RGB colour, then the standard compression and filter methods and no
    // interlacing.
    bytes.append(QByteArrayLiteral("\x08\x02\x00\x00\x00"));
    bytes.append(QByteArray(4, '\0')); // checksum
    return bytes;
}

} // namespace

TEST(ImageFile, WritesAndReadsPNGAndJPEG)
{
    QTemporaryDir folder;
    const QImage picture = halves(40, 20);
    const QString png = folder.filePath(u"logo.png"_s);
    ImageFile::writePNG(picture, png);
    EXPECT_TRUE(readBytes(png).startsWith("\x89PNG"));
    const auto loaded = ImageFile::load(png);
    ASSERT_TRUE(loaded.has_value());
    // PNG is lossless, so each pixel must match; the conversion only evens out the format the
    // loader chose.
    EXPECT_EQ(loaded->convertToFormat(QImage::Format_RGB32), picture);

    // Writing again replaces the file.
    ImageFile::writePNG(halves(4, 2), png);
    EXPECT_EQ(ImageFile::load(png)->size(), QSize(4, 2));

    const QString jpeg = folder.filePath(u"receipt.jpg"_s);
    ImageFile::writeJPEG(picture, jpeg, 0.9);
    EXPECT_TRUE(readBytes(jpeg).startsWith("\xFF\xD8"));
    const auto photo = ImageFile::load(jpeg);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->size(), QSize(40, 20));
    // Both samples lie 15 columns from the colour edge at x = 20, away from any blur that JPEG
    // adds there.
    EXPECT_TRUE(isRed(photo->pixel(5, 10)));
    EXPECT_TRUE(isBlue(photo->pixel(35, 10)));
    const QImage noisy = halves(200, 200).scaled(400, 400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ImageFile::writeJPEG(noisy, jpeg, 0.95);
    // The same picture goes to the same path twice, so only the quality can account for the size
    // difference.
    const qsizetype fine = readBytes(jpeg).size();
    ImageFile::writeJPEG(noisy, jpeg, 0.05);
    EXPECT_LT(readBytes(jpeg).size(), fine);
}

TEST(ImageFile, TurnsPhotosUprightByTheirOrientationTag)
{
    QTemporaryDir folder;
    const QString plain = folder.filePath(u"plain.jpg"_s);
    ImageFile::writeJPEG(halves(40, 20), plain, 0.9);
    const QString turned = folder.filePath(u"turned.jpg"_s);
    writeBytes(turned, withOrientation(readBytes(plain), 6)); // shown turned a quarter clockwise

    const auto photo = ImageFile::load(turned);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->size(), QSize(20, 40));
    // A clockwise quarter turn moves (x, y) to (19 - y, x), so the red pixel (5, 9) lands on (10,
    // 5) and the blue (35, 9) on (10, 35).
    EXPECT_TRUE(isRed(photo->pixel(10, 5))) << "the left half is now on top";
    EXPECT_TRUE(isBlue(photo->pixel(10, 35)));
}

TEST(ImageFile, ReadsHEIC)
{
    // Encoders depend on how libheif was built, so a machine without one skips the test rather
    // than failing it.
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        GTEST_SKIP() << "no HEVC encoder to make a sample";
    QTemporaryDir folder;
    const QString path = folder.filePath(u"IMG_0001.HEIC"_s);
    {
        // RGB888 gives three bytes per pixel, matching the interleaved RGB plane filled below.
        const QImage picture = halves(64, 32).convertToFormat(QImage::Format_RGB888);
        heif_context* context = heif_context_alloc();
        heif_image* image = nullptr;
        heif_image_create(64, 32, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, 64, 32, 8);
        int stride = 0;
        uint8_t* pixels = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        // Copied row by row because the plane's stride may be wider than the 192 bytes of pixels
        // in a row.
        for (int y = 0; y < 32; ++y)
            std::copy_n(picture.constScanLine(y), 64 * 3, pixels + y * stride);
        heif_encoder* encoder = nullptr;
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
        heif_encoder_set_lossy_quality(encoder, 90);
        ASSERT_EQ(heif_context_encode_image(context, image, encoder, nullptr, nullptr).code, heif_error_Ok);
        ASSERT_EQ(heif_context_write_to_file(context, QFile::encodeName(path).constData()).code, heif_error_Ok);
        heif_encoder_release(encoder);
        heif_image_release(image);
        heif_context_free(context);
    }
    const auto loaded = ImageFile::load(path);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), QSize(64, 32));
    EXPECT_TRUE(isRed(loaded->pixel(8, 16)));
    EXPECT_TRUE(isBlue(loaded->pixel(56, 16)));

    // The container's start with nothing decodable after it.
    const QString damaged = folder.filePath(u"damaged.heic"_s);
    writeBytes(damaged, readBytes(path).left(200));
    EXPECT_EQ(ImageFile::load(damaged), std::nullopt);
}

TEST(ImageFile, AnythingButAReadableImageGivesNothing)
{
    QTemporaryDir folder;
    ImageFile::writePNG(halves(40, 20), folder.filePath(u"good.png"_s));
    const QByteArray good = readBytes(folder.filePath(u"good.png"_s));
    // Each row is wrong in a different way: other content under an image name, a file cut short,
    // or a header promising more than follows. The fake HEIC has a complete 24-byte ftyp box
    // (0x18) and nothing after it.
    const struct {
        QString name;
        QByteArray bytes;
    } rows[] = {
        { u"notes.txt"_s, QByteArrayLiteral("Total 1,234.00\n") },
        { u"empty.png"_s, QByteArray() },
        { u"cut.png"_s, good.left(good.size() / 2) },
        { u"text-named.jpg"_s, QByteArrayLiteral("not a picture at all") },
        { u"huge.png"_s, pngHeader(100000, 100000) }, // ten gigapixels announced
        { u"wide.png"_s, pngHeader(0x7FFFFFFF, 1) },
        { u"fake.heic"_s,
            QByteArrayLiteral("\x00\x00\x00\x18"
                              "ftypheic\x00\x00\x00\x00mif1heic") },
    };
    for (const auto& row : rows) {
        const QString path = folder.filePath(row.name);
        writeBytes(path, row.bytes);
        EXPECT_EQ(ImageFile::load(path), std::nullopt) << row.name.toStdString();
    }
    EXPECT_EQ(ImageFile::load(folder.filePath(u"missing.png"_s)), std::nullopt);
    // A folder is a path that exists but holds no image, and must give nothing as well.
    EXPECT_EQ(ImageFile::load(folder.path()), std::nullopt);
}

TEST(ImageFile, WritingWhereNoFileCanBeMadeThrows)
{
    QTemporaryDir folder;
    const QString missingFolder = folder.filePath(u"no-such-folder/logo.png"_s);
    EXPECT_THROW(ImageFile::writePNG(halves(4, 4), missingFolder), FileError);
    EXPECT_THROW(ImageFile::writeJPEG(halves(4, 4), missingFolder, 0.8), FileError);
    // The folder exists here, so the failure has to come from the null picture, not from the path.
    EXPECT_THROW(ImageFile::writePNG(QImage(), folder.filePath(u"empty.png"_s)), FileError);
    try {
        // The same call was already expected to throw above; if it did not, the check in the catch
        // block would simply not run.
        ImageFile::writePNG(halves(4, 4), missingFolder);
    } catch (const FileError& error) {
        // The message names only the file, without its folder.
        EXPECT_EQ(error.description(), u"The file “logo.png” couldn’t be saved."_s);
    }
}
