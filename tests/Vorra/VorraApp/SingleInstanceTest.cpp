#include "SingleInstance.h"

#include <QFile>
#include <QFileInfo>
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
    ASSERT_TRUE(received.wait(5000));
    QTRY_VERIFY(later.isFinished());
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
