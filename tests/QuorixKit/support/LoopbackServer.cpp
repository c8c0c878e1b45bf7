/*
 * Answers HTTP requests on a local port from a table of routes, over plain sockets and the event
 * loop. A connection's bytes gather in `m_heads` until the head is complete; `serve` then records
 * the request and passes the route to `answer`, which writes the header at once and the body piece
 * by piece through timers. One connection carries one request, which `m_answered` enforces.
 * Nothing moves unless the event loop runs, so a test must wait by processing events, not by
 * blocking.
 */
#include "LoopbackServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

LoopbackServer::LoopbackServer()
    : m_server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port, so servers of parallel test runs do not collide;
    // `url` asks for the number.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The socket's address is a key in both containers. A later socket may get the same
            // address, and with old entries left it would count as already answered.
            connect(socket, &QObject::destroyed, this, [this, socket] {
                m_heads.remove(socket);
                m_answered.remove(socket);
            });
        }
    });
}

LoopbackServer::~LoopbackServer() = default;

QUrl LoopbackServer::url(const QString& path) const
{
    return QUrl(u"http://127.0.0.1:"_s + QString::number(m_server->serverPort()) + path);
}

// Replaces an earlier route of the same path. An answer already under way goes on with its own
// copy.
void LoopbackServer::setRoute(const QString& path, Route route)
{
    m_routes.insert(path, std::move(route));
}

qsizetype LoopbackServer::count(const QString& path) const
{
    return std::count_if(m_requests.cbegin(), m_requests.cend(),
        [&path](const Request& request) { return request.path == path.toUtf8(); });
}

void LoopbackServer::serve(QTcpSocket* socket)
{
    // The head may arrive in several reads, so each one is appended and the search for the blank
    // line starts over on the whole.
    QByteArray& head = m_heads[socket];
    head += socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0 || m_answered.contains(socket))
        return;
    m_answered.insert(socket);

    Request request;
    // Splitting at the line feed leaves a carriage return on each line, which `trimmed` takes off.
    // "GET /feed.json HTTP/1.1" gives the method "GET" and the path "/feed.json".
    const QList<QByteArray> lines = head.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Recorded before the route is looked up, so `requests` and `count` include paths that get the
    // 404.
    m_requests.append(request);
    const QString path = QString::fromUtf8(request.path);
    answer(socket, path, m_routes.value(path, Route { 404, "not here"_ba }));
}

void LoopbackServer::answer(QTcpSocket* socket, const QString& path, const Route& route)
{
    QByteArray header = "HTTP/1.1 " + QByteArray::number(route.status) + " Answer\r\n";
    if (route.declareLength && !route.endless)
        header += "Content-Length: "
            + QByteArray::number(route.declaredLength >= 0 ? route.declaredLength : route.body.size()) + "\r\n";
    if (!route.location.isEmpty())
        header += "Location: " + route.location + "\r\n";
    header += "Connection: close\r\n\r\n";
    socket->write(header);

    // The body bytes to send in all. With a body of 10 bytes, `hangUpAfter` 4 gives 4, 50 gives
    // 10, and 0 sends the header alone.
    const qint64 total = route.endless ? std::numeric_limits<qint64>::max()
        : route.hangUpAfter >= 0       ? std::min<qint64>(route.hangUpAfter, route.body.size())
                                       : route.body.size();
    // At least 1 even for an empty body.
    const qint64 piece = route.pieceSize > 0 ? route.pieceSize : std::max<qint64>(route.body.size(), 1);
    auto sent = std::make_shared<qint64>(0);
    // The function holds itself through `next`, which keeps it alive between timer calls. Both
    // ways out must therefore clear it, as their last step, since clearing destroys what it
    // captured.
    auto next = std::make_shared<std::function<void()>>();
    QPointer<QTcpSocket> guarded(socket);
    *next = [this, guarded, path, route, total, piece, sent, next] {
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState) {
            *next = nullptr; // ends the cycle of the function holding itself
            return;
        }
        // An endless body waits while the client does not take what was sent.
        if (*sent < total && !(route.endless && guarded->bytesToWrite() > piece)) {
            // The place in the body, which wraps around for an endless one. A piece stops at the
            // body's end: with 10 bytes and pieces of 4 the writes are 4, 4 and 2, and an endless
            // body then starts again at 0.
            const qint64 at = *sent % std::max<qint64>(route.body.size(), 1);
            const qint64 size = std::min({ piece, total - *sent, route.body.size() - at });
            guarded->write(route.body.constData() + at, size);
            *sent += size;
            m_sent[path] += size;
        }
        // Reached in the same call that writes the last piece, so no delay comes before the close.
        // `disconnectFromHost` still delivers the bytes waiting in the socket.
        if (*sent >= total) {
            if (!route.holdOpen)
                guarded->disconnectFromHost();
            *next = nullptr;
            return;
        }
        // Even a delay of 0 returns to the event loop, so other events get their turn between
        // pieces.
        QTimer::singleShot(route.pieceDelayMs, guarded, [next] {
            if (*next)
                (*next)();
        });
    };
    (*next)();
}
