// The library store's files that the books name: receipts filed under their month, attachments
// written without a file, what is taken off an expense moved into "Removed", the logo, and the
// resolving of every stored path to a place inside its own area of the folder, and the copy of the
// whole folder when the books move.
#include "LibraryStore.h"

#include "FolderOps.h"
#include "LibraryLock.h"
#include "PrivateFolder.h"
#include "Support/FileError.h"
#include "Support/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;
using namespace FolderOps;
namespace fs = std::filesystem;

namespace {

using SafeFileName::extensionDot;

QString extensionOf(const QString& fileName)
{
    const qsizetype dot = extensionDot(fileName);
    return dot < 0 ? u"dat"_s : fileName.mid(dot + 1).toLower();
}

// "2026-10": the name of a month's folder of receipts.
bool isMonthFolderName(const QString& name)
{
    if (name.size() != 7 || name[4] != u'-')
        return false;
    for (qsizetype index = 0; index < name.size(); ++index) {
        if (index != 4 && !(name[index] >= u'0' && name[index] <= u'9'))
            return false;
    }
    return true;
}

QString withoutExtension(const QString& fileName)
{
    const qsizetype dot = extensionDot(fileName);
    return dot < 0 ? fileName : fileName.left(dot);
}

} // namespace

Attachment LibraryStore::importReceipt(
    const QString& source, const Day& date, const QString& vendor, const NamedPath& named) const
{
    prepare();
    // Only a regular file (after following a link) is filed: a pipe or a device would block the copy.
    std::error_code error;
    if (!fs::is_regular_file(fs::status(fsPath(source), error)))
        throw StoreError::notAFile();

    const QString monthFolder = receiptsFolder() + u'/' + date.monthKey();
    const QString fileName = QFileInfo(source).fileName();
    const QString extension = extensionOf(fileName);
    const QString stem = date.iso() + u'-' + slug(vendor.isEmpty() ? withoutExtension(fileName) : vendor);
    const QString firstChoice = monthFolder + u'/' + stem + u'.' + extension;

    // A folder on the way that is a link to somewhere receipts are not kept (such as the library's
    // own files) is refused before anything is made or written through it, the month's folder
    // included: the receipt would be written and then never found.
    const auto refuseOutsideReceipts = [&](const QString& location) {
        if (!resolve(relative(location), u"Receipts"_s))
            throw StoreError::unwritable(describe(monthFolder, u"it leads somewhere receipts can\u2019t be kept"_s));
    };
    refuseOutsideReceipts(firstChoice);
    if (const QString failure = makeFolder(monthFolder); !failure.isEmpty())
        throw FileError(failure);

    // A name an expense holds stays its own, also while its file is missing: two expenses naming one
    // file would lose it to the removal of either.
    const auto taken
        = [&](const QString& location) { return entryExists(location) || (named && named(relative(location))); };
    QString target = firstChoice;
    for (qint64 number = 2; taken(target); ++number)
        target = monthFolder + u'/' + stem + u'-' + QString::number(number) + u'.' + extension;
    // Once more where the copy goes, should a link have been put on the way meanwhile.
    refuseOutsideReceipts(target);
    QFile file(source);
    if (!file.copy(target))
        throw StoreError::unwritable(describe(target, file.errorString()));

    Attachment attachment(relative(target), fileName);
    return attachment;
}

Attachment LibraryStore::writeAttachment(
    const QByteArray& data, const QString& name, const Day& date, const NamedPath& named) const
{
    // A fresh private folder of our own, so that nothing the name says can reach outside it, and
    // removing it afterwards removes nothing else.
    const PrivateFolder temporaryFolder;
    const QString temporaryFile = temporaryFolder.path() + u'/' + SafeFileName::component(name);
    QFile file(temporaryFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size() || !file.flush())
        throw FileError(describe(temporaryFile, file.errorString()));
    file.close();

    Attachment attachment = importReceipt(temporaryFile, date, withoutExtension(name), named);
    attachment.originalName = name;
    return attachment;
}

