#include "VorraApp/SingleInstance.h"

#include "AppModel/AppModel.h"
#include "Vorra/AppModel/ExpenseTestSupport.h"
#include "support/Patience.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(SingleInstance, TheSocketIsTheUsersOwnAndOnePerLibrary)
{
    const QString path = SingleInstance::socketPath(u"/home/me/Books"_s);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).path(), QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    EXPECT_EQ(path, SingleInstance::socketPath(u"/home/me/Books/"_s));
    EXPECT_NE(path, SingleInstance::socketPath(u"/home/me/Other books"_s));
    // The runtime folder is closed to other users.
    const QFileInfo folder(QFileInfo(path).path());
    EXPECT_EQ(folder.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::WriteGroup),
        QFile::Permissions());
}

TEST(SingleInstance, ALaterLaunchHandsItsFilesToTheRunningOne)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"vorra-test.socket"_s);
    // Nobody listens yet: the launch runs by itself.
    EXPECT_FALSE(SingleInstance(path).handOver({ u"/a/receipt.pdf"_s }, 200));

    SingleInstance running(path);
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    const QStringList files { u"/a/receipt.pdf"_s, u"/b/März.csv"_s, u"relative.pdf"_s };
    QFuture<bool> later = QtConcurrent::run([path, files] { return SingleInstance(path).handOver(files, 3000); });
    ASSERT_TRUE(received.wait(kPatientMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.isFinished(); }, kPatientMs));
    EXPECT_TRUE(later.result());
    // Only absolute paths are taken.
    EXPECT_EQ(received.first().first().toStringList(), (QStringList { u"/a/receipt.pdf"_s, u"/b/März.csv"_s }));
}

TEST(SingleInstance, ASocketLeftBehindIsTakenOver)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"vorra-stale.socket"_s);
    {
        SingleInstance crashed(path);
        ASSERT_TRUE(crashed.listen());
    }
    QFile left(path);
    if (!left.exists()) { // closing removed it: leave a file in its place as a crash would
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.close();
    }
    SingleInstance next(path);
    EXPECT_TRUE(next.listen());
    EXPECT_TRUE(next.isListening());
}

// A program that came to the books another way (a link, a folder chosen since it started) is
// found through their lock, which names its socket; a lock that names anything else is not followed.
TEST(SingleInstance, ALaterLaunchFindsTheProgramThatHoldsTheBooks)
{
    QTemporaryDir folder;
    const QString books = folder.filePath(u"Library"_s);
    LibraryStore(books).save(Library());
    ASSERT_TRUE(QFile::link(books, folder.filePath(u"Link"_s)));
    EXPECT_TRUE(SingleInstance::socketOfHolder(books).isEmpty());

    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString address
        = QDir(runtime).filePath(u"vorra-test-"_s + QString::number(QCoreApplication::applicationPid()) + u".socket"_s);
    SingleInstance running(address);
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);
    {
        AppModel holder(books, std::make_shared<ManualScheduler>());
        holder.handOffAddress = [address](const QString&) { return address; };
        holder.load();
        ASSERT_TRUE(holder.books().loaded());
        EXPECT_EQ(SingleInstance::socketOfHolder(folder.filePath(u"Link"_s)), address);
        const QString found = SingleInstance::socketOfHolder(folder.filePath(u"Link"_s));
        QFuture<bool> later
            = QtConcurrent::run([found] { return SingleInstance(found).handOver({ u"/a/receipt.pdf"_s }, 3000); });
        ASSERT_TRUE(received.wait(kPatientMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return later.isFinished(); }, kPatientMs));
        EXPECT_TRUE(later.result());
    }
    EXPECT_TRUE(SingleInstance::socketOfHolder(books).isEmpty()); // it let go

    for (const QString& elsewhere :
        { folder.filePath(u"vorra-x.socket"_s), QDir(runtime).filePath(u"other.socket"_s) }) {
        AppModel holder(books, std::make_shared<ManualScheduler>());
        holder.handOffAddress = [elsewhere](const QString&) { return elsewhere; };
        holder.load();
        EXPECT_TRUE(SingleInstance::socketOfHolder(books).isEmpty()) << elsewhere.toStdString();
    }
}

