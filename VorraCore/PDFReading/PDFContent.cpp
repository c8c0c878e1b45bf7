#include "BoundedPDF.h"
#include "PDFCharacters.h"

#include "Support/HexDigit.h"

#include <zlib.h>

#include <QList>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

// A PDF keeps its drawing instructions compressed, and a few hundred kilobytes can inflate to
// hundreds of megabytes of them: every one is parsed and kept in memory by the PDF library. The
// compressed streams are measured here, before the library sees them, by inflating them into a
// scratch buffer and counting. Pictures, fonts, embedded files and the streams that only hold the
// file's own objects are left out: they are not drawing instructions, and pictures are limited
// when they are drawn. Data written as hexadecimal or ASCII85 text before it was compressed is
// decoded on the way, a piece at a time. What this cannot measure (an encrypted file, another
// compression) is bounded by the helper process instead.

namespace {

// How far before a stream's keyword its dictionary is looked for.
constexpr qsizetype kDictionaryReach = 4096;

// The names in a dictionary's text, in order («/Subtype /Image» gives Subtype, Image).
QList<QByteArrayView> names(QByteArrayView dictionary)
{
    QList<QByteArrayView> found;
    for (qsizetype at = dictionary.indexOf('/'); at >= 0;) {
        qsizetype end = at + 1;
        while (end < dictionary.size() && PDFCharacters::isRegular(dictionary[end]))
            ++end;
        found.append(dictionary.sliced(at + 1, end - at - 1));
        at = dictionary.indexOf('/', end);
    }
    return found;
}

// A text form a stream's data may be written in before it is inflated.
enum class TextForm {
    hex, // ASCIIHexDecode
    base85, // ASCII85Decode
};

// The text forms undone before Flate, in order, when the stream is inflated and may hold drawing
// instructions; nothing when it is not measured.
std::optional<QList<TextForm>> measuredFilters(QByteArrayView dictionary)
{
    const QList<QByteArrayView> found = names(dictionary);
    const auto has = [&found](QByteArrayView name) { return found.contains(name); };
    if (has("Length1") || has("Length2") || has("Length3"))
        return std::nullopt; // a font program
    for (qsizetype i = 0; i + 1 < found.size(); ++i) {
        const QByteArrayView key = found[i];
        const QByteArrayView value = found[i + 1];
        if (key == "Subtype"
            && (value == "Image" || value == "Type1C" || value == "CIDFontType0C" || value == "OpenType"))
            return std::nullopt;
        if (key == "Type" && (value == "EmbeddedFile" || value == "Metadata" || value == "ObjStm" || value == "XRef"))
            return std::nullopt;
    }
    // The filters are the names after /Filter, one or an array of them; what follows Flate is not
    // looked at.
    const qsizetype filter = found.indexOf("Filter");
    if (filter < 0)
        return std::nullopt;
    QList<TextForm> before;
    for (qsizetype i = filter + 1; i < found.size(); ++i) {
        const QByteArrayView name = found[i];
        if (name == "FlateDecode" || name == "Fl")
            return before;
        if (name == "ASCIIHexDecode" || name == "AHx")
            before.append(TextForm::hex);
        else if (name == "ASCII85Decode" || name == "A85")
            before.append(TextForm::base85);
        else
            return std::nullopt; // another filter first (or another key): the helper bounds it
    }
    return std::nullopt;
}

// One text form undone piece by piece: each piece of text gives the bytes it completes.
class TextFormDecoder {
public:
    explicit TextFormDecoder(TextForm form)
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
            if (m_form == TextForm::hex ? !hexDigit(c, out) : !base85Digit(c, out))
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
        if (m_form == TextForm::hex && m_count == 1)
            out += char(m_value << 4);
        if (m_form == TextForm::base85 && m_count > 1) {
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

    TextForm m_form;
    quint64 m_value = 0;
    int m_count = 0;
    bool m_ended = false;
};

// A stream's data as its text forms give it, piece by piece, so that no more than a piece is held;
// data with no text form is given whole, where it lies.
class StreamData {
public:
    StreamData(QByteArrayView data, const QList<TextForm>& forms)
        : m_data(data)
    {
        for (const TextForm form : forms)
            m_decoders.emplace_back(form);
    }
    // The next piece; empty once the data has ended.
    QByteArrayView next()
    {
        if (m_decoders.empty()) {
            const QByteArrayView whole = m_data.sliced(m_read);
            m_read = m_data.size();
            return whole;
        }
        while (!m_done) {
            const QByteArrayView text = m_data.sliced(m_read, std::min(kPiece, m_data.size() - m_read));
            QByteArray bytes;
            m_read += m_decoders.front().feed(text, bytes);
            if (text.isEmpty())
                m_decoders.front().finish(bytes);
            // Each form decodes what the one before it gave, and ends when that one has ended.
            bool ended = m_decoders.front().ended();
            for (size_t i = 1; i < m_decoders.size(); ++i) {
                QByteArray decoded;
                m_decoders[i].feed(bytes, decoded);
                if (ended)
                    m_decoders[i].finish(decoded);
                ended = m_decoders[i].ended();
                bytes = std::move(decoded);
            }
            m_done = ended;
            if (!bytes.isEmpty()) {
                m_piece = std::move(bytes);
                return m_piece;
            }
        }
        return {};
    }
    // How much of the data was read, when the inflater took `inflated` bytes of what it was given.
    qsizetype read(qsizetype inflated) const { return m_decoders.empty() ? inflated : m_read; }

private:
    static constexpr qsizetype kPiece = 65536;

