#include "StreamFilters.h"
#include "PDFCharacters.h"
#include "PredictorRows.h"

#include "Support/HexDigit.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace StreamFilters {

namespace {

// How much of a stream's data the first filter is given at a time, and how much each layer gives
// the next at a time (a filter that decodes byte by byte may pass it by one step's output).
constexpr qsizetype kPiece = 65536;
constexpr qsizetype kScratch = 16384;
// What a step costs besides the bytes it looks at: an inflater made (its state and window taken
// from the allocator), one made ready again for the next stream, a layer of a stream set up.
constexpr qint64 kInflaterMade = 1024;
constexpr qint64 kInflaterReset = 64;
constexpr qint64 kLayerSetUp = 64;
// A row a predictor undoes, besides its bytes: a step of its own, however short the row.
constexpr qint64 kRowUndone = 4;

// Whether two bytes open zlib-wrapped data: deflate, a window the format allows, no preset
// dictionary, and the check that makes them a multiple of 31.
bool zlibHeader(unsigned char first, unsigned char second)
{
    return (first & 0x0F) == 8 && (first >> 4) <= 7 && (second & 0x20) == 0 && (first << 8 | second) % 31 == 0;
}

} // namespace

// A filter that decodes its data byte by byte, a piece at a time: each piece gives what it
// completes. Each stops once `room` bytes of output are waiting, to be given more (or nothing more)
// once they have gone on.
class ByteDecoder {
public:
    virtual ~ByteDecoder() = default;
    bool ended() const { return m_ended; }
    // Decodes what it can of `data` into `out` while `out` is short of `room`; returns how much of
    // `data` it took, less than all once it has ended or `out` has filled.
    virtual qsizetype feed(QByteArrayView data, QByteArray& out, qsizetype room) = 0;
    // Completes what the end of the data leaves unfinished.
    virtual void finish(QByteArray& out) = 0;

protected:
    bool m_ended = false;
};

namespace {

// A text form. Both skip what is no part of the form, where the PDF library stops or skips it, and
// end only at their end marks («>», «~>»); ASCII85's «z» gives four zero bytes wherever it stands.
class TextFormDecoder final : public ByteDecoder {
public:
    explicit TextFormDecoder(Filter form)
        : m_form(form)
    {
    }
    qsizetype feed(QByteArrayView text, QByteArray& out, qsizetype room) override
    {
        qsizetype i = 0;
        for (; i < text.size() && !m_ended && out.size() < room; ++i) {
            const char c = text[i];
            if (m_form == Filter::hex)
                hexDigit(c, out);
            else
                base85Digit(c, out);
        }
        return i;
    }
    void finish(QByteArray& out) override
    {
        if (m_ended)
            return;
        m_ended = true;
        if (m_form == Filter::hex && m_count == 1)
            out += char(m_value << 4);
        if (m_form == Filter::base85 && m_count > 1) {
            quint64 value = m_value;
            for (int i = m_count; i < 5; ++i)
                value = value * 85 + 84;
            for (int i = 0; i < m_count - 1; ++i)
                out += char(value >> (24 - 8 * i));
        }
    }

private:
    void hexDigit(char c, QByteArray& out)
    {
        if (c == '>') {
            finish(out);
            return;
        }
        const int value = hexDigitValue(c);
        if (value < 0)
            return;
        m_value = m_value << 4 | quint64(value);
        if (++m_count == 2) {
            out += char(m_value);
            m_value = 0;
            m_count = 0;
        }
    }
    void base85Digit(char c, QByteArray& out)
    {
        if (c == '~') {
            finish(out);
            return;
        }
        if (c == 'z') {
            out.append(4, '\0');
            m_value = 0;
            m_count = 0;
            return;
        }
        if (c < '!' || c > 'u')
            return;
        m_value = m_value * 85 + quint64(c - '!');
        if (++m_count == 5) {
            for (int i = 0; i < 4; ++i)
                out += char(m_value >> (24 - 8 * i));
            m_value = 0;
            m_count = 0;
        }
    }

