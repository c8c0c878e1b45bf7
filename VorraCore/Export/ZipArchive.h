#pragma once

#include <QString>

#include <functional>

// Packs a folder into a zip archive in-process, the folder's own name as the archive's top entry
// and everything below it inside. Links are left out; only folders and regular files are packed.
// `progress` hears the fraction written so far. Returns false when the archive could not be made;
// nothing half-written is left at `archive` then.
bool zipFolder(const QString& folder, const QString& archive, const std::function<void(double)>& progress = {});
