#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <thread>

// A server on the loopback address, on a thread of its own, that answers every request with a body
// of `length` zero bytes, sent as fast as the connection takes them. Unlike LoopbackServer, which
// shares the event loop of the client it serves, it outruns a client that writes what it receives:
// whatever the client cannot write at once piles up in the client.
class FastServer {
public:
    explicit FastServer(qint64 length);
    ~FastServer();
    FastServer(const FastServer&) = delete;
    FastServer& operator=(const FastServer&) = delete;

    QUrl url(const QString& path) const;

private:
    void serve(int connection) const;

    qint64 m_length;
    QByteArray m_zeros; // what is sent again and again
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};
