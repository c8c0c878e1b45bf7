#include "Support/FileInMemory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// A file is in memory byte for byte, whatever its size and however it is read in (small files
// mapped, large ones read in pieces side by side), with the room after it zeroed; changing the
// bytes in memory leaves the file as it was.
TEST(FileInMemory, HoldsTheFileByteForByteWithZeroedRoomAfter)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString path = scratch.path() + u"/file"_s;
    const qsizetype piece = 16 * 1024 * 1024;
    const qsizetype room = 64;
    for (const qsizetype size : { qsizetype(1), qsizetype(4096), qsizetype(5000), 3 * piece - 1, 3 * piece + 12345 }) {
        SCOPED_TRACE(size);
        // Every 4-byte word holds its own place, so a piece read into the wrong place shows.
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype at = 0; at < size; ++at)
            bytes[at] = char((at >> (8 * (at % 4))) & 0xFF);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), size);
        }
        const int descriptor = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        std::unique_ptr<FileInMemory> memory = FileInMemory::read(descriptor, size, room);
        close(descriptor);
        ASSERT_TRUE(memory);
        const std::span<char> text = memory->text();
        ASSERT_EQ(qsizetype(text.size()), size);
        EXPECT_TRUE(QByteArrayView(text.data(), size) == bytes);
        ASSERT_GE(memory->readable(), size + room);
        EXPECT_EQ(QByteArrayView(text.data() + size, room), QByteArray(room, '\0'));
        text.front() = char(~bytes.front());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == bytes);
    }
}
