#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What the kit knows of the application it belongs to: the bundle keys compiled in at build time
// (an empty key counts as absent) and the installed application folder the program runs from.
//
// An installed application is one folder holding the program and "Info.json", a JSON object with
// the keys "CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleName" and
// "CFBundleExecutable" (the program's path inside the folder). An update archive holds such a folder.
struct BundleInfo {
    std::optional<QString> feedURL; // "QuorixUpdateFeedURL"
    std::optional<QString> publicKey; // "QuorixUpdatePublicKey"
    std::optional<QString> shortVersion; // "CFBundleShortVersionString"
    std::optional<QString> name; // "CFBundleName"
    QString identifier; // the bundle identifier; empty when there is none
    // The installed application folder the program runs from; empty when it runs from elsewhere (a
    // build folder), which no update can replace.
    QString folder;
    QString executable; // the program's path inside `folder`

    // The running application's.
    static BundleInfo main();

    static constexpr QLatin1StringView infoFile { "Info.json" };
    // The object in a folder's "Info.json", or none when there is no such readable file.
    static std::optional<QJsonObject> readInfo(const QString& folder);
};
