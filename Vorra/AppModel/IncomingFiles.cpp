#include "IncomingFiles.h"

#include "AppModel.h"
#include "ReceiptIntake.h"
#include "StatementImport.h"
#include "WhenDone.h"

#include "BankImport/StatementFormats.h"

#include <QFileInfo>

#include <utility>

namespace IncomingFiles {

Routing forDrop(const QStringList& sortedFiles)
{
    Routing routing;
    for (const QString& file : sortedFiles)
        (BankImport::takenAsStatement(file) ? routing.statements : routing.left).append(file);
    if (routing.statements.isEmpty())
        routing.receipts = std::exchange(routing.left, {});
    return routing;
}

Routing forOpen(const QStringList& files)
{
    Routing routing;
    QStringList others;
    for (const QString& file : files)
        (BankImport::takenAsStatement(file) ? routing.statements : others).append(file);
    if (!others.isEmpty())
        routing.receipts = others;
    return routing;
}

QFuture<void> route(AppModel& model, const Routing& routing, Arrival arrival)
{
    auto arrivals = std::make_shared<Arrivals>(model, arrival);
    for (const QString& file : routing.left)
        arrivals->report.left(QFileInfo(file).fileName());
    const auto fileReceipts = [model = &model, receipts = routing.receipts.value_or(QStringList()), arrivals] {
        return ReceiptIntake::fileReceipts(*model, receipts, std::nullopt, arrivals);
    };
    QFuture<void> all;
    if (routing.statements.isEmpty()) {
        // Begun at once: a drop shows the expenses as it comes, before a key could be pressed.
        all = fileReceipts();
    } else if (!routing.receipts) {
        all = StatementImport::importInto(model, routing.statements, arrivals);
    } else {
        // The statements are in the books before the receipts are read; no receipt is filed once
        // another library was opened meanwhile.
        all = thenWhenDone(
            StatementImport::importInto(model, routing.statements, arrivals), &model, [arrivals, fileReceipts] {
                return arrivals->report.stopped() ? QtFuture::makeReadyFuture() : fileReceipts();
            });
    }
    return tellWhenDone(model, arrivals, all);
}

} // namespace IncomingFiles
