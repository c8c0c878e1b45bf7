#include "LibraryStore.h"

#include "FolderOps.h"
#include "Models/LibraryJSON.h"
#include "Support/AtomicFile.h"
#include "Support/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace FolderOps;
namespace fs = std::filesystem;

namespace {

constexpr int kBackupsKept = 14;

// An empty location means the working folder, never the root of the disk.
QString absoluteFolder(const QString& folder)
{
    return QDir::cleanPath(folder.isEmpty() ? QDir::currentPath() : QFileInfo(folder).absoluteFilePath());
}

// What lies at `path`, once links are followed, when it is not a regular file ("a folder", "a
// named pipe" …); empty for a regular file.
QString notAFile(const QString& path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return u"a folder"_s;
    if (S_ISFIFO(status.st_mode))
        return u"a named pipe"_s;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return u"a device"_s;
    if (S_ISSOCK(status.st_mode))
        return u"a socket"_s;
    return u"something other than a file"_s;
}

// The first bytes, at most `most`, of the regular file at `path`, opened without waiting so that a
// pipe put under its name is never waited on; empty for anything else.
QByteArray readSmallFile(const QString& path, qsizetype most)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    QByteArray bytes;
    struct stat status { };
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.resize(most);
        qsizetype done = 0;
        while (done < most) {
            const ssize_t count = ::read(descriptor, bytes.data() + done, size_t(most - done));
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += count;
        }
        bytes.truncate(done);
    }
    ::close(descriptor);
    return bytes;
}

constexpr qsizetype kLargestNote = 64 * 1024;

} // namespace

LibraryStore::LibraryStore(const QString& folder)
    : LibraryStore(folder, [](const QString& path, const QByteArray& bytes) { writeFileAtomically(path, bytes); })
{
    m_standardWriter = true;
}

LibraryStore::LibraryStore(const QString& folder, AtomicWriter writer)
    : m_folder(absoluteFolder(folder))
    , m_writer(std::move(writer))
{
}

QString LibraryStore::defaultFolder()
{
    // The generic data folder rather than the application's own, so that the location ends in
    // "Vorra/Library" whatever application and organisation names the process carries.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + u"/.local/share"_s;
    return QDir::cleanPath(base + u"/Vorra/Library"_s);
}

QString LibraryStore::fileURL() const
{
    return location() + u"/vorra.json"_s;
}

QString LibraryStore::refusedPDFsFile() const
{
    return location() + u"/refused-pdfs.txt"_s;
}

QString LibraryStore::receiptDigestsFile() const
{
    return location() + u"/receipt-digests.txt"_s;
}

QString LibraryStore::noteFile() const
{
    return location() + u"/vorra-note.txt"_s;
}

LibraryStore LibraryStore::withFolder(const QString& folder) const
{
    LibraryStore moved(folder, m_writer);
    moved.m_standardWriter = m_standardWriter;
    moved.m_largestFile = m_largestFile;
    return moved;
}

QString LibraryStore::receiptsFolder() const
{
    return location() + u"/Receipts"_s;
}

QString LibraryStore::invoicesFolder() const
{
    return location() + u"/Invoices"_s;
}

QString LibraryStore::assetsFolder() const
{
    return location() + u"/Assets"_s;
}

QString LibraryStore::backupsFolder() const
{
    return location() + u"/Backups"_s;
}

QString LibraryStore::removedFolder() const
{
    return location() + u"/Removed"_s;
}

std::optional<QString> LibraryStore::whereNow() const
{
    if (!m_opened.isHeld() || m_opened.isAt(m_folder))
        return m_folder;
    return m_opened.whereNow();
}

QString LibraryStore::location() const
{
    return whereNow().value_or(m_folder);
}

void LibraryStore::prepare() const
{
    const QString folder = location();
    // A folder that is a link to a drive not mounted would otherwise fail as "File exists".
    if (const std::optional<QString> missing = missingLinkTarget(folder))
        throw StoreError::notFound(*missing);
    if (m_opened.isHeld() && !m_opened.isAt(folder))
        throw StoreError::notFound(m_folder);
    for (const QString& path : { folder, receiptsFolder(), invoicesFolder(), assetsFolder(), backupsFolder() }) {
        if (const QString failure = makeFolder(path); !failure.isEmpty())
            throw StoreError::unwritable(failure);
    }
}

