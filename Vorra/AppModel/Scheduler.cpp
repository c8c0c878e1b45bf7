/*
 * Runs tasks after a delay, in real time with one QTimer per task or on a clock moved by hand.
 * Both keep waiting tasks in a map by handle and take a task out before running it, so inside its
 * own task a handle is no longer pending and cancelling it does nothing.
 */
#include "Scheduler.h"

#include <QTimer>

TimerScheduler::TimerScheduler(QObject* parent)
    : QObject(parent)
{
}

TimerScheduler::~TimerScheduler()
{
    for (auto& [handle, timer] : m_timers)
        delete timer;
}

Scheduler::Handle TimerScheduler::after(int milliseconds, std::function<void()> task)
{
    const Handle handle = m_next++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, handle, task = std::move(task)] {
        auto found = m_timers.find(handle);
        if (found == m_timers.end())
            return;
        // The timer is still emitting its signal and owns the running closure, so it may only be
        // deleted later, from the event loop.
        found->second->deleteLater();
        m_timers.erase(found);
        task();
    });
    m_timers.emplace(handle, timer);
    timer->start(milliseconds);
    return handle;
}

void TimerScheduler::cancel(Handle handle)
{
    auto found = m_timers.find(handle);
    if (found == m_timers.end())
        return;
    delete found->second;
    m_timers.erase(found);
}

bool TimerScheduler::isPending(Handle handle) const
{
    return m_timers.contains(handle);
}

Scheduler::Handle ManualScheduler::after(int milliseconds, std::function<void()> task)
{
    const Handle handle = m_next++;
    m_tasks.emplace(handle, Task { m_now + qMax(0, milliseconds), std::move(task) });
    return handle;
}

void ManualScheduler::cancel(Handle handle)
{
    m_tasks.erase(handle);
}

bool ManualScheduler::isPending(Handle handle) const
{
    return m_tasks.contains(handle);
}

void ManualScheduler::advance(int milliseconds)
{
    const qint64 end = m_now + qMax(0, milliseconds);
    for (;;) {
        auto next = m_tasks.end();
        // The strict comparison lets the lowest handle win among equal due times, so such tasks
        // run in the order they were scheduled.
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
            if (it->second.due <= end && (next == m_tasks.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_tasks.end())
            break;
        // The clock stands at the due time while the task runs: in advance(100) from 0, a task due
        // at 30 that asks for 50 more gets 80, and that one runs too before the clock ends at 100.
        m_now = next->second.due;
        auto run = std::move(next->second.run);
        m_tasks.erase(next);
        run();
    }
    m_now = end;
}
