#pragma once

#include <QObject>
#include <QStringList>

class AppModel;
class QLocalServer;
class QLocalSocket;

// One running program per user and library folder: the program that holds the books of a folder
// (their lock) listens on a local socket in the user's runtime folder (which only that user can
// enter), and a later launch on those books hands its files to it and ends. The socket's name
// carries a digest of the library folder (links followed), so books opened from another folder run
// apart. The lock names the socket, so a launch that reaches the books by another path finds it.
// A program on its way out takes no more files: it stops listening, and its lock tells a later
// launch to wait for the books instead.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& socketPath = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "<runtime folder>/vorra-<digest>.socket"; empty when the user has no private runtime folder.
    static QString socketPath(const QString& libraryFolder);
    // The socket of the program of this user on this computer that holds the books of that folder,
    // as their lock names it; empty when none does, or the lock names anything else.
    static QString socketOfHolder(const QString& libraryFolder);

    const QString& path() const { return m_path; }

    // Hands the files to a running program; true when one took them, or is there and takes them
    // once it can (this launch should end). False when nobody listens, or the program ended the
    // connection without taking them (it was on its way out).
    bool handOver(const QStringList& files, int timeoutMs = 3000);
    // Listens for later launches, taking the socket over from any program that listened there
    // before: only the program holding the books listens. False when the socket could not be made
    // (the program runs alone).
    bool listen();
    bool isListening() const;
    // Listens at the socket from now on (none: nowhere), while it takes files.
    void follow(const QString& socketPath);
    // Listens for later launches on the books the model holds, from the moment it takes them until
    // it lets go of them, and names the socket in their lock.
    void followBooksOf(AppModel& model);

    // Whether it takes later launches' files: it does until the program sets out to quit, and again
    // should the quit be called off. On stopping, the files of every launch that has reached it
    // already are taken (such a launch may have ended, counting them taken), the rest are told that
    // nothing was taken, it listens nowhere, and the lock of the books followed says it is leaving.
    void setTakingFiles(bool taking);

signals:
    // A later launch's files (possibly none: it asks only to be shown).
    void filesReceived(const QStringList& files);

private:
    void followHeldBooks();
    void connection();
    void read(QLocalSocket* socket);
    void takeWhatReachedIt();

    QString m_path;
    QLocalServer* m_server = nullptr;
    AppModel* m_model = nullptr;
    bool m_taking = true;
};
