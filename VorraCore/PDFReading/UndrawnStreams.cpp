#include "UndrawnStreams.h"
#include "SaturatingCounts.h"
#include "StreamLayers.h"

#include <algorithm>

namespace UndrawnStreams {

namespace {

using PDFObjects::Value;

// A stream that is no drawing instructions by what its dictionary says: a picture, a font's
// program, an embedded file or the file's metadata.
bool setAside(PDFObjects::Objects& objects, const PDFObjects::Stream& stream)
{
    const Value head = objects.dictionary(stream);
    const std::optional<Value> subtype = objects.memberValue(head, "Subtype");
    const std::optional<Value> type = objects.memberValue(head, "Type");
    const QByteArray subtypeName = subtype && subtype->kind == Value::Kind::name ? subtype->name : QByteArray();
    const QByteArray typeName = type && type->kind == Value::Kind::name ? type->name : QByteArray();
    if (subtypeName == "Image" || subtypeName == "Type1C" || subtypeName == "CIDFontType0C" || subtypeName == "OpenType"
        || typeName == "EmbeddedFile" || typeName == "Metadata")
        return true;
    for (const QByteArrayView length : { "Length1", "Length2", "Length3" }) {
        if (objects.written(head, length))
            return true;
    }
    return false;
}

} // namespace

bool withinBounds(PDFObjects::Objects& objects, StreamFilters::Decoder& decoder,
    const std::function<bool(qsizetype stream)>& drawn, qint64 largestStream, qint64 largestTotal, qint64 drawnTotal)
{
    qint64 total = drawnTotal;
    const std::vector<PDFObjects::Stream>& streams = objects.streams();
    for (qsizetype index = 0; index < qsizetype(streams.size()); ++index) {
        if (drawn(index) || objects.isObjectStream(index) || setAside(objects, streams[size_t(index)]))
            continue;
        const PDFObjects::Stream& stream = streams[size_t(index)];
        const QByteArrayView data = objects.pdf().sliced(stream.data, stream.end - stream.data);
        const StreamFilters::Named filters = StreamLayers::of(objects, objects.dictionary(stream));
        if (filters.tooMany)
            return false;
        if (!filters.filters.isEmpty()) {
            const StreamFilters::Decoding decoding = decoder.decode(data, filters,
                { largestStream, std::max<qint64>(largestTotal - total, 0) }, StreamFilters::Keep::nothing);
            total = SaturatingCounts::sum(total, decoding.given);
            if (decoding.ending == StreamFilters::Ending::tooLarge
                || decoding.ending == StreamFilters::Ending::workEnded || total > largestTotal)
                return false;
        }
        if (objects.beyondBounds())
            return false;
    }
    return true;
}

} // namespace UndrawnStreams
