/*
 * Gathers what the running program knows of itself: the compiled-in keys first, then the
 * application folder. `folder` and `executable` are filled only when the Info.json beside the
 * program names the same identifier and program; otherwise they stay empty and the keys stand
 * alone.
 */
#include "BundleInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> key(const char* value)
{
    const QString text = QString::fromUtf8(value);
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

BundleInfo BundleInfo::main()
{
    BundleInfo info;
    info.feedURL = key(QuorixUpdateFeedURL);
    info.publicKey = key(QuorixUpdatePublicKey);
    info.shortVersion = key(CFBundleShortVersionString);
    info.name = key(CFBundleName);
    info.identifier = QString::fromUtf8(VorraBundleIdentifier);

    // The program runs from an installed application folder when the folder's "Info.json" names
    // this application and this program.
    const QString folder = QCoreApplication::applicationDirPath();
    const std::optional<QJsonObject> installed = readInfo(folder);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The comparison is with the bare file name, because `folder` is the one the program lies in:
    // for /opt/app/tool the key must read "tool".
    if (installed && installed->value("CFBundleIdentifier"_L1).toString() == info.identifier
        && installed->value("CFBundleExecutable"_L1).toString() == program) {
        info.folder = QDir::cleanPath(folder);
        info.executable = program;
    }
    return info;
}

std::optional<QJsonObject> BundleInfo::readInfo(const QString& folder)
{
    QFile file(QDir(folder).filePath(infoFile));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 65536 bytes are read; a longer object is cut short, fails to parse and counts as
    // none.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024));
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}