void LibraryStore::removeAttachment(const Attachment& attachment) const
{
    const std::optional<QString> file = url(attachment);
    if (!file)
        return;
    // A path naming a folder (a damaged library file) must not move a whole folder of receipts; a
    // file that is not there (its library folder moved or removed) has nothing to move, and "Removed"
    // is made only beside a file to move into it.
    std::error_code error;
    const fs::file_status status = fs::symlink_status(fsPath(*file), error);
    if (error || !fs::exists(status) || fs::is_directory(status))
        return;
    makeFolder(removedFolder());

    const QString fileName = QFileInfo(*file).fileName();
    QString target = removedFolder() + u'/' + fileName;
    if (entryExists(target))
        target = removedFolder() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(6).toUpper() + u'-'
            + fileName;
    QFile::rename(*file, target); // never replaces an existing file; a failure leaves the file where it was
}

std::optional<QString> LibraryStore::url(const Attachment& attachment) const
{
    return resolve(attachment.path, u"Receipts"_s);
}

std::optional<QString> LibraryStore::logoURL(const Business& business) const
{
    return business.logoFile ? resolve(*business.logoFile, u"Assets"_s) : std::nullopt;
}

std::optional<QString> LibraryStore::resolve(const QString& storedPath, const QString& area) const
{
    if (storedPath.startsWith(u'/') || storedPath.contains(QChar(u'\0')))
        return std::nullopt;
    QStringList components;
    for (const QStringView component : QStringView(storedPath).split(u'/')) {
        if (component == u"..")
            return std::nullopt;
        if (!component.isEmpty() && component != u".")
            components.append(component.toString());
    }
    if (components.isEmpty() || components[0] != area)
        return std::nullopt;
    // The text alone cannot tell where the path leads: a link inside the folder can take it
    // anywhere, and a path naming the library file or a backup would let a receipt action move or
    // copy the books themselves. What it names must lie inside its area once links are followed,
    // and never among the library's own files.
    const QString folder = location();
    const QString place = QDir::cleanPath(folder + u'/' + storedPath);
    const QString real = realPath(place);
    const QString library = realPath(folder);
    if (isInside(real, library) && !isInside(real, library + u'/' + area))
        return std::nullopt;
    // The area, and a month folder of receipts, may be a link the user made to keep the files on
    // another disk: what is filed through it lies where it leads.
    const QString areaFolder = folder + u'/' + area;
    QStringList bases { realPath(areaFolder) };
    if (components.size() == 3 && components[0] == area && isMonthFolderName(components[1]))
        bases.append(realPath(areaFolder + u'/' + components[1]));
    for (const QString& base : bases) {
        if (real != base && isInside(real, base))
            return place;
    }
    return std::nullopt;
}

QString LibraryStore::relative(const QString& place) const
{
    const QString path = QDir::cleanPath(QFileInfo(place).absoluteFilePath());
    const QString folder = location();
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

LibraryStore LibraryStore::copy(const QString& destination) const
{
    const QString target = QDir::cleanPath(QFileInfo(destination).absoluteFilePath());
    const QString folder = location();
    if (isInside(realPath(target), realPath(folder)))
        throw StoreError::moveRefused(u"that folder is inside the library folder"_s);
    if (const QString failure = makeFolder(target); !failure.isEmpty())
        throw FileError(failure);

    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(fsPath(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // The lock belongs to this folder and the program holding it; the copy gets its own.
        if (it->path().filename() != LibraryLock::fileName)
            entries.push_back(it->path());
    }
    if (error)
        throw FileError(describe(folder, error));

    const fs::path targetPath = fsPath(target);
    for (const fs::path& entry : entries) {
        if (fs::exists(fs::symlink_status(targetPath / entry.filename(), error)))
            throw StoreError::unwritable(u"“"_s + qtPath(entry.filename()) + u"” already exists in that folder"_s);
    }
    for (const fs::path& entry : entries) {
        fs::copy(
            entry, targetPath / entry.filename(), fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (error)
            throw FileError(describe(qtPath(entry), error));
    }
    return withFolder(target);
}
