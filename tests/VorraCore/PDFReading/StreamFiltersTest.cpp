#include "PDFReading/StreamFilters.h"
#include "PDFBombs.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using StreamFilters::Ending;
using StreamFilters::Filter;

namespace {

constexpr qint64 kMebibyte = 1024 * 1024;

StreamFilters::Decoding decoded(const QByteArray& data, const QList<Filter>& filters,
    StreamFilters::Bounds bounds = { 64 * kMebibyte, 64 * kMebibyte },
    StreamFilters::Keep keep = StreamFilters::Keep::nothing)
{
    BoundedPDF::CheckWork work;
    StreamFilters::Decoder decoder(work);
    return decoder.decode(data, filters, bounds, keep);
}

// Bytes that compress badly, the same each run.
QByteArray noise(qsizetype size)
{
    QRandomGenerator random(78);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

// What every layer gives counts against the bounds, the text forms' too: ASCII85's «z» gives four
// bytes for one, so a megabyte of them inflated gives four.
TEST(StreamFilters, EveryLayersOutputCountsAgainstTheBounds)
{
    const QByteArray zeds(kMebibyte, 'z');
    const struct {
        const char* name;
        QByteArray data;
        QList<Filter> filters;
        StreamFilters::Bounds bounds;
        Ending ending;
        qint64 given; // -1: just past the bounds
    } cases[] = {
        { "inflated, then four bytes for each «z»: the second layer passes a layer's bound",
            PDFBombs::deflated(zeds + "~>"), { Filter::flate, Filter::base85 }, { kMebibyte + 2, 8 * kMebibyte },
            Ending::tooLarge, -1 },
        { "the same within bounds that take both layers", PDFBombs::deflated(zeds + "~>"),
            { Filter::flate, Filter::base85 }, { 4 * kMebibyte, 5 * kMebibyte + 2 }, Ending::whole, 5 * kMebibyte + 2 },
        { "both layers within each one's bound, past the bound of all", PDFBombs::deflated(zeds + "~>"),
            { Filter::flate, Filter::base85 }, { 4 * kMebibyte, 5 * kMebibyte }, Ending::tooLarge, -1 },
        { "«z» alone", zeds, { Filter::base85 }, { kMebibyte, 8 * kMebibyte }, Ending::tooLarge, -1 },
        { "hexadecimal gives half", QByteArray(2 * kMebibyte, 'a') + '>', { Filter::hex }, { kMebibyte, kMebibyte },
            Ending::whole, kMebibyte },
        { "run-length repeats, 128 bytes from two", QByteArray("\x81\x00", 2).repeated(8192) + '\x80',
            { Filter::runLength }, { kMebibyte - 1, 8 * kMebibyte }, Ending::tooLarge, -1 },
        { "run-length within its bound", QByteArray("\x81\x00", 2).repeated(8192) + '\x80', { Filter::runLength },
            { kMebibyte, kMebibyte }, Ending::whole, kMebibyte },
        { "LZW then Flate, each layer counted", PDFBombs::lzw(PDFBombs::deflated(QByteArray(4 * kMebibyte, 'x'))),
            { Filter::lzw, Filter::flate }, { 4 * kMebibyte, 5 * kMebibyte }, Ending::whole, -2 },
    };
    for (const auto& test : cases) {
        const StreamFilters::Decoding decoding = decoded(test.data, test.filters, test.bounds);
        EXPECT_EQ(decoding.ending, test.ending) << test.name;
        if (test.given == -1) {
            EXPECT_GT(decoding.given, std::min(test.bounds.largestLayer, test.bounds.allLayers)) << test.name;
            // Stopped a piece past the bounds, not after undoing all of it.
            EXPECT_LT(decoding.given, test.bounds.allLayers + kMebibyte) << test.name;
        } else if (test.given >= 0) {
            EXPECT_EQ(decoding.given, test.given) << test.name;
        }
    }
    // The last case, layer by layer: the LZW layer's compressed bytes, then what they inflate to.
    const QByteArray inflated(4 * kMebibyte, 'x');
    const QByteArray compressed = PDFBombs::deflated(inflated);
    const StreamFilters::Decoding decoding
        = decoded(PDFBombs::lzw(compressed), { Filter::lzw, Filter::flate }, { 8 * kMebibyte, 8 * kMebibyte });
    EXPECT_EQ(decoding.given, compressed.size() + inflated.size());
}

// LZW and run-length data come back as they were written: over the widening of LZW's codes, its
// table cleared when full, with and without the early change, and runs of every length.
TEST(StreamFilters, LZWAndRunLengthGiveBackWhatWasWritten)
{
    const QByteArray text = QByteArray("BT /F1 12 Tf 72 712 Td (Total Rs. 1,180.00) Tj ET\n").repeated(2000);
    const QByteArray mixed = noise(300) + QByteArray(5000, 'a') + noise(3) + QByteArray(129, 'b') + noise(128);
    const struct {
        const char* name;
        QByteArray written;
        QByteArray data;
        Filter filter;
    } cases[] = {
        { "LZW of drawing instructions", PDFBombs::lzw(text), text, Filter::lzw },
        { "LZW of noise, its table filled and cleared", PDFBombs::lzw(noise(200'000)), noise(200'000), Filter::lzw },
        { "LZW without the early change", PDFBombs::lzw(noise(200'000), false), noise(200'000), Filter::lzwLate },
        { "LZW of one byte", PDFBombs::lzw("x"), "x", Filter::lzw },
        { "LZW of a long run", PDFBombs::lzw(QByteArray(100'000, 'r')), QByteArray(100'000, 'r'), Filter::lzw },
        { "run-length of runs and copies", PDFBombs::runLength(mixed), mixed, Filter::runLength },
        { "run-length of drawing instructions", PDFBombs::runLength(text), text, Filter::runLength },
    };
    for (const auto& test : cases) {
        const StreamFilters::Decoding decoding
            = decoded(test.written, { test.filter }, { 64 * kMebibyte, 64 * kMebibyte }, StreamFilters::Keep::data);
        EXPECT_EQ(decoding.ending, Ending::whole) << test.name;
        EXPECT_TRUE(decoding.data == test.data) << test.name << ": " << decoding.data.size() << " bytes";
        EXPECT_EQ(decoding.read, test.written.size()) << test.name;
    }
    // Undone as a PDF library undoes them, never less: LZW read with the wrong widening gives other
    // bytes, and without its end code it runs to the end of its data.
    EXPECT_FALSE(decoded(PDFBombs::lzw(noise(200'000), false), { Filter::lzw }, { 64 * kMebibyte, 64 * kMebibyte },
                     StreamFilters::Keep::data)
                     .data
        == noise(200'000));
    const QByteArray endless = PDFBombs::lzw(text).chopped(2);
    EXPECT_GE(decoded(endless, { Filter::lzw }).given, text.size() - 4096);
}

// The text forms are undone as far as the PDF library reads them: what is no part of the form is
// skipped, never ending the layer before the library ends it, and «z» gives four zero bytes
// wherever it stands.
TEST(StreamFilters, TextFormsAreUndoneAsFarAsThePDFLibraryReadsThem)
{
    const struct {
        const char* name;
        QByteArray text;
        Filter filter;
        QByteArray data;
    } cases[] = {
        { "hexadecimal with spaces and strays", "48 65\n6c*6c-6f>2121", Filter::hex, "Hello" },
        { "hexadecimal with an odd digit last", "414>", Filter::hex, QByteArray("A@", 2) },
        { "ASCII85 with a line break inside a group", "87cU\nRD]~>", Filter::base85, "Hello" },
        { "ASCII85 with «z» between groups", "87cURzD]~>", Filter::base85, QByteArray("Hell\0\0\0\0o", 9) },
        { "ASCII85 ending at its mark", "zz~>zzzz", Filter::base85, QByteArray(8, '\0') },
    };
    for (const auto& test : cases) {
        const StreamFilters::Decoding decoding
            = decoded(test.text, { test.filter }, { kMebibyte, kMebibyte }, StreamFilters::Keep::data);
        EXPECT_TRUE(decoding.data == test.data) << test.name << ": " << decoding.data.toHex().constData();
    }
}

// A predictor is undone after the Flate or LZW layer it follows, a row at a time, as the PDF library
// undoes it: PNG rows of every tag and TIFF rows, over pixels of one byte or more, the last row cut
// short, sixteen and one bit a sample; Predictor 1 is none. What it gives counts against the bounds
// of all the layers, and parameters the library refuses give nothing.
TEST(StreamFilters, PredictorsAreUndoneAfterTheirLayerAsThePDFLibraryUndoesThem)
{
    using StreamFilters::Predictor;
    const QByteArray data = QByteArray("1 0 2 15 3 61 << /Type /Pages /Kids [3 0 R] /Count 1 >>\n").repeated(40);
    const auto named = [](Filter filter, const Predictor& predictor) {
        StreamFilters::Named chain;
        chain.filters = { filter };
        chain.predictors = { predictor };
        return chain;
    };
    const struct {
        const char* name;
        QByteArray written;
        StreamFilters::Named named;
        QByteArray data;
        Ending ending;
    } cases[] = {
        { "PNG rows of every tag", PDFBombs::deflated(PDFBombs::pngRows(data, 23)),
            named(Filter::flate, Predictor::of(15, 1, 8, 23)), data, Ending::whole },
        { "PNG rows across the pieces a layer gives", PDFBombs::deflated(PDFBombs::pngRows(data.repeated(12), 23)),
            named(Filter::flate, Predictor::of(15, 1, 8, 23)), data.repeated(12), Ending::whole },
        { "PNG rows of three-byte pixels", PDFBombs::deflated(PDFBombs::pngRows(data, 21, 3)),
            named(Filter::flate, Predictor::of(12, 3, 8, 7)), data, Ending::whole },
        { "PNG rows after LZW", PDFBombs::lzw(PDFBombs::pngRows(data, 23)),
            named(Filter::lzw, Predictor::of(10, 1, 8, 23)), data, Ending::whole },
        { "TIFF rows", PDFBombs::deflated(PDFBombs::tiffRows(data, 13)),
            named(Filter::flate, Predictor::of(2, 1, 8, 13)), data, Ending::whole },
        { "TIFF rows of three colours", PDFBombs::deflated(PDFBombs::tiffRows(data, 15, 3)),
            named(Filter::flate, Predictor::of(2, 3, 8, 5)), data, Ending::whole },
        { "TIFF rows of sixteen bits a sample", PDFBombs::deflated(QByteArray("\x00\x01\x00\x02\xff\xff", 6)),
            named(Filter::flate, Predictor::of(2, 1, 16, 3)), QByteArray("\x00\x01\x00\x03\x00\x02", 6),
            Ending::whole },
        { "TIFF rows of one bit a sample", PDFBombs::deflated("\xff\x0f"),
            named(Filter::flate, Predictor::of(2, 1, 1, 16)), "\xaa\x0a", Ending::whole },
        { "Predictor 1", PDFBombs::deflated(data), named(Filter::flate, Predictor::of(1, 1, 8, 1)), data,
            Ending::whole },
        { "a predictor after a text form, which takes none", PDFBombs::deflated(data).toHex() + '>',
            named(Filter::hex, Predictor::of(12, 1, 8, 23)), PDFBombs::deflated(data), Ending::whole },
        { "colours below zero", PDFBombs::deflated(data), named(Filter::flate, Predictor::of(12, -1, 8, 23)), {},
            Ending::damaged },
        { "rows of no bytes", PDFBombs::deflated(data), named(Filter::flate, Predictor::of(12, 1, 8, 0)), {},
            Ending::damaged },
        { "rows of more bits than the library counts", PDFBombs::deflated(data),
            named(Filter::flate, Predictor::of(1, 65536, 65536, 1)), {}, Ending::damaged },
    };
    for (const auto& test : cases) {
        BoundedPDF::CheckWork work;
        StreamFilters::Decoder decoder(work);
        const StreamFilters::Decoding decoding
            = decoder.decode(test.written, test.named, { kMebibyte, kMebibyte }, StreamFilters::Keep::data);
        EXPECT_EQ(decoding.ending, test.ending) << test.name;
        EXPECT_TRUE(decoding.data == test.data) << test.name << ": " << decoding.data.left(64).toHex().constData();
    }

    // The rows undone count as much again as the layer they were undone from.
    const QByteArray rows = PDFBombs::pngRows(QByteArray(kMebibyte, 'x'), 1023);
    const StreamFilters::Named png = named(Filter::flate, Predictor::of(12, 1, 8, 1023));
    BoundedPDF::CheckWork work;
    StreamFilters::Decoder decoder(work);
    EXPECT_EQ(
        decoder.decode(PDFBombs::deflated(rows), png, { 2 * kMebibyte, 3 * kMebibyte }, StreamFilters::Keep::nothing)
            .given,
        rows.size() + kMebibyte);
    EXPECT_EQ(
        decoder.decode(PDFBombs::deflated(rows), png, { 2 * kMebibyte, 2 * kMebibyte }, StreamFilters::Keep::nothing)
            .ending,
        Ending::tooLarge);

    // A row costs a step of its own besides its bytes: a megabyte in rows of one byte is counted as
    // more than twice the work of the same in rows of a thousand, as it takes more than twice the
    // time.
    const auto workOf = [&named](qsizetype columns) {
        BoundedPDF::CheckWork counted;
        StreamFilters::Decoder rowsDecoder(counted);
        const QByteArray written = PDFBombs::deflated(PDFBombs::pngRows(QByteArray(kMebibyte, 'x'), columns));
        rowsDecoder.decode(written, named(Filter::flate, Predictor::of(12, 1, 8, columns)),
            { 4 * kMebibyte, 4 * kMebibyte }, StreamFilters::Keep::nothing);
        return counted.done();
    };
    EXPECT_GT(workOf(1), 2 * workOf(1000));
}
