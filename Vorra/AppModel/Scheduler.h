#pragma once

#include <QObject>

#include <functional>
#include <map>

// The model's timers (the save's debounce, the toast's hide, the deferred removal of receipt
// files) go through one scheduler, so that tests can drive time without sleeping.
class Scheduler {
public:
    using Handle = quint64;

    virtual ~Scheduler() = default;
    // Runs the task on the main thread once the delay has passed, unless it is cancelled first.
    // The handle is never 0.
    virtual Handle after(int milliseconds, std::function<void()> task) = 0;
    // Cancels a task that has not run yet; a handle that ran or is unknown (or 0) is ignored.
    virtual void cancel(Handle handle) = 0;
    virtual bool isPending(Handle handle) const = 0;
};

// Real time: a single-shot timer per task on the monotonic clock.
class TimerScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit TimerScheduler(QObject* parent = nullptr);
    ~TimerScheduler() override;

    Handle after(int milliseconds, std::function<void()> task) override;
    void cancel(Handle handle) override;
    bool isPending(Handle handle) const override;

private:
    std::map<Handle, QObject*> m_timers;
    Handle m_next = 1;
};

// Time that moves only when told: tests call advance() and the tasks due by then run in order.
class ManualScheduler final : public Scheduler {
public:
    Handle after(int milliseconds, std::function<void()> task) override;
    void cancel(Handle handle) override;
    bool isPending(Handle handle) const override;

    // Moves the clock on, running every task that falls due, earliest first (tasks scheduled by
    // a running task run too when they fall due within the same advance).
    void advance(int milliseconds);
    qint64 now() const { return m_now; }

private:
    struct Task {
        qint64 due;
        std::function<void()> run;
    };
    std::map<Handle, Task> m_tasks;
    Handle m_next = 1;
    qint64 m_now = 0;
};
