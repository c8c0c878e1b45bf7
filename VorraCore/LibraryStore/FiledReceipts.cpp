/*
 * Finds filed receipts with the same bytes as a given file while reading as few files as it can.
 * The folder is listed once, on first need, with sizes and change times; a file is hashed when a
 * question meets its size, and digests are kept on disk for later runs. A file's place in m_files
 * stays its own, and the indexes by path, size and digest hold places. m_listing covers the
 * listing and the writing of digests, m_lock the shared lists; where both are held, m_listing is
 * taken first, and files are hashed with neither held.
 */
#include "FiledReceipts.h"

#include "LibraryStore.h"
#include "ReceiptDigestCache.h"
#include "Support/ParallelTasks.h"

#include <QFile>
#include <QMutexLocker>

#include <algorithm>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The digest is empty after listing; listOnce() fills it in from the cache where the file is
// unchanged.
struct Listed {
    QString path;
    FileDigest content;
};

// "Receipts/<month>/<file>": each month's folder (a link to one followed) and the regular files in
// it. Each file is looked at within its open folder, with no path to look up again: a hundred
// thousand receipts are listed in a fraction of the time.
QList<Listed> listReceipts(const QString& receiptsFolder)
{
    QList<Listed> listed;
    DIR* receipts = opendir(QFile::encodeName(receiptsFolder).constData());
    if (!receipts)
        return listed;
    while (const dirent* month = readdir(receipts)) {
        if (month->d_name[0] == '.')
            continue;
        const int monthFolder = openat(dirfd(receipts), month->d_name, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        DIR* files = monthFolder < 0 ? nullptr : fdopendir(monthFolder);
        // Once fdopendir() succeeds the descriptor belongs to the DIR and closedir() closes it;
        // after a failure it has to be closed by hand.
        if (!files) {
            if (monthFolder >= 0)
                close(monthFolder);
            continue;
        }
        const QString monthPath = u"Receipts/"_s + QFile::decodeName(month->d_name) + u'/';
        while (const dirent* file = readdir(files)) {
            struct stat status;
            // A known folder is skipped without a stat. A link, or a name whose type the file
            // system does not give, goes through fstatat(), which follows links, and the mode then
            // decides.
            if (file->d_name[0] == '.' || file->d_type == DT_DIR || fstatat(dirfd(files), file->d_name, &status, 0) != 0
                || !S_ISREG(status.st_mode))
                continue;
            listed.append({ monthPath + QFile::decodeName(file->d_name),
                FileDigest::unread(qint64(status.st_size), status.st_ctim) });
        }
        closedir(files);
    }
    closedir(receipts);
    return listed;
}

} // namespace

FiledReceipts::FiledReceipts(LibraryStore store)
    : m_store(std::move(store))
{
}

void FiledReceipts::listOnce()
{
    // Held to the end, so a second caller waits for the finished list instead of listing again.
    // m_lock is held just briefly at both ends, which lets add() go on meanwhile.
    const QMutexLocker listing(&m_listing);
    {
        const QMutexLocker locker(&m_lock);
        if (m_listed)
            return;
    }
    QList<Listed> listed = listReceipts(m_store.receiptsFolder());
    // The digests kept of files that are as they were read.
    QHash<QString, qsizetype> places;
    places.reserve(listed.size());
    for (qsizetype place = 0; place < listed.size(); ++place)
        places.insert(listed.at(place).path, place);
    const auto unchanged = [&](const ReceiptDigestCache::Entry& entry) {
        const qsizetype place = places.value(entry.storedPath, -1);
        return place >= 0 && listed.at(place).content.size == entry.content.size
            && listed.at(place).content.changedNs == entry.content.changedNs;
    };
    // The filter has to come first: a path missing from places would look up as place 0 here and
    // put its digest on the wrong file.
    for (const ReceiptDigestCache::Entry& kept : ReceiptDigestCache::read(m_store.receiptDigestsFile(), unchanged))
        listed[places.value(kept.storedPath)].content.digest = kept.content.digest;

    const QMutexLocker locker(&m_lock);
    m_files.reserve(listed.size());
    for (const Listed& file : std::as_const(listed))
        append(file.path, file.content);
    // Files filed while the folder was being listed, which the listing may have passed by.
    for (const QString& path : std::as_const(m_filedEarly)) {
        if (const std::optional<FileDigest> content = FileDigest::unread(location(path)))
            append(path, *content);
    }
    m_filedEarly.clear();
    // Set under the same hold of m_lock that empties m_filedEarly, so a file added at this moment
    // lands either in that list in time or directly in append().
    m_listed = true;
}

// Needs m_lock held. A path already known with the same size and change time is left alone; one
// that changed has its old place retired and gets a new one at the end. With ten places, refiling
// the file at place 3 makes it place 10, so a question from 10 on finds it.
void FiledReceipts::append(const QString& path, const FileDigest& content)
{
    if (const qsizetype place = m_byPath.value(path, -1); place >= 0) {
        const FileDigest& known = m_files.at(place).content;
        if (known.size == content.size && known.changedNs == content.changedNs)
            return;
        record(place, std::nullopt);
    }
    m_byPath.insert(path, m_files.size());
    m_bySize[content.size].append(m_files.size());
    if (!content.digest.isEmpty())
        m_byDigest[content.digest].append(m_files.size());
    m_files.append({ path, content });
}

