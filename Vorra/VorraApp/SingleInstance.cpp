#include "SingleInstance.h"

#include "AppModel/AppModel.h"
#include "LibraryStore/LibraryLock.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr qint64 kLargestMessage = 4 << 20;
constexpr char kTaken = 'k';
} // namespace

SingleInstance::SingleInstance(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_path(socketPath)
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::socketPath(const QString& libraryFolder)
{
    // Qt makes sure this folder belongs to the user and is closed to everyone else.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QString resolved = QFileInfo(libraryFolder).canonicalFilePath();
    const QString folder = resolved.isEmpty() ? QDir::cleanPath(libraryFolder) : resolved;
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(runtime).filePath(u"vorra-"_s + QString::fromLatin1(digest) + u".socket"_s);
}

QString SingleInstance::socketOfHolder(const QString& libraryFolder)
{
    const std::optional<LibraryLock::Holder> holder = LibraryLock::holderOf(libraryFolder);
    if (!holder || holder->host != LibraryLock::thisHost())
        return {};
    // The lock lies in the library folder, which may be shared: only a socket of ours is spoken to.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QFileInfo socket(holder->address);
    const QString name = socket.fileName();
    if (runtime.isEmpty() || !socket.isAbsolute() || QDir::cleanPath(socket.absolutePath()) != QDir::cleanPath(runtime)
        || !name.startsWith(u"vorra-"_s) || !name.endsWith(u".socket"_s))
        return {};
    return socket.absoluteFilePath();
}

bool SingleInstance::handOver(const QStringList& files, int timeoutMs)
{
    if (m_path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message;
    QDataStream pack(&message, QIODevice::WriteOnly);
    pack << files;
    QDataStream out(&socket);
    out << message;
    socket.waitForBytesWritten(timeoutMs);
    // The running program answers once it has taken the files. One that is there but does not
    // answer in time reads them once it can, or takes them as it sets out to quit; one that ends the
    // connection without answering took nothing.
    if (socket.bytesAvailable() == 0)
        socket.waitForReadyRead(timeoutMs);
    if (socket.bytesAvailable() > 0)
        return socket.read(1) == QByteArray(1, kTaken);
    const bool unanswered = socket.state() == QLocalSocket::ConnectedState;
    socket.abort();
    return unanswered;
}

bool SingleInstance::listen()
{
    if (m_path.isEmpty())
        return false;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::connection);
    }
    // Whatever is there was left by a program that ended without closing it, or belongs to one that
    // no longer holds these books.
    QLocalServer::removeServer(m_path);
    return m_server->listen(m_path);
}

void SingleInstance::follow(const QString& socketPath)
{
    if (socketPath == m_path && (socketPath.isEmpty() || isListening() || !m_taking))
        return;
    if (m_server)
        m_server->close();
    m_path = socketPath;
    if (m_taking)
        listen();
}

void SingleInstance::followBooksOf(AppModel& model)
{
    m_model = &model;
    model.handOffAddress = &SingleInstance::socketPath;
    connect(&model, &AppModel::heldFolderChanged, this, &SingleInstance::followHeldBooks);
    followHeldBooks();
}

void SingleInstance::followHeldBooks()
{
    const std::optional<QString> held = m_model->heldFolder();
    follow(held ? socketPath(*held) : QString());
}

void SingleInstance::setTakingFiles(bool taking)
{
    if (taking == m_taking)
        return;
    m_taking = taking;
    // First the lock: a launch that finds nobody listening from here on waits for the books.
    if (m_model)
        m_model->setLeaving(!taking);
    if (!taking) {
        takeWhatReachedIt();
        if (m_server)
            m_server->close();
    } else if (m_model) {
        followHeldBooks();
    } else if (!m_path.isEmpty()) {
        listen();
    }
}

void SingleInstance::takeWhatReachedIt()
{
    if (!isListening())
        return;
    // The launches the system has connected but the event loop has not seen yet.
    bool none = false;
    while (m_server->isListening() && !none)
        m_server->waitForNewConnection(0, &none);
    QList<QPointer<QLocalSocket>> sockets;
    for (QLocalSocket* socket : m_server->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly))
        sockets.append(socket);
    // What has arrived is read (and answered) now; a launch whose files have not all arrived learns
    // that nothing was taken, and waits for the books.
    for (const QPointer<QLocalSocket>& socket : std::as_const(sockets)) {
        if (socket && socket->state() == QLocalSocket::ConnectedState)
            socket->waitForReadyRead(0);
    }
    for (const QPointer<QLocalSocket>& socket : std::as_const(sockets)) {
        if (socket && socket->state() == QLocalSocket::ConnectedState)
            socket->abort();
    }
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::connection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > kLargestMessage) {
        socket->abort();
        return;
    }
    QDataStream in(socket);
    in.startTransaction();
    QByteArray message;
    in >> message;
    if (!in.commitTransaction())
        return; // the rest is still on its way
    QStringList files;
    QDataStream unpack(message);
    unpack >> files;
    QStringList absolute;
    for (const QString& file : std::as_const(files)) {
        if (QFileInfo(file).isAbsolute())
            absolute.append(file);
    }
    socket->write(&kTaken, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit filesReceived(absolute);
}
