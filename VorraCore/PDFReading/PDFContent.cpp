#include "BoundedPDF.h"

#include <zlib.h>

#include <QList>

#include <algorithm>
#include <limits>

// A PDF keeps its drawing instructions compressed, and a few hundred kilobytes can inflate to
// hundreds of megabytes of them: every one is parsed and kept in memory by the PDF library. The
// compressed streams are measured here, before the library sees them, by inflating them into a
// scratch buffer and counting. Pictures, fonts, embedded files and the streams that only hold the
// file's own objects are left out: they are not drawing instructions, and pictures are limited
// when they are drawn. What this cannot measure (an encrypted file, another compression) is
// bounded by the helper process instead.

namespace {

// How far before a stream's keyword its dictionary is looked for.
constexpr qsizetype kDictionaryReach = 4096;

bool isDelimiterOrSpace(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\f':
    case '\0':
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
        return true;
    default:
        return false;
    }
}

// The names in a dictionary's text, in order («/Subtype /Image» gives Subtype, Image).
QList<QByteArrayView> names(QByteArrayView dictionary)
{
    QList<QByteArrayView> found;
    for (qsizetype at = dictionary.indexOf('/'); at >= 0;) {
        qsizetype end = at + 1;
        while (end < dictionary.size() && !isDelimiterOrSpace(dictionary[end]))
            ++end;
        found.append(dictionary.sliced(at + 1, end - at - 1));
        at = dictionary.indexOf('/', end);
    }
    return found;
}

// Whether the stream is compressed with Flate and may hold drawing instructions.
bool isMeasured(QByteArrayView dictionary)
{
    const QList<QByteArrayView> found = names(dictionary);
    const auto has = [&found](QByteArrayView name) { return found.contains(name); };
    if (!has("FlateDecode") && !has("Fl"))
        return false;
    if (has("Length1") || has("Length2") || has("Length3"))
        return false; // a font program
    for (qsizetype i = 0; i + 1 < found.size(); ++i) {
        const QByteArrayView key = found[i];
        const QByteArrayView value = found[i + 1];
        if (key == "Subtype"
            && (value == "Image" || value == "Type1C" || value == "CIDFontType0C" || value == "OpenType"))
            return false;
        if (key == "Type" && (value == "EmbeddedFile" || value == "Metadata" || value == "ObjStm" || value == "XRef"))
            return false;
    }
    return true;
}

struct Inflated {
    qint64 produced = 0; // stops counting once past the limit
    qsizetype consumed = 0;
};

// Inflates the Flate data at the start of `data` into nothing, counting what it gives up to just
// past `limit` bytes.
Inflated inflateCounting(QByteArrayView data, qint64 limit)
{
    Inflated result;
    for (const int windowBits : { MAX_WBITS, -MAX_WBITS }) { // zlib-wrapped, as the format asks, else raw
        z_stream stream {};
        if (inflateInit2(&stream, windowBits) != Z_OK)
            return result;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = uInt(std::min<qsizetype>(data.size(), std::numeric_limits<uInt>::max()));
        unsigned char scratch[65536];
        int status = Z_OK;
        qint64 produced = 0;
        while (status == Z_OK && produced <= limit) {
            stream.next_out = scratch;
            stream.avail_out = sizeof scratch;
            status = inflate(&stream, Z_NO_FLUSH);
            produced += qint64(sizeof scratch - stream.avail_out);
            if (status == Z_BUF_ERROR && stream.avail_in == 0)
                break;
        }
        const qsizetype consumed = qsizetype(stream.total_in);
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
        if (!isMeasured(dictionary))
            continue;
        const Inflated inflated
            = inflateCounting(pdf.sliced(data), std::min(largestStream, std::max<qint64>(largestTotal - total, 0)));
        total += inflated.produced;
        if (inflated.produced > largestStream || total > largestTotal)
            return true;
        at = data + std::max<qsizetype>(inflated.consumed, 0);
        floor = at;
    }
    return false;
}

} // namespace BoundedPDF
