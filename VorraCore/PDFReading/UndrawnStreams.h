#pragma once

#include "PDFReading/ObjectTable.h"
#include "PDFReading/StreamFilters.h"

#include <functional>

// The streams of a PDF that no page draws, each measured once through the layers its own dictionary
// names (StreamLayers), but those that are no drawing instructions by what their dictionaries say
// (pictures, fonts' programs, embedded files and the file's metadata: pictures are limited when they
// are drawn) and the object streams, which are measured with the objects.
namespace UndrawnStreams {

// Whether the streams for which `drawn` is false, other than those set aside, each within
// `largestStream`, keep what all the streams give within `largestTotal`, the drawings having given
// `drawnTotal`; false too once the objects are beyond their bounds or the work has ended.
bool withinBounds(PDFObjects::Objects& objects, StreamFilters::Decoder& decoder,
    const std::function<bool(qsizetype stream)>& drawn, qint64 largestStream, qint64 largestTotal, qint64 drawnTotal);

} // namespace UndrawnStreams
