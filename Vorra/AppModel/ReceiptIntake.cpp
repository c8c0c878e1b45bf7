#include "ReceiptIntake.h"

#include "AppModel.h"
#include "FileType.h"
#include "IntakeRun.h"
#include "OpenBooks.h"
#include "ReceiptFill.h"
#include "ScreenState.h"

#include "Books/Expenses.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// Receipt files become expenses one at a time (IntakeRun): each is read on a worker, and what was
// read is filed and stored back on the main thread, where the next read starts.

namespace {

// A receipt file the intake takes: one of the receipt extensions, and a file to read, not a
// folder, a pipe or a device that would stall the read (a missing file is reported once its turn
// comes, as it may also go while earlier files are read).
bool isReceipt(const QString& path)
{
    const QFileInfo info(path);
    return ReceiptFill::hasReceiptExtension(path) && (info.isFile() || !info.exists());
}

QStringList namesOf(const QStringList& files)
{
    QStringList names;
    for (const QString& file : files)
        names.append(QFileInfo(file).fileName());
    return names;
}

} // namespace

namespace ReceiptIntake {

QFuture<void> addReceipts(AppModel& model, const QStringList& files, const std::optional<QUuid>& into, Arrival arrival)
{
    auto arrivals = std::make_shared<Arrivals>(model, arrival);
    return tellWhenDone(model, arrivals, fileReceipts(model, files, into, arrivals));
}

QFuture<void> fileReceipts(AppModel& model, const QStringList& files, const std::optional<QUuid>& into,
    const std::shared_ptr<Arrivals>& arrivals)
{
    QStringList taken;
    for (const QString& file : files) {
        if (isReceipt(file))
            taken.append(file);
        else
            arrivals->report.skipped(QFileInfo(file).fileName());
    }
    if (taken.isEmpty())
        return QtFuture::makeReadyFuture();
    if (OpenBooks::of(model).isSample() && into) {
        // The expense is one of the sample books', which are thrown away: the receipt would be lost
        // with them.
        arrivals->report.refuseAll(u"Receipts aren’t filed into the sample books. Start your own books to keep them."_s,
            namesOf(taken), ArrivalReport::Taking::filing);
        return QtFuture::makeReadyFuture();
    }
    model.leaveSampleForFiles();
    if (OpenBooks::of(model).readOnly()) {
        arrivals->report.refuseAll(
            OpenBooks::of(model).readOnlyReason(), namesOf(taken), ArrivalReport::Taking::filing);
        return QtFuture::makeReadyFuture();
    }
    if (arrivals->moment.mayShow(model))
        ScreenState::of(model).setScreen(Screen::expenses);
    return IntakeRun::start(model, taken, into, arrivals);
}

void chooseReceipts(AppModel& model, const std::optional<QUuid>& into)
{
    const QStringList files = model.pickFiles(chooserTypes(u"Receipts"_s, FileType::receipts()));
    if (files.isEmpty())
        return;
    QMetaObject::invokeMethod(
        &model, [model = &model, files, into] { addReceipts(*model, files, into); }, Qt::QueuedConnection);
}

void removeAttachment(AppModel& model, const Attachment& attachment, const QUuid& expenseID)
{
    std::optional<Expense> expense = OpenBooks::of(model).lib().expense(expenseID);
    if (!expense)
        return;
    expense->attachments.removeIf([&attachment](const Attachment& held) { return held.id == attachment.id; });
    OpenBooks::of(model).changeLib([&expense](Library& lib) { upsert(lib, *expense); });
    OpenBooks::of(model).removeReceiptFile(attachment);
}

} // namespace ReceiptIntake
