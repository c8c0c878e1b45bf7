#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (unless the program was started with hang-ups ignored) turned into a Qt
// signal on the main thread: the handler only writes the signal's number into a pipe, whose other
// end the event loop watches. One per process.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on, before there is an application or an event loop to hear
    // them: the program calls it first, so that a signal sent while it starts (connecting to the
    // display, claiming the books) waits in the pipe for the watcher made later, where it would
    // have ended the program unsaved. A watcher made without it catches them itself.
    static void catchEarly();

    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received(int signal);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
