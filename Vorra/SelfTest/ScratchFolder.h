#pragma once

#include <QString>

// The self-test's scratch folder. The run empties it first, and a mistyped path could name a home
// or project folder, so only a folder the self-test made itself is ever emptied: one that is
// missing, empty, or carries the marker file the run leaves in it.
namespace ScratchFolder {

inline constexpr QStringView kMarker = u".vorra-selftest";

// Whether the folder may be deleted and made again: true when nothing is at the path, when it is
// an empty folder, or when it is a folder (not a link) holding the marker.
bool isDisposable(const QString& folder);

// Why a folder that is not disposable is kept, as the refusal says it after the path: "is a link",
// "is a file, not a folder", or that it holds files but no marker.
QString whyKept(const QString& folder);

// Deletes the folder with everything in it and makes it again with "Fixtures", "Out" and "Exports"
// and the marker. Refuses, touching nothing, when the folder is not disposable; false then.
// Failures after the check are ignored: they show up as failing checks.
bool prepare(const QString& folder);

} // namespace ScratchFolder
