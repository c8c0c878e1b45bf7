#pragma once

#include "HeldFolder.h"
#include "Models/Expense.h"
#include "Models/Library.h"
#include "Models/LibraryJSON.h"
#include "Money/Day.h"
#include "Support/UserError.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

// The library folder on disk: the library file, its daily backups, and the receipt files of the
// expenses. It holds the folder's path and, once the books were read from it or saved into it, the
// folder itself, held open; every operation goes to the disk, into the folder where it lies now
// (location()): renamed or moved on its disk outside Vorra, with or without a link left at its path,
// it is still the books' folder, and what is filed, written, removed or looked up goes there.
class LibraryStore {
public:
    // A failure of the library folder, with the sentence the user sees.
    class StoreError : public UserError {
    public:
        enum class Kind {
            unreadable, // payload: what went wrong reading or decoding the library file
            unwritable, // payload: what went wrong writing
            notAFile,
            // payload: where the library should be. The library file or folder, or a folder on the
            // way to it, is a link to something missing, such as a drive that is not mounted; or the
            // folder the books were opened from is no longer at its path (moved or removed).
            notFound,
            // payload: why the library folder cannot be copied where the user asked.
            moveRefused,
            // payload: the library folder's path, which names something other than a folder.
            notAFolder,
            // payload: the library file's path and what it is instead ("… is a named pipe").
            notALibraryFile,
            // payload: how large the books have grown and the largest file read back ("1.1 GB, 58.2
            // kB more than the 1.1 GB"). They were not saved: a file that large could not be read.
            tooLarge,
        };

        // `backupExists` adds that a daily backup waits in the Backups folder.
        static StoreError unreadable(QString detail, bool backupExists = false);
        static StoreError unwritable(QString detail);
        static StoreError notAFile();
        static StoreError notFound(QString location);
        static StoreError moveRefused(QString reason);
        static StoreError notAFolder(QString location);
        // `what` is what lies there instead of a file: "a folder", "a named pipe", "a device" …
        static StoreError notALibraryFile(const QString& location, const QString& what);
        // Books whose file would be `size` bytes, more than the `largest` that is read back.
        static StoreError tooLarge(qint64 size, qint64 largest);

        Kind kind() const { return m_kind; }
        const QString& detail() const { return m_detail; }
        // The user text.
        QString errorDescription() const;
        const char* what() const noexcept override { return m_utf8.constData(); }

        bool operator==(const StoreError& other) const { return m_kind == other.m_kind && m_detail == other.m_detail; }

    private:
        StoreError(Kind kind, QString detail);

        Kind m_kind;
        QString m_detail;
        bool m_backupExists = false;
        QByteArray m_utf8;
    };

    // Whether the books name a stored path ("Receipts/2026-10/…"): filing gives no new file such a
    // path, even where no file lies now.
    using NamedPath = std::function<bool(const QString& storedPath)>;

    // Writes bytes to a path so that a reader sees the whole old file or the whole new one; throws
    // FileError. Tests put a failing one in place; everyone else uses the default.
    using AtomicWriter = std::function<void(const QString& path, const QByteArray& bytes)>;

    // Remembers the folder (made absolute); touches nothing on disk.
    explicit LibraryStore(const QString& folder);
    LibraryStore(const QString& folder, AtomicWriter writer);

    // The per-user data folder, then "Vorra" and "Library".
    static QString defaultFolder();

    // The path the books know their folder by: where it lay when they were read from it or last
    // saved into it, until the model follows it where it lies now and tells so.
    const QString& folder() const { return m_folder; }
    // The same store (its writer, its largest file) over another folder, not yet opened.
    LibraryStore withFolder(const QString& folder) const;
    // The library folder the books were read from or last saved into, held open and known by its
    // identity. Once it is known, every place in the store is in that folder where it lies now, and
    // nothing makes a library folder at the path where another folder, or none, lies now: a folder
    // removed outside Vorra has prepare(), and so save() and filing, throw StoreError::notFound, as
    // a folder made again would hold none of the receipts the books name.
    void setOpenedFolder(HeldFolder folder) { m_opened = std::move(folder); }
    const HeldFolder& openedFolder() const { return m_opened; }
    // Where the library folder lies now: its path while that path (or a link at it) leads to the
    // folder opened, or none was opened yet; else the path the folder opened has now, renamed or
    // moved on its disk; absent once that folder was removed.
    std::optional<QString> whereNow() const;
    // Where the store's files are now: whereNow(), or the folder's path once it was removed (where
    // nothing is made). Every place below is inside it.
    QString location() const;
    // The largest library file load() reads and save() writes: LibraryJSON::kLargestFile, which
    // only tests change, to try the limit on small books.
    qsizetype largestFile() const { return m_largestFile; }
    void setLargestFile(qsizetype bytes) { m_largestFile = bytes; }
    QString fileURL() const;
    QString receiptsFolder() const;
    QString invoicesFolder() const;
    QString assetsFolder() const;
    QString backupsFolder() const;
    QString removedFolder() const;
    // The small file beside the books that remembers the PDFs refused as too complex (RefusedPDFs).
    QString refusedPDFsFile() const;
    // The small file beside the books that keeps the digests of the receipt files filed
    // (ReceiptDigestCache), so that they are not read again at every start.
    QString receiptDigestsFile() const;
    // The small file beside the books that keeps what the next start of Vorra tells of them: where
    // they were saved when they could not go into the library file, a line each.
    QString noteFile() const;
    // Adds a line to the note; false when it could not be written.
    bool addNote(const QString& line) const;
    // The lines of the note, joined by a space; empty when there is none. Only a regular file is
    // read, and only its first 64 kB.
    QString note() const;
    void removeNote() const;

