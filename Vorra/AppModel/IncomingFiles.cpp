#include "IncomingFiles.h"

#include "AppModel.h"
#include "ReceiptIntake.h"
#include "StatementImport.h"

#include "BankImport/StatementFormats.h"

#include <algorithm>

namespace IncomingFiles {

Routing forDrop(const QStringList& sortedFiles)
{
    Routing routing;
    std::copy_if(
        sortedFiles.begin(), sortedFiles.end(), std::back_inserter(routing.statements), BankImport::takenAsStatement);
    if (routing.statements.isEmpty())
        routing.receipts = sortedFiles;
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
    if (routing.statements.isEmpty()) {
        if (routing.receipts)
            return ReceiptIntake::addReceipts(model, *routing.receipts, std::nullopt, arrival);
        return QtFuture::makeReadyFuture();
    }
    // The statements are in the books before the receipts are read.
    QFuture<void> statements = StatementImport::importStatements(model, routing.statements, arrival);
    if (!routing.receipts)
        return statements;
    return statements
        .then(&model,
            [model = &model, receipts = *routing.receipts, arrival] {
                return ReceiptIntake::addReceipts(*model, receipts, std::nullopt, arrival);
            })
        .unwrap();
}

} // namespace IncomingFiles