// Needs m_lock held. Moves a place to the indexes that fit its new content, or retires it when
// there is none. A retired entry stays in m_files, for removing it would shift the places after
// it.
void FiledReceipts::record(qsizetype place, const std::optional<FileDigest>& content)
{
    Filed& file = m_files[place];
    if (!file.current)
        return;
    const auto leave = [place](auto& index, const auto& key) {
        auto found = index.find(key);
        if (found != index.end() && found->removeOne(place) && found->isEmpty())
            index.erase(found);
    };
    // Its places stay in order: one is added where the file stands among the others.
    const auto enter = [place](QList<qsizetype>& places) {
        // sameAs() searches these lists by halves, so they must stay sorted: 5 entering [2, 9]
        // gives [2, 5, 9].
        places.insert(std::lower_bound(places.begin(), places.end(), place) - places.begin(), place);
    };
    if (!file.content.digest.isEmpty())
        leave(m_byDigest, file.content.digest);
    if (!content) {
        leave(m_bySize, file.content.size);
        file.current = false;
        m_byPath.remove(file.path);
        return;
    }
    if (content->size != file.content.size) {
        leave(m_bySize, file.content.size);
        enter(m_bySize[content->size]);
    }
    file.content = *content;
    // The digest index was left above even if the digest is the same, so the place is entered once
    // and not doubled.
    enter(m_byDigest[content->digest]);
    m_unkept = true;
}

// Hashes the files without holding m_lock: the paths are copied out first and the results recorded
// afterwards.
void FiledReceipts::readUnread(const QList<qsizetype>& places)
{
    QStringList paths;
    {
        const QMutexLocker locker(&m_lock);
        for (const qsizetype place : places)
            paths.append(m_files.at(place).path);
    }
    // Each task writes to its own slot, so the results need no lock.
    std::vector<std::optional<FileDigest>> read(size_t(places.size()));
    // A few at a time: a folder on a disk reads faster so, and the files are hashed side by side.
    runInParallel(
        places.size(), [&](qsizetype index) { read[size_t(index)] = FileDigest::of(location(paths.at(index))); },
        [](qsizetype) {});
    const QMutexLocker locker(&m_lock);
    for (qsizetype index = 0; index < places.size(); ++index) {
        // Unless it was filed again meanwhile, or read by a question beside this one.
        const Filed& file = m_files.at(places.at(index));
        // A file that could not be read has no digest here, and record() retires it.
        if (file.current && file.content.digest.isEmpty())
            record(places.at(index), read[size_t(index)]);
    }
}

// Returns the stored paths of the filed files with the same bytes, looking at places from `from`
// on. A cheap check by size comes first, then the digests, then a check that each match is still
// as it was read.
QStringList FiledReceipts::sameAs(const QString& file, qsizetype from)
{
    const std::optional<FileDigest> asked = FileDigest::unread(file);
    if (!asked)
        return {};
    listOnce();
    QList<qsizetype> unread;
    bool anyOfSize = false;
    {
        const QMutexLocker locker(&m_lock);
        const QList<qsizetype> places = m_bySize.value(asked->size);
        for (auto place = std::lower_bound(places.cbegin(), places.cend(), from); place != places.cend(); ++place) {
            anyOfSize = true;
            if (m_files.at(*place).content.digest.isEmpty())
                unread.append(*place);
        }
    }
    // Only a file of a size that is filed is read, and with it the filed files of its size read
    // for the first time.
    if (!anyOfSize)
        return {};
    const std::optional<FileDigest> content = FileDigest::of(file);
    if (!content)
        return {};
    readUnread(unread);

    // Copied out under the lock, because the checks below touch the disk and the entries may
    // change meanwhile.
    QList<std::pair<qsizetype, Filed>> same;
    {
        const QMutexLocker locker(&m_lock);
        const QList<qsizetype> places = m_byDigest.value(content->digest);
        for (auto place = std::lower_bound(places.cbegin(), places.cend(), from); place != places.cend(); ++place)
            same.append({ *place, m_files.at(*place) });
    }
    // A file changed since it was read is read again.
    QStringList paths;
    for (const auto& [place, filed] : std::as_const(same)) {
        if (filed.content.standsFor(location(filed.path))) {
            paths.append(filed.path);
            continue;
        }
        const std::optional<FileDigest> now = FileDigest::of(location(filed.path));
        {
            const QMutexLocker locker(&m_lock);
            // Recorded only if the entry is still the one copied above; otherwise another thread
            // has already renewed it.
            if (m_files.at(place).content == filed.content)
                record(place, now);
        }
        if (now && now->digest == content->digest)
            paths.append(filed.path);
    }
    // A question about part of the list leaves the writing to a later full one; m_unkept stays set
    // until then.
    if (from == 0)
        keepDigests();
    return paths;
}

// Counts places, retired ones included, so the number can serve as `from` to ask about files filed
// after this call.
qsizetype FiledReceipts::known()
{
    listOnce();
    const QMutexLocker locker(&m_lock);
    return m_files.size();
}

// Before the listing is done the path is just noted, and listOnce() adds it at the end.
void FiledReceipts::add(const QString& storedPath)
{
    const std::optional<FileDigest> content = FileDigest::unread(location(storedPath));
    if (!content)
        return;
    const QMutexLocker locker(&m_lock);
    if (m_listed)
        append(storedPath, *content);
    else
        m_filedEarly.append(storedPath);
}

void FiledReceipts::keepDigests()
{
    const QMutexLocker listing(&m_listing);
    QList<ReceiptDigestCache::Entry> entries;
    {
        const QMutexLocker locker(&m_lock);
        if (!m_unkept)
            return;
        // Cleared together with the copying, before the write: a digest recorded during the write
        // sets it again and is not lost. A failed write sets it again too, so a later call tries
        // once more.
        m_unkept = false;
        for (const Filed& file : std::as_const(m_files)) {
            if (file.current && !file.content.digest.isEmpty())
                entries.append({ file.path, file.content });
        }
    }
    if (!ReceiptDigestCache::write(m_store.receiptDigestsFile(), entries)) {
        const QMutexLocker locker(&m_lock);
        m_unkept = true;
    }
}
