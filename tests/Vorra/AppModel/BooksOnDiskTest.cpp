#include "AppModel/BooksOnDisk.h"
#include "Models/LibraryJSON.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names inside a folder, hidden ones included, sorted, on one line.
std::string entries(const QString& folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(u", "_s)
        .toStdString();
}

} // namespace

// Books grown past the largest library file read are written nowhere, neither into the library file
// nor beside it, and what the save tells the window (the banner, the question on quitting) says why.
TEST(BooksOnDisk, BooksTooLargeToReadBackAreWrittenNowhereAndTheSaveSaysWhy)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    LibraryStore store(temp.filePath(u"Library"_s));
    Library before;
    before.business.name = u"Before"_s;
    store.save(before);
    const QByteArray previous = readBytes(store.fileURL());
    const std::string folder = entries(store.folder());

    // A small limit in place of the gigabyte, so that books can pass it in a test.
    constexpr qsizetype kLimit = 4096;
    store.setLargestFile(kLimit);
    Library grown = before;
    grown.business.name = QString(2 * kLimit, u'a');
    const QString words
        = LibraryStore::StoreError::tooLarge(LibraryJSON::encode(grown).size(), kLimit).errorDescription();
    ASSERT_TRUE(words.startsWith(u"Vorra couldn\u2019t save: the books have grown to "_s)) << qPrintable(words);
    ASSERT_TRUE(words.contains(u" more than the 4.1 kB that Vorra can read back"_s)) << qPrintable(words);

    BooksWrite intoTheFile { store, grown, 2, FileStamp::of(store.fileURL()), std::nullopt, std::nullopt, QString() };
    BooksWrite besideAHolder = intoTheFile;
    besideAHolder.heldBy = LibraryLock::Holder { 4242, LibraryLock::thisHost(), QString(), false };
    BooksWrite besideAnEarlierSave = intoTheFile;
    besideAnEarlierSave.aside = u"vorra (kept 2025-06-15 14.32.05).json"_s;
    besideAnEarlierSave.asideNote = u"Kept beside the library file."_s;
    const std::pair<const char*, BooksWrite> cases[] = {
        { "into the library file", intoTheFile },
        { "beside it, another program holding the folder", besideAHolder },
        { "beside it, where the books went before", besideAnEarlierSave },
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        const BooksWritten written = writeBooks(write);
        EXPECT_FALSE(written.written);
        EXPECT_EQ(written.message.value_or(u"(none)"_s).toStdString(), words.toStdString());
        EXPECT_FALSE(written.file);
        EXPECT_FALSE(written.aside);
        EXPECT_EQ(readBytes(store.fileURL()), previous);
        EXPECT_EQ(entries(store.folder()), folder);
    }
}
