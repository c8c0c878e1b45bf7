#pragma once

#include "PDFReading/CheckWork.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <zlib.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The filters a PDF stream's data is written through, undone before the PDF library sees the file:
// Flate, LZW and run-length compression and the hexadecimal and ASCII85 text forms, in any order and
// as many layers over as a stream names (a few hundred bytes compressed twice inflate to a gigabyte).
// Every layer is undone a piece at a time, so that no more than a piece of any is held, and what
// every layer gives is counted against the same bounds, the text forms' too (an ASCII85 «z» gives
// four bytes); the work is counted as it is done. Each filter is undone at least as far as the PDF
// library undoes it: what it would stop at, or skip, never ends a layer here sooner.
namespace StreamFilters {

enum class Filter {
    flate, // FlateDecode: zlib-wrapped, as the format asks, or raw deflate
    lzw, // LZWDecode, its codes a bit wider one code early (EarlyChange 1, the default)
    lzwLate, // LZWDecode with EarlyChange 0
    runLength, // RunLengthDecode
    hex, // ASCIIHexDecode
    base85, // ASCII85Decode
};

// More filters than any PDF writer puts on one stream: a stream that names more is beyond bounds.
inline constexpr int kMostFilters = 8;

// The filter of a name as a stream's dictionary writes it (long or short), when it is one above (LZW
// as lzw: its parameters say whether it is lzwLate).
std::optional<Filter> filterNamed(QByteArrayView name);

// How the rows of what a Flate or LZW layer gives were written before they were compressed, undone
// after that layer as the PDF library undoes them (the filter's parameters): as they are, with a PNG
// predictor (a tag before each row says how its bytes follow from those before and above them), or
// with the TIFF predictor (each sample the difference from the one before it in its row).
struct Predictor {
    enum class Kind {
        none, // Predictor 1, or any the library takes for none
        png, // 10 and above
        tiff, // 2
        refused, // parameters the library refuses: the layer gives it nothing
    };
    Kind kind = Kind::none;
    int colors = 1;
    int bitsPerComponent = 8;
    int columns = 1;

    // The predictor of the parameters as the library reads them (Predictor, Colors,
    // BitsPerComponent, Columns; those not written at their defaults, 1, 1, 8 and 1).
    static Predictor of(qint64 predictor, qint64 colors, qint64 bitsPerComponent, qint64 columns);
    // The bytes of a row of samples: colors × bits × columns, in whole bytes.
    qint64 rowBytes() const;
};

// What a stream's dictionary names as its filters.
struct Named {
    QList<Filter> filters; // those undone here, in order, up to the first that is not (or the end)
    // Every filter named is among them, but a last one the PDF library passes over (one it undoes no
    // data with); true when none is named.
    bool all = true;
    bool tooMany = false; // more than kMostFilters are named
    // The predictor after each filter, as its parameters name it; none after those past its end.
    QList<Predictor> predictors;
};

// What the layers of one stream may give.
struct Bounds {
    qint64 largestLayer = 0; // each of them
    qint64 allLayers = 0; // all of them together
};

enum class Ending {
    whole, // every filter reached the end of its data
    damaged, // a filter met data it could not undo, or its data ended first
    tooLarge, // a layer gave more than the bounds allow
    workEnded, // the work of the checks ended first
};

struct Decoding {
    Ending ending = Ending::damaged;
    qint64 given = 0; // what the layers gave, all of them, counted to just past the bounds
    qsizetype read = 0; // of the data, by the first filter
    qsizetype size = 0; // what the last filter gave
    QByteArray data; // what the last filter gave, when it was asked for and the decoding is whole
};

enum class Keep {
    nothing,
    data, // what the last filter gives, when the decoding is whole (undone twice: measured, then kept)
};

// Told each piece the last filter gives, as it comes.
using Sink = std::function<void(QByteArrayView piece)>;

// Undoes the filters of one stream after another, each from the start of the data it is given,
// reusing its inflaters from one stream to the next. Every step is counted in `work`.
class Decoder {
public:
    explicit Decoder(BoundedPDF::CheckWork& work);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // `sink`, when given, is told what the last filter gives while it is measured (once). The rows
    // of what a layer gives go through its predictor, when it has one, before the next layer; what
    // a predictor gives counts against the bounds of all the layers, as the PDF library holds it
    // beside what it was undone from.
    Decoding decode(QByteArrayView data, const Named& named, const Bounds& bounds, Keep keep, const Sink& sink = {});
    // The same with no predictors.
    Decoding decode(
        QByteArrayView data, const QList<Filter>& filters, const Bounds& bounds, Keep keep, const Sink& sink = {});

private:
    friend class Run;
    Decoding decodeOnce(
        QByteArrayView data, const Named& named, const Bounds& bounds, Keep keep, qsizetype room, const Sink& sink);
    // The inflater of a layer, made ready for data zlib-wrapped or raw; null when zlib has no memory.
    z_stream* inflater(int layer, bool wrapped);

    BoundedPDF::CheckWork& m_work;
    std::array<z_stream, kMostFilters> m_inflaters {};
    std::array<bool, kMostFilters> m_made {};
    std::vector<unsigned char> m_scratch; // a piece of output for each layer
};

} // namespace StreamFilters
