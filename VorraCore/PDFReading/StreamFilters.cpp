#include "StreamFilters.h"
#include "PDFCharacters.h"
#include "PDFObjects.h"

#include "Support/HexDigit.h"

#include <algorithm>
#include <limits>

namespace StreamFilters {

namespace {

// How much of a stream's data the first filter is given at a time, and how much each layer gives
// the next at a time.
constexpr qsizetype kPiece = 65536;
constexpr qsizetype kScratch = 16384;
// What a step costs besides the bytes it looks at: an inflater made (its state and window taken
// from the allocator), one made ready again for the next stream, a layer of a stream set up.
constexpr qint64 kInflaterMade = 1024;
constexpr qint64 kInflaterReset = 64;
constexpr qint64 kLayerSetUp = 64;

// Whether two bytes open zlib-wrapped data: deflate, a window the format allows, no preset
// dictionary, and the check that makes them a multiple of 31.
bool zlibHeader(unsigned char first, unsigned char second)
{
    return (first & 0x0F) == 8 && (first >> 4) <= 7 && (second & 0x20) == 0 && (first << 8 | second) % 31 == 0;
}

} // namespace

// One text form undone piece by piece: each piece of text gives the bytes it completes.
class TextFormDecoder {
public:
    explicit TextFormDecoder(Filter form)
        : m_form(form)
    {
    }
    bool ended() const { return m_ended; }
    // Decodes what it can of `text` into `out`; returns how much of `text` it read, less than all
    // once the form's end mark (or anything outside the form) is reached.
    qsizetype feed(QByteArrayView text, QByteArray& out)
    {
        qsizetype i = 0;
        for (; i < text.size() && !m_ended; ++i) {
            const char c = text[i];
            if (PDFCharacters::isWhite(c))
                continue;
            if (m_form == Filter::hex ? !hexDigit(c, out) : !base85Digit(c, out))
                finish(out);
        }
        return i;
    }
    // Completes what an end mark (or the end of the data) leaves unfinished.
    void finish(QByteArray& out)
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
    bool hexDigit(char c, QByteArray& out)
    {
        const int value = hexDigitValue(c);
        if (value < 0)
            return false; // ">" ends the data
        m_value = m_value << 4 | quint64(value);
        if (++m_count == 2) {
            out += char(m_value);
            m_value = 0;
            m_count = 0;
        }
        return true;
    }
    bool base85Digit(char c, QByteArray& out)
    {
        if (c == 'z' && m_count == 0) {
            out.append(4, '\0');
            return true;
        }
        if (c < '!' || c > 'u')
            return false; // "~>" ends the data
        m_value = m_value * 85 + quint64(c - '!');
        if (++m_count == 5) {
            for (int i = 0; i < 4; ++i)
                out += char(m_value >> (24 - 8 * i));
            m_value = 0;
            m_count = 0;
        }
        return true;
    }

    Filter m_form;
    quint64 m_value = 0;
    int m_count = 0;
    bool m_ended = false;
};

// One stream's data undone through its filters: each layer gives what it decodes to the next as it
// comes, and the last keeps it or lets it go.
class Run {
public:
    // With `room` for what the last filter gives, when it is kept.
    Run(Decoder& decoder, const QList<Filter>& filters, const Bounds& bounds, Keep keep, qsizetype room)
        : m_decoder(decoder)
        , m_bounds(bounds)
        , m_keep(keep)
    {
        for (const Filter filter : filters)
            m_layers.push_back(Layer { filter, TextFormDecoder(filter) });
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
        return layer.filter == Filter::flate ? inflate(index, piece) : undoText(index, piece);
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
            layer.text.finish(out);
            layer.ended = true;
            layer.whole = true;
            pass(index, out);
        }
        end(index + 1);
    }

    Decoding result(qsizetype read)
    {
        Decoding decoding;
        decoding.inflated = m_inflated;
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
        Filter filter;
        TextFormDecoder text; // of a text form
        z_stream* inflater = nullptr; // of Flate, once its first two bytes have told its form
        QByteArray head; // those two bytes, until then
        qint64 given = 0; // of Flate, what it inflated to
        bool ended = false;
        bool whole = false;
    };

