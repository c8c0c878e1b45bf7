#pragma once

#include <QImage>
#include <QString>

// The HEIF decoder (libheif and its codecs behind it), in a library of its own that HeifImage
// loads the first time a file looks like a HEIF container (OnDemandLibrary), so that a launch maps
// none of it.
namespace HeifDecoder {

inline const char* const library = "libvorra-heif.so";

// Whether the first bytes of a file are those of a HEIF container.
using IsHeif = bool (*)(const QByteArray& head);
inline const char* const isHeifName = "vorraIsHeif";
// The primary picture of the file, turned as the container says, into `picture`; false when it
// cannot be decoded or has more than `maxPixels` pixels.
using Load = bool (*)(const QString& path, qint64 maxPixels, QImage& picture);
inline const char* const loadName = "vorraLoadHeif";

} // namespace HeifDecoder
