#include "ZipArchive.h"

#include "LibraryStore/FolderOps.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

namespace {

struct Entry {
    QByteArray name; // inside the archive, parts joined by "/", UTF-8; folders end in "/"
    fs::path source; // empty for a folder
};

// Files that are compressed already gain nothing from a second go; they are stored as they are.
bool storedAsIs(const QByteArray& name)
{
    static const QList<QByteArray> compressed
        = { ".pdf", ".jpg", ".jpeg", ".png", ".gif", ".webp", ".heic", ".heif", ".zip", ".gz", ".mp4", ".mov" };
    const QByteArray lower = name.toLower();
    return std::any_of(compressed.cbegin(), compressed.cend(),
        [&lower](const QByteArray& extension) { return lower.endsWith(extension); });
}

// The folder's own entry, then everything below it in name order (folders before their content).
bool collect(const fs::path& root, const QByteArray& top, QList<Entry>& entries)
{
    entries.append({ top + '/', {} });
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error);
    QList<Entry> found;
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error)
            return false;
        const QByteArray name = top + '/' + FolderOps::qtPath(it->path().lexically_relative(root)).toUtf8();
        if (fs::is_directory(status))
            found.append({ name + '/', {} });
        else if (fs::is_regular_file(status))
            found.append({ name, it->path() });
    }
    if (error)
        return false;
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    entries.append(found);
    return true;
}

void reportProgress(zip_t*, double fraction, void* state)
{
    (*static_cast<const std::function<void(double)>*>(state))(fraction);
}

} // namespace

bool zipFolder(const QString& folder, const QString& archive, const std::function<void(double)>& progress)
{
    const fs::path root = FolderOps::fsPath(folder);
    QList<Entry> entries;
    if (!collect(root, QFileInfo(folder).fileName().toUtf8(), entries))
        return false;

    int openError = 0;
    zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!zip)
        return false;
    for (const Entry& entry : std::as_const(entries)) {
        if (entry.source.empty()) {
            if (zip_dir_add(zip, entry.name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                zip_discard(zip);
                return false;
            }
            continue;
        }
        zip_source_t* source = zip_source_file(zip, entry.source.c_str(), 0, -1);
        const zip_int64_t index
            = source ? zip_file_add(zip, entry.name.constData(), source, ZIP_FL_ENC_UTF_8) : zip_int64_t(-1);
        if (index < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        if (storedAsIs(entry.name))
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (progress)
        zip_register_progress_callback_with_state(
            zip, 0.01, reportProgress, nullptr, const_cast<std::function<void(double)>*>(&progress));
    // The archive is written to a temporary file beside it and moved into place only when complete.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return false;
    }
    return true;
}
