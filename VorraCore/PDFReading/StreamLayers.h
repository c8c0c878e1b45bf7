#pragma once

#include "PDFReading/PDFReader.h"
#include "PDFReading/StreamFilters.h"

namespace PDFObjects {
class Objects;
}

// The layers a stream's data is read through, as its own dictionary names them and the PDF library
// reads them: the filters of its /Filter (one name, or a list of them) and the parameters of each
// from its /DecodeParms (a dictionary for a filter named alone, a list of them, one for each filter,
// for a list of filters), read once for each stream; keys of the same names anywhere else in its
// dictionary, inside another entry's value, name nothing.
namespace StreamLayers {

// The filters a stream's dictionary names, each LZW with the early change its parameters give and
// each with the predictor its parameters name; a list of none when none is named. A last filter the
// library undoes no data with is passed over, as the library passes it over (/Crypt, a picture's).
StreamFilters::Named of(PDFObjects::Objects& objects, const PDFObjects::Value& dictionary);

} // namespace StreamLayers
