/*
 * Checks that a file is replaced whole or left as it was, and that no temporary file stays behind.
 * Tests work in a scratch folder of their own, write through writeFileAtomically,
 * copyFileAtomically or an AtomicFileWriter, then compare both the bytes and the folder's list of
 * names. With the writer, write() gathers the new content and commit() puts it in place. Links are
 * followed by default and replaced when AtLink::replace is given.
 */
#include "Support/AtomicFile.h"
#include "Support/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, so comparing with non-empty content also catches a
// missing file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves this helper, not the test that called it. The file is closed on return,
// so the bytes are there for the next step.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder)
{
    // Hidden must be listed because the temporary names start with a dot, and System because links
    // that lead nowhere are listed under it.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class AtomicFile : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_scratch.isValid()); }
    // An empty name gives the scratch folder itself.
    QString path(const QString& name) const { return m_scratch.path() + u'/' + name; }

private:
    QTemporaryDir m_scratch;
};

} // namespace

TEST_F(AtomicFile, ReplacesTheFileKeepingItsPermissions)
{
    writeBytes(path(u"books.json"_s), "old");
    ASSERT_TRUE(QFile::setPermissions(path(u"books.json"_s), QFile::ReadOwner | QFile::WriteOwner));
    // Read back rather than taken from the flags set above, since Qt also reports the current
    // user's rights.
    const QFile::Permissions permissions = QFileInfo(path(u"books.json"_s)).permissions();
    writeFileAtomically(path(u"books.json"_s), QList<QByteArray> { "ne", "w" });
    EXPECT_EQ(readBytes(path(u"books.json"_s)), "new");
    EXPECT_EQ(QFileInfo(path(u"books.json"_s)).permissions(), permissions);
    EXPECT_EQ(entries(path(QString())), QStringList { u"books.json"_s });
}

TEST_F(AtomicFile, CopyIsWholeAndAMissingSourceLeavesTheTargetAsItWas)
{
    // Longer than the pieces the copy is read in, and not a whole number of them.
    QByteArray bytes(4 * 1024 * 1024 + 3001, Qt::Uninitialized);
    // The pattern repeats every 251 bytes, a prime, so a piece misplaced by a power of two would
    // not match.
    for (qsizetype index = 0; index < bytes.size(); ++index)
        bytes[index] = char(index * 7 % 251);
    writeBytes(path(u"books.json"_s), bytes);
    writeBytes(path(u"backup.json"_s), "old");
    copyFileAtomically(path(u"books.json"_s), path(u"backup.json"_s));
    EXPECT_EQ(readBytes(path(u"backup.json"_s)), bytes);

    // The target already holds the copied bytes, and the failed copy must leave those, with no
    // temporary file beside them.
    EXPECT_THROW(copyFileAtomically(path(u"missing.json"_s), path(u"backup.json"_s)), FileError);
    EXPECT_EQ(readBytes(path(u"backup.json"_s)), bytes);
    EXPECT_EQ(entries(path(QString())), (QStringList { u"backup.json"_s, u"books.json"_s }));
}

TEST_F(AtomicFile, FailedFlushLeavesTheOldFile)
{
    writeBytes(path(u"books.json"_s), "old");
    // The function passed in stands for the flush and fails as a disk error would, with errno set
    // and -1 returned.
    AtomicFileWriter writer(path(u"books.json"_s), [](int) {
        errno = EIO;
        return -1;
    });
    writer.write("new");
    try {
        writer.commit();
        // ADD_FAILURE lets the test go on, so the old file is still checked.
        ADD_FAILURE() << "the failed flush was not reported";
    } catch (const FileError& error) {
        EXPECT_EQ(error.description(), u"Input/output error"_s);
    }
    EXPECT_EQ(readBytes(path(u"books.json"_s)), "old");
    // The writer is still alive here, so the failed commit itself has removed the temporary file.
    EXPECT_EQ(entries(path(QString())), QStringList { u"books.json"_s });
}