    Filter m_form;
    quint64 m_value = 0;
    int m_count = 0;
};

// LZW: codes of 9 to 12 bits, 256 clearing the table and 257 ending the data. A code past the table
// repeats the string before it with that string's first byte added, whatever code it is, as the PDF
// library takes it.
class LZWDecoder final : public ByteDecoder {
public:
    explicit LZWDecoder(bool earlyChange)
        : m_early(earlyChange ? 1 : 0)
        , m_prefix(kTable)
        , m_last(kTable)
        , m_first(kTable)
        , m_length(kTable)
        , m_string(kTable)
    {
        for (int code = 0; code < 256; ++code) {
            m_last[size_t(code)] = uchar(code);
            m_first[size_t(code)] = uchar(code);
            m_length[size_t(code)] = 1;
        }
    }
    qsizetype feed(QByteArrayView data, QByteArray& out, qsizetype room) override
    {
        qsizetype i = 0;
        while (!m_ended && out.size() < room) {
            if (m_bitCount < m_width) {
                if (i >= data.size())
                    break;
                m_bits = (m_bits << 8 | uchar(data[i++])) & 0xFFFFFF;
                m_bitCount += 8;
                continue;
            }
            m_bitCount -= m_width;
            const int code = int(m_bits >> m_bitCount) & ((1 << m_width) - 1);
            decode(code, out);
        }
        return i;
    }
    void finish(QByteArray&) override { m_ended = true; }

private:
    static constexpr int kTable = 4096;
    static constexpr int kClear = 256;
    static constexpr int kEnd = 257;

    void decode(int code, QByteArray& out)
    {
        if (code == kClear) {
            m_next = 258;
            m_width = 9;
            m_previous = -1;
            return;
        }
        if (code == kEnd) {
            m_ended = true;
            return;
        }
        uchar first = 0;
        if (code < 256 || (code >= 258 && code < m_next)) {
            first = m_first[size_t(code)];
            write(code, out);
        } else if (m_previous >= 0) {
            first = m_first[size_t(m_previous)];
            write(m_previous, out);
            out += char(first);
        } else {
            m_ended = true; // a code that means nothing yet: where the PDF library stops too
            return;
        }
        if (m_previous >= 0 && m_next < kTable) {
            const size_t entry = size_t(m_next++);
            m_prefix[entry] = quint16(m_previous);
            m_last[entry] = first;
            m_first[entry] = m_first[size_t(m_previous)];
            m_length[entry] = quint16(m_length[size_t(m_previous)] + 1);
        }
        m_previous = code < m_next ? code : m_next - 1;
        if (m_next + m_early >= (1 << m_width) && m_width < 12)
            ++m_width;
    }
    // The string of a code in the table, its bytes found from the last back to the first.
    void write(int code, QByteArray& out)
    {
        const int length = m_length[size_t(code)];
        for (int at = length - 1; at >= 0; --at) {
            m_string[size_t(at)] = m_last[size_t(code)];
            code = m_prefix[size_t(code)];
        }
        out.append(reinterpret_cast<const char*>(m_string.data()), length);
    }

    int m_early = 1;
    std::vector<quint16> m_prefix;
    std::vector<uchar> m_last;
    std::vector<uchar> m_first;
    std::vector<quint16> m_length;
    std::vector<uchar> m_string;
    int m_next = 258;
    int m_width = 9;
    int m_previous = -1;
    quint32 m_bits = 0;
    int m_bitCount = 0;
};

// Run-length: a byte below 128 copies that many bytes and one more, one above it repeats the next
// byte 257 less its value times, and 128 ends the data.
class RunLengthDecoder final : public ByteDecoder {
public:
    qsizetype feed(QByteArrayView data, QByteArray& out, qsizetype room) override
    {
        qsizetype i = 0;
        for (; i < data.size() && !m_ended && out.size() < room; ++i) {
            const uchar byte = uchar(data[i]);
            if (m_copy > 0) {
                out += char(byte);
                --m_copy;
            } else if (m_repeat > 0) {
                out.append(m_repeat, char(byte));
                m_repeat = 0;
            } else if (byte < 128) {
                m_copy = byte + 1;
            } else if (byte == 128) {
                m_ended = true;
            } else {
                m_repeat = 257 - byte;
            }
        }
        return i;
    }
    void finish(QByteArray& out) override
    {
        // A repeat cut off before its byte is counted all the same.
        if (!m_ended && m_repeat > 0)
            out.append(m_repeat, '\0');
        m_ended = true;
    }

private:
    int m_copy = 0;
    int m_repeat = 0;
};

std::unique_ptr<ByteDecoder> byteDecoder(Filter filter)
{
    switch (filter) {
    case Filter::hex:
    case Filter::base85:
        return std::make_unique<TextFormDecoder>(filter);
    case Filter::lzw:
        return std::make_unique<LZWDecoder>(true);
    case Filter::lzwLate:
        return std::make_unique<LZWDecoder>(false);
    case Filter::runLength:
        return std::make_unique<RunLengthDecoder>();
    case Filter::flate:
        break;
    }
    return nullptr;
}

} // namespace

