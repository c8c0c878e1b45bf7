#pragma once

#include <QImage>
#include <optional>

namespace Fixtures {

// The sample business's logo: the initials "L&L" in cream on a dark green rounded square with a
// white margin, 240 × 240 pixels with no transparency. Drawn afresh on every call; absent when no
// picture can be made.
std::optional<QImage> logoImage();

} // namespace Fixtures
