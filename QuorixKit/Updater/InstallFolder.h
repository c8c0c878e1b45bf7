#pragma once

#include <QString>

// The installed application folder as its install left it. "Manifest.txt" in it lists every file the
// install put there, itself included: one path a line, relative to the folder, "/" between names. An
// update replaces the folder only when it holds nothing else, so a folder shared with other programs
// or with the user's own files (a prefix such as ~/.local) is never swapped away.
namespace InstallFolder {

inline constexpr QLatin1StringView manifestName { "Manifest.txt" };

// Whether `folder` holds nothing but the files its manifest lists and the folders on the way to
// them; a listed file may be missing. False without a manifest, and when a folder inside cannot be
// read through.
bool holdsOnlyItsOwnFiles(const QString& folder);

// Whether one path is the other or lies inside it, compared as written and with links followed as
// far as the paths exist.
bool overlaps(const QString& first, const QString& second);

} // namespace InstallFolder
