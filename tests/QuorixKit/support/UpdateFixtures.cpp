/*
 * Builds what an update needs in memory and on disk: a key pair, a zip archive of an application,
 * its signature and the feed that offers it. `applicationEntries` is the single description of the
 * application; `makeZip` packs it for a download, and `writeApplication` writes it out as an
 * installed folder. `withManifest` comes last in any change to the entries, since it lists what is
 * there at that moment. `feedFor` takes length and signature from the finished archive bytes.
 */
#include "UpdateFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sodium.h>
#include <sys/stat.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace UpdateFixtures {

KeyPair makeKeyPair()
{
    // A repeated call returns 1, not an error, so each test can make its own keys. On failure both
    // keys stay empty, and such a pair must not be used to sign.
    if (sodium_init() < 0)
        return {};
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    KeyPair keys;
    // Sized first, because libsodium writes through the bare pointer and checks no length.
    keys.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(publicKey, reinterpret_cast<unsigned char*>(keys.secretKey.data()));
    keys.publicKey = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(publicKey), crypto_sign_PUBLICKEYBYTES).toBase64());
    return keys;
}

// Needs the full secret key, which libsodium reads without knowing its size. The signature's 64
// bytes become 88 Base64 characters.
QString KeyPair::sign(const QByteArray& data) const
{
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()),
        reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return QString::fromLatin1(signature.toBase64());
}

// Gives the archive's bytes, or none when it cannot be created or closed. The temporary folder
// goes away on return, after the file has been read.
QByteArray makeZip(const QList<ZipEntry>& entries)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"archive.zip"_s);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = -1;
        mode_t type = S_IFREG;
        if (entry.kind == ZipEntry::Kind::folder) {
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_UTF_8);
            type = S_IFDIR;
        } else {
            // libzip neither copies nor frees this data and reads it only in `zip_close`, so the
            // entries must stay alive and unchanged until then.
            zip_source_t* source
                = zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
            index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
            // A zip archive holds a symbolic link as a file whose content is the target; only the
            // type bits set below make it a link.
            if (entry.kind == ZipEntry::Kind::link)
                type = S_IFLNK;
            if (index >= 0 && entry.stored)
                zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        // The upper 16 bits hold the Unix mode with its file type. A plain file of mode 0644 is
        // 0100644, or 0x81A4, and is stored as 0x81A40000.
        if (index >= 0)
            zip_file_set_external_attributes(
                archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(type | entry.mode) << 16);
    }
    // The file is written here, not while adding. After a failure the archive is still open and
    // has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }
    return readAll(path);
}

// An empty `folder` gives names that begin with a slash, such as "/Info.json", which
// `writeApplication` relies on. Version and identifier enter the JSON unescaped, so they must hold
// no quotes or backslashes.
QList<ZipEntry> applicationEntries(const QString& folder, const QString& version, const QString& bundleIdentifier)
{
    const QByteArray top = folder.toUtf8();
    const QByteArray info = "{ \"CFBundleIdentifier\": \"" + bundleIdentifier.toUtf8()
        + "\", \"CFBundleShortVersionString\": \"" + version.toUtf8()
        + "\", \"CFBundleName\": \"Vorra\", \"CFBundleExecutable\": \"Vorra\" }\n";
    const QByteArray program = "#!/bin/sh\necho launched > \"$VORRA_TEST_MARKER\"\n";
    // Made where the publisher had installed it.
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Vorra\nExec=\"/home/publisher/Vorra/Vorra\" %F\n";
    return withManifest(
        {
            { top + '/', {}, ZipEntry::Kind::folder, 0755 },
            { top + "/Info.json", info },
            { top + "/Vorra", program, ZipEntry::Kind::file, 0755 },
            { top + "/resources/", {}, ZipEntry::Kind::folder, 0755 },
            { top + "/resources/version.txt", version.toUtf8() },
            { top + "/share/applications/app.vorra.Test.desktop", entry },
        },
        folder);
}

QList<ZipEntry> withManifest(QList<ZipEntry> entries, const QString& folder)
{
    const QByteArray prefix = folder.toUtf8() + '/';
    const QByteArray manifestEntry = prefix + "Manifest.txt";
    // An old manifest is dropped first, so calling this again on changed entries leaves one
    // manifest, not two.
    entries.removeIf([&](const ZipEntry& entry) { return entry.name == manifestEntry; });
    QByteArrayList listed { "Manifest.txt" };
    // Names are listed relative to the folder: "Vorra/resources/version.txt" becomes
    // "resources/version.txt". Folders and entries outside the prefix are left out, and the
    // manifest lists itself.
    for (const ZipEntry& entry : entries) {
        if (entry.kind != ZipEntry::Kind::folder && entry.name.startsWith(prefix))
            listed.append(entry.name.mid(prefix.size()));
    }
    // Sorted by bytes, capitals first, so the text does not depend on the order of the entries.
    std::sort(listed.begin(), listed.end());
    entries.append({ manifestEntry, listed.join('\n') + '\n' });
    return entries;
}

// Writes over files already there but removes none, so extra files in `path` stay.
void writeApplication(const QString& path, const QString& version, const QString& bundleIdentifier)
{
    for (const ZipEntry& entry : applicationEntries(QString(), version, bundleIdentifier)) {
        const QString target = path + QString::fromUtf8(entry.name);
        if (entry.kind == ZipEntry::Kind::folder) {
            QDir().mkpath(target);
            continue;
        }
        // Some parents have no entry of their own, such as "share/applications", and must be made
        // here.
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        file.open(QIODevice::WriteOnly);
        file.write(entry.data);
        file.close();
        // Of the mode only the owner's execute bit counts: 0755 has it, 0644 does not.
        if (entry.mode & 0100)
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
}

// Length and signature always fit `archive`; a test that wants a mismatch changes the feed or the
// served bytes afterwards.
UpdateFeed feedFor(const QString& version, const QString& url, const QByteArray& archive, const KeyPair& keys)
{
    return { version, u"https://vorra.example/releases/"_s + version, u"Faster reports."_s, std::nullopt,
        UpdateFeed::Download { url, archive.size(), keys.sign(archive) } };
}

// A missing file and an empty one give the same result.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace UpdateFixtures