    // Creates the folder and its four standard sub-folders; throws StoreError::unwritable, or
    // StoreError::notFound when the folder is behind a link that leads nowhere or is not the folder
    // opened (setOpenedFolder).
    void prepare() const;
    // The library in the folder; absent when the folder holds no library file. A file that cannot
    // be read or is not a whole library throws StoreError::unreadable and is left as it was; a
    // library file or folder behind a link that leads nowhere throws StoreError::notFound; a folder
    // path that names a file throws StoreError::notAFolder; a library file that is anything but a
    // regular file once links are followed (a folder, a pipe, a device) throws
    // StoreError::notALibraryFile unopened. Removes the temporary files of saves that were stopped
    // part-way.
    std::optional<Library> load() const;
    // Replaces the library file atomically (StoreError::unwritable on failure, the old file stays
    // whole), then makes the day's backup if it is missing and keeps the newest fourteen. Books
    // whose file would be larger than largestFile() throw StoreError::tooLarge, and the library file
    // and its backups stay as they were: a file load() would refuse is never written. The
    // backup is a file of its own: the books as they stood before the day's first save, or a copy
    // of the first file saved in a new folder. A library file that is a link is written through
    // it, and its backup is made of the file it leads to; one behind a link that leads nowhere
    // throws StoreError::notFound and nothing is written.
    void save(const Library& library) const;

    // Files a copy of a receipt file under the expense's month with a readable name, one that
    // nothing in the folder has and the books do not name (`named`; new books name nothing).
    // Throws StoreError (unwritable, notAFile) or FileError when the month folder cannot be made.
    Attachment importReceipt(
        const QString& source, const Day& date, const QString& vendor, const NamedPath& named = {}) const;
    // Files bytes received without a file (an e-mail attachment) under their name.
    Attachment writeAttachment(
        const QByteArray& data, const QString& name, const Day& date, const NamedPath& named = {}) const;
    // Moves the attachment's file into "Removed"; reports nothing. Where the file is not, nothing is
    // made, the library folder least of all.
    void removeAttachment(const Attachment& attachment) const;
    // Where an attachment's file lies; absent when its stored path leads anywhere but into
    // "Receipts" (see resolve).
    std::optional<QString> url(const Attachment& attachment) const;
    // A path stored in the library (components joined by "/") as a location in the folder; absent
    // unless it is relative, has no ".." component and no NUL, starts with the folder's `area`
    // ("Receipts", "Assets"), and what it names, once every link on the way is followed, lies inside
    // the area, or inside the month folder it is filed in ("Receipts/2026-10/…"), wherever a link the
    // user made of those leads, and never among the library's other files. The file need not exist.
    std::optional<QString> resolve(const QString& storedPath, const QString& area) const;
    // Where the business logo lies; absent when there is none or its stored path leads anywhere
    // but into "Assets".
    std::optional<QString> logoURL(const Business& business) const;
    // A location inside the folder (where it lies now) as the path to store; any other location as
    // its full path.
    QString relative(const QString& place) const;
    // Copies everything in the folder into `destination` and returns a store over the copy. Throws
    // StoreError::moveRefused for a destination inside this folder, StoreError::unwritable on a
    // name clash, else FileError.
    LibraryStore copy(const QString& destination) const;

    // A name as a file-name fragment: lower-case letters and digits of any script joined by "-",
    // at most 40 characters and 120 bytes; "receipt" when nothing is left.
    static QString slug(const QString& text);

private:
    void pruneBackups(int keep) const;
    // Gives the library file about to be replaced the backup's name too; whether it did.
    bool keepPreviousFileAs(const QString& backup) const;
    // Removes what saves stopped part-way left behind: their temporary files, never one of a save
    // still running.
    void removeStaleTemporaryFiles() const;
    // Whether the Backups folder holds a daily backup to turn to.
    bool hasBackup() const;

    QString m_folder;
    AtomicWriter m_writer;
    // Whether the writer is the standard one, which writes the file in parts and replaces it by a
    // rename, so that the file replaced can become the day's backup. A writer put in place gets the
    // whole text and writes the backup itself.
    bool m_standardWriter = false;
    qsizetype m_largestFile = LibraryJSON::kLargestFile;
    HeldFolder m_opened;
};