// One stream's data undone through its filters: each layer gives what it decodes to the next as it
// comes, and the last keeps it or lets it go.
class Run {
public:
    // With `room` for what the last filter gives, when it is kept.
    Run(Decoder& decoder, const Named& named, const Bounds& bounds, Keep keep, qsizetype room, const Sink& sink)
        : m_decoder(decoder)
        , m_bounds(bounds)
        , m_keep(keep)
        , m_sink(sink)
    {
        for (qsizetype i = 0; i < named.filters.size(); ++i) {
            Layer layer;
            layer.filter = named.filters[i];
            layer.bytes = byteDecoder(layer.filter);
            // Only Flate and LZW take a predictor.
            const bool predicts
                = layer.filter == Filter::flate || layer.filter == Filter::lzw || layer.filter == Filter::lzwLate;
            const Predictor predictor = predicts ? named.predictors.value(i) : Predictor();
            layer.refused = predictor.kind == Predictor::Kind::refused;
            if (predictor.kind == Predictor::Kind::png || predictor.kind == Predictor::Kind::tiff)
                layer.rows = std::make_unique<PredictorRows>(predictor);
            m_layers.push_back(std::move(layer));
        }
        charge(kLayerSetUp * qint64(m_layers.size()));
        if (keep == Keep::data)
            m_data.reserve(room);
    }

    bool stopped() const { return m_stop.has_value(); }
    bool firstEnded() const { return m_layers.front().ended; }

    // Gives a layer a piece of its data; returns how much of it the layer took, less than all once
    // it has ended.
    qsizetype give(size_t index, QByteArrayView piece)
    {
        Layer& layer = m_layers[index];
        if (layer.ended || stopped())
            return piece.size();
        return layer.filter == Filter::flate ? inflate(index, piece) : undoBytes(index, piece);
    }

    // The data of a layer has ended.
    void end(size_t index)
    {
        if (index >= m_layers.size())
            return;
        Layer& layer = m_layers[index];
        if (layer.ended)
            return;
        if (layer.filter == Filter::flate) {
            layer.ended = true; // cut short: no end of the compressed data was met
        } else {
            QByteArray out;
            layer.bytes->finish(out);
            layer.ended = true;
            layer.whole = true;
            pass(index, out);
        }
        close(index);
    }

    Decoding result(qsizetype read)
    {
        Decoding decoding;
        decoding.given = m_given;
        decoding.read = read;
        decoding.size = m_size;
        if (m_stop) {
            decoding.ending = *m_stop;
            return decoding;
        }
        const bool whole = std::all_of(m_layers.cbegin(), m_layers.cend(), [](const Layer& l) { return l.whole; });
        decoding.ending = whole ? Ending::whole : Ending::damaged;
        if (whole && m_keep == Keep::data)
            decoding.data = std::move(m_data);
        return decoding;
    }

private:
    struct Layer {
        Filter filter = Filter::flate;
        std::unique_ptr<ByteDecoder> bytes; // of any filter but Flate
        z_stream* inflater = nullptr; // of Flate, once its first two bytes have told its form
        QByteArray head; // those two bytes, until then
        std::unique_ptr<PredictorRows> rows; // its predictor, when it has one
        bool refused = false; // its predictor's parameters are refused: it gives the next nothing
        qint64 given = 0; // what it gave
        bool ended = false;
        bool whole = false;
    };

