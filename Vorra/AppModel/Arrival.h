#pragma once

#include "ArrivalReport.h"

#include <QFuture>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <functional>
#include <memory>

class AppModel;

// Who brought files into the books, and so whether the window may move to show what they made.
enum class Arrival {
    // The person, by a drop on the window or a file chooser: what the files made is shown, as long
    // as the window is as they left it, with no sheet over it and no key or click of theirs since.
    asked,
    // The world outside: files handed to the running program by a later launch, or given to it at
    // its start. What they make never moves the screen, the record open, a sheet or the keyboard.
    handedOver,
};

// Files coming into the books, from the moment they came: the one rule of whether the window may
// move to what they made, and so whether the message that tells of them is the answer to the
// person's own act or one they did not cause.
class ArrivalMoment {
public:
    ArrivalMoment(const AppModel& model, Arrival arrival);

    // Whether the window may move to what came in now: the person asked for it, no sheet is open,
    // and they have pressed no key or button since. The message is then shown at once; else it
    // waits its turn, and comes back should the person's own act put it out before its time has run.
    bool mayShow(const AppModel& model) const;

private:
    Arrival m_arrival;
    quint64 m_presses = 0;
};

// Files coming into the books together: who brought them and when, and what became of each, told
// in one message once every one is done. The window moves to what came in as the moment allows: the
// last expense a receipt made or was found in, else the bank lines of a statement imported.
struct Arrivals {
    Arrivals(const AppModel& model, Arrival arrival)
        : moment(model, arrival)
    {
    }

    ArrivalMoment moment;
    ArrivalReport report;

    // A receipt that an expense just deleted holds, while `undo` (its Undo) is on offer: the Undo
    // stays on offer until the message tells of it.
    void filedInDeleted(AppModel& model, const QString& slip, const QUuid& expense, const QUuid& undo);
    // The one message, when any file came, told as things stand each time it shows: what expenses
    // just deleted hold is told with the Undo that brings them back, or, once they are back, as any
    // other receipt found filed. Told at once, the window moves to what came in first (moment);
    // waiting its turn, it counts in one message what else comes in while it waits.
    void tell(AppModel& model) const;
};

// Tells what came once the work of taking it in is done; the future finishes as it is told.
QFuture<void> tellWhenDone(AppModel& model, const std::shared_ptr<Arrivals>& arrivals, const QFuture<void>& work);
