#pragma once

#include "Arrival.h"

#include <QFuture>
#include <QStringList>

#include <optional>

class AppModel;

// Files dropped on the window or opened with the program, and where they go: the statement kinds
// (as StatementFormats marks them) to the statement import, the rest to the receipt intake. A drop
// is the person's own act, which may show what it made; files opened with the program come from
// outside, and move nothing the person has (Arrival).
namespace IncomingFiles {

// Where files go: the statements to import in turn, the files for the receipt intake (none: the
// intake is not called), and those left, which the message counts and says why.
struct Routing {
    QStringList statements;
    std::optional<QStringList> receipts;
    QStringList left;

    bool operator==(const Routing&) const = default;
};

// A drop on the window: when it holds any statement, only the statements are imported, in order,
// and the other files are left; otherwise every file goes to the receipt intake (also none).
Routing forDrop(const QStringList& sortedFiles);
// Files opened with the program: every statement is imported in turn, and all the others go
// together to the receipt intake.
Routing forOpen(const QStringList& files);

// Imports the statements, each in the books before the next is read, then files the receipts, and
// tells what became of every file in one message (Arrivals); the future finishes once it is told.
QFuture<void> route(AppModel& model, const Routing& routing, Arrival arrival);
inline QFuture<void> drop(AppModel& model, const QStringList& sortedFiles)
{
    return route(model, forDrop(sortedFiles), Arrival::asked);
}
inline QFuture<void> open(AppModel& model, const QStringList& files)
{
    return route(model, forOpen(files), Arrival::handedOver);
}

} // namespace IncomingFiles