std::optional<Library> LibraryStore::load() const
{
    const QString path = fileURL();
    // A library behind a link that leads nowhere is out of reach, not absent: loading it as a
    // first run would start new books over it.
    if (const std::optional<QString> missing = missingLinkTarget(path))
        throw StoreError::notFound(*missing);
    // A file where the folder should be would read as a first run whose every save fails.
    if (const QFileInfo folder(location()); folder.exists() && !folder.isDir())
        throw StoreError::notAFolder(location());
    removeStaleTemporaryFiles();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    // Only a regular file is read: a named pipe would hold the read until something writes into it,
    // a device such as /dev/zero would never end, and a folder holds no library.
    if (const QString what = notAFile(path); !what.isEmpty())
        throw StoreError::notALibraryFile(path, what);
    // Opened without waiting and looked at again, so that a pipe put under the name in between is
    // refused too rather than waited on.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        throw StoreError::unreadable(describe(path, std::error_code(errno, std::generic_category())), hasBackup());
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw StoreError::unreadable(describe(path, file.errorString()), hasBackup());
    }
    struct stat opened { };
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const QString what = notAFile(path);
        throw StoreError::notALibraryFile(path, what.isEmpty() ? u"something other than a file"_s : what);
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // The file is read in parts as the reader needs them, by position, never mapped: a file another
    // program cuts short meanwhile is a file that cannot be read, not the end of the program.
    const auto readPart = [&](char* into, qsizetype size, qsizetype offset) {
        for (qsizetype done = 0; done < size;) {
            const ssize_t count = ::pread(descriptor, into + done, size_t(size - done), off_t(offset + done));
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                throw StoreError::unreadable(
                    describe(path, std::error_code(errno, std::generic_category())), hasBackup());
            if (count == 0)
                throw StoreError::unreadable(describe(path, u"it changed while it was being read"_s), hasBackup());
            done += count;
        }
    };
    try {
        return LibraryJSON::decodeFile(qsizetype(opened.st_size), readPart, m_largestFile);
    } catch (const LibraryJSON::DecodeError& error) {
        throw StoreError::unreadable(error.description(path), hasBackup());
    }
}

bool LibraryStore::addNote(const QString& line) const
{
    QByteArray bytes = readSmallFile(noteFile(), kLargestNote);
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += line.simplified().toUtf8() + '\n';
    try {
        writeFileAtomically(noteFile(), bytes);
    } catch (const FileError&) {
        return false;
    }
    return true;
}

QString LibraryStore::note() const
{
    QStringList lines;
    for (const QByteArray& line : readSmallFile(noteFile(), kLargestNote).split('\n')) {
        if (const QString text = QString::fromUtf8(line).simplified(); !text.isEmpty())
            lines.append(text);
    }
    return lines.join(u' ');
}

void LibraryStore::removeNote() const
{
    QFile::remove(noteFile());
}

bool LibraryStore::hasBackup() const
{
    const QFileInfoList backups
        = QDir(backupsFolder()).entryInfoList({ u"vorra-*.json"_s }, QDir::Files | QDir::NoDotAndDotDot);
    return std::any_of(backups.cbegin(), backups.cend(), [](const QFileInfo& backup) { return backup.size() > 0; });
}

