/*
 * Wraps the scan, the search among filed files and the reading count for the intake and the
 * rescan, turning scan failures into values that can travel back from a worker.
 */
#include "ReceiptReading.h"

#include "ScreenState.h"

namespace ReceiptReading {

ReceiptRead read(const QString& path, DateOrder order, const Day& today, std::shared_ptr<RefusedPDFs> refused,
    BoundedPDF::RefusedBefore refusedBefore)
{
    BoundedPDF::Limits limits;
    limits.refused = std::move(refused);
    limits.refusedBefore = refusedBefore;
    try {
        return { ReceiptScanner::scan(path, order, today, limits), std::nullopt };
    } catch (const ReceiptReader::ReadError& error) {
        return { std::nullopt, error };
    } catch (...) {
        // Any other exception ends as neither result nor problem, so callers must expect both to
        // be empty.
        return {};
    }
}

ReceiptLook look(const QString& path, std::shared_ptr<FiledReceipts> filed)
{
    // Counted before the search, so a file filed meanwhile is never counted as already searched.
    const qsizetype known = filed->known();
    return { filed->sameAs(path), known };
}

void countReading(AppModel& model, int delta)
{
    ScreenState& screens = ScreenState::of(model);
    screens.setScanning(screens.scanning() + delta);
}

} // namespace ReceiptReading
