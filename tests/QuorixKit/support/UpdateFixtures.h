#pragma once

#include "QtPrinters.h"
#include "Quorix/BundleInfo.h"
#include "Updater/UpdateFeed.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

// Keys, signed archives and installed application folders made by the update tests themselves.
namespace UpdateFixtures {

inline const QString identifier = QStringLiteral("app.vorra.Test");

// An Ed25519 key pair made for one test.
struct KeyPair {
    QByteArray secretKey; // 64 bytes
    QString publicKey; // Base64 of the 32-byte public key
    QString sign(const QByteArray& data) const; // Base64 of the signature
};
KeyPair makeKeyPair();

struct ZipEntry {
    enum class Kind { file, folder, link };
    QByteArray name;
    QByteArray data; // a file's content or a link's target
    Kind kind = Kind::file;
    mode_t mode = 0644;
    bool stored = false; // kept as it is, not compressed
};
QByteArray makeZip(const QList<ZipEntry>& entries);

// The entries of an application folder named `folder`: "Info.json" of `identifier` and `version`,
// the program "Vorra" (a shell script writing "launched" into the file named by $VORRA_TEST_MARKER),
// a resource file holding `version`, a desktop entry naming the program in "/home/publisher/Vorra" and
// the manifest listing them.
QList<ZipEntry> applicationEntries(
    const QString& folder, const QString& version, const QString& bundleIdentifier = identifier);

// The entries with the manifest of folder `folder` made anew: it lists every file and link in it.
QList<ZipEntry> withManifest(QList<ZipEntry> entries, const QString& folder = QStringLiteral("Vorra"));

// Writes the same application into `path` as an installed folder.
void writeApplication(const QString& path, const QString& version, const QString& bundleIdentifier = identifier);

// A feed of `version` offering `archive` at `url`, signed with `keys`.
UpdateFeed feedFor(const QString& version, const QString& url, const QByteArray& archive, const KeyPair& keys);

// The text of a file, or an empty text.
QByteArray readAll(const QString& path);

} // namespace UpdateFixtures
