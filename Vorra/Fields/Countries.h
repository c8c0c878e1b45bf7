#pragma once

#include <QStringList>

// The two-letter region codes the country picker offers: thirteen pinned ones first (IN, US, GB,
// AE, SG, AU, CA, DE, FR, NL, IE, NZ, JP), then every other region sorted by its name as plain
// text. Built once.
namespace Countries {
const QStringList& codes();
// The region's English name, or the code itself when it names no region.
QString name(const QString& code);
} // namespace Countries
