#include "ReceiptReading.h"

#include "ScreenState.h"

#include <algorithm>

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
        return {};
    }
}

ReceiptRead lookAndRead(const QString& path, DateOrder order, const Day& today, std::shared_ptr<RefusedPDFs> refused,
    std::shared_ptr<FiledReceipts> filed, const RecordList<Expense>& expenses, const std::optional<QUuid>& into)
{
    const qsizetype known = filed->known();
    const QStringList filedAs = filed->sameAs(path);
    if (holderOf(expenses, filedAs, into))
        return { std::nullopt, std::nullopt, filedAs, known, true };
    ReceiptRead found = read(path, order, today, std::move(refused), BoundedPDF::RefusedBefore::refuse);
    found.filedAs = filedAs;
    found.knownFiled = known;
    return found;
}

std::optional<QUuid> holderOf(
    const RecordList<Expense>& expenses, const QStringList& paths, const std::optional<QUuid>& into)
{
    if (paths.isEmpty())
        return std::nullopt;
    const auto holds = [&paths](const Expense& expense) {
        return std::any_of(expense.attachments.cbegin(), expense.attachments.cend(),
            [&paths](const Attachment& attachment) { return paths.contains(attachment.path); });
    };
    std::optional<QUuid> first;
    for (const Expense& expense : expenses) {
        if (into && expense.id == *into)
            return holds(expense) ? std::optional<QUuid>(expense.id) : std::nullopt;
        if (!first && holds(expense))
            first = expense.id;
    }
    return first;
}

void countReading(AppModel& model, int delta)
{
    ScreenState& screens = ScreenState::of(model);
    screens.setScanning(screens.scanning() + delta);
}

} // namespace ReceiptReading