    void charge(qint64 units)
    {
        if (!m_decoder.m_work.spend(units) && !m_stop)
            m_stop = Ending::workEnded;
    }

    // What a layer decoded counts against the bounds, and goes on through its predictor.
    void pass(size_t index, QByteArrayView out)
    {
        if (out.isEmpty() || stopped())
            return;
        Layer& layer = m_layers[index];
        layer.given += out.size();
        m_given += out.size();
        if (layer.given > m_bounds.largestLayer || m_given > m_bounds.allLayers) {
            m_stop = Ending::tooLarge;
            return;
        }
        if (layer.refused)
            return;
        if (!layer.rows) {
            handOn(index, out);
            return;
        }
        QByteArray undone;
        charge(kRowUndone * layer.rows->feed(out, undone));
        predicted(index, undone);
    }

    // What a layer's predictor gave counts against the bounds of all the layers, and goes on.
    void predicted(size_t index, QByteArrayView undone)
    {
        if (undone.isEmpty())
            return;
        charge(undone.size());
        m_given += undone.size();
        if (m_given > m_bounds.allLayers) {
            m_stop = Ending::tooLarge;
            return;
        }
        handOn(index, undone);
    }

    // What a layer gives goes to the next, or is kept after the last.
    void handOn(size_t index, QByteArrayView out)
    {
        if (stopped())
            return;
        if (index + 1 < m_layers.size()) {
            give(index + 1, out);
            return;
        }
        m_size += out.size();
        if (m_sink)
            m_sink(out);
        if (m_keep == Keep::data)
            m_data.append(out);
    }

    // A layer has ended: its predictor gives the last row it holds, and the data of the next ends.
    void close(size_t index)
    {
        Layer& layer = m_layers[index];
        if (layer.rows && !stopped()) {
            QByteArray last;
            charge(kRowUndone * layer.rows->finish(last));
            layer.rows.reset();
            predicted(index, last);
        }
        if (layer.refused)
            layer.whole = false;
        end(index + 1);
    }

    // A filter undone byte by byte, its output handed on a piece at a time.
    qsizetype undoBytes(size_t index, QByteArrayView piece)
    {
        Layer& layer = m_layers[index];
        qsizetype taken = 0;
        QByteArray out;
        while (!layer.ended && !stopped()) {
            out.clear();
            const qsizetype took = layer.bytes->feed(piece.sliced(taken), out, kScratch);
            taken += took;
            charge(took + out.size() + 1);
            if (layer.bytes->ended()) {
                layer.ended = true;
                layer.whole = true;
            }
            pass(index, out);
            if (out.size() < kScratch)
                break; // all it was given is taken, and all it can give from it given
        }
        if (layer.ended)
            close(index);
        return taken;
    }

    qsizetype inflate(size_t index, QByteArrayView piece)
    {
        Layer& layer = m_layers[index];
        qsizetype taken = 0;
        if (!layer.inflater) {
            taken = std::min(2 - layer.head.size(), piece.size());
            layer.head += piece.first(taken);
            charge(taken);
            if (layer.head.size() < 2)
                return taken;
            const bool wrapped = zlibHeader(uchar(layer.head[0]), uchar(layer.head[1]));
            charge(m_decoder.m_made[index] ? kInflaterReset : kInflaterMade);
            layer.inflater = m_decoder.inflater(int(index), wrapped);
            if (!layer.inflater) {
                layer.ended = true;
                close(index);
                return piece.size();
            }
            feedInflater(index, layer.head);
            if (layer.ended || stopped())
                return taken;
        }
        return taken + feedInflater(index, piece.sliced(taken));
    }