    QByteArrayView m_data;
    qsizetype m_read = 0;
    std::vector<TextFormDecoder> m_decoders;
    QByteArray m_piece;
    bool m_done = false;
};

struct Inflated {
    qint64 produced = 0; // stops counting once past the limit
    qsizetype consumed = 0;
};

// Inflates the Flate data at the start of `data`, once its text forms are undone, into nothing,
// counting what it gives up to just past `limit` bytes.
Inflated inflateCounting(QByteArrayView data, const QList<TextForm>& forms, qint64 limit)
{
    Inflated result;
    for (const int windowBits : { MAX_WBITS, -MAX_WBITS }) { // zlib-wrapped, as the format asks, else raw
        z_stream stream {};
        if (inflateInit2(&stream, windowBits) != Z_OK)
            return result;
        StreamData source(data, forms);
        unsigned char scratch[65536];
        qint64 produced = 0;
        bool more = true;
        while (produced <= limit) {
            if (stream.avail_in == 0 && more) {
                const QByteArrayView piece = source.next();
                more = !piece.isEmpty();
                stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
                stream.avail_in = uInt(std::min<qsizetype>(piece.size(), std::numeric_limits<uInt>::max()));
            }
            stream.next_out = scratch;
            stream.avail_out = sizeof scratch;
            const int status = inflate(&stream, Z_NO_FLUSH);
            produced += qint64(sizeof scratch - stream.avail_out);
            // Past an error or the end of the data; a pause for more data only while more can come.
            if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_in == 0 && more))
                break;
        }
        const qsizetype consumed = source.read(qsizetype(stream.total_in));
        inflateEnd(&stream);
        if (produced > 0 || windowBits < 0)
            return { produced, consumed };
    }
    return result;
}

} // namespace

namespace BoundedPDF {

bool contentTooLarge(QByteArrayView pdf, qint64 largestStream, qint64 largestTotal)
{
    qint64 total = 0;
    qsizetype floor = 0; // a dictionary begins after the previous stream's keyword
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at)) {
        const qsizetype keyword = at;
        at += 6;
        if (keyword >= 3 && pdf.sliced(keyword - 3, 3) == "end")
            continue;
        qsizetype data = at;
        if (data < pdf.size() && pdf[data] == '\r')
            ++data;
        if (data < pdf.size() && pdf[data] == '\n')
            ++data;
        if (data == at)
            continue; // the keyword is followed by its line break
        const qsizetype from = std::max(floor, keyword - kDictionaryReach);
        floor = keyword + 6;
        QByteArrayView dictionary = pdf.sliced(from, keyword - from);
        if (const qsizetype object = dictionary.lastIndexOf("obj"); object >= 0)
            dictionary = dictionary.sliced(object);
        const std::optional<QList<TextForm>> forms = measuredFilters(dictionary);
        if (!forms)
            continue;
        const Inflated inflated = inflateCounting(
            pdf.sliced(data), *forms, std::min(largestStream, std::max<qint64>(largestTotal - total, 0)));
        total += inflated.produced;
        if (inflated.produced > largestStream || total > largestTotal)
            return true;
        at = data + std::max<qsizetype>(inflated.consumed, 0);
        floor = at;
    }
    return false;
}

} // namespace BoundedPDF
