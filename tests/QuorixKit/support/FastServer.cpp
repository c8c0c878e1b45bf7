/*
 * Answers loopback connections one after another with a run of zero bytes. The constructor opens
 * the listener and starts the accept thread, a connection goes through serve(), and the destructor
 * raises m_stopping, which the accept loop and the sending loop both look at, before it joins the
 * thread.
 */
#include "FastServer.h"

#include <QByteArray>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

FastServer::FastServer(qint64 length)
    : m_length(length)
    , m_zeros(1 << 20, '\0')
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Port 0 in the zeroed address lets the system pick a free one, which getsockname reads back.
    // On failure no thread starts and m_port stays 0.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0
        || ::listen(m_listener, 4) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
        while (!m_stopping) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0 && (errno == EINTR || errno == ECONNABORTED))
                continue;
            if (connection < 0)
                return;
            serve(connection);
            ::close(connection);
        }
    });
}

FastServer::~FastServer()
{
    m_stopping = true;
    // Wakes the thread waiting for a connection.
    ::shutdown(m_listener, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

QUrl FastServer::url(const QString& path) const
{
    return QUrl(u"http://127.0.0.1:"_s + QString::number(m_port) + path);
}

void FastServer::serve(int connection) const
{
    // The request's head, whatever it asks.
    QByteArray head;
    char incoming[4096];
    while (!head.contains("\r\n\r\n")) {
        const ssize_t count = ::recv(connection, incoming, sizeof incoming, 0);
        if (count <= 0)
            return;
        head.append(incoming, qsizetype(count));
    }
    const QByteArray header
        = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_length) + "\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a client that hung up into a failed send; otherwise SIGPIPE could end the
    // whole test program.
    if (::send(connection, header.constData(), size_t(header.size()), MSG_NOSIGNAL) != header.size())
        return;
    for (qint64 sent = 0; sent < m_length && !m_stopping;) {
        const qint64 piece = std::min<qint64>(m_zeros.size(), m_length - sent);
        const ssize_t count = ::send(connection, m_zeros.constData(), size_t(piece), MSG_NOSIGNAL);
        if (count <= 0)
            return; // the client hung up
        // send may take less than it was offered, so progress follows its count. For 2'500'000
        // bytes, with each piece taken whole, the pieces are 1'048'576, 1'048'576 and 402'848.
        sent += count;
    }
}
