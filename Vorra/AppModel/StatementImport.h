#pragma once

#include "Arrival.h"

#include <QFuture>
#include <QString>
#include <QStringList>

class AppModel;

// Bank statement files into the model's books, one at a time, each read and matched off the main
// thread and summed up in a toast. Statements go into the user's own books: over the sample books,
// the program goes back to those first.
namespace StatementImport {

// Asks for statement files and imports each in turn; the future finishes when all are done.
QFuture<void> importStatement(AppModel& model);
// Imports the files in the order given (a drop on the window, files opened with the program),
// each one in the books before the next is read. Each shows the bank screen as `arrival` allows
// (ArrivalMoment); its message offers to show it otherwise.
QFuture<void> importStatements(AppModel& model, const QStringList& files, Arrival arrival = Arrival::asked);
// Imports one statement file, reading and matching it off the main thread; the future gives
// the summary shown, or the reason it could not be imported.
QFuture<QString> importStatement(AppModel& model, const QString& file, Arrival arrival = Arrival::asked);

} // namespace StatementImport
