#pragma once

#include <QByteArrayView>
#include <QDeadlineTimer>

#include <limits>

namespace BoundedPDF {

// The work the program's checks of one PDF do before the helper reads it, counted as it is done, and
// the moment by which they end. A unit of work is about what looking at one byte costs: a byte of
// the file looked through, read as a value or given to an inflater, a byte an inflater gives, and a
// fixed number for each step that costs more than the bytes it looks at (an object indexed, an
// inflater made ready). The clock is looked at when the work begins and then once every kLookEvery
// units, so that whatever the file holds the checks end within that much work of the deadline,
// however little a step reads.
// A most that the work may come to ends it as the deadline does: counted, not timed, what a file
// costs is the same whatever else the machine is doing.
class CheckWork {
public:
    static constexpr qint64 kLookEvery = 256 * 1024;

    explicit CheckWork(const QDeadlineTimer& deadline = QDeadlineTimer(QDeadlineTimer::Forever),
        qint64 most = std::numeric_limits<qint64>::max());

    // Counts `units` of work done; false once the work has ended, with these or before.
    bool spend(qint64 units);
    bool ended() const { return m_ended; }
    // Whether the work ended at its most rather than by the deadline.
    bool reachedMost() const { return m_done > m_most; }
    qint64 done() const { return m_done; }

private:
    QDeadlineTimer m_deadline;
    qint64 m_most = 0;
    qint64 m_done = 0;
    qint64 m_nextLook = kLookEvery;
    bool m_ended = false;
};

// Where `what` next occurs in `text` from `from`, looked for a stretch at a time, each counted as
// work; -1 when it does not occur, or the work ended before it was found (what finds it looks at
// whether the work ended, as after any step).
qsizetype indexOf(QByteArrayView text, QByteArrayView what, qsizetype from, CheckWork& work);

} // namespace BoundedPDF
