/*
 * Queues readings by ticket behind one lock and one condition shared by the whole program. A
 * reading leaves the queue when it gets the turn or is dropped, and destroying the ReaderTurn it
 * got frees the turn for the next.
 */
#include "ReaderTurn.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace BoundedPDF {

namespace {

// The readings waiting, in the order they asked, by ticket; the first holds the turn once it is free.
struct Line {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<quint64> waiting;
    quint64 nextTicket = 0;
    // The holder's ticket has already left `waiting`, so asked() adds it separately.
    bool held = false;
};

Line& line()
{
    static Line shared;
    return shared;
}

} // namespace

Interest::Interest()
    : m_dropped(std::make_shared<std::atomic<bool>>(false))
{
}

void Interest::drop() const
{
    // The flag is set before wake() takes the lock, so a waiter either sees it in its test or is
    // already asleep and gets the notice.
    if (!m_dropped->exchange(true))
        ReaderTurn::wake();
}

std::optional<ReaderTurn> ReaderTurn::take(const Interest& interest)
{
    Line& shared = line();
    std::unique_lock locked(shared.lock);
    const quint64 ticket = shared.nextTicket++;
    shared.waiting.push_back(ticket);
    shared.changed.wait(
        locked, [&] { return interest.dropped() || (!shared.held && shared.waiting.front() == ticket); });
    if (interest.dropped()) {
        shared.waiting.erase(std::find(shared.waiting.begin(), shared.waiting.end(), ticket));
        shared.changed.notify_all(); // the next in line may be first now
        return std::nullopt;
    }
    shared.waiting.pop_front();
    shared.held = true;
    ReaderTurn turn;
    turn.m_held = true;
    return turn;
}

int ReaderTurn::asked()
{
    Line& shared = line();
    const std::lock_guard locked(shared.lock);
    return int(shared.waiting.size()) + (shared.held ? 1 : 0);
}

// Emptying the source matters in take(): its local turn is destroyed with the lock still held, and
// a destructor that locked again would hang.
ReaderTurn::ReaderTurn(ReaderTurn&& other) noexcept
    : m_held(std::exchange(other.m_held, false))
{
}

ReaderTurn::~ReaderTurn()
{
    if (!m_held)
        return;
    Line& shared = line();
    const std::lock_guard locked(shared.lock);
    shared.held = false;
    // All are woken, as a single notice could reach one that is not first.
    shared.changed.notify_all();
}

void ReaderTurn::wake()
{
    Line& shared = line();
    const std::lock_guard locked(shared.lock);
    shared.changed.notify_all();
}

} // namespace BoundedPDF
