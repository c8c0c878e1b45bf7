#include "LaunchClaim.h"

#include "SingleInstance.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace {
constexpr int kRetryMs = 20;

// Where the holder of the folder's books takes files: the socket of the folder, and the one its
// lock names when that is another.
QStringList addressesOf(const QString& folder)
{
    QStringList addresses { SingleInstance::socketPath(folder) };
    const QString named = SingleInstance::socketOfHolder(folder);
    if (!named.isEmpty() && !addresses.contains(named))
        addresses.append(named);
    addresses.removeAll(QString());
    return addresses;
}
} // namespace

LaunchClaim::Outcome LaunchClaim::claim(
    AppModel& model, const QStringList& files, int patienceMs, int leavingPatienceMs)
{
    // A library folder not at its path may be one a running program holds where it lies now,
    // renamed while its books are open: that program listens under the path it opened the folder
    // from, and takes the files, before new books are begun at the path.
    const QString folder = OpenBooks::of(model).store().folder();
    if (!QFileInfo::exists(folder) && SingleInstance(SingleInstance::socketPath(folder)).handOver(files))
        return Outcome::handedOver;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const std::optional<LibraryLock::Holder> holder = model.claimBooks();
        if (!holder)
            return Outcome::taken;
        if (holder->leaving) {
            // Its last save may take a while; the books are free the moment it ends.
            if (waited.elapsed() >= leavingPatienceMs)
                return Outcome::notHandedOver;
            QThread::msleep(kRetryMs);
            continue;
        }
        for (const QString& address : addressesOf(OpenBooks::of(model).store().folder())) {
            if (SingleInstance(address).handOver(files))
                return Outcome::handedOver;
        }
        // A program on another computer never listens here.
        const bool elsewhere = !holder->host.isEmpty() && holder->host != LibraryLock::thisHost();
        if (elsewhere || waited.elapsed() >= patienceMs)
            return Outcome::notHandedOver;
        QThread::msleep(kRetryMs);
    }
}