    void charge(qint64 units)
    {
        if (!m_decoder.m_work.spend(units) && !m_stop)
            m_stop = Ending::workEnded;
    }

    // What a layer decoded goes to the next, or is kept after the last.
    void pass(size_t index, QByteArrayView out)
    {
        if (out.isEmpty() || stopped())
            return;
        if (index + 1 < m_layers.size()) {
            give(index + 1, out);
            return;
        }
        m_size += out.size();
        if (m_keep == Keep::data)
            m_data.append(out);
    }

    qsizetype undoText(size_t index, QByteArrayView piece)
    {
        Layer& layer = m_layers[index];
        QByteArray out;
        const qsizetype taken = layer.text.feed(piece, out);
        charge(taken + out.size() + 1);
        if (layer.text.ended()) {
            layer.ended = true;
            layer.whole = true;
        }
        pass(index, out);
        if (layer.ended)
            end(index + 1);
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
                end(index + 1);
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
            layer.given += given;
            m_inflated += given;
            if (layer.given > m_bounds.largestLayer || m_inflated > m_bounds.allLayers)
                m_stop = Ending::tooLarge;
            pass(index, QByteArrayView(reinterpret_cast<const char*>(scratch), given));
            if (status == Z_STREAM_END) {
                layer.ended = true;
                layer.whole = true;
            } else if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_in == 0)) {
                layer.ended = true; // data it cannot inflate
            } else if (stream.avail_in == 0 && stream.avail_out != 0) {
                break; // all it was given is taken, and all it can give from it given
            }
        }
        if (layer.ended)
            end(index + 1);
        return input.size() - qsizetype(stream.avail_in);
    }

    Decoder& m_decoder;
    Bounds m_bounds;
    Keep m_keep;
    std::vector<Layer> m_layers;
    qint64 m_inflated = 0;
    qsizetype m_size = 0; // what the last filter gave
    QByteArray m_data;
    std::optional<Ending> m_stop;
};

std::optional<Filter> filterNamed(QByteArrayView name)
{
    if (name == "FlateDecode" || name == "Fl")
        return Filter::flate;
    if (name == "ASCIIHexDecode" || name == "AHx")
        return Filter::hex;
    if (name == "ASCII85Decode" || name == "A85")
        return Filter::base85;
    return std::nullopt;
}

Named named(QByteArrayView dictionary)
{
    using PDFObjects::Value;
    Named found;
    const std::optional<Value> filter = PDFObjects::member(dictionary, "Filter");
    if (!filter)
        return found;
    const QList<Value> names = filter->kind == Value::Kind::list ? PDFObjects::elements(*filter) : QList { *filter };
    found.tooMany = names.size() > kMostFilters;
    for (const Value& name : names) {
        const std::optional<Filter> known
            = name.kind == Value::Kind::name ? filterNamed(name.name) : std::optional<Filter>();
        if (!known) {
            found.all = false;
            break;
        }
        found.filters.append(*known);
    }
    return found;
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

Decoding Decoder::decode(QByteArrayView data, const QList<Filter>& filters, const Bounds& bounds, Keep keep)
{
    if (filters.isEmpty() || filters.size() > kMostFilters)
        return {};
    // What is kept is undone twice: first only to be measured, so that nothing is held of data that
    // passes the bounds or is damaged, then into room of just its size.
    const Decoding measured = decodeOnce(data, filters, bounds, Keep::nothing, 0);
    if (keep == Keep::nothing || measured.ending != Ending::whole)
        return measured;
    return decodeOnce(data, filters, bounds, Keep::data, measured.size);
}

Decoding Decoder::decodeOnce(
    QByteArrayView data, const QList<Filter>& filters, const Bounds& bounds, Keep keep, qsizetype room)
{
    Run run(*this, filters, bounds, keep, room);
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
