#pragma once

#include <QByteArray>
#include <QString>

// Unpacks a zip archive held in memory into `folder`, which must exist and be empty. Refuses absolute
// entry names, ".." in a name and links that lead outside the folder or that a later entry would be
// written through; keeps only the permission bits of each entry. Throws `UpdateError`; what was
// unpacked before a refusal stays for the caller to remove.
void unpackUpdateArchive(const QByteArray& zip, const QString& folder);