    // Inflates what it is given, handing each piece of what it gives to the next layer; returns how
    // much it took.
    qsizetype feedInflater(size_t index, QByteArrayView input)
    {
        Layer& layer = m_layers[index];
        z_stream& stream = *layer.inflater;
        unsigned char* scratch = m_decoder.m_scratch.data() + qsizetype(index) * kScratch;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = uInt(input.size());
        while (!layer.ended && !stopped()) {
            const uInt before = stream.avail_in;
            stream.next_out = scratch;
            stream.avail_out = uInt(kScratch);
            const int status = ::inflate(&stream, Z_NO_FLUSH);
            const qsizetype given = kScratch - qsizetype(stream.avail_out);
            charge(qint64(before - stream.avail_in) + given + 1);
            if (status == Z_STREAM_END) {
                layer.ended = true;
                layer.whole = true;
            } else if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_in == 0)) {
                layer.ended = true; // data it cannot inflate
            }
            pass(index, QByteArrayView(reinterpret_cast<const char*>(scratch), given));
            if (!layer.ended && stream.avail_in == 0 && stream.avail_out != 0)
                break; // all it was given is taken, and all it can give from it given
        }
        if (layer.ended)
            close(index);
        return input.size() - qsizetype(stream.avail_in);
    }

    Decoder& m_decoder;
    Bounds m_bounds;
    Keep m_keep;
    const Sink& m_sink;
    std::vector<Layer> m_layers;
    qint64 m_given = 0;
    qsizetype m_size = 0; // what the last filter gave
    QByteArray m_data;
    std::optional<Ending> m_stop;
};

std::optional<Filter> filterNamed(QByteArrayView name)
{
    if (name == "FlateDecode" || name == "Fl")
        return Filter::flate;
    if (name == "LZWDecode" || name == "LZW")
        return Filter::lzw;
    if (name == "RunLengthDecode" || name == "RL")
        return Filter::runLength;
    if (name == "ASCIIHexDecode" || name == "AHx")
        return Filter::hex;
    if (name == "ASCII85Decode" || name == "A85")
        return Filter::base85;
    return std::nullopt;
}

Decoder::Decoder(BoundedPDF::CheckWork& work)
    : m_work(work)
    , m_scratch(size_t(kMostFilters * kScratch))
{
}

Decoder::~Decoder()
{
    for (int i = 0; i < kMostFilters; ++i) {
        if (m_made[size_t(i)])
            inflateEnd(&m_inflaters[size_t(i)]);
    }
}

z_stream* Decoder::inflater(int layer, bool wrapped)
{
    z_stream& stream = m_inflaters[size_t(layer)];
    const int windowBits = wrapped ? MAX_WBITS : -MAX_WBITS;
    if (m_made[size_t(layer)])
        return inflateReset2(&stream, windowBits) == Z_OK ? &stream : nullptr;
    stream = {};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return nullptr;
    m_made[size_t(layer)] = true;
    return &stream;
}

Decoding Decoder::decode(
    QByteArrayView data, const QList<Filter>& filters, const Bounds& bounds, Keep keep, const Sink& sink)
{
    Named named;
    named.filters = filters;
    return decode(data, named, bounds, keep, sink);
}

Decoding Decoder::decode(QByteArrayView data, const Named& named, const Bounds& bounds, Keep keep, const Sink& sink)
{
    if (named.filters.isEmpty() || named.filters.size() > kMostFilters)
        return {};
    // What is kept is undone twice: first only to be measured, so that nothing is held of data that
    // passes the bounds or is damaged, then into room of just its size.
    const Decoding measured = decodeOnce(data, named, bounds, Keep::nothing, 0, sink);
    if (keep == Keep::nothing || measured.ending != Ending::whole)
        return measured;
    return decodeOnce(data, named, bounds, Keep::data, measured.size, {});
}

Decoding Decoder::decodeOnce(
    QByteArrayView data, const Named& named, const Bounds& bounds, Keep keep, qsizetype room, const Sink& sink)
{
    Run run(*this, named, bounds, keep, room, sink);
    qsizetype read = 0;
    while (!run.stopped() && !run.firstEnded()) {
        if (read >= data.size()) {
            run.end(0);
            break;
        }
        read += run.give(0, data.sliced(read, std::min(kPiece, data.size() - read)));
    }
    return run.result(read);
}

} // namespace StreamFilters
