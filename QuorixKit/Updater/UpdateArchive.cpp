#include "UpdateArchive.h"

#include "UpdateError.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString unreadableText = u"The update couldn’t be unpacked."_s;
const QString escapingText = u"The update holds a file that would land outside its folder, so it wasn’t installed."_s;

[[noreturn]] void failWithSystemError()
{
    throw UpdateError(u"The update couldn’t be downloaded. "_s + qt_error_string(errno));
}

// The closing of an archive opened from memory, whatever happens.
struct ArchiveCloser {
    zip_t* archive;
    ~ArchiveCloser() { zip_discard(archive); }
};

struct FileCloser {
    int descriptor;
    ~FileCloser() { ::close(descriptor); }
};

struct Entry {
    zip_uint64_t index = 0;
    QList<QByteArray> parts; // the name's components, none empty, ".", or ".."
    enum class Kind { file, folder, link } kind = Kind::file;
    mode_t permissions = 0;
};

// The components of an entry name, or none when the name is absolute or climbs with "..".
std::optional<QList<QByteArray>> nameParts(const QByteArray& name)
{
    if (name.isEmpty() || name.startsWith('/'))
        return std::nullopt;
    QList<QByteArray> parts;
    for (const QByteArray& part : name.split('/')) {
        if (part == ".."_ba)
            return std::nullopt;
        if (!part.isEmpty() && part != "."_ba)
            parts.append(part);
    }
    return parts;
}

QByteArray joined(const QByteArray& root, const QList<QByteArray>& parts, qsizetype count)
{
    QByteArray path = root;
    for (qsizetype i = 0; i < count; ++i)
        path += '/' + parts[i];
    return path;
}

// Makes the folders of the first `count` parts below `root`; an existing part must be a real folder,
// never a link, so nothing is ever written through a link.
void makeFolders(const QByteArray& root, const QList<QByteArray>& parts, qsizetype count)
{
    for (qsizetype i = 1; i <= count; ++i) {
        const QByteArray path = joined(root, parts, i);
        struct stat status { };
        if (::lstat(path.constData(), &status) == 0) {
            if (S_ISLNK(status.st_mode))
                throw UpdateError(escapingText);
            if (!S_ISDIR(status.st_mode))
                throw UpdateError(unreadableText);
            continue;
        }
        if (::mkdir(path.constData(), 0755) != 0)
            failWithSystemError();
    }
}

QByteArray readEntry(zip_t* archive, zip_uint64_t index, const std::function<void(const char*, qsizetype)>& sink)
{
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        throw UpdateError(unreadableText);
    QByteArray all;
    char buffer[64 * 1024];
    zip_int64_t count = 0;
    while ((count = zip_fread(file, buffer, sizeof buffer)) > 0) {
        if (sink)
            sink(buffer, qsizetype(count));
        else
            all.append(buffer, qsizetype(count));
    }
    zip_fclose(file);
    if (count < 0)
        throw UpdateError(unreadableText);
    return all;
}

void writeFile(zip_t* archive, const Entry& entry, const QByteArray& root)
{
    makeFolders(root, entry.parts, entry.parts.size() - 1);
    const QByteArray path = joined(root, entry.parts, entry.parts.size());
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EEXIST || errno == ELOOP)
            throw UpdateError(unreadableText);
        failWithSystemError();
    }
    FileCloser closer { descriptor };
    readEntry(archive, entry.index, [descriptor](const char* data, qsizetype size) {
        while (size > 0) {
            const ssize_t written = ::write(descriptor, data, size_t(size));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                failWithSystemError();
            }
            data += written;
            size -= written;
        }
    });
    if (::fchmod(descriptor, entry.permissions) != 0)
        failWithSystemError();
}

// A link's target, read from the folder holding the link, must stay inside the unpacked folder.
void makeLink(zip_t* archive, const Entry& entry, const QByteArray& root)
{
    const QByteArray target = readEntry(archive, entry.index, {});
    if (target.isEmpty() || target.startsWith('/') || target.contains('\0'))
        throw UpdateError(escapingText);
    qsizetype depth = entry.parts.size() - 1;
    for (const QByteArray& part : target.split('/')) {
        if (part == ".."_ba)
            --depth;
        else if (!part.isEmpty() && part != "."_ba)
            ++depth;
        if (depth < 0)
            throw UpdateError(escapingText);
    }
    makeFolders(root, entry.parts, entry.parts.size() - 1);
    const QByteArray path = joined(root, entry.parts, entry.parts.size());
    if (::symlink(target.constData(), path.constData()) != 0) {
        if (errno == EEXIST)
            throw UpdateError(unreadableText);
        failWithSystemError();
    }
}

// The path with every link followed, or empty when it leads nowhere.
QByteArray realPath(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray result(resolved);
    ::free(resolved);
    return result;
}

QList<Entry> readEntries(zip_t* archive)
{
    QList<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* name = zip_get_name(archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!name)
            throw UpdateError(unreadableText);
        const std::optional<QList<QByteArray>> parts = nameParts(QByteArray(name));
        if (!parts)
            throw UpdateError(escapingText);
        Entry entry { zip_uint64_t(index), *parts };
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(archive, zip_uint64_t(index), 0, &system, &attributes);
        const mode_t mode = system == ZIP_OPSYS_UNIX ? mode_t(attributes >> 16) : 0;
        if (QByteArray(name).endsWith('/') || S_ISDIR(mode))
            entry.kind = Entry::Kind::folder;
        else if (S_ISLNK(mode))
            entry.kind = Entry::Kind::link;
        const mode_t fallback = entry.kind == Entry::Kind::folder ? 0755 : 0644;
        entry.permissions = (mode & 0777) ? (mode & 0777) : fallback;
        if (entry.parts.isEmpty() && entry.kind != Entry::Kind::folder)
            throw UpdateError(unreadableText);
        entries.append(entry);
    }
    return entries;
}

} // namespace

void unpackUpdateArchive(const QByteArray& zip, const QString& folder)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        throw UpdateError(unreadableText);
    }
    ArchiveCloser closer { archive };

    const QByteArray root = QFile::encodeName(folder);
    const QList<Entry> entries = readEntries(archive);
    // Folders and files first, links last: no entry is ever written through a link of the archive.
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::folder)
            makeFolders(root, entry.parts, entry.parts.size());
        else if (entry.kind == Entry::Kind::file)
            writeFile(archive, entry, root);
    }
    for (const Entry& entry : entries) {
        if (entry.kind == Entry::Kind::link)
            makeLink(archive, entry, root);
    }
    // A target can pass through another link of the archive, which the names alone do not show:
    // every link must lead, all links followed, to something inside the folder.
    const QByteArray realRoot = realPath(root);
    for (const Entry& entry : entries) {
        if (entry.kind != Entry::Kind::link)
            continue;
        const QByteArray target = realPath(joined(root, entry.parts, entry.parts.size()));
        if (realRoot.isEmpty() || (target != realRoot && !target.startsWith(realRoot + '/')))
            throw UpdateError(escapingText);
    }
    // Folder permissions last, so a read-only folder of the archive does not stop its own content;
    // the owner keeps full rights, so the folder can be replaced and removed later.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->kind == Entry::Kind::folder && !it->parts.isEmpty()
            && ::chmod(joined(root, it->parts, it->parts.size()).constData(), it->permissions | 0700) != 0)
            failWithSystemError();
    }
}
