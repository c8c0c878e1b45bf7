#include "BooksOnDisk.h"

#include "LibraryStore/FolderOps.h"
#include "Models/LibraryJSON.h"
#include "Support/AtomicFile.h"
#include "Support/FileError.h"
#include "Support/UserError.h"

#include <QDateTime>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// "vorra (kept 2025-06-15 14.32.05).json", numbered when that name is taken.
QString newAsideName(const QString& folder)
{
    const QString stem = u"vorra (kept "_s + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH.mm.ss"_s);
    QString name = stem + u").json"_s;
    for (int number = 2; FolderOps::entryExists(QDir(folder).filePath(name)); ++number)
        name = stem + u" "_s + QString::number(number) + u").json"_s;
    return name;
}

QString quoted(const QString& name)
{
    return u"\u201C"_s + name + u"\u201D"_s;
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

BooksWritten writeBooks(const BooksWrite& write)
{
    BooksWritten result;
    result.books = write.books;
    result.revision = write.revision;

    QString name;
    QString note;
    if (write.aside) {
        name = *write.aside;
        note = write.asideNote;
    } else if (write.heldBy) {
        name = newAsideName(write.store.folder());
        note = capitalised(describeHolder(*write.heldBy))
            + u" has opened this library, so your books were saved beside it as "_s + quoted(name) + u"."_s;
    } else {
        const std::optional<FileStamp> now = FileStamp::of(write.store.fileURL());
        if (!now || now == write.expected) {
            // The folder the books were in, moved away or removed while they were open, is made
            // again (a folder made since in its place holds at most what was filed into it since).
            const bool folderGone = write.folder && FolderIdentity::of(write.store.folder()) != write.folder;
            try {
                write.store.save(write.books);
                result.written = true;
                result.file = FileStamp::of(write.store.fileURL());
                result.folder = FolderIdentity::of(write.store.folder());
                if (folderGone)
                    result.folderGone = u"The library folder was moved or removed outside Vorra, so your books are now "
                                        u"saved in a new folder at "_s
                        + quoted(write.store.folder()) + u". Receipts filed before may be in the folder you moved."_s;
            } catch (const std::exception& error) {
                result.message = UserError::textOf(error);
            }
            return result;
        }
        name = newAsideName(write.store.folder());
        note = u"The library file was changed outside Vorra, so your books were saved beside it as "_s + quoted(name)
            + u"."_s;
    }

    try {
        // Books kept beside the library file are books to open again: never larger than a file read.
        const QByteArray bytes = LibraryJSON::encode(write.books);
        if (bytes.size() > write.store.largestFile()) {
            result.message
                = LibraryStore::StoreError::tooLarge(bytes.size(), write.store.largestFile()).errorDescription();
            return result;
        }
        writeFileAtomically(QDir(write.store.folder()).filePath(name), bytes);
        result.written = true;
        result.folder = FolderIdentity::of(write.store.folder());
        result.aside = name;
        result.asideNote = note;
        result.message = note;
    } catch (const FileError& error) {
        result.message = LibraryStore::StoreError::unwritable(error.description()).errorDescription();
    }
    return result;
}

QString describeHolder(const LibraryLock::Holder& holder)
{
    if (holder.pid <= 0)
        return u"another Vorra"_s;
    QString text = u"another Vorra (process "_s + QString::number(holder.pid);
    if (!holder.host.isEmpty() && holder.host != LibraryLock::thisHost())
        text += u" on "_s + holder.host;
    return text + u")"_s;
}

QString heldElsewhereText(const LibraryLock::Holder& holder)
{
    return capitalised(describeHolder(holder)) + u" has these books open. They open here once it quits."_s;
}
