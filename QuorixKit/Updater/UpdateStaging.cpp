/*
 * Takes a downloaded archive to an unpacked application folder on disk. `stageDownloaded` checks
 * the signature over the mapped file and only then calls `stage`, which empties the root, unpacks
 * and finds the application; `validate` is a separate call that must follow before the result is
 * installed. Nothing is remembered between the calls: the paths passed in and the files under the
 * root are the whole state. Refusals are thrown as `UpdateError` with a text for the user.
 */
#include "UpdateStaging.h"

#include "InstallFolder.h"
#include "Quorix/BundleInfo.h"
#include "UpdateArchive.h"
#include "UpdateError.h"
#include "UpdateLogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace UpdateStaging {

namespace {

const QString mismatchText = u"The downloaded update didn’t match this app."_s;
const QString damagedText = u"The downloaded app’s code signature is damaged."_s;

// Looks at the top level only. Hidden folders count, linked ones don't, and neither does a folder
// whose info file is a link. Sorting by name makes the choice the same each time when several
// folders qualify.
QString findApplication(const QString& versionFolder)
{
    const QFileInfoList entries
        = QDir(versionFolder)
              .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QFileInfo info(QDir(entry.filePath()).filePath(BundleInfo::infoFile));
        if (info.isFile() && !info.isSymLink())
            return entry.filePath();
    }
    throw UpdateError(u"The update didn’t contain an app."_s);
}

} // namespace

QString stagingRoot(const QString& cachesFolder, const QString& identifier)
{
    const QString folder = identifier.isEmpty() ? u"app.quorix.update"_s : identifier;
    // The last component gives the staging a folder of its own: `stage` deletes the whole root,
    // and other files cached under the identifier must not go with it.
    return QDir(cachesFolder).filePath(folder + u"/QuorixUpdate"_s);
}

QString archivePath(const QString& stagingRoot)
{
    return QDir(stagingRoot).filePath(u"update.zip"_s);
}

bool isStageableVersion(const QString& version)
{
    const auto allowed = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
            || c == u'_' || c == u'-';
    };
    // With no slash and no leading dot, the text is one plain path component: "..", "a/b" and an
    // empty text fail. `stage` relies on this when it joins the version to the root and deletes
    // the result.
    return !version.isEmpty() && !version.startsWith(u'.') && std::all_of(version.begin(), version.end(), allowed);
}

QString stage(const QByteArray& zip, const QString& version, const QString& root)
{
    if (!isStageableVersion(version))
        throw UpdateError(u"The update’s version number isn’t valid, so it wasn’t installed."_s);
    // `QDir` takes an empty path for the current directory, which the removal below would then
    // delete.
    if (root.isEmpty())
        throw UpdateError(u"The update couldn’t be downloaded. There is no folder to keep it in."_s);
    // Drops what earlier stagings left, other versions included, and so gives the unpacking the
    // empty folder it requires.
    QDir(root).removeRecursively();
    const QString versionFolder = QDir(root).filePath(version);
    if (!QDir().mkpath(versionFolder))
        throw UpdateError(
            u"The update couldn’t be downloaded. The folder "_s + versionFolder + u" couldn’t be created."_s);
    try {
        unpackUpdateArchive(zip, versionFolder);
        return findApplication(versionFolder);
    } catch (...) {
        // Cleans up after a refused entry as well as after an archive without an application, then
        // passes the same exception on.
        QDir(versionFolder).removeRecursively();
        throw;
    }
}

QString stageDownloaded(const QString& archive, const QString& signature, const QString& publicKey,
    const QString& version, const QString& stagingRoot)
{
    QFile file(archive);
    const bool opened = file.open(QIODevice::ReadOnly);
    const qint64 size = opened ? file.size() : 0;
    // An empty file can't be mapped, so it stays null without counting as a failure; the signature
    // check then runs over no bytes.
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    // The name goes now, whatever follows; the open file and its mapping keep the bytes until the
    // staging ends, and the staging empties the root.
    QFile::remove(archive);
    if (!opened || (size > 0 && !mapped))
        throw UpdateError(u"The update couldn’t be downloaded. "_s + file.errorString());
    // The mapped pages are the file's: the system reads them in as they are used and can drop them
    // again, so even a large archive is not held in memory.
    const QByteArray zip = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
    if (!UpdateLogic::verify(zip, signature, publicKey))
        throw UpdateError(u"The update’s signature didn’t match, so it wasn’t installed."_s);
    // `zip` only borrows the mapping, which ends with `file`, so the unpacking has to finish
    // within this call.
    return stage(zip, version, stagingRoot);
}

QString validate(const QString& staged, const QString& identifier, const QString& expectedVersion)
{
    const std::optional<QJsonObject> info = BundleInfo::readInfo(staged);
    if (!info)
        throw UpdateError(mismatchText);
    const QJsonValue stagedIdentifier = info->value("CFBundleIdentifier"_L1);
    const QJsonValue stagedVersion = info->value("CFBundleShortVersionString"_L1);
    // A missing identifier matches only when this application has none either; null or a number
    // never matches. The version is compared as text, so "1.2" is not accepted for "1.2.0".
    const bool sameIdentifier = stagedIdentifier.isString() ? stagedIdentifier.toString() == identifier
                                                            : identifier.isEmpty() && stagedIdentifier.isUndefined();
    if (!sameIdentifier || !stagedVersion.isString() || stagedVersion.toString() != expectedVersion)
        throw UpdateError(mismatchText);

    // The program the folder names must be an executable file inside it.
    const QString program = info->value("CFBundleExecutable"_L1).toString();
    // Inner steps are folded before the test: "bin/../../x" becomes "../x" and is refused,
    // "bin/./x" becomes "bin/x" and passes.
    const QString clean = QDir::cleanPath(program);
    if (program.isEmpty() || QDir::isAbsolutePath(clean) || clean == ".."_L1 || clean.startsWith("../"_L1))
        throw UpdateError(damagedText);
    const QString path = QDir(staged).filePath(clean);
    struct stat status { };
    // `lstat` looks at the entry itself, so a link is refused even when it leads to an executable
    // file.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || !(status.st_mode & S_IXUSR))
        throw UpdateError(damagedText);
    // `lstat` still follows links in the folders on the way, so the resolved paths are compared as
    // well. The added slash keeps "/a/App2/x" from counting as inside "/a/App".
    const QString realFolder = QFileInfo(staged).canonicalFilePath();
    if (!QFileInfo(path).canonicalFilePath().startsWith(realFolder + u'/'))
        throw UpdateError(damagedText);
    // Installed, the folder must hold only what its manifest lists, or the next update could not
    // replace it.
    if (!InstallFolder::holdsOnlyItsOwnFiles(staged))
        throw UpdateError(damagedText);
    // Relative to the staged folder, so that the caller can join it to the installed one.
    return clean;
}

} // namespace UpdateStaging