void LibraryStore::save(const Library& library) const
{
    if (const std::optional<QString> missing = missingLinkTarget(fileURL()))
        throw StoreError::notFound(*missing);
    prepare();
    const QString backup = backupsFolder() + u"/vorra-"_s + Day::today().iso() + u".json"_s;
    const bool backupDue = !entryExists(backup);
    bool backupMade = false;
    // The standard writer takes the text part by part as it is made, so the disk is busy with the
    // first parts while the later ones are still being written, and only a few parts of a few
    // hundred megabytes are ever in memory.
    QByteArray bytes;
    try {
        if (m_standardWriter) {
            std::optional<AtomicFileWriter> file(std::in_place, fileURL());
            qint64 size = 0;
            LibraryJSON::encodeInParts(library, [&](const QByteArray& part) {
                size += part.size();
                // Past the largest file read back, the new file is dropped at once (its writer
                // removes it) and the rest is only counted, to say how large the books have grown.
                if (size > m_largestFile)
                    file.reset();
                if (file)
                    file->write(part);
            });
            if (!file)
                throw StoreError::tooLarge(size, m_largestFile);
            if (backupDue)
                backupMade = keepPreviousFileAs(backup);
            try {
                file->commit();
            } catch (const FileError&) {
                // The books stay as they were, and so does the day: its backup is made by the save
                // that succeeds.
                if (backupMade)
                    QFile::remove(backup);
                throw;
            }
        } else {
            bytes = LibraryJSON::encode(library);
            if (bytes.size() > m_largestFile)
                throw StoreError::tooLarge(bytes.size(), m_largestFile);
            m_writer(fileURL(), bytes);
        }
    } catch (const FileError& error) {
        throw StoreError::unwritable(describe(fileURL(), error.description()));
    }
    if (!backupDue)
        return;
    // No previous file (the first save of new books), or one that could not be kept: a copy of
    // the file just saved.
    if (!backupMade) {
        try {
            if (m_standardWriter)
                copyFileAtomically(fileURL(), backup);
            else
                m_writer(backup, bytes);
        } catch (const FileError&) {
            // A missing backup must not stop the books being saved; the next save tries again.
        }
    }
    pruneBackups(kBackupsKept);
}

bool LibraryStore::keepPreviousFileAs(const QString& backup) const
{
    // The save puts its new file in place by a rename, which takes the name from the previous
    // file and leaves that file whole: given the backup's name first, it becomes the day's backup
    // at no cost, a file of its own that nothing writes into again. The backup is never a second
    // name of the library file itself, or damage written into "vorra.json" in place (a sync client,
    // an editor that saves in place) would reach the backup too. The name is given to the file a
    // link leads to, never to the link (a library file kept in a synced folder).
    std::error_code error;
    const fs::path previous = fs::canonical(fsPath(fileURL()), error);
    if (error || !fs::is_regular_file(fs::status(previous, error)) || error)
        return false;
    fs::create_hard_link(previous, fsPath(backup), error);
    return !error;
}

void LibraryStore::removeStaleTemporaryFiles() const
{
    // A save killed between writing and renaming leaves its whole new file beside the library
    // file, which lies in another folder when "vorra.json" is a link; a backup copy leaves one in
    // "Backups".
    const QString libraryFileFolder = QFileInfo(realPath(fileURL())).absolutePath();
    ::removeStaleTemporaryFiles(libraryFileFolder);
    if (const QString folder = location(); libraryFileFolder != folder)
        ::removeStaleTemporaryFiles(folder);
    ::removeStaleTemporaryFiles(backupsFolder());
}

void LibraryStore::pruneBackups(int keep) const
{
    struct Entry {
        std::string name; // raw bytes: their order is the code-point order of UTF-8 names
        fs::path path;
        fs::file_status status;
    };
    std::vector<Entry> backups;
    std::error_code error;
    fs::directory_iterator it(fsPath(backupsFolder()), error);
    if (error)
        return;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::string name = it->path().filename().native();
        if (name.starts_with("vorra-"))
            backups.push_back({ std::move(name), it->path(), it->symlink_status(error) });
    }
    std::sort(backups.begin(), backups.end(), [](const Entry& a, const Entry& b) { return a.name > b.name; });
    // Only files and links are removed, never a folder or what a link points to; a folder of a
    // backup's name still holds its place among those kept.
    for (size_t index = static_cast<size_t>(keep); index < backups.size(); ++index) {
        const Entry& entry = backups[index];
        if (fs::is_regular_file(entry.status) || fs::is_symlink(entry.status))
            fs::remove(entry.path, error);
    }
}