// Only the program that holds the books listens for later launches on them: from the moment it
// takes them, and no longer once it has left them for other books (that folder is free for the next
// launch). While the sample books are shown it keeps the user's own books, and their launches.
TEST(SingleInstance, OnlyTheProgramHoldingTheBooksTakesLaterLaunches)
{
    QTemporaryDir folder;
    const QString own = folder.filePath(u"Own"_s);
    const QString other = folder.filePath(u"Other"_s);
    LibraryStore(own).save(Library());
    LibraryStore(other).save(Library());
    const ScopedVariable library("VORRA_LIBRARY_DIR", own); // the sample books go beside the own books
    const auto scheduler = std::make_shared<ManualScheduler>();
    AppModel model(own, scheduler);
    SingleInstance instance;
    instance.followBooksOf(model);
    EXPECT_FALSE(instance.isListening());

    model.load();
    EXPECT_TRUE(instance.isListening());
    EXPECT_EQ(instance.path(), SingleInstance::socketPath(own));
    EXPECT_EQ(SingleInstance::socketOfHolder(own), SingleInstance::socketPath(own));
    QSignalSpy received(&instance, &SingleInstance::filesReceived);
    QFuture<bool> handed = QtConcurrent::run(
        [path = SingleInstance::socketPath(own)] { return SingleInstance(path).handOver({ u"/a/receipt.pdf"_s }); });
    ASSERT_TRUE(received.wait(kPatientMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handed.isFinished(); }, kPatientMs));
    EXPECT_TRUE(handed.result());

    model.openSample();
    ASSERT_TRUE(model.books().isSample());
    EXPECT_EQ(instance.path(), SingleInstance::socketPath(own));
    EXPECT_TRUE(instance.isListening());
    ASSERT_TRUE(LibraryLock::holderOf(own));
    EXPECT_EQ(LibraryLock::holderOf(own)->pid, QCoreApplication::applicationPid());
    model.leaveSample();
    EXPECT_EQ(model.books().store().folder(), own);
    EXPECT_EQ(instance.path(), SingleInstance::socketPath(own));

    // Other books opened (from the library settings): the folder left is free, and nobody here
    // takes its launches.
    model.load(other);
    EXPECT_EQ(instance.path(), SingleInstance::socketPath(other));
    EXPECT_TRUE(instance.isListening());
    EXPECT_FALSE(LibraryLock::holderOf(own));
    EXPECT_FALSE(SingleInstance(SingleInstance::socketPath(own)).handOver({ u"/a/receipt.pdf"_s }, 200));

    // Once it sets out to quit, the lock of its books says so and it listens nowhere; a quit called
    // off takes both back.
    instance.setTakingFiles(false);
    EXPECT_FALSE(instance.isListening());
    ASSERT_TRUE(LibraryLock::holderOf(other));
    EXPECT_TRUE(LibraryLock::holderOf(other)->leaving);
    instance.setTakingFiles(true);
    EXPECT_TRUE(instance.isListening());
    EXPECT_FALSE(LibraryLock::holderOf(other)->leaving);

    // A program that finds the books held listens nowhere for them.
    AppModel second(other, scheduler);
    SingleInstance secondInstance;
    secondInstance.followBooksOf(second);
    second.load();
    EXPECT_TRUE(second.books().heldBy());
    EXPECT_FALSE(secondInstance.isListening());
    EXPECT_TRUE(instance.isListening());
}

// A program that ends the connection without answering (it was on its way out) took nothing: the
// launch must not end believing its files handed over.
TEST(SingleInstance, AProgramThatHangsUpWithoutAnsweringTookNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"vorra-leaving.socket"_s);
    QLocalServer leaving;
    ASSERT_TRUE(leaving.listen(path));
    QFuture<bool> later = QtConcurrent::run([path] { return SingleInstance(path).handOver({ u"/a/receipt.pdf"_s }); });
    ASSERT_TRUE(leaving.waitForNewConnection(kPatientMs));
    QLocalSocket* socket = leaving.nextPendingConnection();
    ASSERT_TRUE(socket->bytesAvailable() > 0 || socket->waitForReadyRead(kPatientMs));
    socket->abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.isFinished(); }, kPatientMs));
    EXPECT_FALSE(later.result());
}

// The program sets out to quit: a launch that reached it before, whose files the event loop has not
// seen yet, has them taken (it may have ended, counting them taken); a launch after finds nobody.
// Should the quit be called off, it takes files again.
TEST(SingleInstance, AProgramSettingOutToQuitTakesWhatReachedItAndThenNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"vorra-quitting.socket"_s);
    SingleInstance running(path);
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    // A launch's hand-over as it goes over the socket, sent before the program's loop turns again.
    QLocalSocket launch;
    launch.connectToServer(path);
    ASSERT_TRUE(launch.waitForConnected(kPatientMs));
    QByteArray message;
    QDataStream pack(&message, QIODevice::WriteOnly);
    pack << QStringList { u"/a/receipt.pdf"_s };
    QDataStream out(&launch);
    out << message;
    ASSERT_TRUE(launch.waitForBytesWritten(kPatientMs));

    running.setTakingFiles(false);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().first().toStringList(), QStringList { u"/a/receipt.pdf"_s });
    ASSERT_TRUE(launch.bytesAvailable() > 0 || launch.waitForReadyRead(kPatientMs));
    EXPECT_EQ(launch.read(1), "k");
    EXPECT_FALSE(running.isListening());
    EXPECT_FALSE(SingleInstance(path).handOver({ u"/b/receipt.pdf"_s }, 200));

    running.setTakingFiles(true);
    EXPECT_TRUE(running.isListening());
    QFuture<bool> again = QtConcurrent::run([path] { return SingleInstance(path).handOver({ u"/c/receipt.pdf"_s }); });
    ASSERT_TRUE(received.wait(kPatientMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.isFinished(); }, kPatientMs));
    EXPECT_TRUE(again.result());
}
