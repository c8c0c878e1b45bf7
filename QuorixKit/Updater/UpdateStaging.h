#pragma once

#include <QByteArray>
#include <QString>

// Where a downloaded update waits for the application to quit: the staging root (caches folder /
// bundle identifier / "QuorixUpdate") holds the archive while it is downloaded, then one folder per
// version with the unpacked application.
namespace UpdateStaging {

// The staging root under `cachesFolder` for the application `identifier` (a fixed identifier when
// that is empty).
QString stagingRoot(const QString& cachesFolder, const QString& identifier);

// The file in the staging root that an archive is downloaded into.
QString archivePath(const QString& stagingRoot);

// Whether a feed's version text can name a staging folder: letters, digits, ".", "_" and "-", not
// starting with ".".
bool isStageableVersion(const QString& version);

// Empties the staging root, unpacks the archive into its folder for `version` and gives the path of
// the application folder in it (the first top-level folder, by name, that holds "Info.json").
// Throws `UpdateError`; a failed staging leaves nothing behind. Runs on any thread.
QString stage(const QByteArray& zip, const QString& version, const QString& stagingRoot);

// Stages the archive downloaded into the file `archive`: checks that `signature` (Base64) signs the
// file's whole content under `publicKey` (Base64) before anything is unpacked, then stages it as
// `stage` does. The file is read where it lies, never copied into memory, and is removed whatever the
// outcome. Throws `UpdateError`. Runs on any thread.
QString stageDownloaded(const QString& archive, const QString& signature, const QString& publicKey,
    const QString& version, const QString& stagingRoot);

// Checks that the staged application is this one (`identifier`) in `expectedVersion`, that its
// program is there and that the folder holds only what its manifest lists; gives the program's path
// inside the application folder. Throws `UpdateError`.
QString validate(const QString& staged, const QString& identifier, const QString& expectedVersion);

} // namespace UpdateStaging