TEST_F(AtomicFile, WritesThroughALinkAndRefusesOneThatLeadsNowhere)
{
    QDir().mkpath(path(u"synced"_s));
    writeBytes(path(u"synced/books.json"_s), "old");
    // The link's target is relative and is resolved from the link's own folder, not from the
    // working directory.
    ASSERT_TRUE(QFile::link(u"synced/books.json"_s, path(u"books.json"_s)));
    writeFileAtomically(path(u"books.json"_s), QByteArray("new"));
    EXPECT_EQ(QFileInfo(path(u"books.json"_s)).symLinkTarget(), path(u"synced/books.json"_s));
    EXPECT_EQ(readBytes(path(u"synced/books.json"_s)), "new");

    ASSERT_TRUE(QFile::link(path(u"unmounted/books.json"_s), path(u"dangling.json"_s)));
    try {
        writeFileAtomically(path(u"dangling.json"_s), QByteArray("new"));
        ADD_FAILURE() << "a dangling link was written over";
    } catch (const FileError& error) {
        EXPECT_EQ(error.description(),
            u"it is a link to "_s + path(u"unmounted/books.json"_s) + u", which can\u2019t be found"_s);
    }
    // exists() follows the link, so false means no target was created; isSymLink() looks at the
    // link itself, which must remain.
    EXPECT_FALSE(QFileInfo(path(u"dangling.json"_s)).exists());
    EXPECT_TRUE(QFileInfo(path(u"dangling.json"_s)).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path(u"unmounted"_s)));
}

// A file the program keeps for itself replaces a link in its place, wherever the link leads, and
// writes nothing through it.
TEST_F(AtomicFile, ALinkAskedToBeReplacedIsReplacedWhereverItLeads)
{
    writeBytes(path(u"books.json"_s), "books");
    ASSERT_TRUE(QFile::link(path(u"books.json"_s), path(u"to-books.txt"_s)));
    ASSERT_TRUE(QFile::link(path(u"unmounted/notes.txt"_s), path(u"to-nowhere.txt"_s)));
    for (const QString& name : { u"to-books.txt"_s, u"to-nowhere.txt"_s }) {
        writeFileAtomically(path(name), QList<QByteArray> { "own" }, AtLink::replace);
        EXPECT_FALSE(QFileInfo(path(name)).isSymLink()) << qPrintable(name);
        EXPECT_EQ(readBytes(path(name)), "own") << qPrintable(name);
    }
    // Would read "own" if the write had gone through the first link.
    EXPECT_EQ(readBytes(path(u"books.json"_s)), "books");
    EXPECT_FALSE(QFileInfo::exists(path(u"unmounted"_s)));
}

TEST_F(AtomicFile, StaleFilesGoButAWriteStillRunningAndOtherNamesStay)
{
    // Near misses of the temporary name, a dot, the file's name, ".saving-" and six characters:
    // these lack the dot and marker, or have five characters at the end.
    const QStringList others
        = { u"books.json"_s, u"books.json.backup"_s, u"books.json.Ab12Cd"_s, u".books.json.saving-Ab12C"_s };
    for (const QString& name : others)
        writeBytes(path(name), "keep");
    writeBytes(path(u".books.json.saving-Ab12Cd"_s), "stale");
    writeBytes(path(u".notes.txt.saving-x9Y8z7"_s), "stale");

    {
        // Opened after the stale files were made, so the cleanup meets both kinds at once and must
        // tell them apart.
        AtomicFileWriter running(path(u"books.json"_s));
        running.write("new");
        removeStaleTemporaryFiles(path(QString()));
        QStringList left = entries(path(QString()));
        for (const QString& name : others)
            left.removeOne(name);
        // Besides the other names, only the running write's own file is left, and its commit puts it in place.
        ASSERT_EQ(left.size(), 1) << qPrintable(left.join(u", "_s));
        EXPECT_TRUE(left.first().startsWith(u".books.json.saving-"_s));
        EXPECT_NE(left.first(), u".books.json.saving-Ab12Cd"_s);
        running.commit();
    }
    // entries() sorts by name, so the expected list must too. The commit adds no name, as
    // books.json is already among the others.
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(entries(path(QString())), expected);
    EXPECT_EQ(readBytes(path(u"books.json"_s)), "new");
}
