#pragma once

#include "LibraryStore/LibraryStore.h"
#include "Models/Library.h"

#include <QStringView>

namespace Fixtures {

// The vendors of the two sample expenses that carry receipt files, as the sample books spell them.
inline constexpr QStringView cafeVendor = u"Kettlewick Lower Parel";
inline constexpr QStringView hardwareVendor = u"Voltmart";
// The airline of the sample books' flight billable to a client.
inline constexpr QStringView airlineVendor = u"Aeronila";

// Gives the first expense of the café vendor the café receipt's picture and the first of the
// electronics-shop vendor the shop's, each drawn as PNG, filed into the store's receipts folder as a
// user's receipt would be and made the expense's only attachment. The pictures are drawn in a
// private temporary folder that is removed afterwards. Reports nothing: whatever fails (no such
// expense, no picture, a file that cannot be written or filed) leaves that receipt out.
void attachSampleReceipts(Library& library, const LibraryStore& store);

} // namespace Fixtures
