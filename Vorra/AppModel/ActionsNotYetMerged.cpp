// Stand-ins for the model's actions that the shell calls and that are still being built
// elsewhere; weak, so the real ones win as soon as they are linked in. Removed once they land.
#include "AppModel.h"

#define VORRA_WAITING __attribute__((weak))

VORRA_WAITING Expense AppModel::newExpense(bool)
{
    return {};
}
VORRA_WAITING QFuture<void> AppModel::addReceipts(const QStringList&, const std::optional<QUuid>&)
{
    return QtFuture::makeReadyFuture();
}
VORRA_WAITING void AppModel::chooseReceipts(const std::optional<QUuid>&) { }
VORRA_WAITING void AppModel::leaveSample() { }
