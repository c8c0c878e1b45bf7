#pragma once

#include <QString>

// The application kit's build-time configuration.
namespace Quorix {
QString bundleName();
QString bundleVersion();
} // namespace Quorix
