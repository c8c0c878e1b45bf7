#include "BooksOnDisk.h"

#include "LibraryStore/FolderOps.h"
#include "Models/LibraryJSON.h"
#include "Support/AtomicFile.h"
#include "Support/FileError.h"
#include "Support/UserError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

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

// What the next start tells of books gone beside the library file as `name`, and why they did.
QString keptLater(const QString& name, const QString& why)
{
    return u"Your books were last saved beside the library file as "_s + quoted(name) + u", as "_s + why
        + u". The books open now are the library file\u2019s."_s;
}

// What the books name that lay in the folder removed and is not in the new one: their receipts and
// their logo; empty when they name none.
QString leftBehind(const Library& books)
{
    const bool receipts = std::any_of(books.expenses.cbegin(), books.expenses.cend(),
        [](const Expense& expense) { return !expense.attachments.isEmpty(); });
    const bool logo = books.business.logoFile.has_value();
    if (!receipts && !logo)
        return {};
    const QString what = receipts && logo ? u"The receipts and the logo they name"_s
        : receipts                        ? u"The receipts they name"_s
                                          : u"The logo they name"_s;
    const bool many = receipts;
    return u" "_s + what + (many ? u" were"_s : u" was"_s) + u" in the folder removed, and "_s
        + (many ? u"are"_s : u"is"_s) + u" not in the new one."_s;
}

// Where the books went once their library folder was moved or removed: said at once, and by the
// note beside them at the next start.
void tellChange(const BooksWrite& write, BooksWritten& result)
{
    if (!write.change)
        return;
    const ChangeTold told = changeTold(*write.change, write.store.folder(), write.books);
    result.change = write.change;
    result.changeText = told.now;
    write.store.addNote(told.later);
}

// The folder written into, held: the one the books were opened from, or the one the write made.
HeldFolder writtenFolder(const LibraryStore& store)
{
    return store.openedFolder().isHeld() ? store.openedFolder() : HeldFolder::at(store.folder());
}

} // namespace

ChangeTold changeTold(const FolderChange& change, const QString& to, const Library& books)
{
    const QString quotedTo = quoted(to);
    switch (change.kind) {
    case FolderChange::Kind::moved:
        return { u"The library folder was moved outside Vorra to "_s + quotedTo
                + u", so your books are saved there now, with everything filed in it."_s,
            u"While your books were open, their library folder was moved outside Vorra from "_s + quoted(change.from)
                + u" to "_s + quotedTo + u", so they were saved there, with everything filed in it."_s };
    case FolderChange::Kind::removed:
        return { u"The library folder "_s + quoted(change.from)
                + u" was removed outside Vorra, so your books were saved in a new folder, "_s + quotedTo + u"."_s
                + leftBehind(books),
            u"While your books were open, their library folder "_s + quoted(change.from)
                + u" was removed outside Vorra, so they were saved in a new folder, "_s + quotedTo + u"."_s
                + leftBehind(books) };
    }
    return {};
}

BooksWritten writeBooks(const BooksWrite& write)
{
    BooksWritten result;
    result.books = write.books;
    result.revision = write.revision;
    result.folderPath = write.store.folder();

    QString name;
    QString note;
    QString later; // what the next start tells of the books gone beside the library file
    if (write.aside) {
        name = *write.aside;
        note = write.asideNote;
    } else if (write.heldBy) {
        name = newAsideName(write.store.location());
        note = capitalised(describeHolder(*write.heldBy))
            + u" has opened this library, so your books were saved beside it as "_s + quoted(name) + u"."_s;
        later = keptLater(name, describeHolder(*write.heldBy) + u" had opened this library"_s);
    } else {
        const std::optional<FileStamp> now = FileStamp::of(write.store.fileURL());
        if (!now || now == write.expected) {
            try {
                write.store.save(write.books);
                result.written = true;
                result.file = FileStamp::of(write.store.fileURL());
                result.folder = writtenFolder(write.store);
                tellChange(write, result);
            } catch (const std::exception& error) {
                result.message = UserError::textOf(error);
            }
            return result;
        }
        name = newAsideName(write.store.location());
        note = u"The library file was changed outside Vorra, so your books were saved beside it as "_s + quoted(name)
            + u"."_s;
        later = keptLater(name, u"the library file had been changed outside Vorra"_s);
    }

    try {
        // Books kept beside the library file are books to open again: never larger than a file read.
        const QByteArray bytes = LibraryJSON::encode(write.books);
        if (bytes.size() > write.store.largestFile()) {
            result.message
                = LibraryStore::StoreError::tooLarge(bytes.size(), write.store.largestFile()).errorDescription();
            return result;
        }
        writeFileAtomically(QDir(write.store.location()).filePath(name), bytes);
        result.written = true;
        result.folder = writtenFolder(write.store);
        result.aside = name;
        result.asideNote = note;
        result.message = note;
        // The first time only: the books keep going to that file for as long as they are open.
        if (!later.isEmpty())
            write.store.addNote(later);
        tellChange(write, result);
    } catch (const FileError& error) {
        result.message = LibraryStore::StoreError::unwritable(error.description()).errorDescription();
    }
    return result;
}

std::optional<QString> newFolderForBooks(const QString& removed)
{
    const QFileInfo was(removed);
    const QString name
        = was.fileName() + u" (saved "_s + QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH.mm.ss"_s) + u")"_s;
    QString beside = was.absolutePath();
    while (!QFileInfo(beside).isDir() && !QDir(beside).isRoot())
        beside = QFileInfo(beside).absolutePath();
    const QString dataFolder = QFileInfo(LibraryStore::defaultFolder()).absolutePath();
    for (const QString& base : { beside, dataFolder, QDir::homePath() }) {
        if (!FolderOps::makeFolder(base).isEmpty())
            continue;
        // A folder of its own: made here and now, never one that was there.
        QString folder = QDir(base).filePath(name);
        for (int number = 2; number < 100; ++number) {
            if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
                return folder;
            if (errno != EEXIST)
                break;
            folder = QDir(base).filePath(name.chopped(1) + u" "_s + QString::number(number) + u")"_s);
        }
    }
    return std::nullopt;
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
