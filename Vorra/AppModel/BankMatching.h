#pragma once

#include <QFuture>
#include <QObject>

class AppModel;

// "Match the obvious ones": the clear-cut links are found on a worker from a copy of the books, so
// the window goes on drawing meanwhile, and written in one change of the books on the main thread
// when they land. The books may have changed by then: a link is written only while its line and
// its expense or invoice stand as they were found. The model owns one (AppModel::bankMatching()).
class BankMatching final : public QObject {
    Q_OBJECT

public:
    explicit BankMatching(AppModel& model);

    static BankMatching& of(AppModel& model);

    // Starts looking for the links. The future finishes once they are written and told ("Matched
    // N", or "Nothing clear-cut to match"); while a matching runs, a second call returns its future
    // and starts nothing.
    QFuture<void> matchObvious();
    // Whether a matching is running: the links are being looked for.
    bool running() const { return m_running; }

signals:
    void runningChanged();

private:
    void setRunning(bool running);

    AppModel& m_model;
    QFuture<void> m_landed;
    bool m_running = false;
};
