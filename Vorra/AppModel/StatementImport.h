#pragma once

#include "Arrival.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <memory>

class AppModel;

// Bank statement files into the model's books, one at a time, each read and matched off the main
// thread, and summed up in one message for the files that came together (Arrivals). Statements go
// into the user's own books: over the sample books, the program goes back to those first.
namespace StatementImport {

// Asks for statement files and imports each in turn; the future finishes when all are done.
QFuture<void> importStatement(AppModel& model);
// Imports the files in the order given (a drop on the window, files opened with the program),
// each one in the books before the next is read. The bank screen shows as `arrival` allows
// (ArrivalMoment); the message offers to show it otherwise.
QFuture<void> importStatements(AppModel& model, const QStringList& files, Arrival arrival = Arrival::asked);
// Imports one statement file, reading and matching it off the main thread; the future gives the
// message shown: its summary, or the reason it could not be imported.
QFuture<QString> importStatement(AppModel& model, const QString& file, Arrival arrival = Arrival::asked);
// Imports the files as importStatements does, noting what became of each in the files' report and
// telling nothing; none after another library was opened meanwhile.
QFuture<void> importInto(AppModel& model, const QStringList& files, const std::shared_ptr<Arrivals>& arrivals);

} // namespace StatementImport
