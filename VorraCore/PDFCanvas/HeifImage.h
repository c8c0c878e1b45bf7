#pragma once

#include <QImage>
#include <QString>
#include <optional>

// HEIC and HEIF pictures (the phone camera's format), which the image readers do not know.
namespace HeifImage {

// Whether the file starts like a HEIF container.
bool isHeif(const QString& path);

// The primary picture of the file, turned as the container says; nothing when it cannot be
// decoded or has more than `maxPixels` pixels.
std::optional<QImage> load(const QString& path, qint64 maxPixels);

} // namespace HeifImage
