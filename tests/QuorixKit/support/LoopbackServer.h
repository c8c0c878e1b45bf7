#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on the loopback address for the update tests: each path answers with a
// status and a body, whole or in timed pieces, and can hang up early.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Route {
        int status = 200;
        QByteArray body;
        bool declareLength = true; // send Content-Length (of `declaredLength` when not negative)
        qint64 declaredLength = -1;
        qint64 pieceSize = 0; // bytes per write; 0 sends the body in one write
        int pieceDelayMs = 0; // pause between pieces
        qint64 hangUpAfter = -1; // close the connection after this many body bytes
        QByteArray location; // a Location header, for redirects
        bool endless = false; // sends the body again and again until the client hangs up
        bool holdOpen = false; // after the body, keeps the connection open and sends nothing more
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    LoopbackServer();
    ~LoopbackServer() override;

    QUrl url(const QString& path) const;
    void setRoute(const QString& path, Route route);
    const QList<Request>& requests() const { return m_requests; }
    // Requests for one path.
    qsizetype count(const QString& path) const;
    // Body bytes handed to the connections of one path.
    qint64 sent(const QString& path) const { return m_sent.value(path); }

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path, const Route& route);

    QTcpServer* m_server;
    QHash<QString, Route> m_routes;
    QList<Request> m_requests;
    QHash<QString, qint64> m_sent;
    QHash<QTcpSocket*, QByteArray> m_heads;
    QSet<QTcpSocket*> m_answered;
};
