#include "BoundedPDF.h"
#include "PDFObjects.h"
#include "StreamFilters.h"

#include <QList>

#include <algorithm>
#include <optional>

// A PDF keeps its drawing instructions compressed, and a few hundred kilobytes can inflate to
// hundreds of megabytes of them: every one is parsed and kept in memory by the PDF library. The
// compressed streams are measured here, before the library sees them, by inflating them into a
// scratch buffer and counting, through every layer a stream names: compressed twice, a few
// kilobytes inflate to a gigabyte. Pictures, fonts, embedded files and the streams that only hold
// the file's own objects are left out: they are not drawing instructions, and pictures are limited
// when they are drawn. Data written as hexadecimal or ASCII85 text is decoded on the way, a piece at
// a time. What this cannot measure (an encrypted file, another compression, and whatever follows
// one in a stream's filters) is bounded by the helper process instead.

namespace {

using StreamFilters::Filter;

// How far before a stream's keyword its dictionary is looked for.
constexpr qsizetype kDictionaryReach = 4096;

// The names in a dictionary's text, in order, their "#xx" escapes undone («/Subtype /Image» gives
// Subtype, Image).
QList<QByteArray> names(QByteArrayView dictionary)
{
    QList<QByteArray> found;
    for (qsizetype at = dictionary.indexOf('/'); at >= 0;) {
        PDFObjects::Reader reader(dictionary, at);
        found.append(reader.name().value_or(QByteArray()));
        at = dictionary.indexOf('/', std::max(reader.at(), at + 1));
    }
    return found;
}

// The filters undone, in order, when a stream is measured: when it may hold drawing instructions
// and one of its layers inflates. Nothing when it is not measured.
std::optional<QList<Filter>> measuredFilters(QByteArrayView dictionary)
{
    const QList<QByteArray> found = names(dictionary);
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
    // The filters are the names after /Filter, one or a list of them, as far as they are filters
    // undone here; another one first leaves the stream to the helper, another one later leaves what
    // follows it. Each /Filter is looked at, and the first that inflates is measured: one written in
    // a text may come before the stream's own, and to measure a stream that needs none costs only
    // a little work.
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (found[i] != "Filter")
            continue;
        QList<Filter> layers;
        for (qsizetype j = i + 1; j < found.size() && layers.size() <= StreamFilters::kMostFilters; ++j) {
            const std::optional<Filter> filter = StreamFilters::filterNamed(found[j]);
            if (!filter)
                break;
            layers.append(*filter);
        }
        if (layers.contains(Filter::flate) || layers.size() > StreamFilters::kMostFilters)
            return layers;
    }
    return std::nullopt;
}

} // namespace

namespace BoundedPDF {

bool contentTooLarge(QByteArrayView pdf, qint64 largestStream, qint64 largestTotal)
{
    CheckWork work;
    return contentTooLarge(pdf, work, largestStream, largestTotal);
}

bool contentTooLarge(QByteArrayView pdf, CheckWork& work, qint64 largestStream, qint64 largestTotal)
{
    StreamFilters::Decoder decoder(work);
    qint64 total = 0;
    qsizetype floor = 0; // a dictionary begins after the previous stream's keyword
    for (qsizetype at = indexOf(pdf, "stream", 0, work); at >= 0 && !work.ended();
         at = indexOf(pdf, "stream", at, work)) {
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
        // Looked through for the object's start, for its names and for the filters after them.
        work.spend(4 * (keyword - from));
        const std::optional<QList<Filter>> filters = measuredFilters(dictionary);
        if (!filters)
            continue;
        if (filters->size() > StreamFilters::kMostFilters)
            return true;
        const StreamFilters::Decoding decoding = decoder.decode(pdf.sliced(data), *filters,
            { largestStream, std::max<qint64>(largestTotal - total, 0) }, StreamFilters::Keep::nothing);
        total += decoding.inflated;
        if (decoding.ending == StreamFilters::Ending::tooLarge)
            return true;
        at = data + std::max<qsizetype>(decoding.read, 0);
        floor = at;
    }
    // A measure the work ended before it was done is a file too complex to measure in time.
    return work.ended();
}

} // namespace BoundedPDF
