/*
 * Counts work in units against a total and a deadline, and stays ended once either is passed; the
 * search pays for each stretch it covers and stops when the work ends.
 */
#include "CheckWork.h"

#include <algorithm>

namespace BoundedPDF {

CheckWork::CheckWork(const QDeadlineTimer& deadline, qint64 most)
    : m_deadline(deadline)
    , m_most(std::max<qint64>(most, 0))
    , m_ended(deadline.hasExpired())
{
}

bool CheckWork::spend(qint64 units)
{
    if (m_ended)
        return false;
    m_done += std::max<qint64>(units, 0);
    if (m_done > m_most)
        m_ended = true;
    // The clock is read only when the count reaches the next mark, so small spends stay cheap.
    if (m_done >= m_nextLook) {
        m_nextLook = m_done + kLookEvery;
        if (m_deadline.hasExpired())
            m_ended = true;
    }
    return !m_ended;
}

qsizetype indexOf(QByteArrayView text, QByteArrayView what, qsizetype from, CheckWork& work)
{
    // Each stretch overlaps the one before by all but a byte of `what`, so that nothing is missed
    // across the seam.
    const qsizetype overlap = std::max<qsizetype>(what.size() - 1, 0);
    for (qsizetype at = std::max<qsizetype>(from, 0); at < text.size() && !work.ended();) {
        const qsizetype stretch = std::min<qsizetype>(text.size() - at, CheckWork::kLookEvery);
        const qsizetype found = text.first(at + stretch).indexOf(what, at);
        if (found >= 0) {
            work.spend(found - at + what.size());
            return found;
        }
        work.spend(stretch);
        if (at + stretch >= text.size())
            break;
        // For a five-byte `what`, the next stretch starts four bytes before this one's end.
        at += std::max<qsizetype>(stretch - overlap, 1);
    }
    // Also reached when the work ended first: -1 proves absence only while `work` has not ended.
    return -1;
}

} // namespace BoundedPDF
